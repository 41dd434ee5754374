/*
 * Checks how a StageTextLayer and the text overlays it creates share focus, typing and keyboard
 * events. The layer sends typed text, deletions and key releases to the focused overlay, and the
 * overlay applies its editing rules and notifies its subscribers. OverlayEvents writes those
 * notifications into one string, so comparing the string checks both which events came and their
 * order. An overlay has to be attached before it can take focus, and the tests hold the overlays
 * by shared pointer while the layer only refers to them.
 */
#include "platform/device/StageTextLayer.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

    // Counts the events of one overlay, in order.
    struct OverlayEvents {
        // The handlers capture this, so the object must stay at its address while subscribed; a
        // copy or a move would leave them writing to the old log.
        explicit OverlayEvents(StageText& overlay)
        {
            bag.push_back(overlay.onChange([this] { log += "change "; }));
            bag.push_back(overlay.onFocusIn([this] { log += "in "; }));
            bag.push_back(overlay.onFocusOut([this] { log += "out "; }));
            bag.push_back(overlay.onKeyboardDeactivate([this] { log += "keyboard "; }));
            bag.push_back(
                overlay.onKeyUp([this](unsigned code) { log += "key" + std::to_string(code) + " "; }));
        }
        std::string log;
        // Declared after the log so that it is destroyed first: the subscriptions end before the
        // string their handlers write to.
        std::vector<Subscription> bag;
    };

    class StageTextTest : public testing::Test {
    protected:
        // Attaching comes first because a detached overlay ignores assignFocus(). Focus is already
        // set on return, so events logged from then on do not include the initial "in".
        std::shared_ptr<StageText> focusedOverlay(StageTextOptions options = {})
        {
            auto overlay = m_layer.create(options);
            overlay->attach();
            overlay->assignFocus();
            return overlay;
        }
        StageTextLayer m_layer;
    };

    TEST_F(StageTextTest, typingGoesToTheFocusedOverlayAndSendsChange)
    {
        auto overlay = focusedOverlay();
        OverlayEvents events(*overlay);
        m_layer.typeText("سلام");
        m_layer.typeText(" 12");
        m_layer.deleteBackward();
        EXPECT_EQ(overlay->text(), "سلام 1");
        // Positions count characters: four letters, a space and one digit make 6, although the
        // text takes 10 bytes in UTF-8.
        EXPECT_EQ(overlay->selectionBegin(), 6);
        EXPECT_EQ(events.log, "change change change ");
    }

    TEST_F(StageTextTest, editingRulesOfTheOverlay)
    {
        struct Case {
            char const* name;
            StageTextOptions options;
            int maxChars;
            bool editable;
            char const* typed;
            char const* expected;
            int changes;
        };
        // A limit of 0 means no limit, as the cases that type several characters with it show. One
        // call to typeText() sends one change however many characters it inserts, and none if the
        // text stays as it was.
        const Case cases[] = {
            { "limit counts characters, not bytes", {}, 3, true, "خانه", "خان", 1 },
            { "single line drops line breaks", {}, 0, true, "a\nb\r", "ab", 1 },
            { "multi-line keeps them", { .multiline = true }, 0, true, "a\nb", "a\nb", 1 },
            { "read-only ignores typing", {}, 0, false, "abc", "", 0 },
            { "full overlay takes nothing more", {}, 0, true, "", "", 0 },
        };
        for (auto const& testCase : cases) {
            SCOPED_TRACE(testCase.name);
            auto overlay = focusedOverlay(testCase.options);
            overlay->setMaxChars(testCase.maxChars);
            overlay->setEditable(testCase.editable);
            OverlayEvents events(*overlay);
            overlay->typeText(testCase.typed);
            EXPECT_EQ(overlay->text(), testCase.expected);
            // Compares lengths: "change " has 7 characters, so one change gives 7 and no change
            // gives 0.
            EXPECT_EQ(events.log.size(), std::string("change ").size() * testCase.changes);
        }
    }

    TEST_F(StageTextTest, typedTextReplacesTheSelection)
    {
        auto overlay = focusedOverlay();
        overlay->setText("۱۲۳۴");
        // The range covers characters 1 and 2 and excludes 3, so the two middle digits give way to
        // x.
        overlay->selectRange(1, 3);
        overlay->typeText("x");
        EXPECT_EQ(overlay->text(), "۱x۴");
        // The text is already at the limit of 3. Replacing one selected character frees one place,
        // so only the y of "yz" fits.
        overlay->setMaxChars(3);
        overlay->selectRange(0, 1);
        overlay->typeText("yz");
        EXPECT_EQ(overlay->text(), "yx۴");
        // Filtering has to happen before the selection is removed. Otherwise a line break, which a
        // single-line overlay drops, would still delete the two selected characters.
        overlay->selectRange(0, 2);
        overlay->typeText("\n");
        EXPECT_EQ(overlay->text(), "yx۴") << "a dropped line break deletes nothing";
    }

    TEST_F(StageTextTest, focusMovesBetweenOverlaysWithFocusOut)
    {
        auto first = focusedOverlay();
        auto second = m_layer.create({});
        second->attach();
        OverlayEvents firstEvents(*first);
        OverlayEvents secondEvents(*second);
        second->assignFocus();
        EXPECT_FALSE(first->hasFocus());
        EXPECT_EQ(m_layer.focused(), second.get());
        // The overlay losing focus reports the closing keyboard first and the focus loss second.
        // The one gaining it reports only the focus.
        EXPECT_EQ(firstEvents.log, "keyboard out ");
        EXPECT_EQ(secondEvents.log, "in ");

        m_layer.typeText("z");
        EXPECT_EQ(first->text(), "");
        EXPECT_EQ(second->text(), "z");

        // Clearing focus sends the same pair of events as moving it to another overlay.
        m_layer.clearFocus();
        EXPECT_EQ(m_layer.focused(), nullptr);
        EXPECT_EQ(secondEvents.log, "in change keyboard out ");
    }

    TEST_F(StageTextTest, detachedOverlayCannotTakeFocusAndDetachingDropsIt)
    {
        // Not attached yet, so the request for focus is ignored rather than remembered: the
        // overlay needs a second assignFocus() after attach().
        auto overlay = m_layer.create({});
        overlay->assignFocus();
        EXPECT_FALSE(overlay->hasFocus());
        overlay->attach();
        overlay->assignFocus();
        OverlayEvents events(*overlay);
        overlay->detach();
        EXPECT_FALSE(overlay->hasFocus());
        EXPECT_EQ(events.log, "keyboard out ");
        // Disposal is final, and a later attach() has no effect.
        overlay->dispose();
        overlay->attach();
        EXPECT_FALSE(overlay->isAttached());
    }

    TEST_F(StageTextTest, keysAndKeyboardOnlyReachTheFocusedOverlay)
    {
        auto idle = m_layer.create({});
        OverlayEvents idleEvents(*idle);
        // Called on the overlay itself, not through the layer, so it is the overlay's own lack of
        // focus that keeps these calls silent.
        idle->releaseKey(13);
        idle->hideKeyboard();
        EXPECT_EQ(idleEvents.log, "");

        auto overlay = focusedOverlay();
        OverlayEvents events(*overlay);
        // The key code arrives at the listener unchanged. Hiding the keyboard sends its event but
        // leaves the focus in place, unlike clearFocus().
        m_layer.releaseKey(16777230);
        m_layer.hideKeyboard();
        EXPECT_EQ(events.log, "key16777230 keyboard ");
        EXPECT_TRUE(overlay->hasFocus());
    }

    TEST_F(StageTextTest, passwordShowsBulletsPerCharacter)
    {
        auto overlay = focusedOverlay();
        overlay->setDisplayAsPassword(true);
        // Three letters and a digit give four bullets, one per character and not one per byte. The
        // stored text stays readable through text().
        overlay->setText("رمز1");
        EXPECT_EQ(overlay->displayedText(), "••••");
        EXPECT_EQ(overlay->text(), "رمز1");
    }

    TEST_F(StageTextTest, layerListsShownOverlaysAndFindsTheTopOneUnderAPoint)
    {
        auto below = m_layer.create({});
        below->attach();
        below->setViewPort({ 0, 0, 100, 40 });
        auto above = m_layer.create({});
        above->attach();
        above->setViewPort({ 50, 0, 100, 40 });
        // Created last and larger than the others, it would win at each of the points below if
        // visibility were ignored.
        auto hidden = m_layer.create({});
        hidden->attach();
        hidden->setVisible(false);
        hidden->setViewPort({ 0, 0, 500, 500 });
        auto detached = m_layer.create({});

        EXPECT_EQ(m_layer.shownOverlays(), (std::vector { below, above }));
        // x = 60 lies in both viewports (0 to 100 and 50 to 150), and the overlay attached later
        // wins. x = 10 lies only in the lower one, and y = 300 only in the hidden one.
        EXPECT_EQ(m_layer.overlayAt(60, 10), above);
        EXPECT_EQ(m_layer.overlayAt(10, 10), below);
        EXPECT_EQ(m_layer.overlayAt(10, 300), nullptr);

        // This was the last owning pointer the test held. The overlay leaves the list without a
        // detach(), so the layer must not keep it alive.
        above.reset();
        EXPECT_EQ(m_layer.shownOverlays(), (std::vector { below }));
    }

    TEST_F(StageTextTest, destroyedFocusedOverlayLeavesNoDanglingFocus)
    {
        auto overlay = focusedOverlay();
        overlay.reset();
        EXPECT_EQ(m_layer.focused(), nullptr);
        // With no focused overlay left, typing has to be a harmless no-op and must not reach the
        // destroyed object.
        m_layer.typeText("x");
    }

}
}
