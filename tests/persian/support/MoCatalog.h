#pragma once

#include "platform/core/Utf8.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The translated texts of a GNU gettext catalogue (.mo file), split into lines: plural forms
// and line breaks each give a line of their own. An unreadable file gives none.
class MoCatalog {
public:
    static std::vector<std::u32string> translatedLines(std::string const& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<std::u32string> lines;
        if (bytes.size() < 20 || read(bytes, 0) != magic)
            return lines;
        std::uint32_t count = read(bytes, 8);
        std::uint32_t table = read(bytes, 16);
        for (std::uint32_t index = 0; index < count; ++index) {
            std::uint32_t length = read(bytes, table + 8 * index);
            std::uint32_t offset = read(bytes, table + 8 * index + 4);
            if (length == 0 || offset + length > bytes.size())
                continue; // the header entry, or a damaged entry
            std::u32string text = rt::Utf8::decode(std::string_view(bytes).substr(offset, length));
            size_t begin = 0;
            for (size_t at = 0; at <= text.size(); ++at) {
                if (at == text.size() || text[at] == U'\n' || text[at] == U'\0') {
                    if (at > begin)
                        lines.push_back(text.substr(begin, at - begin));
                    begin = at + 1;
                }
            }
        }
        return lines;
    }

private:
    static constexpr std::uint32_t magic = 0x950412de;

    static std::uint32_t read(std::string const& bytes, size_t at)
    {
        if (at + 4 > bytes.size())
            return 0;
        std::uint32_t value;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    }
};
