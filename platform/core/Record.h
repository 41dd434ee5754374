#pragma once

#include "platform/core/Object.h"
#include "platform/core/RecordField.h"

#include <memory>
#include <string_view>
#include <vector>

namespace rt {

// A typed record: a class whose public fields are listed once, in a fixed order, in a
// field table. Derive from RecordOf<Self> and give Self a static recordFields():
//
//     struct LinkData : rt::RecordOf<LinkData> {
//         rt::Text name;
//         double w = rt::NaN;
//         std::vector<std::shared_ptr<LinkData>> subLinks;
//         static std::vector<rt::RecordField> recordFields()
//         {
//             return { rt::field("name", &LinkData::name), rt::field("w", &LinkData::w),
//                 rt::field("subLinks", &LinkData::subLinks) };
//         }
//     };
class Record : public Object {
public:
    virtual RecordType const& recordType() const = 0;
};

// The field table of one record type, built once.
class RecordType {
public:
    RecordType(std::vector<RecordField> fields, std::function<std::shared_ptr<Record>()> factory);

    template <typename R> static RecordType const& of()
    {
        static const RecordType s_type(
            R::recordFields(), [] { return std::static_pointer_cast<Record>(std::make_shared<R>()); });
        return s_type;
    }

    std::vector<RecordField> const& fields() const { return m_fields; }
    RecordField const* find(std::string_view name) const;
    std::shared_ptr<Record> create() const { return m_factory(); }

private:
    std::vector<RecordField> m_fields;
    std::function<std::shared_ptr<Record>()> m_factory;
};

template <typename Self> class RecordOf : public Record {
public:
    RecordType const& recordType() const override { return RecordType::of<Self>(); }
};

template <typename R> RecordType const& recordTypeOf() { return RecordType::of<R>(); }

}
