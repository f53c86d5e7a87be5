// Where the game keeps its files (prefs.db, dev.log, screenshots): --save-dir, else the XDG data folder.
#pragma once
#include <filesystem>

namespace nf::SaveFolder {

// An empty explicitDir means "not given on the command line". The folder is created with its parents when
// missing; when that fails the path is still returned (after a log line) and the store runs in memory only.
std::filesystem::path resolve(const std::filesystem::path& explicitDir);

}  // namespace nf::SaveFolder
