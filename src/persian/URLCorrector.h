#pragma once

#include <string>
#include <string_view>

namespace app {

// Cleans a sound URL: blanks cut from both ends, backslashes turned into slashes.
class URLCorrector {
public:
    static std::string correct(std::string_view url);
};

}
