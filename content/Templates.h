// Builds every template of the game once per runtime and registers it by path ("Prefabs/Ball").
#pragma once

namespace nf {
class GameObject;
}

// Registers the templates on first call; later calls find them registered.
void buildTemplates();

// The registered template; the game's own paths always exist once buildTemplates has run.
const nf::GameObject* gameTemplate(const char* path);
