#pragma once

#include "platform/artwork/ArtworkLibrary.h"

#include <memory>
#include <string_view>
#include <vector>

namespace app {

// The artwork library the main layout came from, so that pages named by class are placed
// from their drawn symbols; without one (or for a class without a symbol) the class registry
// alone makes them.
class ShellArtwork {
public:
    ShellArtwork() = delete;

    static void use(std::shared_ptr<rt::ArtworkLibrary> library);
    static std::shared_ptr<rt::ArtworkLibrary> library();
    // A further library of page drawings, looked in before the main one.
    static void addPages(std::shared_ptr<rt::ArtworkLibrary> library);
    static std::vector<std::shared_ptr<rt::ArtworkLibrary>> const& pageLibraries();
    // A new instance of the class, or none for an empty or unknown name.
    static std::shared_ptr<rt::Object> create(std::string_view qualifiedName);
};

}
