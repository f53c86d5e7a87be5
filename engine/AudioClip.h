// A sound effect the mixer loaded by name: a cheap handle, valid while the mixer lives. The empty clip plays nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace nf {

class AudioClip {
public:
    AudioClip() = default;

    const std::string& name() const;
    // Seconds of sound; 0 for the empty clip and for a file that is missing or broken.
    float length() const { return data_ ? data_->length : 0; }
    bool operator==(const AudioClip&) const = default;

private:
    friend class Audio;
    struct Data {
        std::string name;
        std::vector<std::uint8_t> samples{};  // in the mixer's format; empty without a device or a loadable file
        float length = 0;
    };
    explicit AudioClip(const Data* data) : data_(data) {}

    const Data* data_ = nullptr;
};

}  // namespace nf
