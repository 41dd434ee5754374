#pragma once

#include <string>

namespace app {

// One saved answer in memory: waiting to be written, or written in this run.
struct SavedDataQueeItem {
    std::string id;
    std::string data;
    double date = 0; // milliseconds since the epoch, taken when the save was asked for
};

}
