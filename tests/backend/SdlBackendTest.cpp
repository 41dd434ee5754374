#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/EventType.h"
#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rt {
namespace {

    // An X server of our own for the window test: Xvfb picks a free display and writes its
    // number to a pipe once it accepts clients. It gets none of the test's files (so a test
    // runner never waits on it) and dies with the test.
    class VirtualDisplay {
    public:
        VirtualDisplay()
        {
            int pipeEnds[2];
            if (pipe(pipeEnds) != 0)
                return;
            m_pid = fork();
            if (m_pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                int nothing = open("/dev/null", O_RDWR);
                dup2(nothing, 0);
                dup2(nothing, 1);
                dup2(nothing, 2);
                dup2(pipeEnds[1], 3);
                close_range(4, ~0U, 0);
                execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "640x1024x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
                _exit(127);
            }
            close(pipeEnds[1]);
            std::string number;
            char c = 0;
            while (m_pid > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
                number += c;
            close(pipeEnds[0]);
            if (!number.empty())
                m_display = ":" + number;
            else
                m_problem = "Xvfb did not start (install it with apt-get install xvfb)";
        }
        ~VirtualDisplay()
        {
            if (m_pid > 0) {
                kill(m_pid, SIGTERM);
                waitpid(m_pid, nullptr, 0);
            }
        }

        std::string const& display() const { return m_display; }
        std::string const& problem() const { return m_problem; }

    private:
        pid_t m_pid { -1 };
        std::string m_display;
        std::string m_problem { "no display" };
    };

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
        check(pixels.value()->pixel(100, 50) == 0xFF0000u, "the window does not show the stage's red shape");
        check(
            pixels.value()->pixel(400, 800) == 0xFFFFFFu, "the window does not show the stage's background");
        check(pixels.value()->pixel(200, 520) == 0xFFFFFFu, "the window does not show the text overlay");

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
