#include "platform/device/SoundSystem.h"

#include "platform/device/Mp3Decoder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace rt {

SoundSystem::SoundSystem(EventLoop& loop, std::filesystem::path appFolder)
    : m_loop(loop)
    , m_appFolder(std::move(appFolder))
{
}

Result<std::filesystem::path> SoundSystem::resolve(const std::string& url) const
{
    constexpr std::string_view fileScheme = "file://";
    if (url.starts_with(fileScheme))
        return std::filesystem::path(url.substr(fileScheme.size()));
    if (url.find("://") != std::string::npos)
        return fail("Sounds load from the app folder or a file URL, not " + url);
    std::filesystem::path relative(url);
    if (relative.is_absolute()
        || std::ranges::any_of(relative, [](const auto& part) { return part == ".."; }))
        return fail("The sound path " + url + " leaves the app folder");
    return m_appFolder / relative;
}

Subscription SoundSystem::load(const std::string& url, LoadCallback onLoaded)
{
    Result<std::shared_ptr<const DecodedSound>> outcome = fail(std::string());
    auto path = resolve(url);
    if (!path) {
        outcome = fail(path.error());
    } else {
        std::ifstream input(path.value(), std::ios::binary);
        if (!input) {
            outcome = fail("Cannot read the sound " + path.value().string());
        } else {
            std::vector<std::uint8_t> bytes(
                (std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
            auto decoded = Mp3Decoder::decode(bytes);
            if (decoded)
                outcome = std::make_shared<const DecodedSound>(std::move(decoded).value());
            else
                outcome = fail(decoded.error() + " (" + url + ")");
        }
    }
    return m_loop.post([onLoaded = std::move(onLoaded), outcome = std::move(outcome)] { onLoaded(outcome); });
}

std::shared_ptr<SoundChannel> SoundSystem::play(
    std::shared_ptr<const DecodedSound> sound, SoundPlayOptions options)
{
    auto channel = std::make_shared<SoundChannel>(
        m_loop, std::move(sound), options.startMs, options.loops, options.volume);
    double total = channel->m_sound->durationMs() * channel->m_plays - channel->m_startMs;
    channel->m_endTimer
        = m_loop.setTimeout(std::max(total, 0.0), [weak = std::weak_ptr<SoundChannel>(channel)] {
              if (auto alive = weak.lock())
                  alive->finish();
          });
    std::erase_if(m_channels, [](const auto& weak) { return weak.expired(); });
    m_channels.push_back(channel);
    return channel;
}

void SoundSystem::setGlobalVolume(double volume)
{
    m_globalVolume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
}

void SoundSystem::mix(std::span<std::int16_t> stereoOut)
{
    std::vector<std::int32_t> accumulator(stereoOut.size(), 0);
    for (const auto& weak : m_channels) {
        if (auto channel = weak.lock(); channel && channel->isPlaying())
            channel->mixInto(accumulator, m_globalVolume);
    }
    std::ranges::transform(accumulator, stereoOut.begin(), [](std::int32_t sample) {
        return static_cast<std::int16_t>(std::clamp<std::int32_t>(sample, INT16_MIN, INT16_MAX));
    });
}

std::size_t SoundSystem::playingChannelCount() const
{
    return static_cast<std::size_t>(std::ranges::count_if(m_channels, [](const auto& weak) {
        auto channel = weak.lock();
        return channel && channel->isPlaying();
    }));
}

}
