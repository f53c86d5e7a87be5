// Resolves and creates the save folder.
#include "engine/SaveFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/Log.h"

namespace nf::SaveFolder {
namespace {

std::filesystem::path fromEnvironment() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty value is not an absolute path either, so unset, empty and relative values all fall
    // through to HOME.
    if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "numberfall";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "numberfall";
    Log::warn("save folder: neither XDG_DATA_HOME nor HOME is set; saving under the current directory");
    // This path is relative, so the folder found depends on the directory the process was started
    // in.
    return std::filesystem::path("numberfall");
}

}  // namespace

std::filesystem::path resolve(const std::filesystem::path& explicitDir) {
    // The environment is consulted only without an explicit folder, so its warning cannot appear
    // when one was given.
    std::filesystem::path folder = explicitDir.empty() ? fromEnvironment() : explicitDir;
    std::error_code ec;
    // With ec passed, a failure is reported there instead of thrown; a folder that already exists
    // is no error.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::error("save folder: cannot create " + folder.string() + " (" + ec.message() +
                   "); progress will not be kept");
    } else if (!std::filesystem::is_directory(folder, ec)) {
        Log::error("save folder: " + folder.string() + " is not a directory; progress will not be kept");
    }
    return folder;
}

}  // namespace nf::SaveFolder
