// Spins turn at their speed and carry on across turns; sequences pass through their keys with the easing into each.
#include <gtest/gtest.h>

#include "engine/Tween.h"

namespace nf::tween {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kDegreeTolerance = 0.5f;  // the tween library keeps time to the millisecond

TEST(TweenSpin, TurnsAtItsSpeed) {
    struct Case {
        float secondsPerTurn;
        float elapsed;
        float degrees;
    };
    // The expected angle is elapsed / secondsPerTurn * 360 and is not wrapped: 5 s at 2 s a turn
    // is two and a half turns, so 900.
    const Case cases[] = {{2, 0.5f, 90}, {2, 2, 360}, {2, 5, 900}, {0.25f, 1, 1440}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.secondsPerTurn << " s a turn, after " << c.elapsed << " s");
        Spin spin(c.secondsPerTurn);
        EXPECT_NEAR(spin.step(c.elapsed), c.degrees, kDegreeTolerance);
    }
}

TEST(TweenSpin, KeepsClimbingFrameByFrameAcrossTurns) {
    Spin spin(2);
    float previous = spin.angle();
    int backwards = 0;
    // At 1/60 s a frame, 120 frames make one 2 s turn, so the checks below expect 360, 720 and
    // 1080.
    for (int frame = 1; frame <= 3 * 120; ++frame) {
        const float angle = spin.step(kFrame);
        // An equal angle counts too, so a spin that stalls for a frame at a turn's end fails as
        // well.
        backwards += angle <= previous;
        previous = angle;
        if (frame % 120 == 0) {
            EXPECT_NEAR(angle, 360.0f * float(frame / 120), kDegreeTolerance) << "frame " << frame;
        }
    }
    EXPECT_EQ(backwards, 0) << "a new turn starts where the last one ended";
}

// The easing belongs to the segment that ends at its key, so OutQuad shapes only the fall from 100
// to 40.
const Keyframe kKeys[] = {{0, 0}, {1, 100}, {1.5f, 40, Ease::OutQuad}};

TEST(TweenSequence, PassesThroughItsKeysWithTheEasingIntoEach) {
    struct Case {
        float time;
        float value;
    };
    // Quadratic ease-out covers three quarters of the way in the first half of its segment.
    const Case cases[] = {{0, 0}, {0.5f, 50}, {1, 100}, {1.25f, 55}, {1.5f, 40}, {3, 40}};
    // One sequence serves all the cases, as seek takes an absolute time. At 1.25 s it is halfway
    // down the last segment: 100 - 0.75 * 60 = 55. At 3 s it holds the last key.
    Sequence sequence(kKeys);
    EXPECT_FLOAT_EQ(sequence.duration(), 1.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.time << " s");
        EXPECT_NEAR(sequence.seek(c.time), c.value, 0.1f);
        EXPECT_EQ(sequence.finished(), c.time >= 1.5f);
    }
}

TEST(TweenSequence, SteppedFrameByFrameEndsOnItsLastKey) {
    Sequence sequence(kKeys);
    // Sixty frames add up to about 1 s, the time of the middle key; the next sixty run past the
    // end at 1.5 s.
    for (int frame = 0; frame < 60; ++frame) sequence.step(kFrame);
    EXPECT_NEAR(sequence.value(), 100, 0.5f);
    EXPECT_FALSE(sequence.finished());
    for (int frame = 0; frame < 60; ++frame) sequence.step(kFrame);
    EXPECT_TRUE(sequence.finished());
    EXPECT_FLOAT_EQ(sequence.value(), 40);
    sequence.restart();
    EXPECT_FLOAT_EQ(sequence.value(), 0);
    EXPECT_FALSE(sequence.finished());
}

TEST(TweenSequence, HoldsItsFirstKeyUntilItsTime) {
    // The duration counts from zero, not from the first key, so it is 1 and not 0.5.
    const Keyframe late[] = {{0.5f, 7}, {1, 9}};
    Sequence sequence(late);
    EXPECT_FLOAT_EQ(sequence.duration(), 1);
    EXPECT_FLOAT_EQ(sequence.seek(0.25f), 7);
    EXPECT_NEAR(sequence.seek(0.75f), 8, 0.01f);
}

TEST(TweenSequence, CopiesRunOnTheirOwn) {
    Sequence original(kKeys);
    Sequence copy = original;
    // Only the copy moves; a play position shared between the two would show up in the original's
    // value.
    copy.seek(1);
    EXPECT_FLOAT_EQ(original.value(), 0);
    EXPECT_FLOAT_EQ(original.seek(0.5f), 50);
    EXPECT_FLOAT_EQ(copy.value(), 100);
}

TEST(TweenSequence, WithoutKeysStaysAtZero) {
    // With nothing to play, a sequence counts as finished before its first step.
    Sequence empty;
    EXPECT_TRUE(empty.finished());
    EXPECT_EQ(empty.step(1), 0);
}

}  // namespace
}  // namespace nf::tween
