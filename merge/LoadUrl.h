// Opens a link with the phone's link opener; buttons of the scene call it, each with its own link.
#pragma once
#include <string_view>

#include "engine/Component.h"

class LoadUrl : public nf::Behaviour<LoadUrl> {
public:
    void Load(std::string_view url);
};
