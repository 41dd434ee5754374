// ./run in a real window on an X server of our own: the home page after start-up, two clicks
// to the results, and the Escape key back home and out of the app, each step checked by the
// window's pixels.
#include "tests/support/GoldenImage.h"
#include "tests/support/InkBounds.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VirtualDisplay.h"

#include "platform/display/BitmapData.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// What the window of the app shows, read back from the X server.
class AppWindow {
public:
    explicit AppWindow(std::string const& display)
        : m_display(XOpenDisplay(display.c_str()))
    {
    }
    ~AppWindow()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    AppWindow(AppWindow const&) = delete;
    AppWindow& operator=(AppWindow const&) = delete;

    bool isOpen() const { return m_display != nullptr; }

    // The top-level window on show of the app's size, once there is one.
    bool find()
    {
        Window root = DefaultRootWindow(m_display);
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, root, &root, &parent, &children, &count))
            return false;
        m_window = 0;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_display, children[i], &attributes)
                && attributes.map_state == IsViewable && attributes.width == windowWidth
                && attributes.height == windowHeight)
                m_window = children[i];
        }
        if (children)
            XFree(children);
        return m_window != 0;
    }

    std::shared_ptr<rt::BitmapData> shot()
    {
        if (!m_window && !find())
            return nullptr;
        XImage* image = XGetImage(m_display, m_window, 0, 0, windowWidth, windowHeight, AllPlanes, ZPixmap);
        if (!image)
            return nullptr;
        auto bitmap = rt::BitmapData::create(windowWidth, windowHeight, { .transparent = false }).value();
        for (int y = 0; y < windowHeight; ++y) {
            for (int x = 0; x < windowWidth; ++x)
                bitmap->setPixel(x, y, XGetPixel(image, x, y) & 0xFFFFFF);
        }
        XDestroyImage(image);
        return bitmap;
    }

    // The window's point on the screen, for the pointer.
    std::pair<int, int> onScreen(int x, int y)
    {
        int screenX = x;
        int screenY = y;
        Window child = 0;
        XTranslateCoordinates(
            m_display, m_window, DefaultRootWindow(m_display), x, y, &screenX, &screenY, &child);
        return { screenX, screenY };
    }

    // Gives each of these characters a key of its own on keys that have none, so that typing
    // them needs no key to be remapped while the app reads them (xdotool would, and the app
    // might read a key after its next remapping).
    bool addKeysFor(std::u32string const& characters)
    {
        int lowest = 0;
        int highest = 0;
        XDisplayKeycodes(m_display, &lowest, &highest);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(m_display, lowest, highest - lowest + 1, &perCode);
        std::vector<int> free;
        for (int code = lowest; code <= highest; ++code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i)
                empty = empty && map[(code - lowest) * perCode + i] == NoSymbol;
            if (empty)
                free.push_back(code);
        }
        XFree(map);
        if (free.size() < characters.size())
            return false;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            // Unicode characters beyond Latin-1 are keysyms 0x1000000 + the code point.
            KeySym symbol = 0x1000000 + characters[i];
            XChangeKeyboardMapping(m_display, free[i], 1, &symbol, 1);
        }
        XSync(m_display, False);
        return true;
    }

    static constexpr int windowWidth = 540;
    static constexpr int windowHeight = 960;

private:
    Display* m_display;
    Window m_window { 0 };
};

class RunWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (m_display.display().empty())
            GTEST_SKIP() << "The window test needs Xvfb: " << m_display.problem();
    }
    void TearDown() override
    {
        if (m_run > 0) {
            kill(-m_run, SIGKILL);
            waitpid(m_run, nullptr, 0);
        }
        if (HasFailure()) {
            std::ifstream log(m_log);
            std::stringstream text;
            text << log.rdbuf();
            std::cerr << "./run said:\n" << text.str();
        }
    }

    // ./run of this build in a process group of its own, with a data folder of its own.
    void startRun()
    {
        m_run = fork();
        if (m_run == 0) {
            setpgid(0, 0);
            setenv("DISPLAY", m_display.display().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("ZORV_BUILD", ZORV_BUILD_ROOT, 1);
            setenv("XDG_DATA_HOME", m_data.path().c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            FILE* log = std::fopen(m_log.c_str(), "w");
            if (log) {
                dup2(fileno(log), 1);
                dup2(fileno(log), 2);
            }
            std::string run = std::string(ZORV_SOURCE_ROOT) + "/run";
            execl("/bin/bash", "bash", run.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(m_run, m_run);
    }

    // Waits until the window shows the golden image; with ZORV_UPDATE_GOLDEN=1 (or none yet)
    // until it stays the same for a second, and writes it.
    void expectWindowShows(std::string const& name, std::chrono::seconds limit = std::chrono::seconds(90))
    {
        auto golden = loadGolden(name);
        bool update = golden == nullptr || std::getenv("ZORV_UPDATE_GOLDEN") != nullptr;
        auto end = Clock::now() + limit;
        std::shared_ptr<rt::BitmapData> last;
        auto stableSince = Clock::now();
        while (Clock::now() < end) {
            auto shot = m_window.shot();
            if (shot && !update && imagesMatch(*golden, *shot))
                return;
            if (shot && last && imagesMatch(*last, *shot, { .channel = 0, .pixelShare = 0 })) {
                if (update && Clock::now() - stableSince > std::chrono::seconds(1)) {
                    EXPECT_TRUE(matchesGolden(*shot, name));
                    return;
                }
            } else {
                stableSince = Clock::now();
            }
            last = shot;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(last) << "no window of " << AppWindow::windowWidth << " by " << AppWindow::windowHeight;
        EXPECT_TRUE(matchesGolden(*last, name)) << "the window never showed " << name;
    }

    // The focused text overlay's box (its blue border) once the window has stayed the same
    // for half a second, or none after the limit.
    std::optional<rt::PixelRect> settledFocusedOverlay(std::chrono::seconds limit = std::chrono::seconds(20))
    {
        auto end = Clock::now() + limit;
        std::shared_ptr<rt::BitmapData> last;
        auto stableSince = Clock::now();
        while (Clock::now() < end) {
            auto shot = m_window.shot();
            if (shot && last && imagesMatch(*last, *shot, { .channel = 0, .pixelShare = 0 })) {
                if (Clock::now() - stableSince > std::chrono::milliseconds(500)) {
                    m_settled = shot;
                    return focusBorderOf(*shot);
                }
            } else {
                stableSince = Clock::now();
            }
            last = shot;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

    static std::optional<rt::PixelRect> focusBorderOf(rt::BitmapData const& shot)
    {
        auto isBorder = [](std::uint32_t rgb) {
            auto near
                = [rgb](int shift, int value) { return std::abs(int((rgb >> shift) & 0xFF) - value) <= 8; };
            return near(16, 0x2F) && near(8, 0x6F) && near(0, 0xDE);
        };
        std::optional<rt::PixelRect> box;
        int right = 0;
        int bottom = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (!isBorder(shot.pixel(x, y)))
                    continue;
                if (!box)
                    box = rt::PixelRect { x, y, 0, 0 };
                box->x = std::min(box->x, x);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
        if (box) {
            box->width = right - box->x + 1;
            box->height = bottom - box->y + 1;
        }
        return box;
    }

    void click(int x, int y)
    {
        auto [screenX, screenY] = m_window.onScreen(x, y);
        xdotool({ "mousemove", "--sync", std::to_string(screenX), std::to_string(screenY), "click", "1" });
    }
    void pressEscape() { xdotool({ "key", "Escape" }); }
    void typeText(std::string const& text) { xdotool({ "type", "--delay", "80", text }); }
    void xdotool(std::vector<std::string> arguments)
    {
        pid_t child = fork();
        if (child == 0) {
            setenv("DISPLAY", m_display.display().c_str(), 1);
            std::vector<char*> argv { const_cast<char*>("xdotool") };
            for (auto& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            execvp("xdotool", argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "xdotool failed (install it with apt-get install xdotool)";
    }

    // The exit status of ./run once it has ended, or none after the limit.
    std::optional<int> runEnds(std::chrono::seconds limit)
    {
        auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            int status = 0;
            if (waitpid(m_run, &status, WNOHANG) == m_run) {
                m_run = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

    rt::test::VirtualDisplay m_display;
    AppWindow m_window { m_display.display() };
    std::shared_ptr<rt::BitmapData> m_settled;
    rt::test::TemporaryFolder m_data;
    std::string m_log = (m_data.path() / "run.log").string();
    pid_t m_run { -1 };
};

}

TEST_F(RunWindow, startsOnHomeAndAFewClicksReachTheResultsThenEscapeLeaves)
{
    ASSERT_TRUE(m_window.isOpen());
    startRun();
    expectWindowShows("shell-home-desktop");
    click(400, 405); // the search card
    expectWindowShows("window-search");
    click(270, 236); // the region
    ASSERT_TRUE(m_window.addKeysFor(U"تهران"));
    typeText("تهران");
    // The typed word shows whole inside the field, the caret at its left end (where Persian
    // typing goes on).
    auto box = settledFocusedOverlay();
    ASSERT_TRUE(box) << "no focused text field on show";
    rt::PixelRect inside { box->x + 1, box->y + 1, box->width - 2, box->height - 2 };
    auto ink = rt::test::inkBounds(*m_settled, inside);
    ASSERT_TRUE(ink) << "the typed text does not show";
    EXPECT_GT(ink->top, inside.y) << "cut at the top";
    EXPECT_LT(ink->bottom, inside.y + inside.height - 1) << "cut at the bottom";
    EXPECT_GT(ink->width(), 20) << "the typed word looks too small";
    auto caret = rt::test::tallestInkColumn(*m_settled, inside, ink->height() - 2);
    ASSERT_TRUE(caret) << "no caret";
    EXPECT_LE(*caret, ink->left + 1) << "the caret is not at the left end of the Persian word";
    click(270, 662); // the search button
    expectWindowShows("window-results");

    pressEscape();
    expectWindowShows("window-search-back");
    pressEscape();
    expectWindowShows("shell-home-desktop");
    pressEscape();
    auto status = runEnds(std::chrono::seconds(20));
    ASSERT_TRUE(status) << "Escape on home did not end the run";
    EXPECT_EQ(*status, 0);
}
