/*
 * Turns one file record into the texts and icons of a result row. setUp takes the record from the
 * link and passes each value through small helpers that format it and skip clips the row lacks.
 * The deal kind is not read from the record but from the shared search criteria, and it decides
 * the first price's caption and whether the second price shows.
 */
#include "src/screens/ui/searchLinkItem.h"

#include "src/client/webservice/types/GetListFileContentResult.h"
#include "src/persian/SplitNumberRange.h"
#include "src/screens/ui/SearchEstateFristPage.h"
#include "src/shell/appManager/Image.h"
#include "src/shell/appManager/TitleText.h"
#include "src/shell/contents/Config.h"
#include "src/shell/contents/Contents.h"
#include "src/toolkit/Obj.h"

#include "platform/core/Number.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace app {

namespace {

    // Accepts "true" in any letter case, such as "True"; a missing text, an empty one or "1"
    // counts as false.
    bool isTrue(rt::Text const& text)
    {
        auto value = text.value_or("");
        return value.size() == 4 && std::ranges::equal(value, std::string_view("true"), [](char a, char b) {
            // The cast is needed because tolower is undefined for negative char values, which
            // non-ASCII bytes can give.
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
    }

    std::string numberText(double value)
    {
        // NaN marks a missing number and shows as empty text.
        return std::isnan(value) ? std::string() : rt::numberToText(value);
    }

}

searchLinkItem::searchLinkItem() = default;

// False when the settings are absent or lack the number, so rows then show as a total price.
bool searchLinkItem::isMortgageAndRent()
{
    auto const* config = Contents::config();
    auto setting = config ? config->extraNumber("mortgageAndRent") : std::nullopt;
    return setting && SearchEstateFristPage::criteria().kindId == rt::toInt32(*setting);
}

// 1250000 becomes "1,250,000"; grouping from the right leaves the short group in front.
std::string searchLinkItem::groupedPrice(double value)
{
    if (std::isnan(value))
        return {};
    return SplitNumberRange::split(rt::Value(rt::numberToText(value)), 3, ",", SplitNumberRange::RIGHT);
}

void searchLinkItem::setUp(LinkData const& link)
{
    // 1.
    myLinkData = link;
    setButtonMode(true);
    auto record = std::dynamic_pointer_cast<GetListFileContentResult>(link.dynamicData);
    // Without a record of this type the row stays a plain button with its drawn content.
    if (!record)
        return;
    // 2.
    if (myImage && record->Picture1 && !record->Picture1->empty())
        myImage->setUp(record->Picture1);
    // 3.
    showFeature("Elevator_mc", record->Elevator);
    showFeature("Parking_mc", record->Parking);
    showFeature("Storage_mc", record->Storage);
    // 4. to 7.
    showText("Metraj_mc", numberText(record->Metraj), false);
    showText("CountBed_mc", numberText(record->CountBed), true);
    showText("Floor_mc", std::to_string(record->Floor), true);
    showText("Price1_mc", groupedPrice(record->Price1), false);
    bool mortgage = isMortgageAndRent();
    // The first price serves both kinds of deal, so only its caption changes.
    showText("Price1Title_mc", mortgage ? mortgageCaption : totalPriceCaption, true);
    showText("Price2_mc", groupedPrice(record->Price2), false);
    // The second price is filled for every deal but shown, with its title, only for mortgage and
    // rent.
    for (auto const* part : { "Price2Title_mc", "Price2_mc" }) {
        if (auto clip = Obj::get(part, this))
            clip->setVisible(mortgage);
    }
}

void searchLinkItem::showText(char const* part, std::string const& text, bool persian)
{
    if (auto title = Obj::get<TitleText>(part, this))
        title->setUp(text, { .persian = persian });
}

void searchLinkItem::showFeature(char const* part, rt::Text const& value)
{
    if (auto icon = Obj::get(part, this))
        icon->setVisible(isTrue(value));
}

}
