/*
 * Hands over to scene 1 as soon as its object starts.
 */
#include "game/SceneChanger.h"

#include "engine/content/Types.h"
#include "engine/core/Scene.h"

ENGINE_REGISTER_COMPONENT(SceneChanger);

void SceneChanger::OnStart() {
    engine::Scenes::Load(1);
}
