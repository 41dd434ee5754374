#include "src/screens/components/EmailValidation.h"

#include <algorithm>

namespace app {

namespace {

    bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    bool isWord(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '_'; }
    bool isAddressCharacter(char c) { return isWord(c) || c == '.' || c == '-'; }

    bool allAddressCharacters(std::string_view text) { return std::ranges::all_of(text, isAddressCharacter); }

    // "\w[\w.-]+\.[\w.-]*[a-z][a-z]$": a dot with at least two characters before it (the first
    // a word character) and at least two after it, the last two letters.
    bool isDomain(std::string_view domain)
    {
        auto const size = domain.size();
        if (size < 5 || !isWord(domain[0]) || !allAddressCharacters(domain))
            return false;
        if (!isLetter(domain[size - 1]) || !isLetter(domain[size - 2]))
            return false;
        auto const dot = domain.substr(0, size - 2).rfind('.');
        return dot != std::string_view::npos && dot >= 2;
    }

}

bool EmailValidation::check(rt::Value const& email, EmailCheckOptions options)
{
    if (email.isNullish())
        return options.allowEmpty;
    return check(std::string_view(email.toText()), options);
}

bool EmailValidation::check(std::string_view email, EmailCheckOptions options)
{
    if (email.empty())
        return options.allowEmpty;
    // "^[a-z][\w.-]+@": the local part holds no "@", so the first one ends it.
    auto const at = email.find('@');
    if (at == std::string_view::npos || at < 2 || !isLetter(email[0]))
        return false;
    return allAddressCharacters(email.substr(1, at - 1)) && isDomain(email.substr(at + 1));
}

}
