/*
 * Builds a page of interface samples under one root canvas, with small helpers that nest panels,
 * labels and buttons by anchor, and three little behaviours that keep parts of it moving. The
 * behaviours fetch the image or animator they drive from their own object, so the builder puts
 * that component on first. Labels they write to are handed over as plain pointers, and the tap
 * button reaches its counter through a callback. After the build, everything is driven by frame
 * updates, animation callbacks and clicks.
 */
#include "tests/UiTestScene.h"

#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"

namespace {

using nf::Color;
using nf::Vec2;

// Sweeps its image's fill down from full to empty over a few seconds and shows the seconds left, as the
// revive offer's cover will; then starts again.
class CountdownCover : public nf::Behaviour<CountdownCover> {
public:
    static constexpr float seconds = 5;
    nf::UiLabel* secondsLeft = nullptr;

    // Needs a UiImage on the same object, as the result of getComponent is used unchecked.
    void update() override {
        elapsed_ += nf::Time::deltaTime();
        // Starting again from zero drops the overshoot and keeps elapsed_ below seconds, so the
        // fill never goes negative. At 1.25 elapsed it is 1 - 1.25 / 5 = 0.75.
        if (elapsed_ >= seconds) elapsed_ = 0;
        getComponent<nf::UiImage>()->fillAmount = 1 - elapsed_ / seconds;
        if (secondsLeft) secondsLeft->setNumber(static_cast<long long>(seconds - elapsed_) + 1);
    }

private:
    float elapsed_ = 0;
};

// Plays its animator's "pulse" clip over and over.
class Pulse : public nf::Behaviour<Pulse> {
public:
    void start() override { again(); }

private:
    // Hands play a callback that calls this method again, which is what makes the clip repeat. The
    // callback holds a bare this.
    void again() { getComponent<nf::Animator>()->play("pulse", [this] { again(); }); }
};

// What the tap button does: counts, and says so.
class TapCounter : public nf::Behaviour<TapCounter> {
public:
    // Must be set before the first tap, since tapped() uses it without a check.
    nf::UiLabel* shown = nullptr;
    void tapped() { shown->setText("Taps: " + std::to_string(++taps_)); }

private:
    int taps_ = 0;
};

// The position goes in last, through a setter, when the anchors, pivot and size are already in
// place.
nf::GameObject& panel(nf::World& world, const std::string& name, nf::GameObject* parent, Vec2 anchorMin,
                      Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 sizeDelta) {
    nf::GameObject& o = world.create(name, parent);
    auto& r = o.addComponent<nf::UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.sizeDelta = sizeDelta;
    r.setAnchoredPosition(position);
    return o;
}

// Anchored to all four corners of the parent. The inset counts once for each side, hence the -2:
// 12 takes 24 off the width, so a 240 frame holds a 216 child.
nf::GameObject& stretched(nf::World& world, const std::string& name, nf::GameObject* parent, Vec2 inset = {}) {
    return panel(world, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, inset * -2);
}

// Each label gets an object of its own that fills the parent; the component is returned so that
// callers can go on to set face, colour or position.
nf::UiLabel& label(nf::World& world, const std::string& name, nf::GameObject* parent, const std::string& text,
                   float size, nf::TextAlign align = nf::TextAlign::Centre) {
    auto& l = stretched(world, name, parent).addComponent<nf::UiLabel>();
    l.setText(text);
    l.setSize(size);
    l.setAlign(align);
    return l;
}

// The centre is measured from the middle of the parent's bottom edge. The caption is a child with
// a different name, so looking up the button's name finds the button itself.
nf::UiButton& button(nf::World& world, const std::string& name, nf::GameObject* parent, Vec2 centre,
                     const std::string& text, Color colour) {
    nf::GameObject& o = panel(world, name, parent, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, centre, {460, 140});
    o.addComponent<nf::UiImage>().color = colour;
    label(world, name + " label", &o, text, 56).setFace(nf::FontFace::Bold);
    return o.addComponent<nf::UiButton>();
}

void fillDemo(nf::World& world, const std::string& name, nf::GameObject* parent, float x,
                      nf::FillMethod method, float amount, Color colour) {
    // The pale frame stays whole behind the fill, so the unfilled part can be seen.
    nf::GameObject& frame = panel(world, name, parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -330}, {240, 240});
    frame.addComponent<nf::UiImage>().color = Color::bytes(255, 255, 255, 40);
    auto& fill = stretched(world, name + " fill", &frame, {12, 12}).addComponent<nf::UiImage>();
    fill.color = colour;
    fill.fillMethod = method;
    fill.fillAmount = amount;
}

}  // namespace

void buildUiTestScene(nf::World& world) {
    nf::Renderer::current().background = Color::bytes(24, 30, 52);
    nf::GameObject& canvas = stretched(world, "Canvas", nullptr);

    nf::GameObject& top = panel(world, "Title bar", &canvas, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 180});
    top.addComponent<nf::UiImage>().color = Color::bytes(0, 0, 0, 150);
    // Moves the whole stretched label, so left-aligned text starts 40 in from the edge; the
    // right-hand one moves back by 40.
    label(world, "Title", &top, "Interface test", 64, nf::TextAlign::Left).transform().setLocalPosition({40, 0});
    label(world, "Corner", &top, "top right", 40, nf::TextAlign::Right).transform().setLocalPosition({-40, 0});

    fillDemo(world, "Horizontal", &canvas, -300, nf::FillMethod::Horizontal, 0.5f, Color::bytes(250, 160, 60));
    fillDemo(world, "Vertical", &canvas, 0, nf::FillMethod::Vertical, 0.5f, Color::bytes(80, 200, 230));
    fillDemo(world, "Radial", &canvas, 300, nf::FillMethod::Radial, 0.3f, Color::bytes(150, 230, 110));

    nf::GameObject& cover = panel(world, "Countdown", &canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-230, 170},
                                  {320, 320});
    auto& ball = cover.addComponent<nf::UiImage>();
    ball.setArt("test/ball.svg");
    ball.fillMethod = nf::FillMethod::Radial;
    ball.color = Color::bytes(255, 140, 120);
    auto& countdown = cover.addComponent<CountdownCover>();
    // The cover keeps a pointer to its child's label, which must live as long as the cover
    // updates.
    countdown.secondsLeft = &label(world, "Seconds left", &cover, "5", 120);
    countdown.secondsLeft->setFace(nf::FontFace::Bold);
    countdown.secondsLeft->color = Color::bytes(30, 30, 40);

    nf::GameObject& fading = panel(world, "Fading", &canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {230, 170},
                                   {320, 320});
    fading.addComponent<nf::UiImage>().color = Color::bytes(200, 120, 255);
    label(world, "Fading label", &fading, "fades", 56);
    // Alpha starts and ends at 1, so the repeats join without a jump. The clip's name must match
    // the one Pulse plays.
    fading.addComponent<nf::Animator>().addClip(
        {"pulse", {{nf::AnimatedProperty::Alpha, {{0, 1}, {1, 0.15f}, {2, 1}}}}});
    fading.addComponent<Pulse>();

    nf::GameObject& rows = panel(world, "Alignments", &canvas, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -130},
                                 {-80, 270});
    rows.addComponent<nf::UiImage>().color = Color::bytes(255, 255, 255, 30);
    const nf::TextAlign aligns[] = {nf::TextAlign::Left, nf::TextAlign::Centre, nf::TextAlign::Right};
    const char* names[] = {"left", "centre", "right"};
    // Rows are 80 high and 85 apart: tops at 10, 95 and 180, so the last ends at 260 within the
    // 270 of the panel.
    for (int i = 0; i < 3; ++i) {
        nf::GameObject& row = panel(world, std::string("Row ") + names[i], &rows, {0, 1}, {1, 1}, {0.5f, 1},
                                    {0, -10 - 85.0f * float(i)}, {-40, 80});
        label(world, std::string("Label ") + names[i], &row, names[i], 48, aligns[i]);
    }

    nf::GameObject& count = panel(world, "tapCount", &canvas, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 600}, {600, 100});
    auto& counter = count.addComponent<TapCounter>();
    counter.shown = &count.addComponent<nf::UiLabel>();
    counter.shown->setText("Taps: 0");
    counter.shown->setSize(60);
    // The capture refers to the component itself, not to a local of this function, so it stays
    // good after the return for as long as the counter's object exists.
    button(world, "tapBtn", &canvas, {0, 420}, "Tap me", Color::bytes(70, 170, 100)).onClick = [&counter] {
        counter.tapped();
    };
    // Has the same colour as the working button, so any difference in look comes from its being
    // unusable.
    button(world, "greyBtn", &canvas, {0, 240}, "Can't tap", Color::bytes(70, 170, 100)).setInteractable(false);
}
