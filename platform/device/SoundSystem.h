#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/Result.h"
#include "platform/device/SoundChannel.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rt {

struct SoundPlayOptions {
    double startMs { 0 };
    // How many times the sound plays; 0 and 1 both play it once.
    int loops { 0 };
    double volume { 1 };
};

// Loads MP3 sounds by URL (a path in the app folder or a file URL), plays them on channels
// with their own volume under one global volume, and mixes the channels into stereo samples
// for an audio device. Time follows the loop's clock, so a run without audio output (a null
// sink) still sees positions and end events at the right moments.
class SoundSystem {
public:
    using LoadCallback = std::function<void(Result<std::shared_ptr<DecodedSound const>>)>;

    // Larger sound files are refused (a quarter of an hour of MP3 at 320 kbit/s fits).
    static constexpr std::uint64_t maxFileBytes = 40ull << 20;

    SoundSystem(EventLoop& loop, std::filesystem::path appFolder);
    virtual ~SoundSystem() = default;

    Subscription load(std::string const& url, LoadCallback onLoaded);
    std::shared_ptr<SoundChannel> play(std::shared_ptr<DecodedSound const> sound, SoundPlayOptions options);

    double globalVolume() const { return m_globalVolume; }
    void setGlobalVolume(double volume);
    double now() const { return m_loop.now(); }

    // Adds every playing channel into interleaved stereo samples at 44 100 Hz and advances them.
    void mix(std::span<std::int16_t> stereoOut);
    std::size_t playingChannelCount() const;

private:
    Result<std::filesystem::path> resolve(std::string const& url) const;

    EventLoop& m_loop;
    std::filesystem::path m_appFolder;
    double m_globalVolume { 1 };
    std::vector<std::weak_ptr<SoundChannel>> m_channels;
};

}
