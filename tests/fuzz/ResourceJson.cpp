// Any bytes in a JSON asset load into a value or give nothing with a log line; a weapon family built from
// them has every level it promises, each with its three names.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "merge/Config.h"
#include "merge/GameResources.h"

namespace {
std::filesystem::path g_assets;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "numberfall-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    g_assets = pattern;
    setenv("NUMBERFALL_ASSETS", g_assets.c_str(), 1);
    nf::Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(g_assets / "fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    nf::Resources resources;
    nf::Log::Capture log;
    const auto json = resources.loadJson("fuzz");
    if (!json && log.lines.size() != 1) std::abort();
    const auto family = GameResources::Load("fuzz");
    if (family) {
        if (family->items.size() < std::size_t(Config::WEAPON_MAX_LEVEL)) std::abort();
        for (const auto& item : family->items)
            if (item.name.empty() || item.prefab.empty() || item.art.empty()) std::abort();
    }
    return 0;
}
