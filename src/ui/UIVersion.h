/*
 * Pairs a number with the label that displays it; versionText must be set before OnStart runs.
 */
#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

/// The version label: "#1.5 version".
class UIVersion final : public engine::Component {
  public:
    float versionNumber = 0;
    engine::Ref<engine::Text> versionText;

    static void Describe(engine::Fields<UIVersion>& f);

    void OnStart() override;
};
