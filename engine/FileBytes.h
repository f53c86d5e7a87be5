// A whole file read into memory at once, never more of it than a bound that the caller sets for its kind of
// file: a device that never ends (/dev/zero) or a file far beyond its kind's sizes is refused after reading
// at most the bound and one byte.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nf {

// The file's bytes, or nothing with why in `why` ("cannot open it", "reading failed", "it is larger than
// 1 MiB") when it cannot be opened or read or holds more than maxBytes.
std::optional<std::vector<char>> readFileBytes(const std::filesystem::path& file, std::size_t maxBytes, std::string& why);

// "1 MiB", "64 KiB" or "100 bytes": a bound as the messages say it.
std::string sizeInWords(std::size_t bytes);

}  // namespace nf
