#pragma once

#include "platform/core/Record.h"
#include "platform/core/Value.h"

#include <string>

namespace app {

struct PopButtonOptions {
    unsigned buttonFrame = 1;
    // The answer's buttonID; undefined or null leaves the id unset.
    rt::Value id {};
    bool selectable = true;
    bool singleLine = false;
    bool ignoreButtonFrameOnLining = true;
    std::string buttonImage {};
};

// One button of a dialog: its text, look and the id its answer carries.
struct PopButtonData : rt::RecordOf<PopButtonData> {
    PopButtonData() = default;
    explicit PopButtonData(std::string title, PopButtonOptions options = {});

    rt::Text title;
    rt::Value id {}; // undefined while unset, which differs from null
    bool selectable = true;
    // May share one row with the same-line buttons before it.
    bool singleLine = false;
    // 0 draws no button and takes no room; the back key still matches it.
    unsigned buttonFrame = 1;
    rt::Text buttonImage = std::string();
    bool ignoreButtonFrameOnLining = true;
    rt::Value buttonDisplayObject {};

    static std::vector<rt::RecordField> recordFields();
};

}
