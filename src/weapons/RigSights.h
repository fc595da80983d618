/*
 * Keeps four numbered sights and the iron sights as flat fields, and adds ways to reach a sight by
 * its number. Code can use the flat members directly, go through the reference bundle from
 * scope(), or list the fields for content with the Describe templates, which build the names from
 * the number.
 */
#pragma once
#include "engine/content/Fields.h"
#include "engine/render/Sprite.h"

/// The four sight attachments and the iron sights that several gun rigs carry: fitted, reticle
/// sprite, reticle scale and the field of view while aiming through each.
struct RigSights {
    bool scope1 = false;
    engine::Sprite* scope1Texture = nullptr;
    float scope1TextureSize = 0.0045f;
    float scope1AimFOV = 10;
    bool scope2 = false;
    engine::Sprite* scope2Texture = nullptr;
    float scope2TextureSize = 0.01f;
    float scope2AimFOV = 25;
    bool scope3 = false;
    engine::Sprite* scope3Texture = nullptr;
    float scope3TextureSize = 0.006f;
    float scope3AimFOV = 20;
    bool scope4 = false;
    engine::Sprite* scope4Texture = nullptr;
    float scope4TextureSize = 0.0025f;
    float scope4AimFOV = 12;
    bool ironSights = false;
    bool alwaysShowIronSights = false;
    float ironSightsAimFOV = 16;

    /// One sight's four values, addressed by its number (1 to 4).
    struct Scope {
        // References, not copies: writing through a Scope changes the RigSights it came from,
        // which must outlive it.
        bool& fitted;
        engine::Sprite*& texture;
        float& textureSize;
        float& aimFOV;
    };
    Scope scope(int n);
    // A number other than 1 to 3 reads scope4, as in scope().
    bool Fitted(int n) const { return n == 1 ? scope1 : n == 2 ? scope2 : n == 3 ? scope3 : scope4; }
    bool AnyScope() const { return scope1 || scope2 || scope3 || scope4; }

    /// Lists sight n (1 to 4) as "scopeN", "scopeNTexture", "scopeNTextureSize", "scopeNAimFOV".
    template <class T>
    static void DescribeScope(engine::Fields<T>& f, int n) {
        using S = RigSights;
        // The four tables hold pointers to members, not values, and must list the sights in the
        // same order, since one index picks from all of them.
        static constexpr bool S::*fitted[] = {&S::scope1, &S::scope2, &S::scope3, &S::scope4};
        static constexpr engine::Sprite* S::*tex[] = {&S::scope1Texture, &S::scope2Texture, &S::scope3Texture,
                                                      &S::scope4Texture};
        static constexpr float S::*size[] = {&S::scope1TextureSize, &S::scope2TextureSize,
                                             &S::scope3TextureSize, &S::scope4TextureSize};
        static constexpr float S::*fov[] = {&S::scope1AimFOV, &S::scope2AimFOV, &S::scope3AimFOV,
                                            &S::scope4AimFOV};
        const std::string s = "scope" + std::to_string(n);
        // Sight numbers start at 1 and the tables at 0: n = 2 gives the prefix "scope2" and index
        // 1, so "scope2AimFOV" is tied to scope2AimFOV. An n outside 1 to 4 would index past the
        // tables.
        const size_t i = static_cast<size_t>(n - 1);
        f.Field(s, fitted[i]);
        f.Field(s + "Texture", tex[i]);
        f.Field(s + "TextureSize", size[i]);
        f.Field(s + "AimFOV", fov[i]);
    }
    template <class T>
    static void DescribeScopes(engine::Fields<T>& f) {
        // Lists the fields sight by sight, all four of scope1 before those of scope2.
        for (int n = 1; n <= 4; ++n)
            DescribeScope(f, n);
    }
    template <class T>
    static void DescribeIronSights(engine::Fields<T>& f) {
        f.Field("ironSights", &RigSights::ironSights);
        f.Field("alwaysShowIronSights", &RigSights::alwaysShowIronSights);
        f.Field("ironSightsAimFOV", &RigSights::ironSightsAimFOV);
    }
};
