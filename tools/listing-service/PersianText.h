#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace listing {

// Text helpers for matching what users type against stored Persian names.
class PersianText {
public:
    // Arabic yeh and kaf become their Persian forms, Persian and Arabic digits become ASCII,
    // ASCII letters lower case; zero-width joiners, tatweel and every white space are dropped.
    static std::string searchKey(std::string_view text);
    // The words of a phrase (split at white space and zero-width non-joiners), each a search key.
    static std::vector<std::string> searchWords(std::string_view phrase);
    // True when the text is well-formed UTF-8 without NUL bytes.
    static bool isValidUtf8(std::string_view text);
    // The number written with Persian digits.
    static std::string persianDigits(long long number);
};

}
