"""The range's scene from its designer table content/design/range.json: the yard with its walls,
targets by surface (moving ones on rails) and the spinning sign, the walker with its two cameras and
the rigs, the interface and the loadout switch."""
from content.files import fields, load, one_of, write
from firing_range.hud import hud
from firing_range.pictures import SP
from firing_range.rigs import SWAY, grenade_launcher, rocket_launcher, sniper
from firing_range.shapes import box, mesh_col

def target(t, i):
    kind, surface = t["kind"], t["surface"]
    name = f"{kind.capitalize()}{i}"
    comps = [{"type": "RangeTarget", "fields": {}}]
    if kind == "board":
        kids = [box("Post", [0, 0.75, 0.06], [0.12, 1.5, 0.12], "post", surface),
                box("Board", [0, 1.55, 0], [1.1, 1.1, 0.08], "pine", surface),
                {"name": "Face", "transform": {"position": [0, 1.55, 0.045], "scale": [1, 1, 1]},
                 "components": [{"type": "SpriteRenderer", "fields": {"sprite": SP + "target_face.json"}}]}]
    elif kind == "block":
        kids = [box("Base", [0, 0.5, 0], [1.3, 1.0, 0.9], "stone", surface),
                box("Top", [0, 1.35, 0], [0.9, 0.7, 0.7], "stone", surface),
                box("Cap", [0, 1.78, 0], [1.0, 0.16, 0.8], "wall_cap", surface)]
    elif kind == "plate":
        kids = [box("Leg", [0, 0.6, 0], [0.08, 1.2, 0.08], "steel_dark", surface),
                box("Foot", [0, 0.03, 0], [0.7, 0.06, 0.4], "steel_dark", surface),
                mesh_col("Plate", "Cylinder", [0, 1.45, 0], [0.8, 0.04, 0.8], "steel", surface, [90, 0, 0]),
                box("Chain", [0, 1.05, 0], [0.03, 0.2, 0.03], "steel_dark", surface)]
    else:  # dummy: a mannequin on a pole
        kids = [box("Stand", [0, 0.04, 0], [0.7, 0.08, 0.7], "dummy_dark", surface),
                box("Pole", [0, 0.5, 0], [0.08, 1.0, 0.08], "dummy_dark", surface),
                mesh_col("Torso", "Capsule", [0, 1.35, 0], [0.55, 0.45, 0.32], "dummy", surface,
                         collider="CapsuleCollider"),
                mesh_col("Head", "Sphere", [0, 1.95, 0], [0.3, 0.32, 0.3], "dummy", surface, collider="SphereCollider"),
                box("ArmL", [-0.36, 1.42, 0], [0.14, 0.6, 0.14], "dummy", surface, rot=[0, 0, -12]),
                box("ArmR", [0.36, 1.42, 0], [0.14, 0.6, 0.14], "dummy", surface, rot=[0, 0, 12])]
    if "travel" in t:
        comps.append({"type": "MovingTarget", "fields": {"travel": t["travel"], "speed": t.get("speed", 2),
                                                          "phase": t.get("phase", 0)}})
        rail_len = abs(t["travel"][0]) + 1.6
        rail = box(f"Rail{i}", [t["at"][0] + t["travel"][0] / 2, 0.05, t["at"][2] + 0.05], [rail_len, 0.1, 0.3],
                   "steel_dark", "Metal")
    else:
        rail = None
    o = {"name": name, "tag": surface, "transform": {"position": t["at"]}, "components": comps, "children": kids}
    return [o] + ([rail] if rail else [])


TARGET_KEYS = (["kind", "surface", "at"], {"travel": None, "speed": 2, "phase": 0})
KINDS = {"board": "Wood", "block": "Stone", "plate": "Metal", "dummy": "Flesh"}


# What the table tunes of each keyboard rig, by the rig's own field names, and of its projectiles.
RIG_KEYS = {
    "BoltActionSniperScriptMorv": ["fovSpeed", "aimFOV", "weaponSway", "fireRate", "autoReload", "autoReloadDelay",
                                   "ammo", "bulletForce", "grenadeSpawnDelay"],
    "GrenadeLauncherScriptMorv": ["fovSpeed", "scope2AimFOV"] + SWAY + ["autoReloadDelay", "grenadeSpawnDelay"],
    "RocketLauncherScriptMorv": ["fovSpeed", "aimFov"] + SWAY + ["autoReloadDelay", "showProjectileDelay",
                                                                 "grenadeSpawnDelay"],
}
EXPLOSIVES = ["handGrenade", "launcherGrenade", "rocket"]


def load_range():
    d = fields(load("range.json"), "range.json",
               ["scene", "sun", "renderSettings", "yard", "start", "walk", "lanes", "targets", "spinner", "crates",
                "rigs", "explosives", "walker"])
    d["rigs"] = fields(d["rigs"], "range.json/rigs", list(RIG_KEYS))
    for rig, keys in RIG_KEYS.items():
        d["rigs"][rig] = fields(d["rigs"][rig], f"range.json/rigs/{rig}", keys)
    d["explosives"] = fields(d["explosives"], "range.json/explosives", EXPLOSIVES)
    for kind in EXPLOSIVES:
        d["explosives"][kind] = fields(d["explosives"][kind], f"range.json/explosives/{kind}",
                                       ["launchSpeed", "fuse", "radius", "force"])
    d["walker"] = fields(d["walker"], "range.json/walker", ["speed", "speedRot"])
    for i, t in enumerate(d["targets"]):
        row = fields(t, f"range.json/targets/{i}", *TARGET_KEYS)
        one_of(row["kind"], KINDS, f"range.json/targets/{i}/kind")
        one_of(row["surface"], list(KINDS.values()), f"range.json/targets/{i}/surface")
    return d


def yard(d):
    y = d["yard"]
    w, l, h = y["width"], y["length"], y["wallHeight"]
    z0, z1 = 16, 16 - l
    zc = (z0 + z1) / 2
    objs = [box("Ground", [0, -0.5, zc], [w + 40, 1, l + 40], "sand", "Stone"),
            box("WallLeft", [-w / 2 - 0.5, h / 2, zc], [1, h, l], "wall", "Stone"),
            box("WallRight", [w / 2 + 0.5, h / 2, zc], [1, h, l], "wall", "Stone"),
            box("WallBack", [0, h * 0.75, z1 - 0.5], [w + 2, h * 1.5, 1], "wall", "Stone"),
            box("WallFront", [0, h / 2, z0 + 0.5], [w + 2, h, 1], "wall", "Stone"),
            # The berm behind the targets takes the shots that miss.
            box("Berm", [0, 1.2, z1 + 3], [w, 2.4, 5], "sand", "Stone", rot=[-20, 0, 0])]
    for side in (-1, 1):
        objs.append(box(f"Cap{side}", [side * (w / 2 + 0.5), h + 0.1, zc], [1.3, 0.2, l], "wall_cap", "Stone",
                        collider=False))
    # Firing line: a bench and lane marks.
    objs.append(box("Bench", [0, 0.45, 4], [w - 4, 0.9, 0.6], "crate", "Wood"))
    for x in d["lanes"]:
        objs.append(box(f"Lane{x}", [x - 2, 0.01, -16], [0.12, 0.02, 36], "lane", collider=False))
    for i, (x, z) in enumerate(d["crates"]):
        objs.append(box(f"Crate{i}", [x, 0.6, z], [1.2, 1.2, 1.2], "crate", "Wood", rot=[0, 15 * i, 0]))
        objs.append(box(f"CrateTop{i}", [x + 0.1, 1.6, z], [0.8, 0.8, 0.8], "crate", "Wood", rot=[0, 30 + 15 * i, 0]))
    for i, t in enumerate(d["targets"]):
        objs += target(t, i)
    sp = d["spinner"]["at"]
    objs.append(box("SpinnerPost", [sp[0], sp[1] / 2, sp[2]], [0.2, sp[1], 0.2], "steel_dark", "Metal"))
    objs.append({"name": "Spinner", "tag": "Metal", "transform": {"position": [sp[0], sp[1] + 0.9, sp[2]]},
                 "components": [{"type": "SimpleRotate"}, {"type": "RangeTarget", "fields": {"kickDegrees": 0}}],
                 "children": [box("Cube", [0, 0, 0], [1.1, 1.1, 1.1], "sign", "Metal"),
                              box("Band", [0, 0, 0], [1.2, 0.3, 1.2], "steel_dark", "Metal", collider=False)]})
    return objs


WEAPON_LAYER = 8  # the held weapons: drawn by the weapon camera only


def player(d, rigs):
    s = d["start"]
    # The weapon camera draws the held weapons over the world after the world camera, with a
    # depth-only clear, so a weapon never sinks into a wall the player stands at; the rigs zoom
    # it, and the world camera follows its magnification.
    gun_cam = {"id": "wcam", "name": "WeaponCamera",
               "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.01,
                                                            "farClipPlane": 20, "depth": 2,
                                                            "clearFlags": "DepthOnly",
                                                            "cullingMask": 1 << WEAPON_LAYER}},
                              {"type": "ViewModelLayer", "fields": {"layer": WEAPON_LAYER}}],
               "children": rigs}
    # The walker moves along its own x and turns about its own up axis. Turned upside down, that
    # frame walks forward on W, strafes right on D and turns right as the pointer moves right in
    # our right-handed world; the camera under it stands upright again.
    cam = {"id": "cam", "name": "Camera", "tag": "MainCamera",
           "transform": {"position": [0, -1.6, 0], "rotation": [180, 90, 0]},
           "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 300,
                                                        "depth": 1, "cullingMask": ~(1 << WEAPON_LAYER)}},
                          {"type": "MatchZoom", "fields": {"source": "wcam", "sourceRestFov": 60, "restFov": 60}}],
           "children": [gun_cam]}
    return {"id": "walker", "name": "Player", "transform": {"position": s["at"], "rotation": [180, 90 + s["yaw"], 0]},
            "components": [{"type": "MoveAndShoot", "fields": dict(d["walker"])},
                           {"type": "KeepInArea", "fields": {"min": d["walk"]["min"], "max": d["walk"]["max"]}}],
            "children": [cam]}


def range_scene(d, fx, s):
    # The procedural bow, drawn while the finger or button is held, fires its pooled arrows.
    bow = {"template": "templates/weapons/bow_hand.json", "id": "bow", "active": False,
           "transform": {"position": [-0.085, -0.05, -0.55], "rotation": [0, 0, -18]}}
    t = d["rigs"]
    rigs = [sniper(fx, s, t["BoltActionSniperScriptMorv"], True),
            grenade_launcher(fx, s, t["GrenadeLauncherScriptMorv"], False),
            rocket_launcher(fx, s, t["RocketLauncherScriptMorv"], False), bow]
    prefixes = ["snp", "gl", "rl", "bow"]
    sun = fields(d["sun"], "range.json/sun", ["rotation", "color", "intensity"])
    env = [{"name": "Sun", "transform": {"rotation": sun["rotation"]},
            "components": [{"type": "Light", "fields": {"color": sun["color"], "intensity": sun["intensity"]}},
                           {"type": "RenderSettings", "fields": d["renderSettings"]}]}]
    rack = {"id": "loadout", "name": "Loadout", "components": [
        {"type": "LoadoutSwitch", "fields": {"current": 0, "camera": "wcam", "slots": [
            {"weapon": p, "panel": p + "Panel", "key": f"Alpha{6 + i}"} for i, p in enumerate(prefixes)]}},
        {"type": "SceneSwitch", "fields": {"buildIndex": 1, "onEscape": True}}]}
    write(d["scene"], {"objects": env + yard(d) + [player(d, rigs), hud(prefixes), rack]})
