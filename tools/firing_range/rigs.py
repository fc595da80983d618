"""The three keyboard rigs of the range: the bolt-action sniper, the grenade launcher and the rocket
launcher, each its model of primitives, its attachments, effects, sources, animation and rig
component with its records."""
from content.fx import muzzle_flash, particles, sparks
from content.scene import audio_source, rounded
from firing_range.animation import rig_controller
from firing_range.pictures import SP
from firing_range.shapes import CYL_Z, mat, part, skinned

HIP = [0.13, -0.15, -0.34]  # a rig's rest place in camera space


def audio(id_, volume=0.9):
    return {"id": id_, "name": id_[0].upper() + id_[1:], "components": [audio_source("sounds/sfx_mixer.json", volume)]}



def rig_object(id_, name, comp, model_children, extra_children, active, controller):
    """The rig with its model, then extra_children, then the throw point and the two sources that
    links() names."""
    return {"id": id_, "name": name, "active": active, "transform": {"position": HIP},
            "components": [{"type": "Animator", "fields": {"controller": controller}}, comp,
                           # Plays the sounds that ride on animation states (knife, bolt).
                           {"type": "AudioSource", "fields": {"playOnAwake": False, "volume": 0.8,
                                                              "output": "sounds/sfx_mixer.json"}}],
            "children": [{"id": id_ + "Model", "name": "Model", "children": model_children}] + extra_children +
                        [throw_point(id_), audio(id_ + "Main"), audio(id_ + "Shoot", 1.0)]}


def muzzle_effects(p, z, flash_size):
    """The flash and the sparks at the muzzle, on the model's axis z metres along it."""
    flash = particles(playOnAwake=False, duration=0.03, startLifetime=0.045, startSpeed=0.6, startSize=flash_size,
                      endSizeFactor=1.6, coneAngle=12, startColor=[1, 0.92, 0.62, 1], endColor=[1, 0.5, 0.15, 0],
                      bursts=[{"time": 0, "count": 1}], blend="Additive")
    spray = particles(playOnAwake=False, duration=0.1, startLifetime=0.22, lifetimeJitter=0.08, startSpeed=3,
                      speedJitter=1.2, startSize=0.012, endSizeFactor=0.3, gravityModifier=0.7, coneAngle=30,
                      startColor=[1, 0.9, 0.5, 1], endColor=[1, 0.4, 0.1, 0], blend="Additive")
    return [muzzle_flash(p + "Flash", [0, 0, z], flash, 0.2), sparks(p + "Sparks", [0, 0, z], spray)]


def links(p):
    """A rig's references to its own effects, sources and labels, by the ids its prefix gives them."""
    return {"enableMuzzleFlash": True, "muzzleParticles": p + "Flash", "enableSparks": True,
            "sparkParticles": p + "Sparks", "mainAudioSource": p + "Main", "shootAudioSource": p + "Shoot",
            "timescaleText": p + "Time", "currentWeaponText": p + "Name", "currentAmmoText": p + "Ammo",
            "totalAmmoText": p + "Total"}


SWAY = ["weaponSway", "swayAmount", "maxSwayAmount", "swaySmoothValue"]


def sway(t):
    """A launcher's sway fields from its row of the range table."""
    return {k: t[k] for k in SWAY}


def sniper(fx, s, t, active):
    k = "snp"
    scope = [part("Tube", "Cylinder", [0, 0.075, -0.1], [0.036, 0.15, 0.036], "gun_black", CYL_Z),
             part("Bell", "Cylinder", [0, 0.075, -0.27], [0.05, 0.04, 0.05], "gun_black", CYL_Z),
             part("Eyepiece", "Cylinder", [0, 0.075, 0.07], [0.044, 0.035, 0.044], "gun_black", CYL_Z),
             part("Turret", "Cylinder", [0, 0.105, -0.1], [0.022, 0.02, 0.022], "gun_grey"),
             part("TurretSide", "Cylinder", [0.028, 0.075, -0.1], [0.02, 0.018, 0.02], "gun_grey", [0, 0, 90]),
             part("RingF", "Box", [0, 0.045, -0.16], [0.03, 0.03, 0.018], "gun_grey"),
             part("RingR", "Box", [0, 0.045, -0.02], [0.03, 0.03, 0.018], "gun_grey"),
             part("LensRear", "Cylinder", [0, 0.075, 0.104], [0.034, 0.002, 0.034], "lens", CYL_Z),
             part("LensFront", "Cylinder", [0, 0.075, -0.31], [0.046, 0.002, 0.046], "lens", CYL_Z)]
    body = [part("Stock", "Box", [0, -0.035, 0.2], [0.045, 0.09, 0.26], "gun_tan"),
            part("Cheek", "Box", [0, 0.012, 0.17], [0.04, 0.03, 0.16], "gun_tan"),
            part("Grip", "Box", [0, -0.06, 0.06], [0.035, 0.08, 0.05], "gun_tan", [-18, 0, 0]),
            part("Receiver", "Box", [0, 0.0, -0.03], [0.05, 0.055, 0.2], "gun_black"),
            part("Fore", "Box", [0, -0.02, -0.27], [0.05, 0.05, 0.32], "gun_tan"),
            part("Barrel", "Cylinder", [0, 0.0, -0.6], [0.018, 0.3, 0.018], "gun_grey", CYL_Z),
            part("Mag", "Box", [0, -0.05, -0.04], [0.03, 0.05, 0.07], "gun_black"),
            part("Trigger", "Box", [0, -0.04, 0.02], [0.008, 0.02, 0.02], "gun_grey"),
            {"name": "Bolt", "transform": {"position": [0.035, 0.01, 0.02]},
             "children": [part("Handle", "Cylinder", [0.02, 0, 0], [0.01, 0.025, 0.01], "gun_grey", [0, 0, 90]),
                          part("Knob", "Sphere", [0.045, 0, 0], [0.02, 0.02, 0.02], "gun_grey")]}]
    silencer = skinned("Silencer", k + "Silencer", [["Cylinder", [0, 0, 0], [0.03, 0.12, 0.03], 0, CYL_Z]],
                       ["gun_black"], (0, 0, -1.02))
    model = body + scope + [silencer,
                            {"id": k + "Muzzle", "name": "MuzzlePoint", "transform": {"position": [0, 0, -0.92]}},
                            {"id": k + "Eject", "name": "EjectPoint", "transform": {"position": [0.04, 0.02, -0.02],
                                                                                   "rotation": [0, -80, 0]}},
                            *muzzle_effects(k, -0.93, 0.09)]
    # Eye 12 cm behind the rear lens: the scope's axis on the view's axis.
    aim = rounded([-HIP[0], -HIP[1] - 0.075, -HIP[2] - 0.12 - 0.104], 4)
    view = {"id": k + "View", "name": "ScopeView", "active": False,
            "transform": {"position": rounded([-HIP[0], -HIP[1], -HIP[2] - 0.1], 4), "scale": [0.0065, 0.0065, 0.0065]},
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": SP + "scope_view.json"}}]}
    reload_states = [("reload_open", 0.5, False), ("insert", 0.45, True), ("reload_close", 0.45, True)]
    names = {"reload_open": "Reload Open", "insert": "Inser Shell", "reload_close": "Reload Close"}
    # The bolt's sound rides on its first reload state, so the R key and the automatic reload sound alike.
    ctrl = rig_controller("sniper", aim, ["Aim", "Holster", "Walk", "Run"], names, reload_states, scoped=True,
                          reload_sound=s["bolt"])
    comp = {"type": "BoltActionSniperScriptMorv", "fields": {
        "gunCamera": "wcam", "fovSpeed": t["fovSpeed"], "defaultFov": 60, "aimFOV": t["aimFOV"],
        "weaponName": "BOLT-ACTION SNIPER", "silencer": False,
        "WeaponAttachmentRenderers": {"silencerRenderer": k + "Silencer"}, "weaponSway": t["weaponSway"],
        "fireRate": t["fireRate"], "autoReload": t["autoReload"], "autoReloadDelay": t["autoReloadDelay"],
        "ammo": t["ammo"], "bulletForce": t["bulletForce"], "grenadeSpawnDelay": t["grenadeSpawnDelay"],
        "scopeRenderMaterial": mat("lens"),
        "fadeColor": [0.08, 0.12, 0.2, 1], "defaultColor": [0.5, 0.78, 0.95, 1],
        **links(k),
        "Prefabs": {"bulletPrefab": fx["bullet"], "casingPrefab": fx["casing"], "grenadePrefab": fx["hand"]},
        "Spawnpoints": {"casingDelayTimer": 0.55, "casingSpawnPoint": k + "Eject", "bulletSpawnPoint": k + "Muzzle",
                        "grenadeSpawnPoint": k + "Throw"},
        "SoundClips": {"shootSound": s["sniper"], "silencerShootSound": s["silenced"], "takeOutSound": s["take_out"],
                       "holsterSound": s["holster"], "aimSound": s["aim"]}}}
    return rig_object(k, "BoltActionSniper", comp, model, [view], active, ctrl)


def throw_point(k):
    # Thrown from low at the left, a little upward.
    return {"id": k + "Throw", "name": "GrenadeSpawnPoint",
            "transform": {"position": rounded([-HIP[0] - 0.15, -HIP[1] - 0.05, -HIP[2] - 0.5], 4),
                          "rotation": [18, 0, 0]}}


def grenade_launcher(fx, s, t, active):
    k = "gl"
    body = [part("Stock", "Box", [0, -0.03, 0.2], [0.05, 0.08, 0.2], "gun_olive"),
            part("Grip", "Box", [0, -0.065, 0.06], [0.038, 0.09, 0.05], "gun_black", [-15, 0, 0]),
            part("Frame", "Box", [0, -0.005, -0.02], [0.06, 0.06, 0.2], "gun_black"),
            part("Cylinder", "Cylinder", [0, -0.01, -0.15], [0.11, 0.07, 0.11], "gun_olive", CYL_Z),
            part("CylinderFront", "Cylinder", [0, -0.01, -0.23], [0.1, 0.01, 0.1], "gun_black", CYL_Z),
            part("Barrel", "Cylinder", [0, 0.0, -0.37], [0.05, 0.13, 0.05], "gun_black", CYL_Z),
            part("Bore", "Cylinder", [0, 0.0, -0.5], [0.035, 0.003, 0.035], "steel_dark", CYL_Z),
            part("Rail", "Box", [0, 0.032, -0.1], [0.026, 0.008, 0.3], "gun_grey"),
            part("ForeGrip", "Box", [0, -0.07, -0.32], [0.03, 0.08, 0.035], "gun_black")]
    iron = skinned("IronSights", k + "Iron", [["Box", [0, 0.05, -0.45], [0.006, 0.03, 0.006], 0],
                                              ["Box", [0, 0.045, 0.05], [0.03, 0.02, 0.006], 0]], ["gun_grey"])
    scope2 = skinned("HoloSight", k + "Holo", [["Box", [0, 0.045, -0.02], [0.05, 0.014, 0.09], 0],
                                               ["Box", [-0.024, 0.078, -0.03], [0.005, 0.055, 0.01], 0],
                                               ["Box", [0.024, 0.078, -0.03], [0.005, 0.055, 0.01], 0],
                                               ["Box", [0, 0.106, -0.03], [0.053, 0.005, 0.01], 0]], ["gun_black"])
    lens = {"id": k + "HoloLens", "name": "HoloLens", "transform": {"position": [0, 0.077, -0.03]},
            "children": [part("Glass", "Box", [0, 0, 0], [0.043, 0.05, 0.002], "sight_glass"),
                         {"id": k + "Reticle", "name": "Reticle", "transform": {"position": [0, 0, 0.004]},
                          "components": [{"type": "SpriteRenderer", "fields": {"sprite": SP + "holo.json"}}],
                          "active": True}]}
    model = body + [iron, scope2, lens,
                    {"id": k + "Muzzle", "name": "MuzzlePoint", "transform": {"position": [0, 0, -0.52]}},
                    *muzzle_effects(k, -0.53, 0.12)]
    # The sight at arm's length: under the zoom it frames the target instead of filling the view.
    aim = rounded([-HIP[0], -HIP[1] - 0.077, -HIP[2] - 0.45 + 0.03], 4)
    reload_states = [("reload", 1.4, False)]
    ctrl = rig_controller("launcher", aim, ["Aim", "Aim Scope 1", "Aim Scope 2", "Aim Scope 3", "Aim Scope 4",
                                             "Holster", "Walk", "Run"],
                          {"reload": "Reload"}, reload_states, aim_bools=("Aim Scope 2",))
    comp = {"type": "GrenadeLauncherScriptMorv", "fields": {
        "gunCamera": "wcam", "fovSpeed": t["fovSpeed"], "defaultFov": 60, "weaponName": "GRENADE LAUNCHER",
        "scope2": True, "scope2Texture": SP + "holo.json", "scope2TextureSize": 0.01, "scope2AimFOV": t["scope2AimFOV"],
        "ironSights": False, "alwaysShowIronSights": True,
        "WeaponAttachmentRenderers": {"scope2Renderer": k + "Holo", "ironSightsRenderer": k + "Iron",
                                      "scope2RenderMesh": k + "HoloLens", "scope2SpriteRenderer": k + "Reticle"},
        **sway(t), "autoReloadDelay": t["autoReloadDelay"], "grenadeSpawnDelay": t["grenadeSpawnDelay"], **links(k),
        "Prefabs": {"projectilePrefab": fx["gl"], "grenadePrefab": fx["hand"]},
        "Spawnpoints": {"bulletSpawnPoint": k + "Muzzle", "grenadeSpawnPoint": k + "Throw"},
        "SoundClips": {"shootSound": s["gl_shot"], "takeOutSound": s["take_out"], "holsterSound": s["holster"],
                       "reloadSound": s["tube"], "aimSound": s["aim"]}}}
    return rig_object(k, "GrenadeLauncher", comp, model, [], active, ctrl)


def rocket_launcher(fx, s, t, active):
    k = "rl"
    # Carried on the shoulder: the tube runs past the view's right side, its sight on the left.
    body = [part("Tube", "Cylinder", [0, 0.0, -0.25], [0.09, 0.55, 0.09], "gun_olive", CYL_Z),
            part("RearBell", "Cylinder", [0, 0.0, 0.3], [0.11, 0.05, 0.11], "gun_black", CYL_Z),
            part("FrontRing", "Cylinder", [0, 0.0, -0.78], [0.1, 0.025, 0.1], "gun_black", CYL_Z),
            part("Grip", "Box", [0, -0.09, -0.1], [0.035, 0.1, 0.05], "gun_black", [-12, 0, 0]),
            part("ForeGrip", "Box", [0, -0.085, -0.38], [0.03, 0.08, 0.04], "gun_black"),
            part("Shield", "Box", [-0.05, 0.02, -0.1], [0.004, 0.08, 0.1], "gun_black"),
            part("SightBase", "Box", [-0.07, 0.05, -0.14], [0.04, 0.02, 0.05], "gun_black"),
            # A framed sight with a red reticle on its glass.
            part("SightTop", "Box", [-0.07, 0.094, -0.125], [0.034, 0.004, 0.03], "gun_grey"),
            part("SightBottom", "Box", [-0.07, 0.058, -0.125], [0.034, 0.004, 0.03], "gun_grey"),
            part("SightLeft", "Box", [-0.085, 0.076, -0.125], [0.004, 0.036, 0.03], "gun_grey"),
            part("SightRight", "Box", [-0.055, 0.076, -0.125], [0.004, 0.036, 0.03], "gun_grey"),
            part("SightGlass", "Box", [-0.07, 0.076, -0.115], [0.026, 0.032, 0.001], "sight_glass"),
            {"name": "SightReticle", "transform": {"position": [-0.07, 0.076, -0.113], "scale": [0.007, 0.007, 0.007]},
             "components": [{"type": "SpriteRenderer", "fields": {"sprite": SP + "holo.json"}}]}]
    rocket = skinned("LoadedRocket", k + "Rocket",
                     [["Sphere", [0, 0, -0.86], [0.14, 0.14, 0.3], 0], ["Cylinder", [0, 0, -0.76], [0.085, 0.05, 0.085], 1,
                                                                        CYL_Z]],
                     ["warhead", "steel_dark"])
    model = body + [rocket,
                    {"id": k + "Muzzle", "name": "MuzzlePoint", "transform": {"position": [0, 0, -0.9]}},
                    *muzzle_effects(k, -0.85, 0.25)]
    aim = rounded([-HIP[0] + 0.07, -HIP[1] - 0.075, -HIP[2] - 0.42 + 0.115], 4)
    reload_states = [("reload", 1.6, False)]
    ctrl = rig_controller("rocket", aim, ["Aim", "Holster", "Walk", "Run"], {"reload": "Reload"}, reload_states)
    comp = {"type": "RocketLauncherScriptMorv", "fields": {
        "gunCamera": "wcam", "fovSpeed": t["fovSpeed"], "defaultFov": 60, "aimFov": t["aimFov"],
        "weaponName": "ROCKET LAUNCHER", "projectileRenderer": k + "Rocket", **sway(t),
        "autoReloadDelay": t["autoReloadDelay"], "showProjectileDelay": t["showProjectileDelay"],
        "grenadeSpawnDelay": t["grenadeSpawnDelay"],
        **links(k),
        "Prefabs": {"projectilePrefab": fx["rocket"], "grenadePrefab": fx["hand"]},
        "Spawnpoints": {"bulletSpawnPoint": k + "Muzzle", "grenadeSpawnPoint": k + "Throw"},
        "SoundClips": {"shootSound": s["rocket"], "takeOutSound": s["take_out"], "holsterSound": s["holster"],
                       "reloadSound": s["tube"], "aimSound": s["aim"]}}}
    return rig_object(k, "RocketLauncher", comp, model, [], active, ctrl)

