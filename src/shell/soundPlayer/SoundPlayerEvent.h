/*
 * Tells listeners that a sound slot changed state, with the slot's sound id and a caller id that
 * is infinity unless one is given. It bubbles, so ancestors of the object it is dispatched on can
 * hear it too.
 */
#pragma once

#include "platform/core/Event.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace app {

// A change of state of one of the sound player's slots.
class SoundPlayerEvent : public rt::Event {
public:
    static constexpr std::string_view PAUSED = "soundPasued";
    static constexpr std::string_view STOPED = "soundStoped";
    static constexpr std::string_view PLAYED = "soundPlayed";
    static constexpr std::string_view LOADED = "LOADED";
    static constexpr std::string_view WORD_COMPLETED = "WORD_COMPLETED";

    SoundPlayerEvent(std::string_view type, std::uint32_t soundID,
        double callerID = std::numeric_limits<double>::infinity())
        : rt::Event(std::string(type), { .bubbles = true })
        , SoundID(soundID)
        , CallerID(callerID)
    {
    }
    // Copies the derived object, so the clone keeps both ids.
    std::shared_ptr<rt::Event> clone() const override { return std::make_shared<SoundPlayerEvent>(*this); }

    std::uint32_t SoundID;
    double CallerID;
};

}
