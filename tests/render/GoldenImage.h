#pragma once

#include <gtest/gtest.h>

#include "platform/display/BitmapData.h"

#include <string>

// Compares a buffer with a committed PNG under tests/fixtures/golden/. Small differences from
// anti-aliasing pass; on a mismatch the actual image is written to the working directory.
// With ZORV_UPDATE_GOLDEN=1 the fixture is (re)written from the buffer instead.
testing::AssertionResult matchesGolden(const rt::BitmapData&, const std::string& name);
