#include "src/shell/support/ShellArtwork.h"

#include "src/host/AppContext.h"
#include "src/toolkit/Obj.h"

namespace app {

namespace {

    struct Library {
        std::shared_ptr<rt::ArtworkLibrary> library;
    };

    Library& kept() { return AppContext::current().facadeState<Library>(); }

}

void ShellArtwork::use(std::shared_ptr<rt::ArtworkLibrary> library) { kept().library = std::move(library); }

std::shared_ptr<rt::ArtworkLibrary> ShellArtwork::library() { return kept().library; }

std::shared_ptr<rt::Object> ShellArtwork::create(std::string_view qualifiedName)
{
    if (qualifiedName.empty())
        return nullptr;
    if (auto const& library = kept().library)
        return library->create(qualifiedName);
    auto found = Obj::generateClass(qualifiedName);
    return found ? found->create() : nullptr;
}

}
