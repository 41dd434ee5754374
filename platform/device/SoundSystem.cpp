/*
 * Loads sounds from local files, starts channels and mixes them into 16-bit stereo output. load
 * resolves the URL, then reads and decodes the file before it returns, and only the callback waits
 * for the event loop. play creates a channel with its end timer and remembers it weakly, and mix
 * adds up the channels that are still alive and playing.
 */
#include "platform/device/SoundSystem.h"

#include "platform/device/Mp3Decoder.h"
#include "platform/io/FileRoots.h"
#include "platform/io/Files.h"

#include <algorithm>
#include <cmath>

namespace rt {

SoundSystem::SoundSystem(EventLoop& loop, std::filesystem::path appFolder)
    : m_loop(loop)
    , m_appFolder(std::move(appFolder))
{
}

Result<std::filesystem::path> SoundSystem::resolve(std::string const& url) const
{
    std::filesystem::path path;
    // Tested before the "://" case, because a file URL usually contains that as well.
    if (url.starts_with("file:")) {
        auto local = FileRoots::fromFileUrl(url);
        if (!local)
            return fail("The sound URL " + url + " is not a local file URL");
        path = *local;
    } else if (url.find("://") != std::string::npos) {
        return fail("Sounds load from the app folder or a file URL, not " + url);
    } else {
        // A relative URL such as "sounds/a.mp3" is joined to the app folder. Absolute paths are
        // refused first, since joining one would replace the folder instead of extending it.
        std::filesystem::path relative(url);
        if (relative.is_absolute() || url.find('\0') != std::string::npos
            || std::ranges::any_of(relative, [](auto const& part) { return part == ".."; }))
            return fail("The sound path " + url + " leaves the app folder");
        path = m_appFolder / relative;
    }
    // Like every other local read: the real location (links resolved) lies in the app folder.
    if (!FileRoots::isReallyInside(m_appFolder, path))
        return fail("The sound path " + url + " leaves the app folder");
    return path;
}

Subscription SoundSystem::load(std::string const& url, LoadCallback onLoaded)
{
    // A placeholder that each branch below replaces.
    Result<std::shared_ptr<DecodedSound const>> outcome = fail(std::string());
    auto path = resolve(url);
    if (!path) {
        outcome = fail(path.error());
    } else if (auto size = Files::size(path.value()); size.isOk() && size.value() > maxFileBytes) {
        // The size is checked before reading, so an oversized file is not pulled into memory. If
        // the size can't be found, the read is tried anyway and reports its own failure.
        outcome = fail("The sound " + url + " is larger than " + std::to_string(maxFileBytes) + " bytes");
    } else if (auto bytes = Files::read(path.value()); !bytes.isOk()) {
        outcome = fail("Cannot read the sound " + path.value().string() + ": " + bytes.error().message);
    } else {
        auto decoded = Mp3Decoder::decode(bytes.value());
        if (decoded)
            outcome = std::make_shared<DecodedSound const>(std::move(decoded).value());
        else
            outcome = fail(decoded.error() + " (" + url + ")");
    }
    // Failures go through the loop too, so a caller gets them in the same way as a decoded sound.
    return m_loop.post([onLoaded = std::move(onLoaded), outcome = std::move(outcome)] { onLoaded(outcome); });
}

std::shared_ptr<SoundChannel> SoundSystem::play(
    std::shared_ptr<DecodedSound const> sound, SoundPlayOptions options)
{
    auto channel = std::make_shared<SoundChannel>(
        m_loop, std::move(sound), options.startMs, options.loops, options.volume);
    // Uses the channel's corrected values, not the raw options: a 3000 ms sound with two plays
    // started at 1000 ends after 5000 ms.
    double total = channel->m_sound->durationMs() * channel->m_plays - channel->m_startMs;
    // The timer holds the channel weakly, so a waiting timer does not keep a dropped channel
    // alive.
    channel->m_endTimer
        = m_loop.setTimeout(std::max(total, 0.0), [weak = std::weak_ptr<SoundChannel>(channel)] {
              if (auto alive = weak.lock())
                  alive->finish();
          });
    // The list would otherwise grow with each play, as channels that have gone leave expired
    // entries behind.
    std::erase_if(m_channels, [](auto const& weak) { return weak.expired(); });
    // Only a weak reference is kept, so the caller must hold the returned channel for the sound to
    // go on.
    m_channels.push_back(channel);
    return channel;
}

void SoundSystem::setGlobalVolume(double volume)
{
    // NaN and infinity become silence; other values are limited to 0 to 1 and multiplied with each
    // channel's own volume when mixing.
    m_globalVolume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
}

void SoundSystem::mix(std::span<std::int16_t> stereoOut)
{
    // Starts at zero, so the output is silence when no channel is playing.
    std::vector<std::int32_t> accumulator(stereoOut.size(), 0);
    for (auto const& weak : m_channels) {
        // The locked pointer keeps the channel alive while it is being mixed.
        if (auto channel = weak.lock(); channel && channel->isPlaying())
            channel->mixInto(accumulator, m_globalVolume);
    }
    std::ranges::transform(accumulator, stereoOut.begin(), [](std::int32_t sample) {
        // Limiting happens once, after all channels are added: 30000 + 10000 gives 32767 instead
        // of wrapping to a negative value.
        return static_cast<std::int16_t>(std::clamp<std::int32_t>(sample, INT16_MIN, INT16_MAX));
    });
}

std::size_t SoundSystem::playingChannelCount() const
{
    return static_cast<std::size_t>(std::ranges::count_if(m_channels, [](auto const& weak) {
        // Expired entries can stay in the list until the next play, so they are skipped here.
        auto channel = weak.lock();
        return channel && channel->isPlaying();
    }));
}

}
