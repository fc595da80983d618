#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

/// On a spent casing: throws it out to the side of its spawn point, spinning, at its start.
class CasingEject final : public engine::Component {
  public:
    float speed = 2;
    float landingDelay = 0.5f;  // game seconds until its tink is heard
    static void Describe(engine::Fields<CasingEject>& f) {
        f.Field("speed", &CasingEject::speed);
        f.Field("landingDelay", &CasingEject::landingDelay);
    }
    void OnStart() override;

  private:
    engine::Routine Tink();
};
