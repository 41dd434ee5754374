/*
 * Turns artwork XML into a library of named symbols and places them as sprites on request. Loading
 * goes from file to text to parsed symbols, which are indexed by name and by linkage class;
 * duplicates, unknown nested names and cycles are refused before a library is handed out. Placing
 * builds a sprite from a symbol's timeline, and nested instances come back to the same library
 * through the callback given to the reader. Creation by class name tries the linked symbol first
 * and the class registry after it.
 */
#include "platform/artwork/ArtworkLibrary.h"

#include "platform/artwork/ArtworkReader.h"
#include "platform/core/Trace.h"
#include "platform/display/MovieClip.h"
#include "platform/io/Files.h"
#include "platform/io/XmlReader.h"

#include <algorithm>
#include <set>
#include <vector>

namespace rt {

ArtworkLibrary::ArtworkLibrary(ClassRegistry& registry, std::filesystem::path pictureFolder)
    : m_registry(registry)
    , m_pictureFolder(std::move(pictureFolder))
{
}

ArtworkLibrary::Loaded ArtworkLibrary::load(std::filesystem::path const& file, ClassRegistry& registry)
{
    auto bytes = Files::read(file);
    if (!bytes)
        return fail("cannot read the artwork library " + file.string());
    // A view into bytes, which therefore has to stay alive until fromXml returns.
    std::string_view text(reinterpret_cast<char const*>(bytes.value().data()), bytes.value().size());
    auto loaded = fromXml(text, file.parent_path(), registry);
    if (!loaded)
        return fail(file.string() + ": " + loaded.error());
    return loaded;
}

ArtworkLibrary::Loaded ArtworkLibrary::fromXml(
    std::string_view xml, std::filesystem::path pictureFolder, ClassRegistry& registry)
{
    auto document = XmlReader::parse(xml);
    if (!document)
        return fail("the artwork library is not well-formed XML: " + document.error().message);

    auto library = std::make_shared<ArtworkLibrary>(registry, pictureFolder);
    // Nested instances ask the library by name when they are placed, so they never keep it alive.
    std::weak_ptr<ArtworkLibrary const> weakLibrary = library;
    ArtworkReader reader(
        pictureFolder, [weakLibrary](std::string const& symbol) -> std::shared_ptr<DisplayObject> {
            // Once the library is gone, a nested instance placed later comes out as null.
            auto alive = weakLibrary.lock();
            return alive ? alive->place(symbol) : nullptr;
        });
    auto symbols = reader.read(document.value());
    if (!symbols)
        return fail(symbols.error());

    for (auto& symbol : symbols.value()) {
        // Checked explicitly because emplace would silently keep the first symbol and drop the
        // second.
        if (library->m_symbols.contains(symbol.name))
            return fail("symbol " + symbol.name + " is defined twice");
        if (!symbol.className.empty()) {
            if (library->m_symbolByClass.contains(symbol.className))
                return fail("class " + symbol.className + " is the linkage class of two symbols");
            library->m_symbolByClass.emplace(symbol.className, symbol.name);
        }
        // The key is a copy, so the moved symbol keeps its own name, which checkNesting and place
        // read.
        std::string name = symbol.name;
        library->m_symbols.emplace(std::move(name), std::move(symbol));
    }
    // A second pass, because a symbol may place one that is defined later in the file.
    for (auto const& [name, symbol] : library->m_symbols) {
        for (auto const& nested : symbol.nestedSymbols) {
            if (!library->m_symbols.contains(nested))
                return fail("symbol " + name + " places the unknown symbol " + nested);
        }
    }
    // Has to follow the pass above: checkNesting looks nested names up without testing that they
    // exist.
    if (std::string refused = checkNesting(library->m_symbols); !refused.empty())
        return fail(refused);
    return library;
}

// Depth-first search over the nested symbols with a stack of its own (no recursion): each
// symbol's nesting depth is one more than its deepest nested symbol's.
std::string ArtworkLibrary::checkNesting(std::map<std::string, ArtworkSymbol, std::less<>> const& symbols)
{
    // The views point at strings owned by symbols, which does not change during the walk. If A
    // places B and B places C, then C gets 1, B gets 2 and A gets 3.
    std::map<std::string_view, int> depth; // finished symbols
    std::set<std::string_view> onPath;
    struct Step {
        ArtworkSymbol const* symbol;
        std::size_t next;
    };
    for (auto const& [start, startSymbol] : symbols) {
        if (depth.contains(start))
            continue;
        std::vector<Step> path { { &startSymbol, 0 } };
        onPath.insert(start);
        while (!path.empty()) {
            // Fetched anew on every turn, since push_back below may move the steps and leave an
            // older reference dangling.
            Step& step = path.back();
            if (step.next < step.symbol->nestedSymbols.size()) {
                // The index advances before the descent, so the walk resumes with the next nested
                // symbol when it returns here.
                std::string const& nested = step.symbol->nestedSymbols[step.next++];
                if (onPath.contains(nested))
                    return "symbol " + nested + " contains itself";
                // Already measured through another parent, so it is not walked again.
                if (depth.contains(nested))
                    continue;
                onPath.insert(nested);
                path.push_back({ &symbols.find(nested)->second, 0 });
                continue;
            }
            // Every nested symbol is finished by now, so at() finds each depth; a symbol that
            // nests nothing gets depth 1.
            int deepest = 0;
            for (auto const& nested : step.symbol->nestedSymbols)
                deepest = std::max(deepest, depth.at(nested));
            if (deepest + 1 > maxNesting)
                return "symbol " + step.symbol->name + " nests symbols deeper than "
                    + std::to_string(maxNesting) + " levels";
            depth.emplace(step.symbol->name, deepest + 1);
            // Off the path again, so that another parent may place the same symbol without it
            // being taken for a cycle.
            onPath.erase(step.symbol->name);
            path.pop_back();
        }
    }
    return {};
}

bool ArtworkLibrary::hasSymbol(std::string_view symbol) const { return m_symbols.contains(symbol); }

std::vector<std::string> ArtworkLibrary::symbolNames() const
{
    std::vector<std::string> names;
    for (auto const& [name, symbol] : m_symbols)
        names.push_back(name);
    return names;
}

// An empty result means either an unknown symbol or one without a linkage class; hasSymbol tells
// them apart.
std::string ArtworkLibrary::className(std::string_view symbol) const
{
    auto found = m_symbols.find(symbol);
    return found == m_symbols.end() ? std::string() : found->second.className;
}

std::string ArtworkLibrary::symbolOfClass(std::string_view qualifiedClassName) const
{
    auto found = m_symbolByClass.find(qualifiedClassName);
    return found == m_symbolByClass.end() ? std::string() : found->second;
}

std::shared_ptr<Sprite> ArtworkLibrary::place(std::string_view symbolName) const
{
    auto found = m_symbols.find(symbolName);
    if (found == m_symbols.end()) {
        trace("Artwork: no symbol", std::string(symbolName));
        return nullptr;
    }
    ArtworkSymbol const& symbol = found->second;
    // A linkage class missing from the registry is no error: the symbol is placed as a MovieClip.
    bool registered = !symbol.className.empty() && m_registry.has(symbol.className);
    auto sprite = Sprite::withTimeline(symbol.timeline, [&]() -> std::shared_ptr<Sprite> {
        // If the registry's object is not a Sprite, the cast yields null, which leads to the trace
        // below.
        if (registered)
            return std::dynamic_pointer_cast<Sprite>(m_registry.create(symbol.className));
        return std::make_shared<MovieClip>();
    });
    if (!sprite) {
        trace("Artwork: class", symbol.className, "of symbol", symbol.name,
            "is not a sprite or cannot be made");
        return nullptr;
    }
    // Runs after the sprite is built, and also for registered classes that derive from MovieClip;
    // other sprites skip it.
    if (auto* clip = dynamic_cast<MovieClip*>(sprite.get()))
        clip->runFrameActions();
    return sprite;
}

std::shared_ptr<Object> ArtworkLibrary::create(std::string_view qualifiedClassName) const
{
    // A linked symbol decides the result: if placing it fails, null is returned and the bare class
    // is not tried.
    std::string symbol = symbolOfClass(qualifiedClassName);
    if (!symbol.empty())
        return place(symbol);
    return m_registry.create(qualifiedClassName);
}

}
