// What the world pass draws (sprites and world text): back to front by sorting order, then by creation.
#pragma once
#include <cstdint>

namespace nf {

class Camera;
class Renderer;

class WorldDrawable {
public:
    // Higher orders are drawn over lower ones; within one order, later objects over earlier ones.
    int sortingOrder = 0;

    std::uint64_t creationIndex() const { return creationIndex_; }
    virtual void draw(Renderer& renderer, const Camera& camera) = 0;
    // While the renderer prepares (Renderer::beginPreparing): what drawing this will need, made now. A draw,
    // unless what it draws depends on more than its settings.
    virtual void prepare(Renderer& renderer, const Camera& camera) { draw(renderer, camera); }

    // World drawables made so far, clones included.
    static std::uint64_t made();

protected:
    WorldDrawable();
    // A clone is a new object: it keeps the settings and draws over what was created before it.
    WorldDrawable(const WorldDrawable& other);
    WorldDrawable& operator=(const WorldDrawable&) = delete;
    ~WorldDrawable() = default;

private:
    std::uint64_t creationIndex_;
};

// Reference screen pixels per world unit through this camera.
float pixelsPerWorldUnit(const Camera& camera);

}  // namespace nf
