// Reads a WAV sound for the mixer: its length from the file's own format, and its samples converted once to
// the mixer's format (any rate, speaker count and sample format SDL reads).
#pragma once
#include <SDL_rwops.h>

#include <cstdint>
#include <vector>

namespace nf {

struct WavSound {
    std::vector<std::uint8_t> samples;  // in the mixer's format; left empty when not asked to convert
    float seconds = 0;
};

// Reads and closes the file (null is a file that would not open). False with SDL's error set when it cannot
// be read or converted; `sound` is then left as it was.
bool readWav(SDL_RWops* file, bool convert, WavSound& sound);

}  // namespace nf
