/*
 * Normalises Persian text so that typed and stored spellings compare equal, and checks and formats
 * text. searchKey and searchWords share isSpace and folded, so a phrase's words are folded just as
 * a whole name is. Both sides of a comparison must go through them.
 */
#include "tools/listing-service/PersianText.h"

#include "platform/core/Utf8.h"

namespace listing {

namespace {

    bool isSpace(char32_t c)
    {
        // Tatweel (0x0640) is a stretching mark inside words, not a gap; it is listed so that
        // searchKey drops it.
        return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v' || c == 0x00a0
            || c == 0x200c || c == 0x200b || c == 0x200d || c == 0x2009 || c == 0x202f || c == 0x0640;
    }

    char32_t folded(char32_t c)
    {
        if (c == 0x064a || c == 0x0649)
            return 0x06cc; // Arabic yeh and alef maksura: Persian yeh
        if (c == 0x0643)
            return 0x06a9; // Arabic kaf: Persian kaf
        if (c >= 0x06f0 && c <= 0x06f9)
            return U'0' + (c - 0x06f0);
        if (c >= 0x0660 && c <= 0x0669)
            return U'0' + (c - 0x0660);
        if (c >= U'A' && c <= U'Z')
            return c + 32;
        return c;
    }

}

std::string PersianText::searchKey(std::string_view text)
{
    std::string key;
    for (char32_t c : rt::Utf8::decode(text)) {
        if (!isSpace(c))
            rt::Utf8::append(key, folded(c));
    }
    return key;
}

std::vector<std::string> PersianText::searchWords(std::string_view phrase)
{
    std::vector<std::string> words;
    std::u32string word;
    auto finish = [&words, &word] {
        if (!word.empty())
            words.push_back(searchKey(rt::Utf8::encode(word)));
        word.clear();
    };
    for (char32_t c : rt::Utf8::decode(phrase)) {
        // Tatweel must not split a word, so it is kept here and removed later by searchKey.
        if (isSpace(c) && c != 0x0640)
            finish();
        else
            word.push_back(c);
    }
    finish();
    // A word of tatweel alone passes the check in finish but yields an empty key, which is removed
    // here.
    std::erase(words, std::string());
    return words;
}

bool PersianText::isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0)
            return false;
        if (byte < 0x80) {
            ++i;
            continue;
        }
        // Lead bytes 0xc0 and 0xc1 could only start overlong forms, and 0x80 to 0xbf are
        // continuation bytes; both get length 0.
        int length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc2 ? 2 : 0;
        if (length == 0 || byte > 0xf4 || i + static_cast<std::size_t>(length) > text.size())
            return false;
        // Keeps the payload bits of the lead byte: five, four or three for lengths 2, 3 and 4. E2
        // 82 AC starts as 2, becomes 0x82, then 0x20ac.
        char32_t code = byte & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        // Rejects what the byte patterns alone let through: E0 80 80 would decode to 0, and
        // surrogates are not characters.
        bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::string PersianText::persianDigits(long long number)
{
    std::string text;
    for (char c : std::to_string(number)) {
        if (c >= '0' && c <= '9')
            rt::Utf8::append(text, static_cast<char32_t>(0x06f0 + (c - '0')));
        else
            text.push_back(c);
    }
    return text;
}

}
