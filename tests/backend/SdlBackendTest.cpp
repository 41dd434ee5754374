/*
 * Opens a real SDL window on a virtual X display and checks what it shows and how it passes on
 * input. The test prepares the display and the environment, then runs windowScenario() in a child
 * process. The scenario gathers its failures as text, and the child prints them and turns them
 * into an exit code for the parent. Within the scenario the order matters: it renders before
 * reading pixels, and focuses the overlay before typing.
 */
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/EventType.h"
#include "platform/display/Sprite.h"

#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace rt {
namespace {

    using test::VirtualDisplay;

    // Puts a left-button event at the end of SDL's queue. SDL copies the event, so the local may
    // go away; nothing reacts until handleEvents() drains the queue.
    void pushMouse(Uint32 type, int x, int y)
    {
        SDL_Event event {};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    // The window's checks; each failed one is a line of the answer.
    std::vector<std::string> windowScenario()
    {
        std::vector<std::string> problems;
        // A failed check is noted and the scenario goes on, so one run can report several
        // problems. Only a window that does not open or pixels that cannot be read end it early,
        // since the later steps need them.
        auto check = [&problems](bool holds, std::string const& what) {
            if (!holds)
                problems.push_back(what);
        };
        auto created = SdlBackend::create({ .appFolder = ZORV_SOURCE_ROOT });
        if (!created)
            return { "the window did not open: " + created.error() };
        auto& backend = *created.value();
        check(backend.window().width() == 540 && backend.window().height() == 960,
            "the window is not 540 by 960");
        check(backend.device().profile().name() == "desktop", "the window does not run the desktop profile");

        auto red = std::make_shared<Sprite>();
        red->graphics().beginFill(0xFF0000);
        red->graphics().drawRect(0, 0, 200, 100);
        backend.stage().addChild(red);
        int clicks = 0;
        auto listener = red->addEventListener(EventType::Click, [&clicks](Event&) { ++clicks; });
        auto overlay = backend.device().textInput().create({});
        overlay->setViewPort({ 20, 500, 300, 40 });
        overlay->attach();

        backend.render();
        auto pixels = backend.window().readPixels();
        if (!pixels)
            return { "the window's pixels could not be read: " + pixels.error() };
        // The point 100, 50 lies within the 200 by 100 red shape; 400, 800 lies outside both the
        // shape and the overlay.
        check(pixels.value()->pixel(100, 50) == 0xFF0000u, "the window does not show the stage's red shape");
        check(
            pixels.value()->pixel(400, 800) == 0xFFFFFFu, "the window does not show the stage's background");
        check(pixels.value()->pixel(200, 520) == 0xFFFFFFu, "the window does not show the text overlay");

        // A click takes a press and a release. The shape is clicked first and the overlay second,
        // so the focus rests on the overlay for the typing below, and a count of exactly one shows
        // that the second click did not reach the shape as well.
        pushMouse(SDL_MOUSEBUTTONDOWN, 50, 50);
        pushMouse(SDL_MOUSEBUTTONUP, 50, 50);
        pushMouse(SDL_MOUSEBUTTONDOWN, 100, 520);
        pushMouse(SDL_MOUSEBUTTONUP, 100, 520);
        backend.handleEvents();
        check(clicks == 1, "a click on the shape did not reach it");
        check(overlay->hasFocus(), "a click on the overlay did not focus it");
        check(SDL_IsTextInputActive(), "text input is off while the overlay has the focus");

        SDL_Event text {};
        text.type = SDL_TEXTINPUT;
        // The event holds its text in a fixed array, so the copy is bounded by that size. The four
        // letters take eight bytes in UTF-8, plus the closing zero.
        SDL_strlcpy(text.text.text, "خانه", sizeof(text.text.text));
        SDL_PushEvent(&text);
        backend.handleEvents();
        check(overlay->text() == "خانه", "typed text did not reach the overlay");

        backend.device().textInput().clearFocus();
        backend.handleEvents();
        check(!SDL_IsTextInputActive(), "text input stays on without a focused overlay");
        return problems;
    }

    // The window runs in a child process that ends with _exit, so that the allocations the X
    // and D-Bus libraries keep for the process's life end with it, not in the leak report.
    TEST(SdlBackend, windowOpensUnderXvfbAndShowsTheStageWithInput)
    {
        VirtualDisplay display;
        if (display.display().empty())
            GTEST_SKIP() << "The window test needs an X display: " << display.problem();
        // Set before the child starts, which inherits them, and before SDL starts up and picks its
        // drivers. The display object lives in the parent until the test ends, so it outlasts the
        // child's window.
        setenv("DISPLAY", display.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        EXPECT_EXIT(
            {
                auto problems = windowScenario();
                for (auto const& problem : problems)
                    std::fprintf(stderr, "%s\n", problem.c_str());
                std::fflush(stderr);
                _exit(problems.empty() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }

}
}
