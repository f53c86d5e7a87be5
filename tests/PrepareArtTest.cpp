// What drawing will need is made when drawables are made: a pooled object waiting hidden is drawn from memory
// the first time it shows, in any of the colours and sizes it takes, while a hidden full-screen picture is not
// held for nothing.
#include "bench/AllocationCounter.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/SvgArt.h"
#include "engine/TextLabel.h"
#include "tests/RenderFixture.h"

namespace nf {
namespace {

class PrepareArt : public test::RenderScene {
protected:
    // A ball as the game pools it: a small tinted sprite with its number, and a burst of sparks, all hidden.
    struct PooledBall {
        GameObject* object;
        SpriteRenderer* sprite;
        TextLabel* number;
        ParticleSystem* sparks;
    };
    PooledBall pooledBall() {
        SpriteRenderer& s = sprite("test/dot.svg", {1, 1}, Color::bytes(86, 196, 120));
        s.setSize({0.7f, 0.7f});
        s.otherColors = {Color::bytes(64, 170, 214), Color::bytes(232, 72, 84)};
        GameObject& ball = s.gameObject();
        GameObject& n = world().create("number", &ball);
        auto& number = n.addComponent<TextLabel>();
        number.setSize(0.4f);
        ParticleSettings burst;
        burst.art = "test/dot.svg";
        burst.startSizeMin = 0.05f;
        burst.startSizeMax = 0.1f;
        burst.endSizeFactor = 0.5f;
        auto& sparks = world().create("sparks", &ball).addComponent<ParticleSystem>(burst);
        ball.setActive(false);
        return {&ball, &s, &number, &sparks};
    }
    std::size_t allocationsOfADrawnFrame() {
        runtime->renderer.setAlwaysDraw(true);
        const std::size_t before = bench::heapAllocations();
        frames(1);
        const std::size_t made = bench::heapAllocations() - before;
        runtime->renderer.setAlwaysDraw(false);
        return made;
    }
};

TEST_F(PrepareArt, AHiddenPooledObjectIsDrawnFromMemoryTheFirstTimeItShowsInEachOfItsColours) {
    frames(1);  // the first frame is shown as soon as it can be: nothing is prepared in it
    const PooledBall ball = pooledBall();
    SvgArt& dot = runtime->renderer.art("test/dot.svg");
    frames(1);
    EXPECT_EQ(runtime->renderer.framesDrawn(), 0u);
    // The ball's one size (its colours are baked from it) and every size its sparks pass through, at 192
    // pixels per unit: from half the smallest start, 5 pixels wide, to the largest, 19.
    EXPECT_EQ(dot.rasterisations(), 1 + 15);

    // Warm the frame's own lists, then show the ball in each of its colours, counting down, sparks flying.
    allocationsOfADrawnFrame();
    ball.object->setActive(true);
    ball.sparks->play();
    for (const Color& c : {ball.sprite->color, Color::bytes(64, 170, 214), Color::bytes(232, 72, 84)}) {
        ball.sprite->color = c;
        ball.number->setNumber(c.r > 0.5f ? 12 : 7);
        EXPECT_EQ(allocationsOfADrawnFrame(), 0u) << "colour " << c.r << ' ' << c.g << ' ' << c.b;
    }
    EXPECT_EQ(dot.rasterisations(), 1 + 15);
}

TEST_F(PrepareArt, ShownArtOfAnySizeIsReadyButAHiddenFullScreenPictureWaitsToBeShown) {
    frames(1);
    SpriteRenderer& shown = sprite("test/square.svg", {0, 0});
    shown.setSize({8, 8});
    SpriteRenderer& hidden = sprite("test/ball.svg", {0, 0});
    hidden.setSize({5, 5});
    hidden.gameObject().setActive(false);
    frames(1);
    EXPECT_EQ(runtime->renderer.art("test/square.svg").rasterisations(), 1) << "shown, 1536 pixels wide";
    EXPECT_EQ(runtime->renderer.art("test/ball.svg").rasterisations(), 0) << "hidden, 960 pixels wide";
    hidden.gameObject().setActive(true);
    capture();
    EXPECT_EQ(runtime->renderer.art("test/ball.svg").rasterisations(), 1);
}

// A page makes the first scene's art in tasks of its own before the first frame, which then draws it from
// memory at the size it made it.
TEST_F(PrepareArt, ArtMadeAheadOfTheFirstFrameIsWhatTheFirstFrameDraws) {
    SpriteRenderer& shown = sprite("test/square.svg", {0, 0});
    shown.setSize({2, 2});
    sprite("test/ball.svg", {0, 0}).gameObject().setActive(false);
    SvgArt& square = runtime->renderer.art("test/square.svg");
    SvgArt& ball = runtime->renderer.art("test/ball.svg");
    runtime->prepareAhead(Runtime::Ahead::World);
    EXPECT_EQ(runtime->clock.frame, 0u);
    EXPECT_EQ(runtime->renderer.framesDrawn(), 0u);
    EXPECT_EQ(square.rasterisations(), 1);
    EXPECT_EQ(ball.rasterisations(), 0) << "only what is shown is made ahead";
    capture();
    EXPECT_EQ(runtime->renderer.framesDrawn(), 1u);
    EXPECT_EQ(square.rasterisations(), 1) << "the first frame made it again";
}

// Made a few milliseconds at a time, as a page does between its frames: each time at least one more picture,
// and in the end all of them, each once.
TEST_F(PrepareArt, ArtMadeAheadALittleAtATimeIsAllMadeInTheEnd) {
    const char* arts[] = {"test/square.svg", "test/ball.svg", "test/halves.svg", "test/dot.svg"};
    for (const char* art : arts) sprite(art, {0, 0}).setSize({3, 3});
    int passes = 1;
    while (!runtime->prepareAhead(Runtime::Ahead::World, 1e-9)) {
        ++passes;
        ASSERT_LE(passes, 4) << "a pass that made nothing";
    }
    EXPECT_EQ(passes, 4) << "one more picture a pass";
    for (const char* art : arts) EXPECT_EQ(runtime->renderer.art(art).rasterisations(), 1) << art;
    capture();
    for (const char* art : arts) EXPECT_EQ(runtime->renderer.art(art).rasterisations(), 1) << art;
}

}  // namespace
}  // namespace nf
