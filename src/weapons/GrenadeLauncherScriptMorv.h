#pragma once
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "weapons/LauncherRig.h"
#include "weapons/RigSights.h"

/// A grenade launcher driven by keyboard and pointer, with up to four sight attachments and iron
/// sights: each fitted sight shows its model, lens and reticle and pulls the zoom while aiming.
class GrenadeLauncherScriptMorv final : public LauncherRig, public RigSights {
  public:
    struct weaponAttachmentRenderers {
        engine::Ref<engine::SkinnedMeshRenderer> scope1Renderer;
        engine::Ref<engine::SkinnedMeshRenderer> scope2Renderer;
        engine::Ref<engine::SkinnedMeshRenderer> scope3Renderer;
        engine::Ref<engine::SkinnedMeshRenderer> scope4Renderer;
        engine::Ref<engine::SkinnedMeshRenderer> ironSightsRenderer;
        engine::Ref<engine::Object> scope1RenderMesh;
        engine::Ref<engine::Object> scope2RenderMesh;
        engine::Ref<engine::Object> scope3RenderMesh;
        engine::Ref<engine::Object> scope4RenderMesh;
        engine::Ref<engine::SpriteRenderer> scope1SpriteRenderer;
        engine::Ref<engine::SpriteRenderer> scope2SpriteRenderer;
        engine::Ref<engine::SpriteRenderer> scope3SpriteRenderer;
        engine::Ref<engine::SpriteRenderer> scope4SpriteRenderer;
        static void Describe(engine::Fields<weaponAttachmentRenderers>& f);
        /// Sight n's model, lens and reticle (1 to 4).
        struct Sight {
            engine::SkinnedMeshRenderer* renderer;
            engine::Object* lens;
            engine::SpriteRenderer* reticle;
        };
        Sight sight(int n) const;
    };

    weaponAttachmentRenderers WeaponAttachmentRenderers;

    static void Describe(engine::Fields<GrenadeLauncherScriptMorv>& f);
    AnimationNeeds Needs() const override;
    void OnCreate() override;

  protected:
    void Aim() override;

  private:
    void SetUpSights();
};
