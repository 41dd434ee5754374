#pragma once

#include "src/viewer/darkBox/DefaultImage.h"

namespace app {

// Any other file: only the drawn hint, centred in the area.
class BinaryFile : public DefaultImage {
public:
    void setUp(rt::Rectangle newSize) override;
};

}
