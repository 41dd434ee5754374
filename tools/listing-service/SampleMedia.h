#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace listing {

// The service's media for every pane of the app's viewer, all of our own making: panoramas
// and a sphere picture drawn like the listing photos, a short video (MP4 and FLV) and a small
// PDF document. The same name always gives the same bytes.
class SampleMedia {
public:
    static constexpr int panoramas = 3;

    // "1.jpg" to "3.jpg": 2400 by 600.
    static std::optional<std::vector<std::uint8_t>> panorama(std::string_view name);
    // "1.jpg": 2048 by 1024, equirectangular.
    static std::optional<std::vector<std::uint8_t>> sphere(std::string_view name);
    // "tour.mp4" or "tour.flv": 3 seconds at 320 by 240.
    static std::optional<std::vector<std::uint8_t>> video(std::string_view name);
    // "plan.pdf": three pages.
    static std::optional<std::vector<std::uint8_t>> document(std::string_view name);
};

}
