/*
 * Loads one scene by build index, from a button or the Escape key, at most once per component: the
 * first call sets switching_, and nothing here clears it again.
 */
#include "ui/SceneSwitch.h"

#include "engine/content/Types.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SceneSwitch);

void SceneSwitch::Describe(Fields<SceneSwitch>& f) {
    f.Field("buildIndex", &SceneSwitch::buildIndex);
    f.Field("onEscape", &SceneSwitch::onEscape);
    f.Action("Switch", &SceneSwitch::Switch);
}

void SceneSwitch::OnUpdate() {
    if (onEscape && Input::GetKeyDown(Key::Escape)) Switch();
}

void SceneSwitch::Switch() {
    if (switching_) return;
    switching_ = true;
    Time::SetScale(1);
    Scenes::Load(buildIndex);
}
