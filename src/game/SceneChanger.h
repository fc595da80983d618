#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

/// The start-up scene's only component: replaces that scene by the main scene (build index 1).
class SceneChanger final : public engine::Component {
  public:
    static void Describe(engine::Fields<SceneChanger>&) {}
    void OnStart() override;
};
