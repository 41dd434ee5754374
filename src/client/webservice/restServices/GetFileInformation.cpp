/*
 * Requests a listing's details and lays the first record out as caption and value rows. The fields
 * of m_titles drive the layout: each caption name picks the record's value, textOf and isShown
 * decide whether it gets a row, and price fields get special captions and digit grouping. Each row
 * also carries a DetailRowData with flags for prices and phone numbers.
 */
#include "src/client/webservice/restServices/GetFileInformation.h"

#include "src/client/support/DetailRowData.h"
#include "src/persian/SplitNumberRange.h"

#include "platform/core/Number.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

    // The value's text: a number in shortest decimal form ("NaN" without a value), a text as
    // it is; none when absent.
    std::optional<std::string> textOf(rt::Value const& value)
    {
        if (value.isNullish())
            return std::nullopt;
        if (value.isNumber())
            return rt::numberToText(value.asNumber());
        return value.toText();
    }

    // Hides empty text (all_of is true for no characters), text of spaces only, "false" in any
    // letter case and exactly "NaN". A "0" is shown.
    bool isShown(std::string const& text)
    {
        std::string lower = text;
        // The unsigned char parameter matters: tolower is undefined for negative values other than
        // EOF, which bytes of non-ASCII text could be.
        std::transform(
            lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        bool const isBlank = std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
        return !isBlank && lower != "false" && text != "NaN";
    }

}

GetFileInformation::GetFileInformation(CallerOptions options)
    : RestZorvServiceCaller("GetFileInformation", std::make_shared<RequestedList<GetFileInformationResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetFileInformationResult>())
{
}

void GetFileInformation::load(std::shared_ptr<GetFileInformationRequest> const& request)
{
    loadParam(request);
}

PageData GetFileInformation::pageData() const
{
    // 1. The page; empty without data.
    PageData page;
    if (data->empty())
        return page;
    // 2. One row per caption, in caption order.
    GetFileInformationResult const& record = *data->front();
    auto const& recordType = record.recordType();
    bool const isMortgage = record.IdKindRequest == mortgageAndRent;
    for (auto const& caption : m_titles.recordType().fields()) {
        // IdCase is read through its accessor; any other caption needs a record field of the same
        // name.
        rt::Value const value = caption.name == "IdCase" ? rt::Value(record.IdCase())
                                                         : recordType.find(caption.name)->get(record);
        auto const text = textOf(value);
        if (!text || !isShown(*text))
            continue;
        bool const isPrice = caption.name == "Price1" || caption.name == "Price2";
        // Price2 counts only for kind 3. With both prices present, kind 3 gives two price rows,
        // while kind 1 gives one, captioned totalPriceCaption.
        if (caption.name == "Price2" && !isMortgage)
            continue;
        LinkData row;
        row.name = caption.get(m_titles).toText();
        // The row's id holds the text to display, not a key.
        row.id = *text;
        if (isPrice) {
            // Works from the raw value and replaces the plain text set above; the earlier checks
            // have already dropped an absent or NaN price.
            row.id = SplitNumberRange::split(value, 3, ",", SplitNumberRange::RIGHT);
            if (caption.name == "Price1")
                row.name = isMortgage ? GetFileInformationTitle::mortgageCaption
                                      : GetFileInformationTitle::totalPriceCaption;
        }
        auto rowData = std::make_shared<DetailRowData>();
        rowData->price = isPrice;
        rowData->call = caption.name == "Tel" || caption.name == "Mobile";
        rowData->IdKindRequest = record.IdKindRequest;
        row.dynamicData = std::move(rowData);
        page.links1.push_back(std::move(row));
    }
    return page;
}

}
