/*
 * Makes a tel: URL from a row's text and opens it if the row is marked as a call row. dial takes
 * the text from the row's id, telURL reduces it to a number, and dial returns true only when the
 * opener reports success.
 */
#include "src/client/support/DetailRowData.h"

#include "src/host/AppContext.h"
#include "src/shell/contents/LinkData.h"

#include "platform/core/Utf8.h"
#include "platform/device/UrlOpener.h"

#include <memory>

namespace app {

namespace {

    // The ASCII digit of a Western, Persian or Arabic-Indic digit; none for anything else.
    std::optional<char> asciiDigit(char32_t c)
    {
        if (c >= U'0' && c <= U'9')
            return static_cast<char>(c);
        // Persian five, U+06F5, lies 5 above U+06F0 and so becomes '5'.
        if (c >= U'\u06F0' && c <= U'\u06F9')
            return static_cast<char>('0' + (c - U'\u06F0'));
        if (c >= U'\u0660' && c <= U'\u0669')
            return static_cast<char>('0' + (c - U'\u0660'));
        return std::nullopt;
    }

}

std::optional<std::string> DetailRowData::telURL(std::string_view value)
{
    std::string digits;
    bool isInternational = false;
    for (std::size_t at = 0; at < value.size();) {
        auto const decoded = rt::Utf8::decodeAt(value, at);
        // Persian and Arabic-Indic digits take two bytes in UTF-8, so the step is the decoded
        // length.
        at += decoded.length;
        // "+12 (3)" gives tel:+123, while in "12+3" the plus follows a digit and is dropped,
        // giving tel:123.
        if (auto const digit = asciiDigit(decoded.codePoint))
            digits.push_back(*digit);
        else if (decoded.codePoint == U'+' && digits.empty())
            isInternational = true;
    }
    if (digits.empty())
        return std::nullopt;
    return std::string(isInternational ? "tel:+" : "tel:") + digits;
}

bool DetailRowData::dial(LinkData const& row)
{
    // The cast gives null for a row with no dynamic data or data of another type.
    auto const data = std::dynamic_pointer_cast<DetailRowData>(row.dynamicData);
    if (!data || !data->call)
        return false;
    auto const url = telURL(row.id);
    if (!url)
        return false;
    return AppContext::current().urlOpener().open(*url).isOk();
}

std::vector<rt::RecordField> DetailRowData::recordFields()
{
    using R = DetailRowData;
    return {
        rt::field("price", &R::price),
        rt::field("call", &R::call),
        rt::field("IdKindRequest", &R::IdKindRequest),
    };
}

}
