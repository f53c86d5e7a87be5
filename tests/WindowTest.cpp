// The window remembers its size and full screen in the store and opens the next time as it was left.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/Window.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

// Checks that a window's size and full screen state survive from one session to the next through
// the store on disk. Each test gets a fresh folder, and whatever one session or a bare store
// writes there is what the next one restores from. Sessions live in their own blocks, so a store
// is destroyed before another opens on the same folder. The last ones end with the test body,
// before the folder is removed.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        dir = test::freshFolder("window");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // One run of the game as far as its window goes: a store of its own on the same folder, the window opened
    // and restored from it.
    struct Session {
        // Declared before the window because members are built in this order: the store exists
        // when restore reads it, and outlives the window.
        Store store;
        std::unique_ptr<Window> window;
        explicit Session(const std::filesystem::path& folder) : store(folder), window(Window::open()) {
            if (window) window->restore(store);
        }
        // Dereferences the window unchecked, so it needs a session whose window opened.
        SDL_Point size() const {
            SDL_Point p{};
            SDL_GetWindowSize(window->sdlWindow(), &p.x, &p.y);
            return p;
        }
    };
    std::filesystem::path dir;
};

TEST_F(WindowTest, SizeAndFullScreenAreRememberedAcrossRuns) {
    {
        Session first(dir);
        ASSERT_TRUE(first.window) << "needs a video driver; tests run with SDL_VIDEODRIVER=dummy";
        EXPECT_EQ(first.size().x, Window::defaultWidth);
        EXPECT_EQ(first.size().y, Window::defaultHeight);
        EXPECT_FALSE(first.window->fullScreen());
        SDL_SetWindowSize(first.window->sdlWindow(), 500, 700);
        first.window->rememberSize(first.store);
        EXPECT_EQ(first.store.getInt("WindowWidth"), 500);
        EXPECT_EQ(first.store.getInt("WindowHeight"), 700);
    }
    {
        Session second(dir);
        EXPECT_EQ(second.size().x, 500);
        EXPECT_EQ(second.size().y, 700);
        EXPECT_FALSE(second.window->fullScreen());
        second.window->toggleFullScreen(second.store);
        EXPECT_TRUE(second.window->fullScreen());
        EXPECT_EQ(second.store.getInt("WindowFullScreen"), 1);
        second.window->rememberSize(second.store);
        EXPECT_EQ(second.store.getInt("WindowWidth"), 500) << "the full screen's size is not the window's";
    }
    {
        Session third(dir);
        EXPECT_TRUE(third.window->fullScreen());
        third.window->toggleFullScreen(third.store);
        EXPECT_FALSE(third.window->fullScreen());
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(third.store.getInt("WindowFullScreen", -1), 0);
    }
    // Leaving full screen must also persist, with the windowed width still intact after two
    // toggles.
    Session fourth(dir);
    EXPECT_FALSE(fourth.window->fullScreen());
    EXPECT_EQ(fourth.size().x, 500);
}

TEST_F(WindowTest, ASizeRememberedOnABiggerScreenShrinksToThisOneKeepingItsShape) {
    {
        Store store(dir);
        store.setInt("WindowWidth", 4000);
        store.setInt("WindowHeight", 8000);
    }
    Session s(dir);
    ASSERT_TRUE(s.window);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    // Without this the remembered height would fit and nothing would have to shrink.
    ASSERT_LT(usable.h, 8000);
    EXPECT_EQ(s.size().y, usable.h);
    // 4000 x 8000 is 1:2, so a usable height of 1000 would give 500 x 1000.
    EXPECT_EQ(s.size().x, usable.h / 2);
}

TEST_F(WindowTest, ARememberedSizeThatIsNotSaneOpensTheDefaultWindow) {
    struct Case {
        int width, height;
    };
    // One bad side discards both. 40000 is refused outright, not shrunk as 4000 x 8000 is.
    for (const Case& c : {Case{50, 900}, Case{540, 0}, Case{-3, -3}, Case{40000, 960}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        {
            Store store(dir);
            store.setInt("WindowWidth", c.width);
            store.setInt("WindowHeight", c.height);
        }
        Session s(dir);
        ASSERT_TRUE(s.window);
        EXPECT_EQ(s.size().x, Window::defaultWidth);
        EXPECT_EQ(s.size().y, Window::defaultHeight);
    }
}

// A bare X server of the test's own, which no window manager serves, as on a kiosk or a plain Xvfb; the
// environment points SDL at it while the server lives.
class BareXServer {
public:
    BareXServer() {
        int ready[2];
        if (pipe(ready) != 0) return;
        const std::string fd = std::to_string(ready[1]);
        pid_ = fork();
        if (pid_ == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            ::close(ready[0]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(ready[1]);
        // The server writes its display number once it takes connections; a server that could not start
        // closes the pipe without a word.
        std::string number;
        char c = 0;
        while (pid_ > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(ready[0]);
        if (number.empty()) return;
        for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
            else saved_.emplace_back(name, std::nullopt);
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        up_ = true;
    }
    ~BareXServer() {
        for (const auto& [name, value] : saved_)
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool up() const { return up_; }

private:
    pid_t pid_ = -1;
    bool up_ = false;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Without a window manager, full screen cannot be had: SDL would take the window for full screen and draw the
// whole screen's picture into the unchanged window, cut off. F11 leaves the window as it is, and a full screen
// remembered from a desktop with a manager opens in a window.
TEST_F(WindowTest, WithoutAWindowManagerFullScreenIsRefusedAndTheWholePictureStays) {
    BareXServer server;
    if (!server.up()) GTEST_SKIP() << "needs Xvfb (apt-get install xvfb)";
    {
        Session s(dir);
        ASSERT_TRUE(s.window);
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        Log::Capture log;
        s.window->toggleFullScreen(s.store);
        EXPECT_FALSE(s.window->fullScreen());
        EXPECT_EQ(s.size().x, Window::defaultWidth);
        EXPECT_EQ(s.size().y, Window::defaultHeight);
        EXPECT_EQ(s.store.getInt("WindowFullScreen", -1), -1) << "nothing to remember";
        EXPECT_EQ(log.count("staying in a window, full screen cannot be had: no window manager runs"), 1);
        s.store.setInt("WindowFullScreen", 1);
    }
    Log::Capture log;
    Session next(dir);
    ASSERT_TRUE(next.window);
    EXPECT_FALSE(next.window->fullScreen());
    EXPECT_EQ(next.size().x, Window::defaultWidth);
    EXPECT_EQ(log.count("the game opens in a window, not full screen"), 1);
}

}  // namespace
}  // namespace nf
