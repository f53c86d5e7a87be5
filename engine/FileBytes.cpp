#include "engine/FileBytes.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace nf {

std::string sizeInWords(std::size_t bytes) {
    constexpr std::size_t kib = 1024, mib = kib * kib;
    if (bytes >= mib && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
    if (bytes >= kib && bytes % kib == 0) return std::to_string(bytes / kib) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::optional<std::vector<char>> readFileBytes(const std::filesystem::path& file, std::size_t maxBytes, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot open it";
        return std::nullopt;
    }
    std::vector<char> bytes;
    // The size a regular file reports only saves growing the buffer: a device or a pipe reports none, and a
    // file may grow while it is read, so the bound is kept by what is read.
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size <= maxBytes) bytes.reserve(std::size_t(size) + 1);
    constexpr std::size_t chunk = 64 * 1024;
    while (in) {
        const std::size_t at = bytes.size();
        std::size_t want = std::min(chunk, maxBytes + 1 - at);
        // Within the room the reported size made, so that a kept file (a font) is held once, not in a buffer
        // grown to twice its size; past it (a pipe, a growing file) the buffer grows as it must.
        if (bytes.capacity() > at) want = std::min(want, bytes.capacity() - at);
        bytes.resize(at + want);
        in.read(bytes.data() + at, std::streamsize(want));
        bytes.resize(at + std::size_t(in.gcount()));
        if (bytes.size() > maxBytes) {
            why = "it is larger than " + sizeInWords(maxBytes);
            return std::nullopt;
        }
    }
    if (in.bad()) {
        why = "reading failed";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace nf
