/*
 * Ties the interface's component classes to the names they are registered under. A flag inside the
 * function lets the list run once and turns later calls into no-ops. The template takes the class
 * itself, which is why the component headers are included here.
 */
#include "engine/content/Types.h"
#include "ui/BulletGameplay.h"
#include "ui/CountUpText.h"
#include "ui/DarkMaskAnimator.h"
#include "ui/FailedMenu.h"
#include "ui/FinishMenu.h"
#include "ui/GameplayMenu.h"
#include "ui/HitMarker.h"
#include "ui/InventoryElement.h"
#include "ui/LevelBarEnds.h"
#include "ui/LevelPointBar.h"
#include "ui/MainMenu.h"
#include "ui/MusicDirector.h"
#include "ui/NewGunMenu.h"
#include "ui/PauseScreen.h"
#include "ui/RegisterUi.h"
#include "ui/ScreenBackdrop.h"
#include "ui/ShopArsenalMenu.h"
#include "ui/SoundBoard.h"
#include "ui/TextFlow.h"
#include "ui/UIController.h"
#include "ui/UIVersion.h"

using engine::Types;

void RegisterUiGameTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a call made while the list is running returns at once.
    done = true;
    // The name is a separate string that matches the class name letter for letter. Renaming a
    // class does not change it, so the two have to be kept in step by hand.
    Types::RegisterComponent<UIController>("UIController");
    Types::RegisterComponent<MainMenu>("MainMenu");
    Types::RegisterComponent<LevelPointBar>("LevelPointBar");
    Types::RegisterComponent<GameplayMenu>("GameplayMenu");
    Types::RegisterComponent<BulletGameplay>("BulletGameplay");
    Types::RegisterComponent<FinishMenu>("FinishMenu");
    Types::RegisterComponent<FailedMenu>("FailedMenu");
    Types::RegisterComponent<NewGunMenu>("NewGunMenu");
    Types::RegisterComponent<ShopArsenalMenu>("ShopArsenalMenu");
    Types::RegisterComponent<InventoryElement>("InventoryElement");
    Types::RegisterComponent<DarkMaskAnimator>("DarkMaskAnimator");
    Types::RegisterComponent<TextFlow>("TextFlow");
    Types::RegisterComponent<UIVersion>("UIVersion");
    Types::RegisterComponent<PauseScreen>("PauseScreen");
    Types::RegisterComponent<ScreenBackdrop>("ScreenBackdrop");
    Types::RegisterComponent<HitMarker>("HitMarker");
    Types::RegisterComponent<SoundBoard>("SoundBoard");
    Types::RegisterComponent<MusicDirector>("MusicDirector");
    Types::RegisterComponent<CountUpText>("CountUpText");
    Types::RegisterComponent<LevelBarEnds>("LevelBarEnds");
}
