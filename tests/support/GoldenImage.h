#pragma once

#include "platform/display/BitmapData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

// How far a drawing may stray from its golden image. The default is near-exact: a channel may
// be off by 2, and 0.1% of the pixels by more as long as no 2 by 2 block of them does (edge
// noise is scattered; a missing dot is a block). A test that needs more says why in `reason`.
struct GoldenTolerance {
    int channel = 2;
    double pixelShare = 0.001;
    std::string_view reason {};
};

// Whether `actual` matches `expected` (same size; compared per channel of the premultiplied
// pixels, as they show over any background) within the tolerance.
testing::AssertionResult imagesMatch(
    rt::BitmapData const& expected, rt::BitmapData const& actual, GoldenTolerance const& tolerance = {});

// The committed PNG tests/fixtures/golden/<name>.png; null when there is none.
std::shared_ptr<rt::BitmapData> loadGolden(std::string const& name);

// Compares a buffer with its golden image; on a mismatch the buffer is written as
// <name>.actual.png in the working directory. With ZORV_UPDATE_GOLDEN=1 the golden image is
// (re)written from the buffer instead: look at it before committing it.
testing::AssertionResult matchesGolden(
    rt::BitmapData const& actual, std::string const& name, GoldenTolerance const& tolerance = {});
