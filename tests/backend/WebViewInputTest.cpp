/*
 * Checks how pointer, wheel and key input is shared out among overlapping web views, and when it
 * is left to the stage. Each call returns whether a view took the input, and each HeadlessWebView
 * records what it received in its history. WebViewInput remembers the pressed view between calls,
 * so the order of the calls in a test is part of what it checks.
 */
#include "platform/backend/shared/WebViewInput.h"
#include "platform/backend/headless/HeadlessWebView.h"
#include "platform/core/VirtualEventLoop.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

    class WebViewInputTest : public ::testing::Test {
    protected:
        WebViewInputTest()
        {
            // The views overlap between 50 and 100 on both axes: 60, 60 is in both, 10, 10 only in
            // the lower and 120, 120 only in the upper.
            m_lower->setViewPort({ 0, 0, 100, 100 });
            m_upper->setViewPort({ 50, 50, 100, 100 });
            m_lower->attach();
            m_upper->attach();
        }

        VirtualEventLoop m_loop;
        std::shared_ptr<HeadlessWebView> m_lower = std::make_shared<HeadlessWebView>(m_loop);
        std::shared_ptr<HeadlessWebView> m_upper = std::make_shared<HeadlessWebView>(m_loop);
        // Later entries lie on top, so the upper view wins where both are hit.
        WebViewInput::Views m_views { m_lower, m_upper };
        WebViewInput m_input;
    };

    TEST_F(WebViewInputTest, pressHoldsThePointerOnTheTopmostViewUntilRelease)
    {
        EXPECT_TRUE(m_input.press(m_views, 60, 60));
        EXPECT_TRUE(m_input.move(m_views, 10, 10)) << "a drag stays with the pressed view";
        EXPECT_TRUE(m_input.release(5, 5));
        // The same point as in the drag, but with no press held it now goes to the view under it,
        // the lower one.
        EXPECT_TRUE(m_input.move(m_views, 10, 10));
        EXPECT_EQ(m_upper->history(),
            (std::vector<std::string> {
                "pointer press 60 60", "pointer move 10 10", "pointer release 5 5" }));
        EXPECT_EQ(m_lower->history(), (std::vector<std::string> { "pointer move 10 10" }));

        EXPECT_FALSE(m_input.press(m_views, 300, 300)) << "outside every view the stage takes it";
        EXPECT_FALSE(m_input.move(m_views, 301, 300));
        EXPECT_FALSE(m_input.release(301, 300));
    }

    TEST_F(WebViewInputTest, keysGoToTheViewPressedLastAndWheelToTheOneUnderThePointer)
    {
        EXPECT_FALSE(m_input.key('A', 'a', true)) << "no view pressed yet";
        (void)m_input.press(m_views, 10, 10);
        (void)m_input.release(10, 10);
        EXPECT_TRUE(m_input.key('A', 'a', true));
        // The wheel goes by position and ignores which view has the keys, so the upper view gets
        // it without ever being pressed.
        EXPECT_TRUE(m_input.wheel(m_views, 120, 120, 0, 40));
        EXPECT_EQ(m_lower->history().back(), "key 65 97 down");
        EXPECT_EQ(m_upper->history(), (std::vector<std::string> { "wheel 120 120 0 40" }));

        m_lower->detach();
        EXPECT_FALSE(m_input.key('B', 'b', true)) << "a detached view takes no keys";
        EXPECT_FALSE(m_input.press(m_views, 10, 10)) << "nor the pointer";
        (void)m_input.press(m_views, 300, 300);
        // The view is back, but the press at 300, 300 hit no view and so left none holding the
        // keys; attaching again does not restore them.
        m_lower->attach();
        EXPECT_FALSE(m_input.key('C', 'c', true)) << "a press elsewhere took the keys away";
    }

}
}
