/*
 * Drives the whole app with a long seeded stream of random taps, drags, pinches, text, keys and
 * back presses, and checks at intervals that pages which left the screen are freed. A warm-up runs
 * first and takes a baseline of listeners, timers and frame hooks. The loop then changes the
 * service's behaviour by stretches, sends one input at a time and notes the page on show. At a
 * check the app is led back to home with the service answering normally, so that the counts are
 * compared in the same state as the baseline.
 */
#include "tests/journeys/JourneyRun.h"

#include "src/screens/ui/DataNews.h"
#include "src/shell/appManager/PageContainer.h"
#include "src/shell/popForm/PopMenu.h"
#include "src/viewer/darkBox/DarkBox.h"

#include "platform/core/EventDispatcher.h"
#include "platform/display/KeyboardEvent.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

namespace app::test {

namespace {

    // What the service answers during a stretch of the soak.
    enum class Service { Normal, Slow, Garbage, Offline };

    char const* nameOf(Service service)
    {
        // There is no default label, so a compiler that checks enum switches can point out a kind
        // added later. The return after the switch covers values outside the enum.
        switch (service) {
        case Service::Normal:
            return "normal";
        case Service::Slow:
            return "slow";
        case Service::Garbage:
            return "garbage";
        case Service::Offline:
            return "offline";
        }
        return "?";
    }

    // What a page that has left could leave behind: listeners on the objects on show (the
    // stage, the shell, the clips that live for the whole run), timers and frame hooks.
    struct LiveCounts {
        std::size_t listeners;
        std::size_t timers;
        std::size_t frameHooks;
        bool operator==(LiveCounts const&) const = default;
    };

    // GoogleTest finds this operator by argument-dependent lookup and uses it to print both sides
    // when the EXPECT_EQ on the counts fails.
    std::ostream& operator<<(std::ostream& out, LiveCounts const& counts)
    {
        return out << counts.listeners << " listeners, " << counts.timers << " timers, " << counts.frameHooks
                   << " frame hooks";
    }

    class RandomInputSoak : public JourneyRun {
    protected:
        // The same seed repeats the run only while the draws stay in the same order: one draw
        // added or removed anywhere shifts the inputs after it. The standard fixes the output of
        // mt19937 but not that of the distributions or std::shuffle, so replay a failure with the
        // same standard library.
        static constexpr std::uint32_t seed = 20261226;
        static constexpr int inputs = 20'000;
        static constexpr int stretch = 500; // inputs per service answer kind
        // Equal to four stretches of 500, one full round of the service kinds. A check therefore
        // falls at the end of an Offline stretch, after all four kinds have had their turn.
        static constexpr int checkEvery = 2'000;

        void useService(Service answers)
        {
            auto& faults = service().faults();
            // Clearing first drops the faults of the stretch before, which is why Normal needs no
            // branch of its own.
            faults.clear();
            // Under Slow the answers are held back, so the hand must not wait for them; the other
            // kinds turn the waiting on again.
            hand().setWaitsForAnswers(answers != Service::Slow);
            if (answers == Service::Slow) {
                // Held past the app's patience: its requests time out on its own clock.
                faults.set("*", { .mode = listing::FaultMode::Stall });
            } else if (answers == Service::Garbage) {
                faults.set("*", { .mode = listing::FaultMode::Garbage });
            } else if (answers == Service::Offline) {
                faults.set("*", { .mode = listing::FaultMode::Drop });
            }
        }

        LiveCounts liveCounts() const
        {
            // Timers and frame hooks are counted on the loop whoever owns them, while listeners
            // are counted only on objects reachable from the stage. A page that was detached but
            // kept alive is caught by the weak pointers in m_pages instead.
            auto& loop = m_backend->loop();
            std::size_t listeners = 0;
            for (auto const& [path, count] : listenersInTheTree())
                listeners += count;
            return { listeners, loop.timerCount(), loop.frameHookCount() };
        }

        // Notes the page on show, so that it can be checked to be gone once it has left.
        std::shared_ptr<rt::DisplayObject> currentPage() const
        {
            auto container = findIn<PageContainer>(*m_shell->pageManagerObject());
            return container ? container->currentPage() : nullptr;
        }
        void notePage()
        {
            auto current = currentPage();
            // Only the last noted page is compared, so staying on a page adds nothing, while
            // coming back to it after another one counts as a new visit.
            if (!current || (!m_pages.empty() && m_pages.back().page.lock() == current))
                return;
            m_pages.push_back({ current, shownPageId() });
            m_visited << " " << shownPageId();
            ++m_visits[shownPageId()];
        }

        // The clips that live for the whole run set themselves up on first use (the photo
        // viewer and its swipe detector, the pickers, the notice, the map): used once before
        // the counts are taken.
        void warmUp()
        {
            auto details = searchAndOpenFirstResult();
            ASSERT_TRUE(details);
            tap("image_mc");
            auto screen = stage().screenSize();
            // The finger goes from 20% to 80% of the width, so on a screen 1000 wide it moves from
            // 200 to 800 at mid-height.
            hand().drag({ screen.width * 0.2, screen.height / 2 }, { screen.width * 0.8, screen.height / 2 });
            hand().pinch(hand().screenCentre(), screen.width * 0.2, screen.width * 0.6);
            backTo("page_fileInformation");
            tap("geoLocatoin_mc");
            backTo("page_contentSearch");
            backTo("page_1");
            backTo("home");
            // A news item's text area zooms through the older zoomer, which hooks the stage for
            // the run when first used.
            tap("page_5");
            ASSERT_TRUE(reachPage("page_5"));
            auto news = page<DataNews>();
            ASSERT_TRUE(news && hand().waitUntil([&news] { return news->list()->length() > 0; }));
            auto row = findIn<LinkItem>(*news->list());
            ASSERT_TRUE(row);
            tap(*row);
            ASSERT_TRUE(reachPage("page_contentNews"));
            backTo("page_5");
            backTo("home");
            tap("favorit_css");
            ASSERT_TRUE(hand().waitUntil([this] { return !noticeText().empty(); }));
            answerNotice("بازگشت");
            // m_baseline is still empty here, so this call stores the counts instead of testing
            // them against older ones. It has to stay last, after everything that registers for
            // the whole run has been used.
            checkNothingLeftOver(0);
        }

        // Back presses until home shows with no dialog, viewer or editor open over it.
        void backHome()
        {
            // The wait comes before the look, so the effect of the previous press has had time to
            // show. Home must appear by the fortieth look, which follows 39 presses.
            for (int press = 0; press < 40; ++press) {
                hand().wait(90);
                if (shownPageId() == "home" && !anythingOpenOverThePage())
                    return;
                hand().back();
            }
            FAIL() << "the back key no longer leads home: still on " << shownPageId();
        }
        bool anythingOpenOverThePage() const
        {
            for (auto const& dialog : Obj::findAllClass<PopMenu>(m_shell.get())) {
                if (dialog->isShown())
                    return true;
            }
            // ME() may be null, so it is tested before use. A focused text field counts as open
            // too, and backHome then goes on pressing.
            return (DarkBox::ME() && DarkBox::ME()->isVisible()) || m_backend->device().textInput().focused();
        }

        // At home with the service answering again: only the home page lives, and nothing the
        // other pages registered is left.
        void checkNothingLeftOver(int done)
        {
            // The service must answer normally before the requests are drained and the way home
            // starts; otherwise the counts would be taken under the faults of the last stretch.
            useService(Service::Normal);
            hand().drainRequests();
            backHome();
            hand().wait(120);
            auto current = currentPage();
            for (auto const& seen : m_pages) {
                auto alive = seen.page.lock();
                EXPECT_TRUE(!alive || alive == current)
                    << "the page " << seen.id << " left the screen but still lives (after " << done
                    << " inputs)";
            }
            // Keeps only the entry of the page on show. A page that wrongly lives on is dropped as
            // well, so it is reported at one check and not again at later ones.
            std::erase_if(m_pages, [&current](auto const& seen) { return seen.page.lock() != current; });
            auto counts = liveCounts();
            auto where = listenersInTheTree();
            // Only the first call stores a baseline and it is never replaced, so a leak of one
            // listener per check adds up instead of becoming the new normal.
            if (!m_baseline) {
                m_baseline = counts;
                m_baselineWhere = where;
            }
            EXPECT_EQ(counts, *m_baseline)
                << "after " << done << " inputs, having visited" << m_visited.str()
                << "\nlisteners in the display tree that changed:" << changes(m_baselineWhere, where)
                << "\nlisteners anywhere: " << rt::EventDispatcher::liveListenerCount();
            // Emptied so that the next failure names just the pages visited since this check;
            // m_visits keeps the totals for the whole run.
            m_visited.str("");
        }

        // Listeners by the path of the display object that holds them.
        std::map<std::string, std::size_t> listenersInTheTree() const
        {
            std::map<std::string, std::size_t> found;
            // The stage is entered even with a count of zero, whereas the objects below it appear
            // only when they hold listeners.
            found["stage"] = stage_().listenerCount();
            collectListeners(stage_(), "stage", found);
            return found;
        }
        rt::Stage& stage_() const { return m_backend->stage(); }
        static void collectListeners(rt::DisplayObjectContainer const& container, std::string const& path,
            std::map<std::string, std::size_t>& found)
        {
            for (auto const& child : container.children()) {
                // Made-up instance names change with every copy of a clip.
                bool madeUp = child->name().starts_with("instance");
                auto childPath = path + "/" + (madeUp ? "*" : child->name()) + ":" + typeid(*child).name();
                if (auto count = child->listenerCount())
                    found[childPath] += count;
                if (auto const* inner = dynamic_cast<rt::DisplayObjectContainer const*>(child.get()))
                    collectListeners(*inner, childPath, found);
            }
        }
        static std::string changes(
            std::map<std::string, std::size_t> const& before, std::map<std::string, std::size_t> const& after)
        {
            std::ostringstream out;
            for (auto const& [path, count] : after) {
                // A path missing from the earlier map counts as 0, so a new holder of two
                // listeners prints as "0 -> 2". The second loop handles paths that exist only in
                // the earlier map.
                auto was = before.contains(path) ? before.at(path) : 0;
                if (count != was)
                    out << "\n  " << path << ": " << was << " -> " << count;
            }
            for (auto const& [path, count] : before) {
                if (!after.contains(path))
                    out << "\n  " << path << ": " << count << " -> gone";
            }
            return out.str();
        }

        // One random input: what a restless user or a pocket does.
        void randomInput(std::mt19937& random)
        {
            auto screen = stage().screenSize();
            auto anywhere = [&random, screen] {
                return rt::Point { std::uniform_real_distribution<double>(0, screen.width)(random),
                    std::uniform_real_distribution<double>(0, screen.height)(random) };
            };
            // Shares out of 100: 50 button taps, 15 taps anywhere, 8 drags, 6 flings, 3 pinches, 8
            // for typing or keys and 10 back presses. The limits below are running sums, so
            // widening one share narrows the next.
            int kind = std::uniform_int_distribution<int>(0, 99)(random);
            if (kind < 50) {
                tapSomeButton(random);
            } else if (kind < 65) {
                hand().tapAt(anywhere());
            } else if (kind < 73) {
                hand().drag(anywhere(), anywhere(), std::uniform_int_distribution<int>(2, 6)(random));
            } else if (kind < 79) {
                hand().fling(anywhere(), anywhere());
            } else if (kind < 82) {
                auto centre = anywhere();
                hand().pinch(centre, std::uniform_real_distribution<double>(50, 400)(random),
                    std::uniform_real_distribution<double>(50, 800)(random), 3);
            } else if (kind < 90) {
                typeOrPressKeys(random);
            } else {
                hand().back();
            }
            // The pause is at most 2, far shorter than the 90 used in backHome, so an input can
            // land while the one before is still taking effect.
            hand().wait(std::uniform_int_distribution<std::uint64_t>(0, 2)(random));
        }
        // A tap on one of the clips on show that answer taps, the first in a random order that
        // a finger can reach.
        void tapSomeButton(std::mt19937& random)
        {
            std::vector<std::shared_ptr<rt::InteractiveObject>> buttons;
            collectButtons(stage(), buttons);
            // The whole list is shuffled instead of drawing one entry, because a clip may be
            // covered or off screen; the loop moves on until a tap gets through. If none does,
            // this input does nothing.
            std::shuffle(buttons.begin(), buttons.end(), random);
            for (auto const& button : buttons) {
                if (hand().tap(*button))
                    return;
            }
        }
        static void collectButtons(rt::DisplayObjectContainer const& container,
            std::vector<std::shared_ptr<rt::InteractiveObject>>& found)
        {
            for (auto const& child : container.children()) {
                // Skipping an invisible container skips its children too, even those marked
                // visible themselves.
                if (!child->isVisible())
                    continue;
                auto interactive = std::dynamic_pointer_cast<rt::InteractiveObject>(child);
                if (interactive && interactive->mouseEnabled() && interactive->hasEventListener("click"))
                    found.push_back(interactive);
                // Runs whether or not the container itself was taken, so a button nested in
                // another button or in a container with the mouse disabled is still found.
                if (auto const* inner = dynamic_cast<rt::DisplayObjectContainer const*>(child.get()))
                    collectButtons(*inner, found);
            }
        }
        void typeOrPressKeys(std::mt19937& random)
        {
            // Mixes Persian and Latin digits, an empty string, the Arabic forms of ye and kaf, 300
            // nines and markup characters, to stretch the fields' length and character handling.
            static std::vector<std::string> const texts { "تهران", "۱۲۳۴", "abc", "09121234567", "", "ي ك",
                std::string(300, '9'), "<script>'\"%00" };
            auto& text = m_backend->device().textInput();
            if (text.focused()) {
                m_backend->type(
                    texts[std::uniform_int_distribution<std::size_t>(0, texts.size() - 1)(random)]);
                // About half the time the field keeps its focus, so a later input may type into
                // the same field again.
                if (random() % 2)
                    text.clearFocus();
                return;
            }
            static constexpr std::uint32_t keys[] = { rt::KeyCode::Enter, rt::KeyCode::Backspace,
                rt::KeyCode::PageUp, rt::KeyCode::Home, 'a', '5' };
            auto key = keys[std::uniform_int_distribution<std::size_t>(0, std::size(keys) - 1)(random)];
            // The second argument is the character code: 'a' passes 97 twice, while a key numbered
            // 128 or higher passes 0.
            m_backend->pressKey(key, key < 128 ? key : 0);
        }

        struct SeenPage {
            // Held weakly, since a shared pointer here would itself keep the page alive and make
            // the check fail.
            std::weak_ptr<rt::DisplayObject> page;
            std::string id;
        };
        std::vector<SeenPage> m_pages;
        std::ostringstream m_visited;
        std::optional<LiveCounts> m_baseline;
        std::map<std::string, std::size_t> m_baselineWhere;
        std::map<std::string, int> m_visits;
    };

}

TEST_F(RandomInputSoak, twentyThousandRandomInputsLeaveNothingBehindAndTheBackKeyStillWorks)
{
    std::cout << "Random input soak: seed " << seed << ", " << inputs << " inputs\n";
    RecordProperty("seed", std::to_string(seed));
    startJourney("android");
    // Comes before the first notePage, so pages opened during the warm-up are not in m_pages.
    warmUp();
    notePage();
    std::mt19937 random(seed);
    Service const services[] = { Service::Normal, Service::Slow, Service::Garbage, Service::Offline };
    for (int done = 0; done < inputs; ++done) {
        // Input 1500 gives 1500 / 500 = 3, Offline; input 2000 gives 4, which wraps round to
        // Normal.
        if (done % stretch == 0)
            useService(services[(done / stretch) % std::size(services)]);
        randomInput(random);
        notePage();
        // The total is a multiple of checkEvery, so the last turn ends with a check. That leaves
        // the app at home with the service answering, which the steps after the loop rely on.
        if ((done + 1) % checkEvery == 0) {
            checkNothingLeftOver(done + 1);
            // HasFailure also sees failures recorded inside the helpers, whose own FAIL or ASSERT
            // leaves only the helper and not this loop.
            if (HasFailure())
                FAIL() << "stopped at input " << done + 1 << " of seed " << seed << " (service was "
                       << nameOf(services[(done / stretch) % std::size(services)]) << ")";
        }
    }

    std::cout << "Pages shown:";
    for (auto const& [id, count] : m_visits)
        std::cout << " " << id << " " << count;
    std::cout << "\n";

    // Still answering the back key: a page opens and back leads home, where it is left to
    // the device.
    ASSERT_TRUE(hand().tap("page_1"));
    EXPECT_TRUE(reachPage("page_1"));
    backTo("home");
    EXPECT_TRUE(hand().back());
}

}
