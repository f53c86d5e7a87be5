// Tweens over the tween library: endless turns about z, and timed sequences of eased float keyframes.
// Both are plain values stepped by the frame hook of the component that holds them, so they end with it.
#pragma once
#include <memory>
#include <span>

namespace nf::tween {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };

// The tween library counts whole milliseconds; within half of one, a time is taken as reached.
constexpr float kResolution = 0.001f;

struct Keyframe {
    float time = 0;  // seconds from the start of the sequence
    float value = 0;
    Ease ease = Ease::Linear;  // shapes the way from the previous key to this one
};

// Values through a list of keyframes. Times are kept to the millisecond and a segment lasts at most 65.5 s,
// the tween library's resolution and range; a key at the same time as the one before comes a millisecond later.
class Sequence {
public:
    Sequence();
    // Holds the first key's value until its time; an empty list gives 0 for ever.
    explicit Sequence(std::span<const Keyframe> keys);
    Sequence(const Sequence& other);
    Sequence& operator=(const Sequence& other);
    Sequence(Sequence&&) noexcept;
    Sequence& operator=(Sequence&&) noexcept;
    ~Sequence();

    // Moves to this many seconds from the start (clamped to the sequence) and returns the value there. Frame times
    // summed in floats fall a hair short of a key's time; the snap to the end keeps that from costing a frame.
    float seek(float seconds);
    float step(float seconds) { return seek(elapsed_ + seconds); }
    void restart() { seek(0); }

    float value() const { return value_; }
    float duration() const { return duration_; }
    bool finished() const { return elapsed_ >= duration_; }

private:
    struct Curve;
    std::unique_ptr<Curve> curve_;
    float elapsed_ = 0;
    float duration_ = 0;
    float value_ = 0;
};

// Degrees turned about z at a steady speed, counter-clockwise. Each turn carries on from where the last one
// ended, so the angle grows by 360 a turn and never snaps back.
class Spin {
public:
    explicit Spin(float secondsPerTurn);

    float step(float seconds);
    float angle() const { return angle_; }

private:
    Sequence turn_;
    float intoTurn_ = 0;
    float completed_ = 0;
    float angle_ = 0;
};

}  // namespace nf::tween
