#include "content/ServicesContent.h"

#include "ads/FacebookManager.h"
#include "ads/ShareManager.h"
#include "content/CharacterTemplates.h"
#include "content/ScreenContent.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "items/ItemsManager.h"
#include "screens/CharacterManager.h"
#include "services/CoinManager.h"
#include "services/DailyRewardManager.h"
#include "services/ScoreManager.h"
#include "services/MuteKey.h"
#include "services/SoundManager.h"

namespace {

// Configured while inactive, so that the settings are in place when its creation hook claims the instance.
template <class T>
T& service(nf::World& world, const char* name) {
    nf::GameObject& o = world.create(name);
    o.setActive(false);
    return o.addComponent<T>();
}

void activate(nf::Component& c) { c.gameObject().setActive(true); }

}  // namespace

void buildLastingServices(nf::World& world) {
    world.create("ScoreManager").addComponent<ZuvedeviRarav::ScoreManager>();
    nf::GameObject& sound = world.create("SoundManager");
    sound.addComponent<nf::AudioSource>();
    sound.addComponent<MuteKey>();  // before the service, which takes its whole object away when it is a copy
    sound.addComponent<ZuvedeviRarav::SoundManager>().LoadClips();
    world.create("ShareManager").addComponent<ZuvedeviRarav::ShareManager>().shownSize = shareImageSize;
    world.create("FacebookManager").addComponent<ZuvedeviRarav::FacebookManager>();
    buildProgressServices(world);
}

void buildProgressServices(nf::World& world) {
    auto& coins = service<ZuvedeviRarav::CoinManager>(world, "CoinManager");
    // Enough for the first two upgrades (5 and 10 coins), so a new player meets the upgrade screen at once.
    coins.initialCoins = 20;
    activate(coins);

    // The stock starts at one of each weapon (the default), a first taste of all three.
    activate(service<ItemsManager>(world, "ItemsManager"));

    // The defaults: 50 to 100 coins every six hours.
    activate(service<ZuvedeviRarav::DailyRewardManager>(world, "DailyRewardManager"));

    auto& characters = service<CharacterManager>(world, "CharacterManager");
    characters.characters = buildCharacterTemplates();
    activate(characters);
}
