/*
 * Keeps the main artwork library and the added page libraries in the state of the current app
 * context, and makes objects by class name from them. The page libraries are asked first, then the
 * main one, and the class registry only while no main library is set.
 */
#include "src/shell/support/ShellArtwork.h"

#include "src/host/AppContext.h"
#include "src/toolkit/Obj.h"

namespace app {

namespace {

    struct Library {
        std::shared_ptr<rt::ArtworkLibrary> library;
        std::vector<std::shared_ptr<rt::ArtworkLibrary>> pages;
    };

    Library& kept() { return AppContext::current().facadeState<Library>(); }

}

void ShellArtwork::use(std::shared_ptr<rt::ArtworkLibrary> library) { kept().library = std::move(library); }

void ShellArtwork::addPages(std::shared_ptr<rt::ArtworkLibrary> library)
{
    if (library)
        kept().pages.push_back(std::move(library));
}

std::shared_ptr<rt::ArtworkLibrary> ShellArtwork::library() { return kept().library; }

std::vector<std::shared_ptr<rt::ArtworkLibrary>> const& ShellArtwork::pageLibraries() { return kept().pages; }

std::shared_ptr<rt::Object> ShellArtwork::create(std::string_view qualifiedName)
{
    if (qualifiedName.empty())
        return nullptr;
    // Searched in the order they were added, so the first library with a symbol for the class
    // wins.
    for (auto const& pages : kept().pages) {
        if (!pages->symbolOfClass(qualifiedName).empty())
            return pages->create(qualifiedName);
    }
    if (auto const& library = kept().library)
        return library->create(qualifiedName);
    auto found = Obj::generateClass(qualifiedName);
    return found ? found->create() : nullptr;
}

}
