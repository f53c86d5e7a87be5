// The menu's weapon preview: hidden when a game starts ("None" on its event), shown again by "Block".
#pragma once
#include "core/IEventListener.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"

class WeaponViewCtrl : public nf::Behaviour<WeaponViewCtrl>, public IEventListener {
public:
    // The object that shows the preview, set by the scene.
    nf::ObjectHandle target;

    void start() override;
    void OnEvent(const std::string& eventName, const EventData& data) override;
};
