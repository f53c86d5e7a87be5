// Data assets found by name under assets/ (JSON), and templates registered by path ("Prefabs/Item").
#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace nf {

class GameObject;

class Resources {
public:
    static Resources& current();
    Resources();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The assets folder: $NUMBERFALL_ASSETS, else the installed ones beside the program's folder (share/numberfall
    // or share/games/numberfall), else assets/ beside its folder, else the source tree's.
    static std::filesystem::path assetsFolder();
    static std::filesystem::path assetPath(const std::string& relative);

    // The game's data files are a few kilobytes; one far beyond that is refused rather than read whole.
    static constexpr std::size_t maxJsonBytes = 1024 * 1024;

    // Loads assets/<name>.json; a missing, malformed or oversized file logs one line naming it and gives nothing.
    std::optional<nlohmann::json> loadJson(const std::string& name) const;

    void registerTemplate(const std::string& path, GameObject& templateObject);
    // The template registered under path, or nullptr with one log line.
    GameObject* loadTemplate(const std::string& path) const;
    // The same without the log line, for code that builds a template when it is not there yet.
    GameObject* findTemplate(const std::string& path) const;

private:
    std::map<std::string, GameObject*> templates_;
};

}  // namespace nf
