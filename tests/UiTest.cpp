// The interface's layout, its pointer routing and the `press` script line, on live scene objects.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Script.h"
#include "tests/PlayScript.h"
#include "tests/UiTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

// The cases fill this by position, so the order of the fields is part of their meaning: both
// anchors, pivot, position, size, scale. Fields left off the end keep the defaults below, while a
// {} in the middle is a zero vector.
struct Layout {
    // Anchors are fractions of the parent's rectangle, or of the screen's for a root, from the
    // lower left.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // A fraction of the element's own rectangle: the point that the position places and the scale
    // works about.
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    // Added to the span between the anchors. It is the whole size when the anchors coincide; when
    // they stretch over a 1080 wide screen, -100 leaves 980.
    Vec2 size{100, 100};
    Vec2 scale{1, 1};
};

// Copies the values into a new UiRect, except the scale, which belongs to the object's transform.
UiRect& placeRect(GameObject& o, const Layout& l) {
    auto& r = o.addComponent<UiRect>();
    r.anchorMin = l.anchorMin;
    r.anchorMax = l.anchorMax;
    r.pivot = l.pivot;
    r.sizeDelta = l.size;
    r.setAnchoredPosition(l.position);
    o.transform().setLocalScale(l.scale);
    return r;
}

// Compares to a thousandth of a pixel, side by side, so a failure names the side that is off and
// the case it belongs to.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

// Tests act on this scene as a player would: an event goes into the runtime's input, a frame lets
// the canvas route it, and the button's handler adds its name to the list of clicks. Afterwards
// they read that list and the canvas's state.
class UiScene : public test::RuntimeTest {
protected:
    Canvas& canvas() { return runtime->canvas; }

    GameObject& element(const std::string& name, const Layout& l, GameObject* parent = nullptr) {
        GameObject& o = world().create(name, parent);
        placeRect(o, l);
        return o;
    }
    // A 200 x 100 button with its image, centred on a point of the screen; its clicks are counted.
    UiButton& button(const std::string& name, Vec2 centre, GameObject* parent = nullptr) {
        // Anchored to the parent's lower-left corner with the pivot in the middle, so the centre
        // counts from that corner. It is a screen point only under a root or a parent that fills
        // the screen.
        GameObject& o = element(name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, centre, {200, 100}}, parent);
        o.addComponent<UiImage>();
        auto& b = o.addComponent<UiButton>();
        // The name is copied into the handler, which runs long after this call has returned.
        b.onClick = [this, name] { clicked.push_back(name); };
        return b;
    }

    void press(Vec2 at) { pointer(PointerEvent::Kind::Press, at); }
    void move(Vec2 to) { pointer(PointerEvent::Kind::Move, to); }
    void release(Vec2 at) { pointer(PointerEvent::Kind::Release, at); }
    // Takes two frames, one for each event.
    void tap(Vec2 at) {
        press(at);
        release(at);
    }
    // One event, and the frame that routes it.
    void pointer(PointerEvent::Kind kind, Vec2 at) {
        runtime->input.inject({kind, at});
        frames(1);
    }

    // In order of clicking. Nothing empties it between the cases of one test, so loops have to
    // clear it themselves.
    std::vector<std::string> clicked;
};

// ---- layout ----------------------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    std::optional<Layout> parent;  // none: a root, laid out on the screen
    Layout child;
    // Always a positive size, even where the child's scale is negative: a scale of {-1, 1} is
    // expected to give the same rectangle as {1, 1}.
    Rect expected;                 // the child on the screen
};
// Lets googletest show the case's name in its messages.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

// Needs no canvas helpers or buttons, so it builds on the runtime fixture directly.
class UiLayout : public test::RuntimeTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(UiLayout, AnchorsPivotPositionAndSizeGiveTheScreenRectangle) {
    const auto& c = GetParam();
    GameObject* parent = nullptr;
    // The parent gets its rectangle before the child is measured. Without one the child is a root
    // and is laid out on the 1080 by 1920 screen.
    if (c.parent) {
        parent = &world().create("parent");
        placeRect(*parent, *c.parent);
    }
    GameObject& child = world().create("child", parent);
    // No frame runs in between, so the rectangle must be right as soon as it is asked for.
    expectRect(placeRect(child, c.child).screenRect(), c.expected, c.name);
}

// The top band is 1080 - 40 = 1040 wide and centred, so it starts at x 20; its top is at 1920 - 50
// = 1870, so it starts at y 1720. In the scaled parent, 400 by 200 halves about the screen's
// centre and its top right corner falls at (640, 1010). The child's offset of -20 and size of 100
// halve too, which puts its corner at (630, 1000) and its rectangle at {580, 950, 50, 50}.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiLayout,
    ::testing::Values(
        LayoutCase{"stretched_over_the_screen", {}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}, {0, 0, 1080, 1920}},
        LayoutCase{"stretched_with_margins", {}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-100, -200}},
                   {50, 100, 980, 1720}},
        LayoutCase{"stretched_and_moved", {}, {{0, 0}, {1, 1}, {0, 0}, {30, -40}, {0, 0}}, {30, -40, 1080, 1920}},
        LayoutCase{"centred", {}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}}, {440, 910, 200, 100}},
        LayoutCase{"bottom_left_corner", {}, {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}}, {10, 20, 200, 100}},
        LayoutCase{"top_right_corner", {}, {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}}, {870, 1800, 200, 100}},
        LayoutCase{"top_edge_band", {}, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-40, 150}}, {20, 1720, 1040, 150}},
        LayoutCase{"pivot_off_centre", {}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {0, 0}, {200, 100}},
                   {490, 860, 200, 100}},
        LayoutCase{"scaled_about_its_pivot", {}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {}, {200, 100}, {0.5f, 2}},
                   {540, 960, 100, 200}},
        LayoutCase{"mirroring_scale_is_only_a_size", {},
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}, {-1, 1}},
                   {440, 910, 200, 100}},
        LayoutCase{"in_a_parent_corner",
                   Layout{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}},
                   {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}},
                   {440, 110, 50, 50}},
        LayoutCase{"stretched_along_a_parent_top",
                   Layout{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}},
                   {{0, 1}, {1, 1}, {0.5f, 1}, {}, {-20, 50}},
                   {110, 350, 380, 50}},
        LayoutCase{"in_a_stretched_parent",
                   Layout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-80, -120}},
                   {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -20}},
                   {50, 70, 980, 1780}},
        LayoutCase{"in_a_scaled_parent",
                   Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200}, {0.5f, 0.5f}},
                   {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}},
                   {580, 950, 50, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

// The child stretches over its parent with no margin, so its rectangle shows at once whose
// rectangle it is using. It is asked for again after each change without running a frame, so an
// answer left over from before would be caught.
TEST_F(UiScene, ARectangleFollowsItsParentWhenThatMovesOrItIsReparented) {
    GameObject& a = element("a", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}});
    GameObject& b = element("b", {{0, 0}, {0, 0}, {0, 0}, {500, 500}, {200, 200}});
    GameObject& child = element("child", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}, &a);
    const UiRect& r = *child.getComponent<UiRect>();
    expectRect(r.screenRect(), {100, 100, 200, 200}, "in a");
    a.getComponent<UiRect>()->setAnchoredPosition({150, 100});
    expectRect(r.screenRect(), {150, 100, 200, 200}, "a moved");
    // The child keeps its anchors and size and applies them to the new parent, so it takes b's
    // rectangle instead of staying where it was on the screen.
    child.transform().setParent(&b.transform(), false);
    expectRect(r.screenRect(), {500, 500, 200, 200}, "reparented to b");
    // A parent without a rectangle offers nothing to lay out in, so the screen takes its place.
    child.transform().setParent(&world().create("plain").transform(), false);
    expectRect(r.screenRect(), {0, 0, 1080, 1920}, "under an object without a rectangle: the screen");
    // Changed while the child is elsewhere; going back must pick up the new size.
    b.getComponent<UiRect>()->sizeDelta = {300, 300};
    child.transform().setParent(&b.transform(), false);
    expectRect(r.screenRect(), {500, 500, 300, 300}, "back in b, which has grown");
}

// ---- pointer routing -------------------------------------------------------------------------------

TEST_F(UiScene, APressSelectsTheButtonShowsItPressedAndItClicksOnRelease) {
    UiButton& play = button("play", {540, 400});
    const UiImage& image = *play.getComponent<UiImage>();
    // One frame lets the button put its normal colour on the image before the tint is read.
    frames(1);
    EXPECT_EQ(image.tint, play.normalColor);

    // Off the centre but inside the button, which spans 440 to 640 across and 350 to 450 up.
    press({560, 420});
    EXPECT_EQ(canvas().selected(), &play.gameObject());
    EXPECT_TRUE(canvas().pressStartedOnUi());
    EXPECT_TRUE(canvas().pointerOverUi());
    EXPECT_TRUE(play.pressed());
    EXPECT_EQ(image.tint, play.pressedColor);
    EXPECT_TRUE(clicked.empty()) << "a press alone does not click";

    move({600, 380});
    EXPECT_TRUE(play.pressed()) << "moving within the button keeps it pressed";
    release({600, 380});
    EXPECT_EQ(clicked, std::vector<std::string>{"play"});
    EXPECT_FALSE(play.pressed());
    EXPECT_EQ(image.tint, play.normalColor);
    EXPECT_EQ(canvas().selected(), &play.gameObject()) << "the selection stays until the next press";
}

// Input that comes faster than the frames must wait its turn and not be merged or lost.
TEST_F(UiScene, ThreeClicksThatArriveInOneFrameClickThreeTimes) {
    button("draw", {540, 400});
    for (int i = 0; i < 3; ++i) {
        runtime->input.inject({PointerEvent::Kind::Press, {540, 400}});
        runtime->input.inject({PointerEvent::Kind::Release, {540, 400}});
    }
    // Three presses and three releases, with room for a frame each.
    frames(6);
    EXPECT_EQ(clicked, (std::vector<std::string>{"draw", "draw", "draw"}));
}

TEST_F(UiScene, APressOutsideEveryElementClearsTheSelectionAndBelongsToTheWorld) {
    UiButton& play = button("play", {540, 400});
    // Leaves a selection behind, so the next press has something to clear.
    tap({540, 400});
    ASSERT_EQ(canvas().selected(), &play.gameObject());

    // Empty screen. The press is not released until the end, so everything between is one drag.
    press({540, 1500});
    EXPECT_EQ(canvas().selected(), nullptr);
    EXPECT_FALSE(canvas().pressStartedOnUi());
    EXPECT_FALSE(canvas().pointerOverUi());
    // The two answers part here: whether the pointer is over the interface follows each move,
    // while where the press began is fixed until the next press.
    move({540, 400});
    EXPECT_TRUE(canvas().pointerOverUi());
    EXPECT_FALSE(canvas().pressStartedOnUi()) << "a drag that began in the world stays the world's";
    EXPECT_FALSE(play.pressed()) << "a press that began elsewhere does not press the button it crosses";
    release({540, 400});
    EXPECT_EQ(clicked, std::vector<std::string>{"play"}) << "only the first tap clicked";
}

TEST_F(UiScene, AReleaseAwayFromTheButtonDoesNotClick) {
    UiButton& play = button("play", {540, 400});
    UiButton& other = button("other", {540, 800});
    press({540, 400});
    // In the gap between the two buttons, which end at y 450 and start at y 750.
    move({540, 600});
    EXPECT_FALSE(play.pressed()) << "dragged off, it no longer looks pressed";
    move({540, 420});
    EXPECT_TRUE(play.pressed()) << "and back on, it does again";
    move({540, 800});
    // A click needs the press and the release on the same button, so neither of them gets one.
    release({540, 800});
    EXPECT_TRUE(clicked.empty()) << "released over another button, neither clicks";
    EXPECT_FALSE(other.pressed());
    EXPECT_EQ(canvas().selected(), &play.gameObject());
}

TEST_F(UiScene, AnUnusableOrHiddenButtonNeverClicks) {
    struct Case {
        const char* name;
        // Applied before the pointer goes down, to show that such a button cannot be pressed.
        std::function<void(UiButton&)> beforePress;
        // Applied between press and release, to show that a press that began properly is dropped.
        std::function<void(UiButton&)> whileHeld;
    };
    const auto unusable = [](UiButton& b) { b.setInteractable(false); };
    const auto hidden = [](UiButton& b) { b.gameObject().setActive(false); };
    const auto componentOff = [](UiButton& b) { b.setEnabled(false); };
    // Relies on the button having a parent, which the panel in the loop provides.
    const auto parentHidden = [](UiButton& b) { b.transform().parent()->gameObject().setActive(false); };
    // Stands in for a step that has nothing to do; an empty std::function would throw when called.
    const auto nothing = [](UiButton&) {};
    const Case cases[] = {
        {"unusable", unusable, nothing},
        {"hidden", hidden, nothing},
        {"component disabled", componentOff, nothing},
        {"parent hidden", parentHidden, nothing},
        {"made unusable while held", nothing, unusable},
        {"hidden while held", nothing, hidden},
        {"parent hidden while held", nothing, parentHidden},
    };
    for (const auto& c : cases) {
        // Fills the screen from its origin, so the button's centre is still a screen point. It
        // also gives the cases a parent to hide.
        GameObject& panel = element(std::string("panel ") + c.name, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
        UiButton& b = button(c.name, {540, 400}, &panel);
        c.beforePress(b);
        press({540, 400});
        c.whileHeld(b);
        // A frame with the button already changed, so the release comes after the canvas has had a
        // chance to notice.
        frames(1);
        release({540, 400});
        EXPECT_TRUE(clicked.empty()) << c.name;
        // Removes the button as well, so the next case's press cannot land on an old one in the
        // same place.
        world().destroyImmediate(panel);
        clicked.clear();
    }
}

TEST_F(UiScene, AClickAskedForRunsNextFrameOnlyIfTheButtonIsStillUsable) {
    UiButton& buy = button("buy", {540, 400});
    // Only asks for the click. The handler waits for the next frame, as the empty list shows.
    canvas().click(buy);
    EXPECT_TRUE(clicked.empty());
    frames(1);
    EXPECT_EQ(clicked, std::vector<std::string>{"buy"});
    canvas().click(buy);
    // Changed after the request but before the frame, so the button has to be checked when the
    // click runs, not only when it is asked for.
    buy.setInteractable(false);
    frames(1);
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(UiScene, TheTopmostOfOverlappingButtonsTakesThePress) {
    struct Case {
        const char* name;
        // Builds the two buttons, both over (540, 400), and says which one should win.
        std::function<std::string()> build;
    };
    const Case cases[] = {
        {"later sibling",
         [this] {
             GameObject& root = element("root", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
             button("first", {540, 400}, &root);
             // Shifted a little, yet still over the point that is tapped.
             button("second", {560, 410}, &root);
             return std::string("second");
         }},
        {"child over its parent",
         [this] {
             UiButton& parent = button("parent", {540, 400});
             // Counted from the parent's corner at (440, 350), so the centre falls on (540, 400),
             // the middle of the parent.
             button("child", {100, 50}, &parent.gameObject());
             return std::string("child");
         }},
        {"later root",
         [this] {
             button("early", {540, 400});
             button("late", {500, 420});
             return std::string("late");
         }},
        {"higher sorting order beats a later root",
         [this] {
             UiButton& overlay = button("overlay", {540, 400});
             // Without this the button made after it would win, as the case before shows.
             overlay.getComponent<UiRect>()->sortingOrder = 10;
             button("screen", {540, 400});
             return std::string("overlay");
         }},
        {"a hidden cover lets the press through",
         [this] {
             button("under", {540, 400});
             button("cover", {540, 400}).gameObject().setActive(false);
             return std::string("under");
         }},
        {"a label over it is no target",
         [this] {
             button("under", {540, 400});
             // Larger than the button on all sides, so a label that took presses would be sure to
             // get this one.
             GameObject& text = element("text", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {540, 400}, {300, 300}});
             text.addComponent<UiLabel>().setText("Play");
             return std::string("under");
         }},
    };
    // A scene with nothing in it. Loading it before each case clears away the buttons of the last
    // one.
    world().registerScene("Empty", [](World&) {});
    for (const auto& c : cases) {
        world().loadSceneNow("Empty");
        // Builds the objects as well as naming the winner, so it has to run after the load and
        // before the tap.
        const std::string winner = c.build();
        tap({540, 400});
        EXPECT_EQ(clicked, std::vector<std::string>{winner}) << c.name;
        // Stops the test if nothing is selected, since the next line reads the selected object's
        // name.
        ASSERT_NE(canvas().selected(), nullptr) << c.name;
        EXPECT_EQ(canvas().selected()->name(), winner) << c.name;
        clicked.clear();
    }
}

TEST_F(UiScene, APressOnAButtonsIconClicksAndSelectsTheButton) {
    UiButton& shop = button("shop", {540, 400});
    // Has an image but no button of its own and sits over the middle of the shop button, so the
    // tap meets the icon first and must be passed up to the button around it.
    GameObject& icon = element("icon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {40, 40}}, &shop.gameObject());
    icon.addComponent<UiImage>();
    tap({540, 400});
    EXPECT_EQ(clicked, std::vector<std::string>{"shop"});
    EXPECT_EQ(canvas().selected(), &shop.gameObject());

    // A later root that covers the whole screen, with no button on it or above it.
    GameObject& backdrop = element("backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    backdrop.addComponent<UiImage>();
    press({540, 1500});
    EXPECT_EQ(canvas().selected(), &backdrop) << "an image that is no button is selected itself";
    EXPECT_TRUE(canvas().pressStartedOnUi());
}

TEST_F(UiScene, AClonedButtonClicksWithItsOwnRectangleAndHandler) {
    GameObject& t = world().createTemplate("cell");
    placeRect(t, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {100, 100}});
    t.addComponent<UiImage>();
    int clicks = 0;
    // The handler is copied with the object, and it refers to one counter, so clicks on any copy
    // add up there.
    t.addComponent<UiButton>().onClick = [&clicks] { ++clicks; };
    GameObject& first = world().instantiate(t);
    // The template itself sits at the origin; only the copy is moved to where the tap goes.
    first.getComponent<UiRect>()->setAnchoredPosition({200, 300});
    tap({200, 300});
    EXPECT_EQ(clicks, 1);
    // A copy of a live cell that has been hit already still lays itself out on its own.
    GameObject& second = world().instantiate(first);
    // By now the first cell has been laid out and hit, so a rectangle remembered by the original
    // and copied along would still point to (200, 300).
    second.getComponent<UiRect>()->setAnchoredPosition({600, 300});
    // Hidden so that the last tap finds nothing at the old place.
    first.setActive(false);
    tap({600, 300});
    EXPECT_EQ(clicks, 2) << "the copy is where it was put";
    tap({200, 300});
    EXPECT_EQ(clicks, 2) << "and nothing is left where the hidden original was";
}

TEST_F(UiScene, AThrowingHandlerIsLoggedAndTheFrameGoesOn) {
    UiButton& bad = button("bad", {540, 400});
    // Replaces the handler that counts, so the log is the only trace of this click.
    bad.onClick = [] { throw std::runtime_error("out of coins"); };
    Log::Capture log;
    tap({540, 400});
    // The message carries the button's name and the exception's text.
    EXPECT_EQ(log.count("the click handler of 'bad' failed: out of coins"), 1);
    // One more frame, to show that the runtime still works after the exception.
    frames(1);
}

// ---- the `press` script line -----------------------------------------------------------------------

class UiScript : public UiScene {
protected:
    // Plays the script to its end; the error it stopped with, if any.
    std::string play(const std::string& text) {
        return test::playScript(*runtime, text);
    }
};

TEST_F(UiScript, PressClicksTheShownUsableButtonOfThatNameInTheNextFrame) {
    button("playBtn", {540, 400});
    // A cover over the button does not stop a scripted press.
    element("cover", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}).addComponent<UiImage>();
    std::string error;
    // The parsed script is dereferenced at once, so the text has to be valid. The player is
    // stepped by hand here to look between the press line and the frame that carries it out.
    ScriptPlayer player(*parseScript("press playBtn\nframes 2\n", error), *runtime);
    // Takes in the press line and says that a frame should run; the click is only waiting at this
    // point.
    ASSERT_TRUE(player.prepareFrame(error)) << error;
    EXPECT_TRUE(clicked.empty()) << "the handler waits for the frame";
    runtime->runFrame();
    EXPECT_EQ(clicked, std::vector<std::string>{"playBtn"});
    // Starts at 1 for the frame just run by hand.
    int framesRun = 1;
    // The player also returns false when it stops on an error, so the error text is checked after
    // the loop.
    for (; player.prepareFrame(error); ++framesRun) runtime->runFrame();
    EXPECT_EQ(error, "");
    // One frame for the press and two for the line after it.
    EXPECT_EQ(framesRun, 3) << "press takes one frame";
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(UiScript, PressOfAMissingHiddenOrUnusableButtonIsAScriptError) {
    button("hiddenBtn", {540, 400}).gameObject().setActive(false);
    button("greyBtn", {540, 700}).setInteractable(false);
    button("playBtn", {540, 1000});
    // A name nobody has, a hidden button and an unusable one all give the same message, and the
    // usable button in the scene must not be clicked in their place.
    for (const char* name : {"noSuchBtn", "hiddenBtn", "greyBtn"}) {
        EXPECT_EQ(play(std::string("frames 1\npress ") + name + "\n"),
                  std::string("line 2: no shown, usable button named ") + name);
    }
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(play("press\n"), "line 1: expected 'press NAME'");
}

TEST_F(UiScript, TheInterfaceTestSceneCountsItsTaps) {
    // The scene comes from its own builder, so this checks the real object names and the handler
    // behind them.
    world().registerScene("UiTest", buildUiTestScene);
    world().loadSceneNow("UiTest");
    // Each press line has a frame of its own, so the two taps count separately.
    ASSERT_EQ(play("press tapBtn\npress tapBtn\n"), "");
    const GameObject* count = world().findObject("tapCount");
    ASSERT_NE(count, nullptr);
    // Read from the label, so it covers the whole way from script line to click to the text shown.
    EXPECT_EQ(count->getComponent<UiLabel>()->text(), "Taps: 2");
}

}  // namespace
}  // namespace nf
