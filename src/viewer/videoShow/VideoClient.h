/*
 * Gives a stream's owner one place to receive notices. The owner assigns the slots it needs, and
 * the handlers hand their argument to pass, which skips an empty slot.
 */
#pragma once

#include "platform/core/Value.h"

#include <functional>

namespace app {

// The stream's client: each handler writes a trace line and passes its argument on to its slot.
class VideoClient {
public:
    using Slot = std::function<void(rt::Value const&)>;

    // Slots start with a capital O and handlers with a small one: assign OnMetaData, call
    // onMetaData.
    Slot OnCuePoint;
    Slot OnImageData;
    Slot OnMetaData;
    Slot OnPlayStatus;
    Slot OnSeekPoint;
    Slot OnTextData;
    Slot OnXMPData;

    void onCuePoint(rt::Value const& info) { pass("onCuePoint", OnCuePoint, info); }
    void onImageData(rt::Value const& info) { pass("onImageData", OnImageData, info); }
    void onMetaData(rt::Value const& info) { pass("onMetaData", OnMetaData, info); }
    void onPlayStatus(rt::Value const& info) { pass("onPlayStatus", OnPlayStatus, info); }
    void onSeekPoint(rt::Value const& info) { pass("onSeekPoint", OnSeekPoint, info); }
    void onTextData(rt::Value const& info) { pass("onTextData", OnTextData, info); }
    void onXMPData(rt::Value const& info) { pass("onXMPData", OnXMPData, info); }

private:
    // Static because it needs only the slot given; calling an empty std::function would throw.
    static void pass(char const* name, Slot const& slot, rt::Value const& info);
};

}
