// Builds the character templates from assets/sprites/characters.json once per runtime and registers each
// by path ("Characters/Chick"); every call gives them in display order.
#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace nf {
class GameObject;
}

// Entries of the file that cannot make a character are logged and left out.
std::vector<const nf::GameObject*> buildCharacterTemplates();
// The same from a list already read, shaped as the file is.
std::vector<const nf::GameObject*> buildCharacterTemplates(const nlohmann::json& list);
