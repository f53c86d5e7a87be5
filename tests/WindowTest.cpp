// The window remembers its size and full screen in the store and opens the next time as it was left.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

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

}  // namespace
}  // namespace nf
