#pragma once
#include "engine/content/Fields.h"
#include "engine/render/Sprite.h"

// The sight groups of the gun rigs. A rig derives from the groups its model carries, so it holds
// those and no others: the pistol has scopes 2 and 3 and the iron sights, the rifle, the shotgun
// and the grenade launcher all four scopes (RigSights). Each scope: fitted, reticle sprite,
// uniform scale of the reticle sprite, camera field of view while aiming through it.

struct Scope1 {
    bool scope1 = false;
    engine::Sprite* scope1Texture = nullptr;
    float scope1TextureSize = 0.0045f;
    float scope1AimFOV = 10;
    template <class T>
    static void Describe(engine::Fields<T>& f) {
        f.Field("scope1", &Scope1::scope1);
        f.Field("scope1Texture", &Scope1::scope1Texture);
        f.Field("scope1TextureSize", &Scope1::scope1TextureSize);
        f.Field("scope1AimFOV", &Scope1::scope1AimFOV);
    }
};

struct Scope2 {
    bool scope2 = false;
    engine::Sprite* scope2Texture = nullptr;
    float scope2TextureSize = 0.01f;
    float scope2AimFOV = 25;
    template <class T>
    static void Describe(engine::Fields<T>& f) {
        f.Field("scope2", &Scope2::scope2);
        f.Field("scope2Texture", &Scope2::scope2Texture);
        f.Field("scope2TextureSize", &Scope2::scope2TextureSize);
        f.Field("scope2AimFOV", &Scope2::scope2AimFOV);
    }
};

struct Scope3 {
    bool scope3 = false;
    engine::Sprite* scope3Texture = nullptr;
    float scope3TextureSize = 0.006f;
    float scope3AimFOV = 20;
    template <class T>
    static void Describe(engine::Fields<T>& f) {
        f.Field("scope3", &Scope3::scope3);
        f.Field("scope3Texture", &Scope3::scope3Texture);
        f.Field("scope3TextureSize", &Scope3::scope3TextureSize);
        f.Field("scope3AimFOV", &Scope3::scope3AimFOV);
    }
};

struct Scope4 {
    bool scope4 = false;
    engine::Sprite* scope4Texture = nullptr;
    float scope4TextureSize = 0.0025f;
    float scope4AimFOV = 12;
    template <class T>
    static void Describe(engine::Fields<T>& f) {
        f.Field("scope4", &Scope4::scope4);
        f.Field("scope4Texture", &Scope4::scope4Texture);
        f.Field("scope4TextureSize", &Scope4::scope4TextureSize);
        f.Field("scope4AimFOV", &Scope4::scope4AimFOV);
    }
};

/// Iron sights: fitted, always shown, field of view while aiming.
struct IronSights {
    bool ironSights = false;
    bool alwaysShowIronSights = false;
    float ironSightsAimFOV = 16;
    template <class T>
    static void Describe(engine::Fields<T>& f) {
        f.Field("ironSights", &IronSights::ironSights);
        f.Field("alwaysShowIronSights", &IronSights::alwaysShowIronSights);
        f.Field("ironSightsAimFOV", &IronSights::ironSightsAimFOV);
    }
};

/// All four scopes and the iron sights, with the scopes addressed by number.
struct RigSights : Scope1, Scope2, Scope3, Scope4, IronSights {
    /// One scope's four values (n from 1 to 4).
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

    /// The four scope groups in order, then (as every rig with them lists it) the iron sights.
    template <class T>
    static void Describe(engine::Fields<T>& f) {
        Scope1::Describe(f);
        Scope2::Describe(f);
        Scope3::Describe(f);
        Scope4::Describe(f);
        IronSights::Describe(f);
    }
};
