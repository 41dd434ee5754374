#pragma once

#include "platform/artwork/ArtworkSymbol.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Result.h"
#include "platform/display/Sprite.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The clips an editor would have drawn, read from a library file under Data/ (format in
// docs/artwork.md). Placing a symbol creates the class registered under its linkage name (a
// plain MovieClip when none is), with the symbol's first frame already inside it when the
// class's constructor runs, and then runs the first frame's actions.
class ArtworkLibrary {
public:
    using Loaded = Result<std::shared_ptr<ArtworkLibrary>, std::string>;

    // Picture paths in the document are relative to `pictureFolder`.
    // Placing a symbol places its nested symbols in turn: deeper chains are refused.
    static constexpr int maxNesting = 64;

    static Loaded fromXml(std::string_view xml, std::filesystem::path pictureFolder,
        ClassRegistry& registry = ClassRegistry::shared());
    static Loaded load(std::filesystem::path const& file, ClassRegistry& registry = ClassRegistry::shared());

    bool hasSymbol(std::string_view symbol) const;
    std::vector<std::string> symbolNames() const;
    // The linkage class of a symbol; "" for none or an unknown symbol.
    std::string className(std::string_view symbol) const;
    // The symbol placed as that linkage class; "" when none is.
    std::string symbolOfClass(std::string_view qualifiedClassName) const;

    // A new instance of the symbol; nullptr (traced) for an unknown symbol or when the class
    // registered for its linkage name is not a sprite.
    std::shared_ptr<Sprite> place(std::string_view symbol) const;
    // An instance of a linkage class: its symbol placed, or for a class without a symbol the
    // object the registry makes (nullptr when the name is not known at all).
    std::shared_ptr<Object> create(std::string_view qualifiedClassName) const;

    template <typename T> std::shared_ptr<T> placeAs(std::string_view symbol) const
    {
        return std::dynamic_pointer_cast<T>(place(symbol));
    }

    ArtworkLibrary(ClassRegistry& registry, std::filesystem::path pictureFolder);

private:
    // Why the nesting of symbols cannot be placed (a cycle, or deeper than maxNesting), or "".
    static std::string checkNesting(std::map<std::string, ArtworkSymbol, std::less<>> const& symbols);

    ClassRegistry& m_registry;
    std::filesystem::path m_pictureFolder;
    std::map<std::string, ArtworkSymbol, std::less<>> m_symbols;
    std::map<std::string, std::string, std::less<>> m_symbolByClass;
};

}
