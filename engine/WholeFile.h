// Writing a file that readers see whole or not at all (dumps, screenshots).
//
// Guarantees:
//   - the bytes go to a temporary file beside the target, with an unpredictable name, created exclusively
//     (so no other process can have it ready, or point it somewhere else), synced, then renamed over the
//     target: a reader sees the old file or the new one, never a part;
//   - a symbolic link at the target is replaced itself, never followed; a directory or a device at the
//     target is refused and left alone;
//   - a failure at any step (a full disk included) is reported, and leaves no temporary file behind.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace nf {

// An empty string when the file now holds exactly these bytes, else why it does not.
std::string writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace nf
