/*
 * Stores a record type's field table and factory, and finds fields by exact name.
 */
#include "platform/core/Record.h"

namespace rt {

RecordType::RecordType(std::vector<RecordField> fields, std::function<std::shared_ptr<Record>()> factory)
    : m_fields(std::move(fields))
    , m_factory(std::move(factory))
{
}

// The pointer refers into m_fields, so it must not outlive this RecordType.
RecordField const* RecordType::find(std::string_view name) const
{
    for (auto const& field : m_fields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

}
