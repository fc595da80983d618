#pragma once
// The main scene's interface, save manager and settings menu loaded from a small fixture scene,
// with a director made in code over five weapons and a level table of two worlds.
#include <array>
#include <string>

#include "GameTestSupport.h"
#include "ShippedGame.h"
#include "engine/content/Assets.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "game/GameCore.h"
#include "game/PlayerData.h"
#include "game/WeaponData.h"
#include "save/PreferencesManager.h"
#include "save/SaveManager.h"
#include "ui/DarkMaskAnimator.h"
#include "ui/FailedMenu.h"
#include "ui/FinishMenu.h"
#include "ui/GameplayMenu.h"
#include "ui/MainMenu.h"
#include "ui/NewGunMenu.h"
#include "ui/ShopArsenalMenu.h"
#include "ui/UIController.h"

namespace gametest {

class Hub : public GameWorld {
  protected:
    Hub() : previousRoot_(engine::Assets::root()) {
        engine::Assets::SetRoot(SLOWFIRE_FIXTURES_DIR);
        const char* names[] = {"Pistol", "Shotgun", "Rifle", "Sniper", "Bow"};
        const char* types[] = {"Handgun", "Shotgun", "Automatic", "Sniper", "Bow"};
        for (int i = 0; i < 5; ++i) {
            WeaponData& g = guns[static_cast<size_t>(i)];
            g.weaponName = names[i];
            g.type = types[i];
            g.power = 10 * (i + 1);
            g.ammo = 6 + 2 * i;
            g.isAvalable = i < 2;
            g.iconSprite = &icons[static_cast<size_t>(i)];
        }
        player.currentWeapon = &guns[0];

        engine::Object& coreObject = engine::Object::Create("Director");
        coreObject.SetActive(false);
        core = &coreObject.AddComponent<GameCore>();
        core->SetEnabled(false);  // its start sequence (scene loads) is not part of these tests
        core->playerData = &player;
        for (auto& g : guns)
            core->allGuns.push_back(&g);
        core->worlds.resize(2);
        core->worlds[0].levels.resize(5);
        core->worlds[0].levels[3].lootboxOnLevel = true;
        core->worlds[1].levels.resize(2);
        coreObject.SetActive(true);
    }
    ~Hub() override { engine::Assets::SetRoot(previousRoot_); }

    /// Loads the interface scene (its objects' creation runs now; first frames run on Frames()).
    void LoadHub() {
        ASSERT_EQ(world.LoadSceneNow("game/hub.json"), "");
        ui = UIController::instance.get();
        ASSERT_NE(ui, nullptr);
        save = SaveManager::instance.get();
        prefs = ui->prefsMenu.get();
        core->dark = Get<DarkMaskAnimator>("Dark");
    }

    /// The first component T on the object named `name`.
    template <class T>
    T* Get(const std::string& name) const {
        for (engine::Object* o : world.objects())
            if (o->IsAlive() && o->name() == name)
                if (T* c = o->GetComponent<T>()) return c;
        ADD_FAILURE() << "no " << name;
        return nullptr;
    }
    engine::Object& Obj(const std::string& name) { return Get<engine::Transform>(name)->object(); }

    SaveData Stored() { return StoredRecord(store); }

    PlayerData player;
    std::array<WeaponData, 5> guns;
    std::array<engine::Sprite, 5> icons;
    GameCore* core = nullptr;
    UIController* ui = nullptr;
    SaveManager* save = nullptr;
    PreferencesManager* prefs = nullptr;

  private:
    std::string previousRoot_;
};

}  // namespace gametest
