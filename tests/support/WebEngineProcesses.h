#pragma once

#include "platform/core/RealEventLoop.h"

#include <functional>
#include <string>
#include <vector>

namespace rt::test {

// The web engine's processes (WebKit's web and network processes) that this process started
// and that still run, by their process ids.
std::vector<int> webEngineProcesses();

// Runs turns of the real loop until done() holds or limitMs of real time have passed; the
// last answer of done(). Tests of the real web engine wait on it, always bounded.
bool pumpUntil(RealEventLoop& loop, std::function<bool()> const& done, double limitMs);

}
