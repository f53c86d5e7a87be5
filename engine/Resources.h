// Data assets found by name under assets/ (JSON), and templates registered by path ("Prefabs/Item").
#pragma once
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

    // Loads assets/<name>.json; a missing or malformed file logs one line naming it and gives nothing.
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
