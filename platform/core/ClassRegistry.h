#pragma once

#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rt {

// Qualified dotted class name -> factory, for the classes compiled into the program.
// Closed: nothing is loaded at run time; an unknown or empty name simply finds nothing.
// Lookups accept "package::Class" as well as "package.Class".
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;

    // The registry the app's registration files fill at start-up.
    static ClassRegistry& shared();

    template <typename T> void add(std::string qualifiedName)
    {
        static_assert(std::is_base_of_v<Object, T>);
        Factory factory;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            factory = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
        add<T>(std::move(qualifiedName), std::move(factory));
    }

    template <typename T> void add(std::string qualifiedName, Factory factory)
    {
        static_assert(std::is_base_of_v<Object, T>);
        addEntry({ normalized(qualifiedName), std::type_index(typeid(T)), std::move(factory),
            [](Object const& object) { return dynamic_cast<T const*>(&object) != nullptr; } });
    }

    bool has(std::string_view qualifiedName) const;
    // A new instance, or nullptr for an unknown name or a class without a default factory.
    std::shared_ptr<Object> create(std::string_view qualifiedName) const;

    template <typename T> std::shared_ptr<T> createAs(std::string_view qualifiedName) const
    {
        return std::dynamic_pointer_cast<T>(create(qualifiedName));
    }

    // The registered name of the object's exact class; "" when it is not registered.
    std::string qualifiedName(Object const& object) const;
    // Whether the object is of the named class or a class derived from it.
    bool isA(Object const& object, std::string_view qualifiedName) const;

private:
    struct Entry {
        std::string name;
        std::type_index type;
        Factory factory;
        std::function<bool(Object const&)> isInstance;
    };

    static std::string normalized(std::string_view qualifiedName);
    void addEntry(Entry entry);
    Entry const* find(std::string_view qualifiedName) const;

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_byName;
    std::unordered_map<std::type_index, std::size_t> m_byType;
};

}
