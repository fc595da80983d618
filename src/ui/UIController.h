#pragma once
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MainMenu;
class GameplayMenu;
class PreferencesManager;
class ShopArsenalMenu;
class FinishMenu;
class NewGunMenu;
class FailedMenu;
class TextFlow;

/// The one way the game reaches the interface: screen switches, money labels, the aim mark, the
/// blood-hit overlay, floating texts and the loot-box blink. Keeps no record of which screen is open.
class HitMarker;

class UIController final : public engine::Component {
  public:
    static engine::Ref<UIController> instance;

    engine::Ref<engine::Canvas> mainCanvas;
    engine::Ref<::MainMenu> mainMenu;
    engine::Ref<::GameplayMenu> gameplayMenu;
    engine::Ref<PreferencesManager> prefsMenu;
    engine::Ref<ShopArsenalMenu> arsenalMenu;
    engine::Ref<::FinishMenu> finishMenu;
    engine::Ref<engine::Object> lootboxOpenMenu;
    engine::Ref<engine::Image> lootBoxBlink;
    engine::Ref<NewGunMenu> newGunMenu;
    engine::Ref<::FailedMenu> failedMenu;
    std::vector<engine::Ref<engine::Text>> money;
    /// Its object carries an Animator with the trigger "hit".
    engine::Ref<engine::Image> bloodEffect;

  private:
    bool onBlood = false;

  public:
    /// Its object carries an Animator with the bool "pulse".
    engine::Ref<engine::Image> aim;
    engine::Ref<engine::Image> reload;
    float reloadTimer = 1;

  private:
    float _reloadTimer = 0;
    bool onReload = false;

  public:
    engine::Ref<engine::Transform> flowSpawnPoint;
    const engine::Template* textFlowPrefab = nullptr;

  private:
    engine::Ref<TextFlow> txt;

  public:
    /// The cross flashed on the aim mark when a shot meets an enemy (may be unset).
    engine::Ref<::HitMarker> hitMarker;

    static void Describe(engine::Fields<UIController>& f);

    void OnCreate() override;
    void OnUpdate() override;

    /// Settings menu's object active (true) or inactive (false).
    void PreferencesMenu(bool open);
    void MainMenu(bool open);
    void ArsenalMenu(bool open);
    /// Closing also destroys the last floating text at once, if it still exists.
    void GameplayMenu(bool open);
    void FailedMenu(bool open);
    void FinishMenu(bool open);
    /// Opening also starts the blink routine (one more each time; they never stop each other).
    void LootboxOpenMenu(bool open);
    /// Opening also raises the main menu's alert mark on the arsenal button.
    void NewGunOpenMenu(bool open);

    /// Writes the player's money, as a float, into every money label.
    void UpdateMoneyInfo();
    /// Moves the aim mark to pos (screen pixels) when active; false changes nothing.
    void SetAim(bool active, engine::vec3 pos);
    /// "pulse" on the aim's animator, then green (true) or red (false).
    void SetAimColorAndPulse(bool activate);
    /// Starts the hit overlay unless one is running.
    void BloodHit();
    /// Called at the start of every reload; the indicator is not shown.
    void Reloading();
    /// A floating text under flowSpawnPoint that goes away after 1 s; the colour is the template's.
    void InitTextFlow(const std::string& text, engine::Color c);

    /// Flashes the hit marker on the aim mark with the hit sound (a kill: its red variant).
    void ShowHitMarker(bool kill);

    /// The screen of type T in the hub's scene, open or closed, or null: how code reaches a screen the
    /// hub has no field for, so a new screen needs no hub change (its buttons open and close it
    /// with its own OpenCloseMenu). A walk of the scene's objects: not for every frame.
    template <class T>
    T* Screen() const {
        for (engine::Object* root : object().scene()->roots())
            if (T* screen = root->GetComponentInChildren<T>(true)) return screen;
        return nullptr;
    }

    /// A hit overlay is showing.
    bool isBloodRunning() const { return onBlood; }
    /// The floating text created last (null once it is gone).
    TextFlow* lastTextFlow() const;

  private:
    engine::Routine BloodHitEffect();
    engine::Routine LootBoxBlinkEffect();
    /// The reload indicator's spin; nothing starts it (a reload shows no indicator).
    engine::Routine Reload();
};
