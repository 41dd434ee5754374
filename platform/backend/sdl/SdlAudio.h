#pragma once

#include "platform/device/SoundSystem.h"

#include <SDL.h>

namespace rt {

// Plays the sound system's mix through an SDL audio device. pump() runs once a frame on the
// loop and tops the device queue up to about 100 ms, so no audio callback thread touches the
// sound system. Without an audio device the sounds still keep time (a null sink).
class SdlAudio {
public:
    explicit SdlAudio(SoundSystem& sounds);
    SdlAudio(SdlAudio const&) = delete;
    SdlAudio& operator=(SdlAudio const&) = delete;
    ~SdlAudio();

    bool isOpen() const { return m_device != 0; }
    void pump();
    std::uint32_t queuedBytes() const { return m_device ? SDL_GetQueuedAudioSize(m_device) : 0; }

private:
    SoundSystem& m_sounds;
    SDL_AudioDeviceID m_device { 0 };
    std::vector<std::int16_t> m_block;
};

}
