// Animators on live objects: clips by name move their properties over game time, end on their last keys and
// report it once; unknown names, deactivation and clones.
#include <functional>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

// Receives the values of Alpha tracks. The clips reach it through the AlphaTarget interface, while
// position tracks write to the object's transform.
class Fade : public Behaviour<Fade>, public AlphaTarget {
public:
    void setAlpha(float a) override { alpha = a; }
    // Starts below the 0..1 range that the clips write, so a check on it passes only after a track
    // has really set it.
    float alpha = -1;
};

// Half a second at 60 frames a second: 30 frames.
const AnimationClip kSlideIn{"slide in",
                             {{AnimatedProperty::PositionX, {{0, -1200}, {0.5f, 0}}},
                              {AnimatedProperty::Alpha, {{0, 0}, {0.5f, 1}}}}};
// A quarter of a second is 15 frames. Its first key is 1, the value "slide in" ends on, so
// chaining the two clips makes no jump in alpha.
const AnimationClip kFadeOut{"fade out", {{AnimatedProperty::Alpha, {{0, 1}, {0.25f, 0}}}}};

class Animators : public test::RuntimeTest {
protected:
    // Gives the object both clips but starts neither, so each test decides when time 0 of a clip
    // is.
    Animator& animated(GameObject& object) {
        auto& animator = object.addComponent<Animator>();
        animator.addClip(kSlideIn);
        animator.addClip(kFadeOut);
        return animator;
    }
    // The y of 300 belongs to no track of the two clips and must survive them. Each call points
    // fade at the newest panel's component.
    GameObject& panel() {
        GameObject& object = world().create("panel");
        object.transform().setLocalPosition({0, 300});
        fade = &object.addComponent<Fade>();
        return object;
    }
    // Null until panel() runs, so a test that reads it has to call panel() first. The object owns
    // the component.
    Fade* fade = nullptr;
};

TEST_F(Animators, ClipByNameMovesTheObjectAndStopsAtItsEnd) {
    GameObject& object = panel();
    Animator& animator = animated(object);
    int finished = 0;
    // Playing applies the keys of time 0 within the call, so the next checks hold before a single
    // frame has run.
    animator.play("slide in", [&] { ++finished; });
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, -1200) << "the first keys show at once";
    EXPECT_FLOAT_EQ(fade->alpha, 0);
    EXPECT_TRUE(animator.isPlaying());

    // 15 of 30 frames is the middle: -1200 + 0.5 * 1200 = -600. A frame moves x by 40 and alpha by
    // about 0.033, so the tolerances would catch an error of one frame.
    frames(15);
    EXPECT_NEAR(object.transform().localPosition().x, -600, 3);
    EXPECT_NEAR(fade->alpha, 0.5f, 0.01f);
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(object.transform().localPosition().y, 300) << "a track on x leaves y alone";
    EXPECT_EQ(finished, 0);

    // The clip ends exactly on this frame. The values are compared without a wide tolerance
    // because the end must land on the last keys, and the name and the time of 1 stay readable
    // afterwards.
    frames(15);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 0);
    EXPECT_FLOAT_EQ(fade->alpha, 1);
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 1);
    EXPECT_EQ(animator.clipName(), "slide in");
    EXPECT_EQ(finished, 1);

    // 50 is no value of the clip's end. If the animator still wrote its last key each frame, x
    // would go back to 0.
    object.transform().setLocalPosition({50, 300});
    frames(10);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 50) << "a finished clip lets go of the object";
    EXPECT_EQ(finished, 1);
}

TEST_F(Animators, EachPropertyFollowsItsTrack) {
    struct Case {
        AnimatedProperty property;
        std::function<float(const Transform&)> read;
    };
    // Scale is listed twice because one track drives both axes, and each reader sees only one of
    // them.
    const Case cases[] = {
        {AnimatedProperty::PositionX, [](const Transform& t) { return t.localPosition().x; }},
        {AnimatedProperty::PositionY, [](const Transform& t) { return t.localPosition().y; }},
        {AnimatedProperty::Rotation, [](const Transform& t) { return t.localRotation(); }},
        {AnimatedProperty::Scale, [](const Transform& t) { return t.localScale().x; }},
        {AnimatedProperty::Scale, [](const Transform& t) { return t.localScale().y; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.property));
        GameObject& object = world().create("animated");
        auto& animator = object.addComponent<Animator>();
        // The ease sits on the later key and shapes the way towards it. At half time InQuad gives
        // 0.5 * 0.5 = 0.25, so the value is 2 + 0.25 * 2 = 2.5, where a linear track would show 3.
        animator.addClip({"grow", {{c.property, {{0, 2}, {1, 4, tween::Ease::InQuad}}}}});
        animator.play("grow");
        EXPECT_FLOAT_EQ(c.read(object.transform()), 2);
        frames(30);
        EXPECT_NEAR(c.read(object.transform()), 2.5f, 0.01f) << "eased in: a quarter of the way at half time";
        frames(30);
        EXPECT_FLOAT_EQ(c.read(object.transform()), 4);
    }
}

TEST_F(Animators, UnknownClipLogsOnceAndChangesNothing) {
    Log::Capture log;
    GameObject& object = panel();
    Animator& animator = animated(object);
    animator.play("slide in");
    // Six frames bring x to about -960, far from both ends, so a restart or a jump to the end
    // would show in the last check.
    frames(6);
    const float x = object.transform().localPosition().x;
    // Asked for twice to show that the name is logged a single time. No frame runs between reading
    // x and comparing it, so x must match exactly.
    animator.play("spin out");
    animator.play("spin out");
    EXPECT_EQ(log.count("spin out"), 1);
    EXPECT_TRUE(animator.isPlaying());
    EXPECT_EQ(animator.clipName(), "slide in");
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, x);
}

TEST_F(Animators, ReplacedOrDeactivatedClipsNeverReportTheirEnd) {
    GameObject& object = panel();
    Animator& animator = animated(object);
    int slideEnded = 0, fadeEnded = 0;
    animator.play("slide in", [&] { ++slideEnded; });
    frames(5);
    // Alpha is only about 0.17 after five frames of the slide. Reading 1 right after this call
    // shows that the new clip took over at its first key.
    animator.play("fade out", [&] { ++fadeEnded; });
    EXPECT_FLOAT_EQ(fade->alpha, 1);
    frames(5);
    // No frame runs between the two calls, so the deactivation itself has to drop the clip. The 40
    // frames that follow are longer than either clip, and would bring out a late report.
    object.setActive(false);
    object.setActive(true);
    frames(40);
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_EQ(slideEnded + fadeEnded, 0);

    animator.play("fade out", [&] { ++fadeEnded; });
    frames(15);
    EXPECT_EQ(fadeEnded, 1) << "it plays again after reactivation";
    EXPECT_FLOAT_EQ(fade->alpha, 0);
}

TEST_F(Animators, FinishingMayChainTheNextClip) {
    GameObject& object = panel();
    Animator& animator = animated(object);
    bool faded = false;
    // The callback calls play on the animator that is just reporting its end. The clip started
    // there must survive the rest of that step and not be cleared as finished.
    animator.play("slide in", [&] { animator.play("fade out", [&] { faded = true; }); });
    frames(30);
    EXPECT_TRUE(animator.isPlaying());
    EXPECT_EQ(animator.clipName(), "fade out");
    frames(15);
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(fade->alpha, 0);
}

TEST_F(Animators, ClonesKeepTheClipsAndPlayOnTheirOwnObject) {
    GameObject& original = world().createTemplate("panel");
    original.transform().setLocalPosition({77, 300});
    // The clips are added to the template only, so the clone can have them just by copying. There
    // is no Fade here, and the slide has to move x without an alpha target.
    animated(original);
    GameObject& clone = world().instantiate(original);
    Animator* animator = clone.getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->isPlaying());
    animator->play("slide in");
    EXPECT_FLOAT_EQ(clone.transform().localPosition().x, -1200);
    frames(30);
    EXPECT_FLOAT_EQ(clone.transform().localPosition().x, 0);
    // 77 is neither the clip's first nor its last x, so a clone that still animated its template
    // would be noticed here.
    EXPECT_FLOAT_EQ(original.transform().localPosition().x, 77);
    EXPECT_FALSE(animator->isPlaying());
}

}  // namespace
}  // namespace nf
