#pragma once

#include "tests/screens/ScreensRun.h"
#include "tests/support/UserHand.h"

#include "src/screens/ui/FileInformation.h"
#include "src/screens/ui/SearchListEstate.h"
#include "src/shell/PopMenu1.h"
#include "src/shell/PopMenu2.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/LinkItem.h"
#include "src/shell/popForm/PopButton.h"
#include "src/shell/popForm/PopMenuContent.h"
#include "src/toolkit/Obj.h"

#include "platform/device/StageText.h"

namespace app::test {

// The whole app against the sample listing service, driven only as a user drives it: taps,
// drags and pinches at the screen places of the clips on show, typed text and the back key.
// The fixture reads state only to know when to go on and what to check.
class JourneyRun : public ScreensRun {
protected:
    void startJourney(std::string const& profile = "desktop")
    {
        startHome(profile);
        m_hand.emplace(*m_backend);
    }
    UserHand& hand() { return *m_hand; }

    // Taps the clip on show by that path and lets the frames run; fails the test when none
    // can be reached.
    void tap(std::string_view path, std::uint64_t frames = 30)
    {
        EXPECT_TRUE(hand().tap(path)) << "nothing to tap at " << path << " on " << shownPageId();
        hand().wait(frames);
    }
    void tap(rt::DisplayObject const& object, std::uint64_t frames = 30)
    {
        EXPECT_TRUE(hand().tap(object)) << object.name() << " cannot be reached on " << shownPageId();
        hand().wait(frames);
    }
    // Taps the text box, types the text in place of what it held and closes the keyboard.
    void typeInto(std::string_view path, std::string const& text)
    {
        ASSERT_TRUE(hand().tap(path)) << path;
        auto* input = m_backend->device().textInput().focused();
        ASSERT_TRUE(input) << path << " opened no text input";
        input->selectRange(int(input->text().size()), int(input->text().size()));
        while (!input->text().empty())
            input->deleteBackward();
        m_backend->type(text);
        m_backend->device().textInput().clearFocus();
        hand().wait(2);
    }
    // Taps the button of that title on the open picker, or on the notice.
    void choose(std::string const& title) { tapDialogButton<PopMenu1>(title); }
    void answerNotice(std::string const& title) { tapDialogButton<PopMenu2>(title); }
    template <typename Dialog> void tapDialogButton(std::string const& title)
    {
        auto dialog = findIn<Dialog>(*m_shell);
        ASSERT_TRUE(dialog && dialog->isShown()) << "no dialog for " << title;
        for (auto const& button : Obj::findAllClass<PopButton>(dialog.get())) {
            if (button->title == title) {
                tap(*button);
                return;
            }
        }
        ADD_FAILURE() << "the dialog has no " << title;
    }
    // Waits until the page of that id is on show and its area has played open.
    bool reachPage(std::string const& id)
    {
        bool reached = hand().waitUntil([this, &id] { return shownPageId() == id; });
        hand().wait(60);
        return reached;
    }
    // Presses back and waits for the page of that id.
    void backTo(std::string const& id)
    {
        EXPECT_FALSE(hand().back()) << "the app let the back key go on " << shownPageId();
        EXPECT_TRUE(reachPage(id)) << "back led to " << shownPageId() << ", not " << id;
    }

    // From home: the search page, a region, a deal kind and a type, the results.
    std::shared_ptr<SearchListEstate> searchFromHome()
    {
        tap("page_1");
        EXPECT_TRUE(reachPage("page_1"));
        typeInto("searchCaseBody_mc/location_mc", "تهران");
        tap("searchCaseBody_mc/kind_mc");
        choose("رهن و اجاره");
        tap("searchCaseBody_mc/case_mc");
        choose("آپارتمان");
        tap("search_mc");
        EXPECT_TRUE(reachPage("page_contentSearch"));
        auto results = page<SearchListEstate>();
        EXPECT_TRUE(results && results->list() && results->list()->length() > 0);
        return results;
    }
    // A tap on the first row, then the details with their answer and photos.
    std::shared_ptr<FileInformation> openFirstRow(
        rt::DisplayObjectContainer const& list, std::string const& id)
    {
        auto row = findIn<LinkItem>(list);
        EXPECT_TRUE(row);
        if (!row)
            return nullptr;
        tap(*row);
        EXPECT_TRUE(reachPage(id));
        return detailsOnShow();
    }
    // The details page on show, once its answer and photos have come.
    std::shared_ptr<FileInformation> detailsOnShow()
    {
        auto details = page<FileInformation>();
        EXPECT_TRUE(details);
        if (!details)
            return nullptr;
        EXPECT_TRUE(hand().waitUntil([&details] { return details->list()->length() > 10; }));
        EXPECT_TRUE(hand().waitUntil([this] { return hand().isShown("image_mc"); }));
        hand().wait(60);
        return details;
    }
    std::shared_ptr<FileInformation> searchAndOpenFirstResult()
    {
        auto results = searchFromHome();
        if (!results)
            return nullptr;
        return openFirstRow(*results->list(), "page_fileInformation");
    }
    // The text of the notice on show; empty when none is.
    std::string noticeText() const
    {
        auto notice = findIn<PopMenu2>(*m_shell);
        if (!notice || !notice->isShown() || !notice->shownContent())
            return {};
        return notice->shownContent()->mainTXT;
    }

    std::optional<UserHand> m_hand;
};

}
