/*
 * Moves on to build index 1 once the component starts.
 */
#include "game/SceneChanger.h"

#include "engine/core/Scene.h"

void SceneChanger::OnStart() {
    engine::Scenes::Load(1);
}
