// Any bytes in prefs.db: the store opened on them either keeps what it is then told and reads it back in the
// next session (the bytes used, or moved aside for a fresh file), or leaves the file exactly as it was.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Log.h"
#include "engine/Store.h"

namespace {

std::filesystem::path g_folder;

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "numberfall-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    g_folder = pattern;
    nf::Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const auto& entry : std::filesystem::directory_iterator(g_folder)) std::filesystem::remove_all(entry.path());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = g_folder / "prefs.db";
    std::ofstream(file, std::ios::binary) << bytes;

    const std::int32_t probe = std::int32_t(size * 2654435761u);
    bool written = false;
    {
        nf::Store store(g_folder);
        const bool fromMemory = store.setInt("fuzz.probe", probe) && store.setString("fuzz.text", bytes.substr(0, 8));
        if (!fromMemory || store.getInt("fuzz.probe") != probe || store.getString("fuzz.text") != bytes.substr(0, 8))
            std::abort();
        written = store.written();
    }
    if (!written) {
        // Refused by the environment: the file must be exactly as it was given.
        if (readFile(file) != bytes) std::abort();
        return 0;
    }
    nf::Store next(g_folder);
    if (next.getInt("fuzz.probe", probe + 1) != probe || next.getString("fuzz.text") != bytes.substr(0, 8)) std::abort();
    return 0;
}
