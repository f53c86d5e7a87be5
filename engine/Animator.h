// Plays named clips of keyframed tracks on its object: local position, rotation, uniform scale, and an alpha
// that goes to a component of the same object implementing AlphaTarget (a sprite, a UI graphic).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace nf {

class AlphaTarget {
public:
    virtual void setAlpha(float alpha) = 0;

protected:
    ~AlphaTarget() = default;
};

enum class AnimatedProperty { PositionX, PositionY, Rotation, Scale, Alpha };

// Key values are absolute local values (degrees for rotation), not offsets from where the object stands.
struct AnimationTrack {
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<tween::Keyframe> keys;
};

struct AnimationClip {
    std::string name;
    std::vector<AnimationTrack> tracks;
};

class Animator : public Behaviour<Animator> {
public:
    Animator() = default;
    // Clones keep the clips, not what is playing.
    Animator(const Animator& o);

    // A clip of the same name is replaced.
    void addClip(const AnimationClip& clip);

    // Starts the clip from its beginning and shows its first keys at once. onFinished runs when the clip reaches
    // its end, not when it is stopped, replaced by another or cut short by deactivation.
    // An unknown name logs once and leaves whatever is playing alone.
    void play(std::string_view name, std::function<void()> onFinished = {});
    // Leaves the object as the clip had it.
    void stop();

    bool isPlaying() const { return playing_ >= 0; }
    // The clip playing, or the one that played last; empty before any.
    const std::string& clipName() const;
    // 0 at the start of the clip, 1 at its end (and after it).
    float normalizedTime() const;

    void update() override;
    void onDisable() override;

private:
    struct Track {
        AnimatedProperty property;
        tween::Sequence curve;
    };
    struct Clip {
        std::string name;
        std::vector<Track> tracks;
        float length = 0;
    };

    Clip* find(std::string_view name);
    void show(const Clip& clip);

    std::vector<Clip> clips_;
    int playing_ = -1;
    int last_ = -1;
    float time_ = 0;
    std::function<void()> onFinished_;
    AlphaTarget* alphaTarget_ = nullptr;
    std::vector<std::string> reportedUnknown_;
};

}  // namespace nf
