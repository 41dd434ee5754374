/*
 * Keeps the entries in one vector, with two hash maps of indexes into it, by dotted name and by
 * C++ type. Adding and finding both normalize the name, so either spelling reaches the same entry.
 * Entries are only appended, so a stored index stays right.
 */
#include "platform/core/ClassRegistry.h"

#include "platform/core/Trace.h"

namespace rt {

ClassRegistry& ClassRegistry::shared()
{
    static ClassRegistry s_registry;
    return s_registry;
}

std::string ClassRegistry::normalized(std::string_view qualifiedName)
{
    std::string name;
    name.reserve(qualifiedName.size());
    for (std::size_t i = 0; i < qualifiedName.size(); ++i) {
        // "a::B" becomes "a.B"; a single colon is copied as it is.
        if (qualifiedName.substr(i, 2) == "::") {
            name += '.';
            ++i;
        } else {
            name += qualifiedName[i];
        }
    }
    return name;
}

void ClassRegistry::addEntry(Entry entry)
{
    if (entry.name.empty())
        return;
    // The first registration of a name wins.
    if (m_byName.contains(entry.name)) {
        trace("Class registered twice:", entry.name);
        return;
    }
    std::size_t index = m_entries.size();
    m_byName.emplace(entry.name, index);
    // A type added under a second name can be found by both, but qualifiedName() keeps giving the
    // first.
    m_byType.try_emplace(entry.type, index);
    m_entries.push_back(std::move(entry));
}

ClassRegistry::Entry const* ClassRegistry::find(std::string_view qualifiedName) const
{
    if (qualifiedName.empty())
        return nullptr;
    auto found = m_byName.find(normalized(qualifiedName));
    return found == m_byName.end() ? nullptr : &m_entries[found->second];
}

bool ClassRegistry::has(std::string_view qualifiedName) const { return find(qualifiedName) != nullptr; }

std::shared_ptr<Object> ClassRegistry::create(std::string_view qualifiedName) const
{
    Entry const* entry = find(qualifiedName);
    if (!entry || !entry->factory)
        return nullptr;
    return entry->factory();
}

std::string ClassRegistry::qualifiedName(Object const& object) const
{
    // typeid gives the object's most derived class, so an unregistered subclass gets "" here even
    // where isA() holds for its base.
    auto found = m_byType.find(std::type_index(typeid(object)));
    return found == m_byType.end() ? std::string() : m_entries[found->second].name;
}

bool ClassRegistry::isA(Object const& object, std::string_view qualifiedName) const
{
    Entry const* entry = find(qualifiedName);
    return entry && entry->isInstance(object);
}

}
