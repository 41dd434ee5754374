/*
 * Answers a media name with freshly made bytes, or with nothing when it does not know the name.
 * Still pictures come straight from PictureMaker::draw with fixed seeds, while the video and the
 * PDF go through throughFile, because their makers write to a path. No result is kept between
 * calls.
 */
#include "tools/listing-service/SampleMedia.h"

#include "tools/listing-service/PictureMaker.h"
#include "tools/media/DocumentMaker.h"
#include "tools/media/VideoMaker.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace listing {

namespace {

    // The makers write files: each goes through a fresh temporary file, removed at once.
    template <typename Write>
    std::optional<std::vector<std::uint8_t>> throughFile(std::string const& extension, Write write)
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / ("zorv-media-XXXXXX" + extension)).string();
        // mkstemps replaces the six X and needs the length of what follows them, 4 for ".mp4", to
        // leave the extension in place.
        int descriptor = mkstemps(pattern.data(), static_cast<int>(extension.size()));
        if (descriptor < 0)
            return std::nullopt;
        // Only the reserved name is needed from here on; the maker gets the path, not the
        // descriptor.
        close(descriptor);
        std::filesystem::path file(pattern);
        std::optional<std::vector<std::uint8_t>> bytes;
        // A result that tests false means success; otherwise bytes stays empty and the caller gets
        // nothing.
        if (!write(file)) {
            std::ifstream stream(file, std::ios::binary);
            bytes = std::vector<std::uint8_t>(std::istreambuf_iterator<char>(stream), {});
        }
        // With an error code, remove reports a failure here instead of throwing and losing the
        // bytes already read.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return bytes;
    }

    // A room seen around: warm walls with windows moving past, a second of each view.
    void paintTour(int index, std::span<std::uint32_t> pixels)
    {
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                // Windows are 40 pixels wide and repeat every 120. They move 8 pixels left per
                // frame, so the pattern recurs after 15 frames.
                bool window = ((x + index * 8) % 120 < 40) && y > 60 && y < 150;
                bool floor = y > 190;
                // The wall darkens by 0x10 per channel every 10 frames: F6F3EE, E6E3DE, then
                // D6D3CE for frames 20 to 29. From frame 150 on the subtraction would borrow
                // between channels.
                std::uint32_t colour = window ? 0xFF9FD3F0u
                    : floor                   ? 0xFF8D6E63u
                                              : 0xFFF6F3EEu - (index / 10) * 0x00101010u;
                pixels[static_cast<std::size_t>(y) * 320 + x] = colour;
            }
    }

}

std::optional<std::vector<std::uint8_t>> SampleMedia::panorama(std::string_view name)
{
    // The match is exact, so "01.jpg" finds nothing; "2.jpg" is drawn with seed 7002.
    for (int number = 1; number <= panoramas; ++number)
        if (name == std::to_string(number) + ".jpg")
            return PictureMaker::draw(
                PictureKind::Facade, 7000 + static_cast<std::uint64_t>(number), 2400, 600);
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> SampleMedia::sphere(std::string_view name)
{
    if (name != "1.jpg")
        return std::nullopt;
    return PictureMaker::draw(PictureKind::Room, 8001, 2048, 1024);
}

std::optional<std::vector<std::uint8_t>> SampleMedia::video(std::string_view name)
{
    bool flv = name == "tour.flv";
    if (!flv && name != "tour.mp4")
        return std::nullopt;
    return throughFile(flv ? ".flv" : ".mp4", [flv](std::filesystem::path const& file) {
        return media::writeVideo(file,
            { .width = 320,
                .height = 240,
                .framesPerSecond = 10,
                .frameCount = 30,
                .container = flv ? media::VideoContainer::Flv : media::VideoContainer::Mp4 },
            paintTour);
    });
}

std::optional<std::vector<std::uint8_t>> SampleMedia::document(std::string_view name)
{
    if (name != "plan.pdf")
        return std::nullopt;
    return throughFile(
        ".pdf", [](std::filesystem::path const& file) { return media::writeDocument(file, 3); });
}

}
