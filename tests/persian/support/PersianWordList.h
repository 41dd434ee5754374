#pragma once

#include "platform/core/Utf8.h"

#include <fstream>
#include <string>
#include <vector>

// The Persian word list of Debian's myspell-fa: one word a line after a count line.
class PersianWordList {
public:
    static constexpr char const* path = "/usr/share/hunspell/fa_IR.dic";

    // Every word written only with letters of the Persian alphabet (no joiners, no Arabic-only letters).
    static std::vector<std::u32string> persianLetterWords()
    {
        std::vector<std::u32string> words;
        std::ifstream file(path);
        std::string line;
        std::getline(file, line);
        while (std::getline(file, line)) {
            std::u32string word = rt::Utf8::decode(line);
            if (!word.empty() && onlyPersianLetters(word))
                words.push_back(std::move(word));
        }
        return words;
    }

    static bool isPersianLetter(char32_t character)
    {
        return (character >= 0x0621 && character <= 0x063A
                   && character != 0x0629) // teh marbuta is Arabic only
            || (character >= 0x0641 && character <= 0x0648) || character == 0x067E || character == 0x0686
            || character == 0x0698 || character == 0x06A9 || character == 0x06AF || character == 0x06CC;
    }

private:
    static bool onlyPersianLetters(std::u32string const& word)
    {
        for (char32_t character : word) {
            if (!isPersianLetter(character))
                return false;
        }
        return true;
    }
};
