/*
 * Turns the raw bytes of an application descriptor into UTF-8 text plus the few entries kept
 * beside it. load reads the file and hands its bytes to parse, which converts them with asUtf8,
 * parses the result with pugixml, copies child elements of the root and last cuts the stored text
 * out of the same converted string. The conversion has to come first, because that cut relies on a
 * byte offset into the string. A failure at any step returns a message and no partly filled
 * descriptor.
 */
#include "platform/device/ApplicationDescriptor.h"

#include "platform/core/Utf8.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

namespace rt {

namespace {

    // A missing child gives a null pugixml node whose value is "", so callers can't tell an absent
    // element from an empty one.
    std::string childText(pugi::xml_node const& root, char const* name)
    {
        return root.child(name).child_value();
    }

    std::string lowered(std::string_view text)
    {
        // The lambda takes unsigned char because std::tolower is undefined for negative values,
        // which bytes above 0x7F become where char is signed.
        std::string result(text);
        std::transform(result.begin(), result.end(), result.begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return result;
    }

    // The encoding the XML declaration names, lower case; "" when it names none.
    std::string declaredEncoding(std::string_view text)
    {
        if (!text.starts_with("<?xml"))
            return {};
        // Without a closing "?>" this is npos, and substr then takes the whole text.
        auto end = text.find("?>");
        auto declaration = text.substr(0, end);
        auto at = declaration.find("encoding");
        if (at == std::string_view::npos)
            return {};
        auto open = declaration.find_first_of("\"'", at);
        if (open == std::string_view::npos)
            return {};
        // The value ends at the same kind of quote that opened it, so encoding='UTF-8' and
        // encoding="UTF-8" both give "utf-8".
        auto close = declaration.find(declaration[open], open + 1);
        if (close == std::string_view::npos)
            return {};
        return lowered(declaration.substr(open + 1, close - open - 1));
    }

    // Reads two bytes at a time and joins surrogate pairs; an odd byte left at the end is ignored.
    std::string fromUtf16(std::string_view bytes, bool isBigEndian)
    {
        std::u32string codePoints;
        auto unit = [&](std::size_t i) {
            // Little-endian bytes 3C 00 have their high byte at i + 1 and give 0x003C, which is
            // "<".
            auto high = static_cast<unsigned char>(bytes[i + (isBigEndian ? 0 : 1)]);
            auto low = static_cast<unsigned char>(bytes[i + (isBigEndian ? 1 : 0)]);
            return static_cast<char32_t>(high << 8 | low);
        };
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            char32_t first = unit(i);
            // The test on i + 3 makes sure that a whole second unit is there before it is read.
            if (first >= 0xD800 && first < 0xDC00 && i + 3 < bytes.size()) {
                char32_t second = unit(i + 2);
                if (second >= 0xDC00 && second < 0xE000) {
                    // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    codePoints.push_back(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                    // Together with the loop's own step this moves past both halves of the pair.
                    i += 2;
                    continue;
                }
            }
            codePoints.push_back(first); // a lone surrogate encodes as U+FFFD
        }
        return Utf8::encode(codePoints);
    }

    // The descriptor as UTF-8 text, from UTF-8, UTF-16 (with its byte-order mark, or starting
    // with "<?" in UTF-16) or ISO-8859-1; nullopt for any other encoding.
    std::optional<std::string> asUtf8(std::string_view bytes)
    {
        // Byte-order marks are dropped here so that the text starts with its markup, as
        // declaredEncoding expects. The patterns holding zero bytes need their explicit length,
        // since a plain literal would end at its first zero.
        if (bytes.starts_with("\xEF\xBB\xBF"))
            bytes.remove_prefix(3);
        else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with(std::string_view("<\0?\0", 4)))
            return fromUtf16(bytes.substr(bytes.starts_with("\xFF\xFE") ? 2 : 0), false);
        else if (bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("\0<\0?", 4)))
            return fromUtf16(bytes.substr(bytes.starts_with("\xFE\xFF") ? 2 : 0), true);
        // UTF-16 input has already returned, so what its declaration says is not looked at.
        std::string encoding = declaredEncoding(bytes);
        if (encoding.empty() || encoding == "utf-8" || encoding == "utf8" || encoding == "us-ascii")
            return std::string(bytes);
        if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "latin-1") {
            std::string text;
            // ISO-8859-1 byte values equal their code points: E9 is U+00E9, which takes two bytes
            // in UTF-8. Offsets in the result can therefore differ from those in the input.
            for (unsigned char c : bytes)
                Utf8::append(text, c);
            return text;
        }
        return std::nullopt;
    }

}

Result<ApplicationDescriptor> ApplicationDescriptor::parse(std::string_view bytes)
{
    // The root's offset is taken from the same UTF-8 text that the descriptor's text is cut from.
    auto converted = asUtf8(bytes);
    if (!converted)
        return fail("The application descriptor's encoding \"" + declaredEncoding(bytes)
            + "\" is not supported; save it as UTF-8");
    std::string_view xmlText = *converted;
    pugi::xml_document document;
    // The converted text may still declare its old encoding, so UTF-8 is named outright to keep
    // pugixml from choosing by the declaration. load_buffer works on its own copy, which leaves
    // xmlText intact for the cut below.
    auto parsed = document.load_buffer(
        xmlText.data(), xmlText.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!parsed)
        return fail(std::string("The application descriptor is not well-formed XML: ") + parsed.description()
            + " at offset " + std::to_string(parsed.offset));
    // This is the first element node, so the declaration node kept by parse_declaration is not
    // mistaken for the root.
    auto root = document.document_element();
    if (std::string_view(root.name()) != "application")
        return fail(std::string("The application descriptor's root must be <application>, found <")
            + root.name() + ">");

    ApplicationDescriptor descriptor;
    descriptor.m_id = childText(root, "id");
    // Only the id is required; the entries read below stay empty when their elements are missing.
    if (descriptor.m_id.empty())
        return fail(std::string("The application descriptor has no <id>; add the application id"));
    descriptor.m_name = childText(root, "name");
    descriptor.m_versionNumber = childText(root, "versionNumber");
    descriptor.m_publisherId = childText(root, "publisherID");

    // The text starts at the root element: the declaration and anything before the root go.
    // The offset is that of the root's name, just after its "<".
    auto nameStart = root.offset_debug();
    // pugixml gives a negative offset when it has none. The size and "<" checks confirm that the
    // offset fits xmlText before the text is cut there.
    if (nameStart < 1 || static_cast<std::size_t>(nameStart) > xmlText.size()
        || xmlText[static_cast<std::size_t>(nameStart) - 1] != '<')
        return fail(std::string("The application descriptor's root element could not be located"));
    // With a 21-byte declaration and a newline, the root's "<" is at 22 and its name at 23, so the
    // cut starts at 22. It runs to the end of the text, so a comment after the root stays and only
    // whitespace is trimmed.
    descriptor.m_text = std::string(xmlText.substr(static_cast<std::size_t>(nameStart) - 1));
    while (!descriptor.m_text.empty() && std::isspace(static_cast<unsigned char>(descriptor.m_text.back())))
        descriptor.m_text.pop_back();
    return descriptor;
}

Result<ApplicationDescriptor> ApplicationDescriptor::load(std::filesystem::path const& file)
{
    // Binary mode keeps the bytes as they are; newline translation could break UTF-16 pairs.
    std::ifstream input(file, std::ios::binary);
    if (!input)
        return fail(
            "Cannot read the application descriptor " + file.string() + "; it ships as Data/application.xml");
    std::ostringstream content;
    content << input.rdbuf();
    return parse(content.str());
}

}
