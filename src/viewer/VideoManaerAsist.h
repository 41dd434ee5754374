#pragma once

#include <functional>
#include <string>

namespace app {

// The static facade of the optional native video picker (Android only), found by its class
// name at run time; the fields describe the last chosen video.
class VideoManaerAsist {
public:
    VideoManaerAsist() = delete;

    static bool isSupports();
    // Opens the picker when supported; the callback runs when a video is chosen (never when
    // the picker is closed without a choice). Without the picker only a trace line.
    static void loadVideoFromGallery(std::function<void()> onSelected);

    static double id();
    static std::string const& url();
    static std::string const& rawPath();
    static int resultCode();
    static std::string const& title();
};

}
