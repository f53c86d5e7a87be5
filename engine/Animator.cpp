/*
 * Turns keyframed tracks into tween sequences and writes their values to the object's transform
 * and alpha target. addClip() builds the sequences, play() rewinds those of one clip and shows
 * them, and update() then moves time_ on, seeks the clip's tracks to it and shows them again until
 * the longest track is over. playing_ and last_ are indices into clips_, with -1 for none, so they
 * stay good when the vector grows.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace nf {

Animator::Animator(const Animator& o) : Behaviour<Animator>(o), clips_(o.clips_) {}

void Animator::addClip(const AnimationClip& clip) {
    Clip built{clip.name, {}, 0};
    built.tracks.reserve(clip.tracks.size());
    for (const AnimationTrack& track : clip.tracks) {
        built.tracks.push_back({track.property, tween::Sequence(track.keys)});
        built.length = std::max(built.length, built.tracks.back().curve.duration());
    }
    // Replaced in its own slot, so the indices in playing_ and last_ still stand for the same
    // name.
    if (Clip* existing = find(clip.name)) {
        *existing = std::move(built);
        return;
    }
    clips_.push_back(std::move(built));
}

Animator::Clip* Animator::find(std::string_view name) {
    for (Clip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

void Animator::play(std::string_view name, std::function<void()> onFinished) {
    Clip* clip = find(name);
    if (!clip) {
        if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), name) == reportedUnknown_.end()) {
            reportedUnknown_.emplace_back(name);
            Log::warn("animator on '" + gameObject().name() + "' has no clip '" + std::string(name) + "'");
        }
        return;
    }
    // Looked up per play: the sprite or UI graphic may have been added after the animator.
    alphaTarget_ = getComponent<AlphaTarget>();
    // last_ is kept when playing_ goes back to -1, so clipName() and normalizedTime() still answer
    // after the end.
    playing_ = last_ = int(clip - clips_.data());
    time_ = 0;
    onFinished_ = std::move(onFinished);
    for (Track& track : clip->tracks) track.curve.restart();
    show(*clip);
}

void Animator::stop() {
    playing_ = -1;
    onFinished_ = nullptr;
}

const std::string& Animator::clipName() const {
    static const std::string none;
    return last_ >= 0 ? clips_[std::size_t(last_)].name : none;
}

float Animator::normalizedTime() const {
    if (last_ < 0) return 0;
    const float length = clips_[std::size_t(last_)].length;
    return length > 0 ? std::min(time_ / length, 1.0f) : 1.0f;
}

void Animator::update() {
    if (playing_ < 0) return;
    Clip& clip = clips_[std::size_t(playing_)];
    time_ += Time::deltaTime();
    // Within half a kResolution of the length counts as the end. time_ then snaps to the length,
    // so the last seek lands on it and a late frame cannot overshoot.
    const bool ended = time_ + tween::kResolution / 2 >= clip.length;
    if (ended) time_ = clip.length;
    for (Track& track : clip.tracks) track.curve.seek(time_);
    show(clip);
    if (!ended) return;
    playing_ = -1;
    // Taken out first: the callback may well play the next clip.
    auto finished = std::move(onFinished_);
    onFinished_ = nullptr;
    if (finished) finished();
}

void Animator::onDisable() { stop(); }

void Animator::show(const Clip& clip) {
    Transform& t = transform();
    for (const Track& track : clip.tracks) {
        const float v = track.curve.value();
        switch (track.property) {
            // Each position track sets one axis and reads the other back, so X and Y tracks in one
            // clip add up.
            case AnimatedProperty::PositionX: t.setLocalPosition({v, t.localPosition().y}); break;
            case AnimatedProperty::PositionY: t.setLocalPosition({t.localPosition().x, v}); break;
            case AnimatedProperty::Rotation: t.setLocalRotation(v); break;
            case AnimatedProperty::Scale: t.setLocalScale({v, v}); break;
            case AnimatedProperty::Alpha:
                if (alphaTarget_) alphaTarget_->setAlpha(v);
                break;
        }
    }
}

}  // namespace nf
