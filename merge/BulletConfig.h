// One weapon piece of the catalogue: its name, compared when pieces merge, and the template that is both
// its picture on the board and the bullet the cannon fires while it lies there.
#pragma once
#include <string>

struct BulletConfig {
    std::string name;
    // Path the template is registered under ("Prefabs/Weapons/BanZhuan_1").
    std::string prefab;
    // The piece's picture; the template is built to show it.
    std::string art;
};
