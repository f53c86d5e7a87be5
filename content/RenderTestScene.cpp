/*
 * Fills a world with samples that exercise the renderer, built once and then kept moving by two
 * small behaviours. The static part is a grid of numbered balls, two overlapping pairs and a text
 * block, placed in world units. Spinner changes its object's rotation each update, while ScoreBar
 * draws in reference pixels through a UI pass that it holds only while enabled.
 */
#include "content/RenderTestScene.h"

#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

// Turns its object steadily, so that rotation and the pivot can be watched.
class Spinner : public nf::Behaviour<Spinner> {
public:
    // Scaling by the frame time keeps the turning speed the same at any frame rate.
    void update() override { transform().setLocalRotation(transform().localRotation() + 45 * nf::Time::deltaTime()); }
};

// A bar across the top of the screen with a title and a score that counts up, drawn as a UI pass.
class ScoreBar : public nf::Behaviour<ScoreBar> {
public:
    void awake() override {
        title_.setText("Render test");
        title_.setSize(64);
        title_.setAlign(nf::TextAlign::Left);
        score_.setSize(72);
        score_.setFace(nf::FontFace::Bold);
        score_.setAlign(nf::TextAlign::Right);
    }
    void onEnable() override {
        // The callback captures this, so the pass must not outlive the component; the id kept here
        // lets onDisable remove it.
        pass_ = nf::Renderer::current().addUiPass(0, [this](nf::Renderer& r) { draw(r); });
    }
    void onDisable() override { nf::Renderer::current().removeUiPass(pass_); }
    // Tied to the frame count, so the digits change every frame: frame 100 shows 700. The cast
    // widens the count before the multiplication.
    void update() override { score_.setNumber(static_cast<long long>(nf::Time::frameCount()) * 7); }

private:
    void draw(nf::Renderer& r) {
        // y runs upwards: 1740 + 180 reaches 1920, the top edge of the reference screen.
        r.fillRect({0, 1740, 1080, 180}, nf::Color::bytes(0, 0, 0, 150));
        r.drawText(title_, {40, 1830}, nf::Color::white);
        r.drawText(score_, {1040, 1830}, nf::Color::bytes(255, 214, 90));
        r.fillRect({440, 60, 200, 40}, nf::Color::bytes(255, 255, 255, 90), 10);
    }

    nf::Text title_;
    nf::Text score_;
    int pass_ = 0;
};

// The number is a child object, so it follows the ball, and its text size scales with the ball's
// diameter.
nf::SpriteRenderer& ball(nf::World& world, nf::Vec2 at, float size, nf::Color tint, int number, int order) {
    nf::GameObject& o = world.create("Ball " + std::to_string(number));
    o.transform().setPosition(at);
    auto& sprite = o.addComponent<nf::SpriteRenderer>();
    sprite.setArt("test/ball.svg");
    sprite.setSize({size, size});
    sprite.color = tint;
    sprite.sortingOrder = order;
    auto& label = world.create("Number", &o).addComponent<nf::TextLabel>();
    label.setNumber(number);
    label.setFace(nf::FontFace::Bold);
    label.setSize(size * 0.42f);
    label.sortingOrder = order;
    return sprite;
}

}  // namespace

void buildRenderTestScene(nf::World& world) {
    nf::Renderer::current().background = nf::Color::bytes(24, 30, 52);
    world.create("Main Camera").addComponent<nf::Camera>();

    const nf::Color tints[] = {nf::Color::bytes(240, 90, 80), nf::Color::bytes(90, 200, 120),
                               nf::Color::bytes(80, 140, 240), nf::Color::bytes(250, 200, 60)};
    // Four columns by three rows: i = 5 gives column 1, row 1, so position (-0.67, 1.2), size 0.8
    // and number 6 * 8 = 48.
    for (int i = 0; i < 12; ++i)
        ball(world, {-2.0f + 1.33f * float(i % 4), 2.6f - 1.4f * float(i / 4)}, 0.7f + 0.1f * float(i % 4), tints[i % 4],
             (i + 1) * (i + 3), 0);
    // Overlaps: the later ball covers the earlier one, unless sorting order says otherwise.
    ball(world, {-1.2f, -2.2f}, 1.2f, tints[0], 64, 0);
    ball(world, {-0.5f, -2.4f}, 1.2f, tints[2], 128, 0);
    // Order 1 keeps 256 above 512, which is created later but has order 0.
    ball(world, {1.0f, -2.2f}, 1.2f, tints[1], 256, 1);
    ball(world, {1.7f, -2.4f}, 1.2f, tints[3], 512, 0);

    nf::GameObject& turning = world.create("Turning");
    turning.transform().setPosition({-1.5f, -3.8f});
    turning.addComponent<nf::SpriteRenderer>().setArt("test/halves.svg");
    // An off-centre pivot makes the sprite swing around its edge.
    turning.getComponent<nf::SpriteRenderer>()->pivot = {0, 0.5f};
    turning.addComponent<Spinner>();

    nf::GameObject& missing = world.create("Missing art");
    missing.transform().setPosition({1.8f, -3.9f});
    missing.addComponent<nf::SpriteRenderer>().setArt("test/missing.svg");

    nf::GameObject& words = world.create("Words");
    words.transform().setPosition({0, 3.55f});
    auto& title = words.addComponent<nf::TextLabel>();
    title.setText("Numberfall\nsharp at any size");
    title.setSize(0.38f);
    title.color = nf::Color::bytes(230, 235, 255);

    world.create("Score bar").addComponent<ScoreBar>();
}
