#pragma once

#include "platform/backend/headless/HeadlessBackend.h"

#include <span>
#include <string>
#include <vector>

namespace rt {

// Runs command-line steps against a headless backend, in order:
//   ticks N | advance MS | idle | until-trace TEXT MAX_TICKS | tap X Y | type TEXT |
//   key CODE | back | screenshot FILE
// Points are screen pixels. Each step writes one line of what it did; the first failing
// step stops the script.
class HeadlessScript {
public:
    explicit HeadlessScript(HeadlessBackend& backend);

    Result<void> run(std::span<std::string const> words, std::vector<std::string>& report);

private:
    Result<std::string> step(std::string const& command, std::span<std::string const> arguments);

    HeadlessBackend& m_backend;
};

}
