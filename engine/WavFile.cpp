/*
 * Loads a WAV through SDL, measures its length and optionally converts its samples, filling the
 * caller's sound only once everything has succeeded.
 */
#include "engine/WavFile.h"

#include <SDL_audio.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/Mixer.h"

namespace nf {

namespace {

bool convertToMixer(const SDL_AudioSpec& spec, const Uint8* data, Uint32 bytes, std::vector<std::uint8_t>& out) {
    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, Mixer::kFormat,
                                         Mixer::kSpeakers, Mixer::kFrequency);
    if (needed < 0) return false;
    // SDL converts in place, so the buffer needs len_mult times the source size: 1000 bytes at 4
    // take 4000.
    out.resize(std::size_t(bytes) * std::size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(out.data(), data, bytes);
    cvt.buf = out.data();
    cvt.len = int(bytes);
    // Stays the final length when needed is 0 and no conversion runs.
    cvt.len_cvt = int(bytes);
    if (needed > 0 && SDL_ConvertAudio(&cvt) != 0) return false;
    out.resize(std::size_t(cvt.len_cvt));
    out.shrink_to_fit();
    return true;
}

}  // namespace

bool readWav(SDL_RWops* file, bool convert, WavSound& sound) {
    if (!file) return false;
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV_RW(file, 1, &spec, &data, &bytes)) return false;
    WavSound read;
    // 176400 bytes of 16-bit stereo at 44100 Hz: 176400 / (44100 * 2 * 2) = 1 second.
    read.seconds = float(bytes) / float(spec.freq * spec.channels * int(SDL_AUDIO_BITSIZE(spec.format) / 8));
    const bool ok = !convert || convertToMixer(spec, data, bytes, read.samples);
    SDL_FreeWAV(data);
    if (ok) sound = std::move(read);
    return ok;
}

}  // namespace nf
