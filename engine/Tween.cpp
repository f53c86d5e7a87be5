/*
 * Builds eased curves from keyframes and plays them by seeking to absolute times. A Sequence turns
 * its keys into consecutive segments of one tweeny tween and then takes its duration from that
 * tween, so rounding is accounted for. Spin repeats a single linear sequence from 0 to 360 and
 * adds up the finished turns itself.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// tweeny's copy of a tween reads fields GCC cannot prove set at -O3; the library initialises them itself.
// (Clang has no such warning, and would refuse the unknown name under -Werror.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <tweeny/tweeny.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace nf::tween {

// Defined here to keep tweeny out of the header; the destructor and moves are therefore defaulted
// below, where this type is complete.
struct Sequence::Curve {
    tweeny::tween<float> tween;
};

namespace {

std::uint16_t milliseconds(float seconds) {
    // Clamped before narrowing, so 70 s becomes 65535 ms instead of wrapping around, and zero or
    // negative gaps become 1 ms.
    return std::uint16_t(std::clamp(std::lround(seconds * 1000), 1L, long(UINT16_MAX)));
}

void ease(tweeny::tween<float>& t, Ease e) {
    switch (e) {
        case Ease::Linear: t.via(tweeny::easing::linear); break;
        case Ease::InQuad: t.via(tweeny::easing::quadraticIn); break;
        case Ease::OutQuad: t.via(tweeny::easing::quadraticOut); break;
        case Ease::InOutQuad: t.via(tweeny::easing::quadraticInOut); break;
        case Ease::OutBack: t.via(tweeny::easing::backOut); break;
    }
}

}  // namespace

Sequence::Sequence() = default;

Sequence::Sequence(std::span<const Keyframe> keys) {
    if (keys.empty()) return;
    curve_ = std::make_unique<Curve>(Curve{tweeny::from(keys.front().value)});
    auto& t = curve_->tween;
    float at = 0;
    for (const Keyframe& key : keys) {
        // The first key needs a segment of its own only to hold its value until its time.
        if (&key == &keys.front() && key.time <= 0 && keys.size() > 1) continue;
        t.to(key.value).during(milliseconds(key.time - at));
        // via applies to the segment added last, so it must follow to().
        ease(t, key.ease);
        // Never moves back: keys at 1, 0.5 and 2 s make segments of 1000, 1 and 1000 ms.
        at = std::max(at, key.time);
    }
    duration_ = float(t.duration()) / 1000;
    value_ = t.seek(0.0f, true);
}

Sequence::Sequence(const Sequence& o)
    : curve_(o.curve_ ? std::make_unique<Curve>(*o.curve_) : nullptr),
      elapsed_(o.elapsed_),
      duration_(o.duration_),
      value_(o.value_) {}

Sequence& Sequence::operator=(const Sequence& o) {
    // Copies into a temporary and moves that in, so a failed allocation leaves this sequence
    // unchanged.
    if (this != &o) *this = Sequence(o);
    return *this;
}

Sequence::Sequence(Sequence&&) noexcept = default;
Sequence& Sequence::operator=(Sequence&&) noexcept = default;
Sequence::~Sequence() = default;

float Sequence::seek(float seconds) {
    // With a duration of 2 s, 1.9996 already counts as the end.
    elapsed_ = seconds + kResolution / 2 >= duration_ ? duration_ : std::max(seconds, 0.0f);
    if (curve_) value_ = curve_->tween.seek(duration_ > 0 ? elapsed_ / duration_ : 1.0f, true);
    return value_;
}

namespace {
Sequence oneTurn(float secondsPerTurn) {
    const Keyframe keys[] = {{0, 0}, {secondsPerTurn, 360}};
    return Sequence(keys);
}
}  // namespace

Spin::Spin(float secondsPerTurn) : turn_(oneTurn(secondsPerTurn)) {}

// With a period of 2 s, a first step of 5 s completes two turns (720) and goes 1 s into the third
// (180), giving 900. The period is at least 1 ms, so the division holds; negative steps count as
// 0.
float Spin::step(float seconds) {
    const float period = turn_.duration();
    intoTurn_ += std::max(seconds, 0.0f);
    const float turns = std::floor(intoTurn_ / period);
    completed_ += 360 * turns;
    intoTurn_ -= turns * period;
    angle_ = completed_ + turn_.seek(intoTurn_);
    return angle_;
}

}  // namespace nf::tween
