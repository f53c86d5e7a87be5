// The world half of the frame's picture: every active sprite, world label and particle system, through
// the main camera, back to front.
#pragma once
#include <vector>

namespace nf {

class Camera;
class ParticleSystem;
class Renderer;
class SpriteRenderer;
class TextLabel;
class World;
class WorldDrawable;

class WorldRenderPass {
public:
    void draw(const World& world, Renderer& renderer);
    // While the renderer prepares: what drawing would need, for the shown drawables or for the hidden ones
    // (Renderer::Preparing says which).
    void prepare(const World& world, Renderer& renderer);

private:
    template <class T>
    void collect(const World& world, std::vector<T*>& found);
    template <class T>
    void prepareEach(const World& world, Renderer& renderer, const Camera& camera, std::vector<T*>& found);

    // Kept between frames so that a steady scene allocates nothing.
    std::vector<SpriteRenderer*> sprites_;
    std::vector<TextLabel*> labels_;
    std::vector<ParticleSystem*> particles_;
    std::vector<WorldDrawable*> order_;
};

}  // namespace nf
