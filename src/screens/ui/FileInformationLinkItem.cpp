/*
 * Lays out one caption and value row, choosing its form from the text in link.id: a check mark, a
 * single line or a paragraph. The height starts as the background's and can grow in showParagraph,
 * so rowHeight is final only after setUp. A phone row keeps a dial target, which makes imSelected
 * dial instead of taking the inherited path.
 */
#include "src/screens/ui/FileInformationLinkItem.h"

#include "src/client/support/DetailRowData.h"
#include "src/host/AppContext.h"
#include "src/persian/UnicodeStatic.h"
#include "src/shell/appManager/TitleText.h"
#include "src/toolkit/Obj.h"

#include "platform/core/Trace.h"
#include "platform/core/Utf8.h"
#include "platform/device/UrlOpener.h"
#include "platform/display/TextField.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

    bool isTrue(std::string const& text)
    {
        // Only the row's text is lowered, so "True" and "TRUE" match, while "true" with a trailing
        // space fails the size test.
        return text.size() == 4 && std::ranges::equal(text, std::string_view("true"), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
    }

    // Length in 16-bit text units.
    std::size_t textUnits(std::string const& text)
    {
        std::size_t units = 0;
        // A code point above U+FFFF counts as two: one letter and one emoji make 3 units.
        for (char32_t c : rt::Utf8::decode(text))
            units += c > 0xFFFF ? 2 : 1;
        return units;
    }

}

FileInformationLinkItem::FileInformationLinkItem()
    : LinkItem({ .searchForElements = false })
{
    if (auto check = Obj::get("true_mc", this))
        check->setVisible(false);
    auto background = Obj::get("bg_mc", this);
    m_height = background ? background->height() : height();
}

double FileInformationLinkItem::rowHeight() const { return m_height; }

void FileInformationLinkItem::setUp(LinkData const& link)
{
    // 1.
    myLinkData = link;
    setButtonMode(true);
    // 2.
    auto caption = Obj::get<TitleText>("titelLink_mc", this);
    if (!caption)
        return;
    // Null for data of another type; the row is then neither a phone nor a price row.
    auto row = std::dynamic_pointer_cast<DetailRowData>(link.dynamicData);
    // 3.
    if (row && row->call && !link.id.empty())
        m_callTarget = DetailRowData::telURL(link.id).value_or("");
    // 4.
    caption->setUp(link.name);
    // 5.
    auto value = Obj::get<TitleText>("valueKink_mc", this);
    // A check row ends here, so its value text is not set.
    if (isTrue(link.id)) {
        if (auto check = Obj::get("true_mc", this))
            check->setVisible(true);
        return;
    }
    // 6. to 8.
    bool price = row && row->price;
    // A value of 14 units stays on one line and one of 15 becomes a paragraph.
    if (textUnits(link.id) > longestLine)
        showParagraph(link.id);
    else if (value)
        value->setUp(link.id, { .persian = !price });
}

void FileInformationLinkItem::showParagraph(std::string const& value)
{
    auto field = Obj::findThisClass<rt::TextField>(this);
    if (!field)
        return;
    UnicodeStatic::htmlText(*field, value, true, true, true);
    auto bounds = field->boundsInParent();
    // A field at y 20 with height 90 needs 20 + 90 + 16 = 126, which puts the line at 124. A row
    // already 140 high stays at 140.
    m_height = std::max(m_height, bounds.y + bounds.height + 16);
    if (auto background = Obj::get("bg_mc", this))
        background->setHeight(m_height);
    if (auto line = Obj::get("line_mc", this))
        line->setY(m_height - 2);
}

void FileInformationLinkItem::imSelected(rt::MouseEvent* event)
{
    if (m_callTarget.empty()) {
        LinkItem::imSelected(event);
        return;
    }
    if (auto opened = AppContext::current().urlOpener().open(m_callTarget); !opened)
        rt::trace("FileInformationLinkItem: the dialer did not open");
}

}
