#pragma once

#include "tests/screens/ScreensRun.h"

#include "src/shell/appManager/LightImage.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/toolkit/Obj.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace app::test {

// The app against the sample service with what the news, article and about tests share.
class InformationRun : public ScreensRun {
protected:
    template <typename Page> std::shared_ptr<Page> open(std::string const& id)
    {
        navigate(id, id.starts_with("page_content") ? 3 : 1);
        settle(60);
        auto shown = page<Page>();
        EXPECT_TRUE(shown) << id;
        return shown;
    }
    // The list got its first page.
    template <typename Page> void waitForFirstPage(Page& list)
    {
        ASSERT_TRUE(waitAndSettle([&list] { return list.list() && list.list()->length() > 0; }));
    }
    // Scrolls one area further each tick until the list asks for more or the scroll ends.
    void scrollToTheEnd(DynamicLinks& list)
    {
        for (int tick = 0; tick < 2000 && !list.isWaitingForMore(); ++tick) {
            double const before = list.linksContainer()->y();
            list.setAbsolutePose(list.areaRect().x, before - list.areaRect().height / 2);
            settle(1);
            if (std::abs(list.linksContainer()->y() - before) < 1 && !list.isWaitingForMore()) {
                settle(2);
                if (std::abs(list.linksContainer()->y() - before) < 1)
                    return;
            }
        }
    }
    // Requests to the endpoint since the test started (the service serves the whole program).
    int requestsTo(std::string const& endpoint) const
    {
        int count = 0;
        for (auto const& request : service().requests())
            count += request.endpoint == endpoint;
        auto before = m_requestsBefore.find(endpoint);
        return count - (before == m_requestsBefore.end() ? 0 : before->second);
    }
    void SetUp() override
    {
        for (auto const& request : service().requests())
            ++m_requestsBefore[request.endpoint];
    }
    std::map<std::string, int> m_requestsBefore;
    // Lets the rows' pictures arrive.
    void waitForPictures(rt::DisplayObjectContainer const& in)
    {
        waitAndSettle([&in] {
            for (auto const& picture : Obj::findAllClass<LightImage>(&in)) {
                if (picture->stage() && picture->isLoading())
                    return false;
            }
            return true;
        });
        settle(30);
    }
    void search(rt::DisplayObjectContainer const& list, std::string const& phrase)
    {
        typeInto(*Obj::get("searchText_mc", &list), phrase);
        tapOn(*Obj::get("search_btn", &list));
    }
    std::vector<std::string> shownIds(DynamicLinks const& list) const
    {
        std::vector<std::string> ids;
        for (auto const& link : list.pageData().links1)
            ids.push_back(link.id);
        return ids;
    }
};

}
