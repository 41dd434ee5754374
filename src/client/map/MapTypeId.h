#pragma once

#include <string>

namespace app {

// The map kinds of a map view.
class MapTypeId {
public:
    std::string const MAP = "MAP";
    std::string const SATELLITE = "SATELLITE";
};

}
