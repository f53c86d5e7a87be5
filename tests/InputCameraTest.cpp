/*
 * Checks how raw pointer events become per-frame press, hold and release flags, and how the camera
 * converts between coordinate systems. Tests inject events into the runtime's input, or pass it
 * SDL events, and run frames; the flags change only as frames pass, so each check follows a frame.
 * The camera tests need no frames, since they convert points directly.
 */
#include <SDL.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

class Pointer : public test::RuntimeTest {
protected:
    // The three flags as one value, so that one comparison checks them all. The press frame also
    // counts as held; the release frame does not.
    struct Edge {
        bool pressed, held, released;
        bool operator==(const Edge&) const = default;
    };
    Edge edge() const { return {runtime->input.pointerPressed(), runtime->input.pointerHeld(), runtime->input.pointerReleased()}; }
};

TEST_F(Pointer, PressHoldReleaseAreSeenOnePerFrame) {
    Input& in = runtime->input;
    in.inject({PointerEvent::Kind::Press, {10, 20}});
    frames(1);
    EXPECT_EQ(edge(), (Edge{true, true, false}));
    EXPECT_EQ(in.pointerPosition(), (Vec2{10, 20}));
    in.inject({PointerEvent::Kind::Move, {30, 40}});
    frames(1);
    EXPECT_EQ(edge(), (Edge{false, true, false}));
    EXPECT_EQ(in.pointerPosition(), (Vec2{30, 40}));
    in.inject({PointerEvent::Kind::Release, {30, 40}});
    frames(1);
    EXPECT_EQ(edge(), (Edge{false, false, true}));
    frames(1);
    EXPECT_EQ(edge(), (Edge{false, false, false}));
}

TEST_F(Pointer, AClickInsideOneFrameIsStillAPressThenARelease) {
    // Both events arrive before the frame, yet the release is held back to the next one, so code
    // that polls once per frame misses neither.
    runtime->input.inject({PointerEvent::Kind::Press, {1, 1}});
    runtime->input.inject({PointerEvent::Kind::Release, {1, 1}});
    frames(1);
    EXPECT_EQ(edge(), (Edge{true, true, false}));
    frames(1);
    EXPECT_EQ(edge(), (Edge{false, false, true}));
}

// Events that reach one frame together (a fast double click, a slow frame) are shown one edge per frame, in
// their order, so every click is a press and a release of its own.
TEST_F(Pointer, EventsOfOneBatchAreShownAnEdgeAFrameInTheirOrder) {
    using K = PointerEvent::Kind;
    const struct {
        const char* what;
        std::vector<PointerEvent> batch;
        // One entry per frame to run, so its length also sets how many frames the case takes. A
        // spare last entry shows that a button still down stays held.
        std::vector<Edge> frames;
        Vec2 at;  // where the pointer is once all have been shown
    } cases[] = {
        {"two clicks",
         {{K::Press, {1, 1}}, {K::Release, {1, 1}}, {K::Press, {2, 2}}, {K::Release, {2, 2}}},
         {{true, true, false}, {false, false, true}, {true, true, false}, {false, false, true}},
         {2, 2}},
        {"a click, then a press that is held",
         {{K::Press, {1, 1}}, {K::Release, {1, 1}}, {K::Press, {3, 3}}, {K::Move, {4, 4}}},
         {{true, true, false}, {false, false, true}, {true, true, false}, {false, true, false}},
         {4, 4}},
        {"a release of a held press, then a new press",
         {{K::Release, {5, 5}}, {K::Press, {6, 6}}},
         {{false, false, true}, {true, true, false}, {false, true, false}},
         {6, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Input& in = runtime->input;
        // A release means something only while the pointer is down, so a batch that begins with
        // one first gets a press in a frame of its own.
        if (c.batch.front().kind == K::Release) {
            in.inject({K::Press, {0, 0}});
            frames(1);
        }
        for (const PointerEvent& e : c.batch) in.inject(e);
        std::vector<Edge> seen;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            frames(1);
            seen.push_back(edge());
        }
        EXPECT_EQ(seen, c.frames);
        EXPECT_EQ(in.pointerPosition(), c.at);
        // Lets go of a pointer the case left down and gives the input two frames to settle, since
        // the same input object serves the next case.
        in.inject({K::Release, c.at});
        frames(2);
    }
}

TEST_F(Pointer, MouseAndFirstTouchFromSdlMapThroughTheLetterbox) {
    Input& in = runtime->input;
    // A 1080 x 1920 screen shown at half size with a 100-pixel bar on the left.
    in.setWindowMapping({100, 0}, 0.5f, 1920);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // Worked through the mapping: (370 - 100) / 0.5 = 540 across, and 240 / 0.5 = 480 from the
    // top, which is 1920 - 480 = 1440 from the bottom.
    down.button.x = 100 + 270;
    down.button.y = 240;
    EXPECT_TRUE(in.handleSdlEvent(down));
    frames(1);
    EXPECT_TRUE(in.pointerPressed());
    EXPECT_EQ(in.pointerPosition(), (Vec2{540, 1920 - 480})) << "y grows upwards on screen";

    SDL_Event touchEcho = down;
    touchEcho.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(in.handleSdlEvent(touchEcho)) << "mouse events SDL makes up from touches are not counted twice";

    SDL_Event second{};
    second.type = SDL_FINGERDOWN;
    second.tfinger.fingerId = 7;
    EXPECT_TRUE(in.handleSdlEvent(second)) << "the first finger owns the pointer";
    // Differs from the accepted event only in its finger id, so the id alone must cause the
    // refusal.
    SDL_Event third = second;
    third.tfinger.fingerId = 8;
    EXPECT_FALSE(in.handleSdlEvent(third)) << "a second finger is ignored while the first is down";
}

class CameraTest : public test::RuntimeTest {};

TEST_F(CameraTest, ConvertsBetweenWorldViewportAndScreen) {
    GameObject& o = world().create("cam");
    Camera& cam = o.addComponent<Camera>();
    cam.orthographicSize = 8;
    o.transform().setPosition({1, 2});
    EXPECT_EQ(Camera::main(), &cam);
    struct Case {
        Vec2 world, viewport;
    };
    // This is 4.5. With the camera at (1, 2), the visible area runs from (-3.5, -6) to (5.5, 10),
    // and those corners must map to viewport (0, 0) and (1, 1).
    float halfWidth = 8 * 1080.0f / 1920.0f;
    for (const Case& c : {Case{{1, 2}, {0.5f, 0.5f}}, Case{{1 - halfWidth, 2 - 8}, {0, 0}}, Case{{1 + halfWidth, 10}, {1, 1}}}) {
        Vec2 v = cam.worldToViewport(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5);
        // A round trip through screen pixels has to return the starting point; the looser
        // tolerance allows for float rounding at pixel scale.
        Vec2 back = cam.screenToWorld(cam.worldToScreen(c.world));
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
    }
    EXPECT_EQ(Camera::viewportToScreen({1, 1}), (Vec2{1080, 1920}));
}

}  // namespace
}  // namespace nf
