/*
 * Pushes mixed samples into an SDL queue instead of letting SDL pull them. The constructor either
 * opens the device or leaves m_device at 0, and that zero makes pump() and the destructor return
 * at once.
 */
#include "platform/backend/sdl/SdlAudio.h"

#include "platform/core/Trace.h"

namespace rt {

namespace {

    constexpr std::uint32_t bytesPerFrame = DecodedSound::channels * sizeof(std::int16_t);
    constexpr std::uint32_t queueTargetBytes = DecodedSound::sampleRate / 10 * bytesPerFrame;

}

SdlAudio::SdlAudio(SoundSystem& sounds)
    : m_sounds(sounds)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        trace("No audio output:", SDL_GetError(), "- sounds play silently");
        return;
    }
    SDL_AudioSpec wanted {};
    wanted.freq = DecodedSound::sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = DecodedSound::channels;
    wanted.samples = 1024;
    // The null callback selects SDL's queue mode. No format changes are allowed, so SDL converts
    // to what the hardware needs.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_device == 0) {
        trace("No audio output:", SDL_GetError(), "- sounds play silently");
        // Undone here because the destructor skips its cleanup for a zero device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens a device paused.
    SDL_PauseAudioDevice(m_device, 0);
}

SdlAudio::~SdlAudio()
{
    if (m_device == 0)
        return;
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

void SdlAudio::pump()
{
    if (m_device == 0 || m_sounds.playingChannelCount() == 0)
        return;
    std::uint32_t queued = SDL_GetQueuedAudioSize(m_device);
    if (queued >= queueTargetBytes)
        return;
    // The return above keeps this unsigned subtraction from wrapping. The block holds just the
    // missing samples.
    m_block.assign((queueTargetBytes - queued) / sizeof(std::int16_t), 0);
    m_sounds.mix(m_block);
    SDL_QueueAudio(
        m_device, m_block.data(), static_cast<std::uint32_t>(m_block.size() * sizeof(std::int16_t)));
}

}
