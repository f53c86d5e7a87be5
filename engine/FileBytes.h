// A whole file read into memory at once (a character at a time, a font file took milliseconds).
#pragma once
#include <filesystem>
#include <optional>
#include <vector>

namespace nf {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::vector<char>> readFileBytes(const std::filesystem::path& file);

}  // namespace nf
