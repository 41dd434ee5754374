#pragma once

#include "platform/artwork/ArtworkSymbol.h"
#include "platform/core/Result.h"
#include "platform/display/Forward.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct XmlElement;

// Reads the symbols of an artwork document (see docs/artwork.md) into timelines whose
// instances make shapes, text fields, pictures and nested symbols.
class ArtworkReader {
public:
    using PlaceSymbol = std::function<std::shared_ptr<DisplayObject>(std::string const& symbol)>;

    // `pictureFolder` is where picture paths start; `placeSymbol` makes nested instances.
    ArtworkReader(std::filesystem::path pictureFolder, PlaceSymbol placeSymbol);

    // Bounds that keep a small file from asking for huge timelines.
    static constexpr int maxFrames = 10'000;
    static constexpr long maxEntries = 2'000'000; // frames plus placements of the whole library

    Result<std::vector<ArtworkSymbol>, std::string> read(XmlElement const& root);

private:
    Result<ArtworkSymbol, std::string> readSymbol(XmlElement const& element);
    Result<Timeline::Instance, std::string> readInstance(
        XmlElement const& element, int depth, ArtworkSymbol& symbol);
    Result<std::shared_ptr<BitmapData>, std::string> readPicture(std::string_view source);

    std::filesystem::path m_pictureFolder;
    PlaceSymbol m_placeSymbol;
    // Each picture file is decoded once; its placements share the pixels.
    std::map<std::string, std::shared_ptr<BitmapData>, std::less<>> m_pictures;
    long m_entries = 0;
};

}
