/*
 * Gives the list tests a stage with artwork to place lists from, made-up pages to fill them with,
 * and short calls for time and pointer input. A test places a list, hands it a page through setUp,
 * then moves the finger and the clock by turns.
 */
#pragma once

#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/LinkItem.h"
#include "src/shell/contents/PageData.h"
#include "src/shell/support/ShellRegistrations.h"

#include "tests/shell/ShellFixture.h"

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/display/Stage.h"

#include <memory>
#include <string>

namespace app::test {

// The shipped sample list (Data/artwork/lists.xml) placed on the stage, and pages of links
// for it. Rows are 704 wide; the area is 768 by 912.
class ListFixture : public ShellFixture {
protected:
    ListFixture()
    {
        // The registry is shared by the whole process, so the classes are added only when no
        // earlier fixture has done it.
        if (!rt::ClassRegistry::shared().has("contents.DynamicLinks"))
            addShellClasses(rt::ClassRegistry::shared());
        library = rt::ArtworkLibrary::load(appData() / "artwork" / "lists.xml").value();
    }

    // The list comes back on the stage but not yet filled, so the caller can set options before
    // calling setUp. A null library means the sample one.
    std::shared_ptr<DynamicLinks> placeList(
        std::shared_ptr<rt::ArtworkLibrary> const& from = nullptr, std::string const& symbol = "SampleList")
    {
        auto list = (from ? from : library)->placeAs<DynamicLinks>(symbol);
        stage().addChild(list);
        return list;
    }

    // Ids count from 0 and names from 1. A count of 0 gives a page with no links, and the links
    // all share one icon.
    static PageData pageOf(int count, std::string id = "", std::string icon = "")
    {
        PageData page;
        page.id = std::move(id);
        for (int i = 0; i < count; ++i) {
            LinkData link;
            link.id = "row_" + std::to_string(i);
            link.name = "آپارتمان " + std::to_string(i + 1);
            link.iconURL = icon;
            page.links1.push_back(std::move(link));
        }
        return page;
    }

    void frames(int count) { m_loop.advanceTicks(count); }
    void press(double x, double y) { stage().input().pointerDown({ x, y }); }
    void move(double x, double y) { stage().input().pointerMove({ x, y }); }
    void release(double x, double y) { stage().input().pointerUp({ x, y }); }
    // No tick passes between press and release.
    void tap(double x, double y)
    {
        press(x, y);
        release(x, y);
    }

    std::shared_ptr<rt::ArtworkLibrary> library;
};

}
