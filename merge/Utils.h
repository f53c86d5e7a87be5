// The weapon catalogue: the families in the order they loaded (the family index) and lookups of a piece
// by family index and level. Loaded once per run and kept across scene loads, in the Session.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "merge/BulletConfig.h"
#include "merge/GameResources.h"

namespace nf {
class GameObject;
}

class Utils {
public:
    // The game's five families, by resource name, in the order of their family indexes.
    static constexpr std::array<std::string_view, 5> families = {
        "weapons/BanZhuan", "weapons/FeiBiao", "weapons/LiuLian", "weapons/RouGuTou", "weapons/ShouLiJian"};

    static std::vector<GameResources>& gameResources();

    // Loads the five families on the first call of the run; later calls keep what is there.
    static void InitResources();
    // Puts these families in place of the catalogue; one that fails to load is left out (it logs once).
    static void LoadResources(std::span<const std::string_view> resourceNames);

    // The piece at (family, level), or nullptr with one error line when that is outside the catalogue.
    static const BulletConfig* GetConfigById(int bulletIndex, int itemId);
    // The piece's picture (art path), or nullptr as GetConfigById.
    static const std::string* GetItemVisualById(int bulletIndex, int itemId);
    // The piece's template in the running game, or nullptr with one error line.
    static const nf::GameObject* GetObjById(int bulletIndex, int itemId);
};
