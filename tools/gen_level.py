#!/usr/bin/env python3
"""Writes the level content: the player rig, run tracks, enemies, props, the level scenes.

Reads the designer tables content/design/levels.json (worlds and level rows) and
content/design/scenes/*.json (each level scene's setting, sets, routes and placements), and writes
under content/generated/. Run from the repository root: python3 tools/gen_level.py [--out DIR]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_io import DesignError, fields, load, load_levels, run, write  # noqa: E402


def r(v, n=3):
    return round(v, n)


# ---------------------------------------------------------------- materials

MATERIALS = {
    "ground": ([0.46, 0.47, 0.5], True),
    "road": ([0.30, 0.31, 0.34], True),
    "line": ([0.92, 0.88, 0.62], True),
    "wall_a": ([0.86, 0.74, 0.58], True),
    "wall_b": ([0.62, 0.72, 0.80], True),
    "wall_c": ([0.78, 0.60, 0.55], True),
    "roof": ([0.42, 0.36, 0.34], True),
    "crate": ([0.70, 0.52, 0.30], True),
    "concrete": ([0.66, 0.66, 0.64], True),
    "door": ([0.40, 0.28, 0.20], True),
    "metal": ([0.35, 0.38, 0.42], True),
    "skin": ([0.93, 0.76, 0.62], True),
    "sleeve": ([0.20, 0.26, 0.22], True),
    "glove": ([0.12, 0.12, 0.13], True),
    "boot": ([0.15, 0.13, 0.12], True),
    "pants": ([0.24, 0.27, 0.34], True),
    # The enemy's colours are in its model's vertex colours: these tint them.
    "enemy": ([1.0, 1.0, 1.0], True),
    "enemy_dark": ([0.30, 0.12, 0.12], True),
    # Weapon models carry their colours in vertex colours, like the enemies.
    "weapon": ([1.0, 1.0, 1.0], True),
    "barrel": ([0.85, 0.18, 0.12], True),
    "tracer": ([1.0, 0.95, 0.72], False),
    "enemy_tracer": ([1.0, 0.35, 0.25], False),
    "timed": ([0.30, 0.75, 0.95], True),
    "aim_line": ([1.0, 0.2, 0.2], False),
    # Harbour and warehouse.
    "quay": ([0.55, 0.55, 0.52], True),
    "water": ([0.16, 0.33, 0.42], True),
    "container_red": ([0.66, 0.2, 0.16], True),
    "container_blue": ([0.18, 0.33, 0.58], True),
    "container_green": ([0.24, 0.46, 0.3], True),
    "container_orange": ([0.86, 0.48, 0.16], True),
    "crane": ([0.93, 0.72, 0.12], True),
    "floor": ([0.52, 0.5, 0.47], True),
    "rack": ([0.85, 0.42, 0.12], True),
    "rack_back": ([0.46, 0.48, 0.52], True),
    "shed_wall": ([0.62, 0.64, 0.66], True),
}


# A warm rim on the living enemies: their silhouettes read at phone size against busy streets;
# the dead material has none, so a body on the ground reads darker.
ENEMY_RIM = {"rim": [0.95, 0.72, 0.42], "rimPower": 2.2}


def materials():
    for name, (col, lit) in MATERIALS.items():
        m = {"type": "Material", "color": col + [1], "lit": lit}
        if name == "enemy":
            m.update(ENEMY_RIM)
        write(f"materials/{name}.json", m)
    write("materials/enemy_outline.json",
          {"type": "Material", "color": [0.72, 0.22, 0.20, 1], "outline": True,
           "outlineColor": [1, 0.95, 0.3, 1], "outlineWidth": 0.04})
    # The dead look darkens each part's own colour rather than painting the body grey.
    write("materials/enemy_dead.json", {"type": "Material", "color": [0.55, 0.5, 0.5, 1], "lit": True,
                                        "tintsAuthored": True})


def mat(name):
    return f"materials/{name}.json"


FX = "sprites/fx/"  # effect pictures, drawn by tools/fx_sprites.py


def box(name, pos, size, material, nav=None, rot=None, collider=True, extra=None):
    comps = [{"type": "MeshRenderer", "fields": {"primitive": "Box", "materials": [mat(material)]}}]
    if collider:
        f = {"size": [1, 1, 1]}
        if nav:
            f["navigation"] = nav
        comps.append({"type": "BoxCollider", "fields": f})
    t = {"position": [r(p) for p in pos], "scale": [r(s) for s in size]}
    if rot:
        t["rotation"] = rot
    o = {"name": name, "transform": t, "components": comps}
    if extra:
        o.update(extra)
    return o


# ---------------------------------------------------------------- clips


def curve(path, prop, keys, interp=None, component=None):
    c = {"path": path, "property": prop, "keys": [[r(t), r(v)] for t, v in keys]}
    if interp:
        c["interpolation"] = interp
    if component:
        c["component"] = component
    return c


def clip(rel, length, curves, loop=False, events=None):
    doc = {"type": "AnimationClip", "length": r(length), "loop": loop, "curves": curves}
    if events:
        doc["events"] = events
    write(rel, doc)
    return rel


def ev(t, fn, **arg):
    e = {"time": r(t), "function": fn}
    e.update(arg)
    return e


def controller(rel, params, layers):
    write(rel, {"type": "AnimatorController", "parameters": params, "layers": layers})
    return rel


# ---------------------------------------------------------------- player rig

A = "animation/player/"


def player_animation():
    # Head: bob while running, lean into corners, tilt on wall runs, dip on slides and landings.
    clip(A + "head_idle.json", 1, [curve("Camera", "localPosition.y", [(0, 0), (1, 0)]),
                                   curve("Camera", "localRotation.z", [(0, 0), (1, 0)]),
                                   curve("Camera", "localRotation.y", [(0, 0), (1, 0)])], loop=True)
    bob = [(0, 0), (0.15, -0.035), (0.3, 0), (0.45, -0.035), (0.6, 0)]
    clip(A + "head_bob.json", 0.6, [curve("Camera", "localPosition.y", bob),
                                    curve("Camera", "localPosition.x", [(0, 0), (0.3, 0.015), (0.6, 0)]),
                                    curve("Camera", "localRotation.z", [(0, 0), (0.3, 0.8), (0.6, 0)])],
         loop=True)
    for name, yaw in (("head_corner", 8), ("head_corner_mirror", -8)):
        clip(A + name + ".json", 0.5, [curve("Camera", "localRotation.y", [(0, 0), (0.5, yaw)]),
                                       curve("Camera", "localRotation.z", [(0, 0), (0.5, -yaw * 0.6)])])
    for name, roll in (("head_wall_left", -14), ("head_wall_right", 14)):
        clip(A + name + ".json", 0.4, [curve("Camera", "localRotation.z", [(0, 0), (0.4, roll)]),
                                       curve("Camera", "localPosition.y", [(0, 0), (0.4, 0.1)])])
    clip(A + "head_slide.json", 0.3, [curve("Camera", "localPosition.y", [(0, 0), (0.3, -0.75)]),
                                      curve("Camera", "localRotation.x", [(0, 0), (0.3, 6)])])
    clip(A + "head_fall.json", 0.35, [curve("Camera", "localPosition.y", [(0, 0), (0.12, -0.18), (0.35, 0)]),
                                      curve("Camera", "localRotation.x", [(0, 0), (0.12, -5), (0.35, 0)])])
    P = [{"name": "shakeSpeed", "type": "float", "default": 1}, {"name": "headShake", "type": "bool"},
         {"name": "headCorner", "type": "bool"}, {"name": "cornerMirror", "type": "bool"},
         {"name": "fall", "type": "trigger"}, {"name": "wallRun", "type": "bool"},
         {"name": "wallRunID", "type": "int"}, {"name": "slide", "type": "bool"}]

    def to(dst, conds, dur=0.2):
        return {"from": "any", "to": dst, "conditions": conds, "duration": dur}
    t_any = [
        to("Fall", [{"parameter": "fall"}], 0.05),
        to("Slide", [{"parameter": "slide", "mode": "true"}]),
        to("WallLeft", [{"parameter": "wallRun", "mode": "true"}, {"parameter": "wallRunID", "mode": "equals", "value": 0}]),
        to("WallRight", [{"parameter": "wallRun", "mode": "true"}, {"parameter": "wallRunID", "mode": "equals", "value": 1}]),
        to("CornerMirror", [{"parameter": "headCorner", "mode": "true"}, {"parameter": "cornerMirror", "mode": "true"}, {"parameter": "wallRun", "mode": "false"}]),
        to("Corner", [{"parameter": "headCorner", "mode": "true"}, {"parameter": "cornerMirror", "mode": "false"}, {"parameter": "wallRun", "mode": "false"}]),
    ]
    back = [{"parameter": "wallRun", "mode": "false"}, {"parameter": "slide", "mode": "false"},
            {"parameter": "headCorner", "mode": "false"}]
    trans = [
        {"from": "Idle", "to": "Bob", "conditions": [{"parameter": "headShake", "mode": "true"}, {"parameter": "shakeSpeed", "mode": "greater", "value": 0.01}] + back, "duration": 0.2},
        {"from": "Bob", "to": "Idle", "conditions": [{"parameter": "headShake", "mode": "false"}], "duration": 0.2},
        {"from": "Bob", "to": "Idle", "conditions": [{"parameter": "shakeSpeed", "mode": "less", "value": 0.01}], "duration": 0.2},
        {"from": "Fall", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.1},
    ]
    for s in ("Slide", "WallLeft", "WallRight", "Corner", "CornerMirror"):
        trans.append({"from": s, "to": "Idle", "conditions": back, "duration": 0.25})
    controller(A + "movement.json", P, [{
        "name": "Base", "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": A + "head_idle.json", "loop": True},
            {"name": "Bob", "clip": A + "head_bob.json", "loop": True, "speedParameter": "shakeSpeed"},
            {"name": "Corner", "clip": A + "head_corner.json"},
            {"name": "CornerMirror", "clip": A + "head_corner_mirror.json"},
            {"name": "WallLeft", "clip": A + "head_wall_left.json"},
            {"name": "WallRight", "clip": A + "head_wall_right.json"},
            {"name": "Slide", "clip": A + "head_slide.json"},
            {"name": "Fall", "clip": A + "head_fall.json"}],
        "transitions": t_any + trans}])

    # Hands: sway while running, lift on jumps, lower on slides, lean on wall runs.
    clip(A + "hands_idle.json", 2, [curve("Arms", "localPosition.y", [(0, 0), (1, 0.008), (2, 0)]),
                                    curve("Arms", "localRotation.x", [(0, 0), (2, 0)]),
                                    curve("Arms", "localRotation.z", [(0, 0), (2, 0)])], loop=True)
    clip(A + "hands_run.json", 0.6, [curve("Arms", "localPosition.y", [(0, 0), (0.15, 0.02), (0.3, 0), (0.45, 0.02), (0.6, 0)]),
                                     curve("Arms", "localPosition.x", [(0, 0), (0.3, 0.02), (0.6, 0)]),
                                     curve("Arms", "localRotation.z", [(0, 0), (0.3, 3), (0.6, 0)])], loop=True)
    clip(A + "hands_jump.json", 0.3, [curve("Arms", "localPosition.y", [(0, 0), (0.3, 0.06)]),
                                      curve("Arms", "localRotation.x", [(0, 0), (0.3, 12)])])
    clip(A + "hands_slide.json", 0.3, [curve("Arms", "localPosition.y", [(0, 0), (0.3, -0.05)]),
                                       curve("Arms", "localRotation.z", [(0, 0), (0.3, -10)])])
    for name, z in (("hands_wall_left", -18), ("hands_wall_right", 18)):
        clip(A + name + ".json", 0.3, [curve("Arms", "localRotation.z", [(0, 0), (0.3, z)])])
    HP = [{"name": "run", "type": "bool"}, {"name": "jump", "type": "bool"}, {"name": "slide", "type": "bool"},
          {"name": "wallRun", "type": "bool"}, {"name": "wallRunID", "type": "int"}]
    off = [{"parameter": n, "mode": "false"} for n in ("jump", "slide", "wallRun")]
    controller(A + "hands_passive.json", HP, [{
        "name": "Base", "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": A + "hands_idle.json", "loop": True},
                   {"name": "Run", "clip": A + "hands_run.json", "loop": True},
                   {"name": "Jump", "clip": A + "hands_jump.json"},
                   {"name": "Slide", "clip": A + "hands_slide.json"},
                   {"name": "WallLeft", "clip": A + "hands_wall_left.json"},
                   {"name": "WallRight", "clip": A + "hands_wall_right.json"}],
        "transitions": [
            {"from": "any", "to": "Jump", "conditions": [{"parameter": "jump", "mode": "true"}], "duration": 0.1},
            {"from": "any", "to": "Slide", "conditions": [{"parameter": "slide", "mode": "true"}], "duration": 0.1},
            {"from": "any", "to": "WallLeft", "conditions": [{"parameter": "wallRun", "mode": "true"}, {"parameter": "wallRunID", "mode": "equals", "value": 0}], "duration": 0.15},
            {"from": "any", "to": "WallRight", "conditions": [{"parameter": "wallRun", "mode": "true"}, {"parameter": "wallRunID", "mode": "equals", "value": 1}], "duration": 0.15},
            {"from": "Idle", "to": "Run", "conditions": [{"parameter": "run", "mode": "true"}], "duration": 0.2},
            {"from": "Run", "to": "Idle", "conditions": [{"parameter": "run", "mode": "false"}], "duration": 0.2}]
        + [{"from": s, "to": "Idle", "conditions": off, "duration": 0.2} for s in ("Jump", "Slide", "WallLeft", "WallRight")]}])

    # Body: legs tuck on a jump, stretch out on a slide.
    legs = lambda t, l, rr, shl, shr: [curve("Hips/ThighL", "localRotation.x", [(0, 0), (t, l)]),
                                        curve("Hips/ThighR", "localRotation.x", [(0, 0), (t, rr)]),
                                        curve("Hips/ThighL/ShinL", "localRotation.x", [(0, 0), (t, shl)]),
                                        curve("Hips/ThighR/ShinR", "localRotation.x", [(0, 0), (t, shr)])]
    clip(A + "body_idle.json", 1, legs(1, 0, 0, 0, 0), loop=True)
    clip(A + "body_jump.json", 0.35, legs(0.35, 70, 40, -90, -60))
    clip(A + "body_slide.json", 0.3, legs(0.3, 80, 85, -10, -15))
    BP = [{"name": "jump", "type": "bool"}, {"name": "jumpTrigger", "type": "trigger"},
          {"name": "slide", "type": "bool"}, {"name": "slideTrigger", "type": "trigger"}]
    controller(A + "body.json", BP, [{
        "name": "Base", "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": A + "body_idle.json", "loop": True},
                   {"name": "Jump", "clip": A + "body_jump.json"},
                   {"name": "Slide", "clip": A + "body_slide.json"}],
        "transitions": [
            {"from": "any", "to": "Jump", "conditions": [{"parameter": "jumpTrigger"}], "duration": 0.05},
            {"from": "any", "to": "Slide", "conditions": [{"parameter": "slideTrigger"}], "duration": 0.05},
            {"from": "Jump", "to": "Idle", "conditions": [{"parameter": "jump", "mode": "false"}], "duration": 0.2},
            {"from": "Slide", "to": "Idle", "conditions": [{"parameter": "slide", "mode": "false"}], "duration": 0.2}]}])


def limb(name, pos, size, material, children=None):
    o = {"name": name, "transform": {"position": pos},
         "children": [{"name": name + "Mesh", "transform": {"position": [0, -size[1] / 2, 0], "scale": size},
                       "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box", "materials": [mat(material)]}}]}]}
    if children:
        o["children"] += children
    return o


def player_rig():
    # Hands space: the origin is the grip of the gun. The arms are in each weapon's model (each
    # holds its own weapon in its own grip pose, tools/weapon_arms.py).
    arms = {"id": "arms", "name": "Arms", "children": [
        {"id": "gunPlacer", "name": "GunPlacer", "transform": {"position": [0, 0, 0]}}]}
    legs = {"name": "Hips", "transform": {"position": [0, 0.95, 0.1]}, "children": [
        limb("ThighL", [-0.12, 0, 0], [0.15, 0.45, 0.15], "pants",
             [limb("ShinL", [0, -0.45, 0], [0.13, 0.45, 0.13], "boot")]),
        limb("ThighR", [0.12, 0, 0], [0.15, 0.45, 0.15], "pants",
             [limb("ShinR", [0, -0.45, 0], [0.13, 0.45, 0.13], "boot")])]}
    rig = {
        "name": "Player", "tag": "Player",
        "components": [
            {"type": "PlayerController", "fields": {
                "defaultOffsetPos": "handsOffset", "aimController": "aimPivot", "rotator": "rotator",
                "hands": "hands", "gunPlacer": "gunPlacer", "gunAimRotationTap": "aimPivot",
                "minXY": [0, 0], "maxXY": [1080, 2340], "multiplyerOffset": 1, "rotSmooth": 14,
                "aimFOV": 60, "defaultFOV": 80, "audioMixer": "sounds/mixer.json"}},
            {"type": "AnimatorLogic", "fields": {
                "cameraShake": True, "shakeSpeed": 1, "movementAnimator": "head",
                "bodyAnimator": "body", "handsPassiveAnimator": "handsPassive"}},
            {"type": "Animator", "fields": {"controller": A + "run_track.json"}},
            {"type": "RunTrackSteps", "fields": {"stepLength": 1.7, "minSpeed": 1.5, "jumpSpeed": 2.2}},
            # What the enemies' bullets touch: a trigger, so the player's own rays and bullets
            # pass through it.
            {"type": "CapsuleCollider", "fields": {"isTrigger": True, "center": [0, 0.9, 0],
                                                   "radius": 0.35, "height": 1.8}}],
        "children": [
            {"id": "head", "name": "Head", "transform": {"position": [0, 1.62, 0]},
             "components": [{"type": "Animator", "fields": {"controller": A + "movement.json"}}],
             "children": [
                 {"id": "cam", "name": "Camera", "tag": "MainCamera",
                  "components": [{"type": "Camera", "fields": {"fieldOfView": 80, "nearClipPlane": 0.03,
                                                               "farClipPlane": 260, "depth": 1}},
                                 {"type": "ViewPunch", "fields": {"introPitch": 9, "introTime": 0.9}}],
                  "children": [
                      {"id": "aimPivot", "name": "AimPivot", "children": [{"id": "rotator", "name": "Rotator"}]},
                      {"id": "handsOffset", "name": "HandsOffset", "transform": {"position": [0.11, -0.15, -0.55]}},
                      {"id": "hands", "name": "Hands", "transform": {"position": [0.11, -0.15, -0.55]}, "children": [
                          {"id": "handsPassive", "name": "HandsPassive",
                           "components": [{"type": "Animator", "fields": {"controller": A + "hands_passive.json"}}],
                           "children": [arms]}]}]}]},
            {"id": "body", "name": "Body",
             "components": [{"type": "Animator", "fields": {"controller": A + "body.json"}}],
             "children": [legs]}]}
    write("templates/player_rig.json", {"type": "Template", "object": rig})


# ---------------------------------------------------------------- run tracks
#
# A set's route (content/design/scenes/*.json) is a list of steps; a level row gives it its speed,
# zone quotas and zone holds. Between waypoints the rig moves linearly; yaw 0 looks down -Z,
# -90 down +X. Each level row gets a track of its own: its index is the row's run-track selector.

ROUTE_STEPS = {
    "go": (["go", "yaw"], {}),
    "event": (["event"], {"int": None, "float": None, "delay": 0}),
    "zone": (["zone", "hold"], {}),
    "complete": (["complete", "yaw"], {}),
}


def zone_events(t, quota, hold):
    """A battle zone at time t: open, check after hold seconds, close, reload and run on."""
    return [ev(t, "HeadShakeOff"), ev(t + 0.02, "ActivateBattleZone", int=quota),
            ev(t + hold, "CalculateEnemiesDefeated"), ev(t + hold + 0.05, "DeactivateBattleZone"),
            ev(t + hold + 0.1, "HeadShakeOn", float=1.0), ev(t + hold + 0.2, "ReloadGun")]


def route_track(route, start, speed, quotas, holds, where):
    """Keyframes and events of one run of a route."""
    pts = [(0, *start["at"], start["yaw"])]
    evs = []
    t = 0
    zones = 0
    for i, raw in enumerate(route):
        kind = next((k for k in ROUTE_STEPS if k in raw), None)
        if kind is None:
            raise DesignError(f"{where}/route/{i}: a step is one of {', '.join(ROUTE_STEPS)}")
        req, opt = ROUTE_STEPS[kind]
        step = fields(raw, f"{where}/route/{i}", req, opt)
        if kind in ("go", "complete"):
            x, y, z = step[kind]
            if kind == "complete":
                evs.append(ev(t, "LevelCompleteEvent"))
                pts.append((r(t + 1.0), x, y, z, step["yaw"]))
                t += 1.0
                continue
            t += max(0.25, math.dist(pts[-1][1:4], (x, y, z)) / speed)
            pts.append((r(t), x, y, z, step["yaw"]))
        elif kind == "event":
            arg = {k: step[k] for k in ("int", "float") if step[k] is not None}
            evs.append(ev(t + step["delay"], step["event"], **arg))
        else:
            k = step["zone"]
            if k != zones:
                raise DesignError(f"{where}/route/{i}: zone {k} where zone {zones} comes next")
            if k >= len(quotas):
                raise DesignError(f"{where}: the level row gives {len(quotas)} quotas, the route has more zones")
            hold = holds[k] if holds else step["hold"]
            evs += zone_events(t, quotas[k], hold)
            # Stand still through the zone, a little past its check.
            pts.append((r(t + hold + 0.2), *pts[-1][1:]))
            t += hold + 0.2
            zones += 1
    if zones != len(quotas):
        raise DesignError(f"{where}: the route has {zones} zones, the level row gives {len(quotas)} quotas")
    if not any(e["function"] == "LevelCompleteEvent" for e in evs):
        raise DesignError(f"{where}: the route never completes the level (a \"complete\" step)")
    evs.sort(key=lambda e: e["time"])
    return pts, evs


def design_tracks(table, scenes):
    """One track per level row of the level table, in table order."""
    i = 0
    for w, world in enumerate(table["worlds"]):
        for l, row in enumerate(world["levels"]):
            where = f"levels.json/worlds/{w}/levels/{l}"
            sets = scenes[row["scene"]]["sets"]
            if not 0 <= row["set"] < len(sets):
                raise DesignError(f"{where}/set: {row['set']} is not a set of scene {row['scene']!r}")
            s = sets[row["set"]]
            pts, evs = route_track(s["route"], s["start"], row["speed"], row["quotas"], row["holds"], where)
            run_track(i, pts, evs)
            i += 1
    states = [{"name": "Wait"}] + [{"name": f"Track{k}", "clip": A + f"track{k}.json", "loop": False}
                                   for k in range(i)]
    trans = [{"from": "Wait", "to": f"Track{k}",
              "conditions": [{"parameter": "level", "mode": "equals", "value": k}]} for k in range(i)]
    controller(A + "run_track.json", [{"name": "level", "type": "int", "default": -1}],
               [{"name": "Base", "defaultState": "Wait", "states": states, "transitions": trans}])


def run_track(index, points, events):
    curves = [
        curve("", "localPosition.x", [(p[0], p[1]) for p in points]),
        curve("", "localPosition.y", [(p[0], p[2]) for p in points]),
        curve("", "localPosition.z", [(p[0], p[3]) for p in points]),
        curve("", "localRotation.y", [(p[0], p[4]) for p in points]),
    ]
    length = points[-1][0]
    return clip(A + f"track{index}.json", length, curves, events=events)



# ---------------------------------------------------------------- enemies

E = "animation/enemy/"
PARTS = [
    # name, parent, local position, box size, mass, joint (type, twist, low, high)
    ("Hips", None, [0, 0.98, 0], [0.34, 0.2, 0.22], 8, None),
    ("Spine", "Hips", [0, 0.12, 0], [0.36, 0.44, 0.22], 10, ("coneTwist", 15, -25, 25)),
    ("Head", "Hips/Spine", [0, 0.5, 0], [0.24, 0.26, 0.24], 4, ("coneTwist", 20, -35, 35)),
    ("UpperArmL", "Hips/Spine", [-0.24, 0.4, 0], [0.11, 0.3, 0.11], 2, ("coneTwist", 30, -70, 70)),
    ("ForearmL", "Hips/Spine/UpperArmL", [0, -0.3, 0], [0.1, 0.28, 0.1], 1.5, ("hinge", 0, -120, 0)),
    ("UpperArmR", "Hips/Spine", [0.24, 0.4, 0], [0.11, 0.3, 0.11], 2, ("coneTwist", 30, -70, 70)),
    ("ForearmR", "Hips/Spine/UpperArmR", [0, -0.3, 0], [0.1, 0.28, 0.1], 1.5, ("hinge", 0, -120, 0)),
    ("ThighL", "Hips", [-0.11, -0.06, 0], [0.14, 0.42, 0.14], 4, ("coneTwist", 20, -60, 60)),
    ("ShinL", "Hips/ThighL", [0, -0.42, 0], [0.12, 0.42, 0.12], 3, ("hinge", 0, 0, 120)),
    ("ThighR", "Hips", [0.11, -0.06, 0], [0.14, 0.42, 0.14], 4, ("coneTwist", 20, -60, 60)),
    ("ShinR", "Hips/ThighR", [0, -0.42, 0], [0.12, 0.42, 0.12], 3, ("hinge", 0, 0, 120)),
    ("FootL", "Hips/ThighL/ShinL", [0, -0.42, -0.04], [0.12, 0.08, 0.24], 1, ("hinge", 0, -20, 30)),
    ("FootR", "Hips/ThighR/ShinR", [0, -0.42, -0.04], [0.12, 0.08, 0.24], 1, ("hinge", 0, -20, 30)),
]
# tools/art/enemy.py models the looks on the same bones (names and rest positions).
ENEMY_MODEL = "models/enemy.glb"
ENEMY_LOOKS = 3
DOWN_PARTS = {"UpperArmL", "ForearmL", "UpperArmR", "ForearmR", "ThighL", "ShinL", "ThighR", "ShinR"}


def enemy_body():
    """Body template: Body/Armature/Hips/Spine... (the killer pushes Hips' first child)."""
    nodes = {}
    root_children = []
    for name, parent, pos, size, mass, joint in PARTS:
        # Heavy parts (about 80 kg in all), so a killer's push throws the body rather than launching it.
        comps = [{"type": "Rigidbody", "fields": {"mass": mass * 2.2, "isKinematic": True, "useGravity": False,
                                                  "drag": 0.05, "angularDrag": 0.3}},
                 {"type": "RagdollElement"}]
        # Limbs hang from their joint: the collider sits half a length below the node.
        cy = -size[1] / 2 if name in DOWN_PARTS else size[1] / 2 if name in ("Spine", "Head") else 0
        # The collider sits on a child of its part (still in the part's body), so a ray that meets
        # it names the part itself as the collider's parent: an arrow pins that arm or chest.
        hitbox = {"name": name + "Hitbox", "components": [
            {"type": "BoxCollider", "fields": {"center": [0, r(cy), 0], "size": size}}]}
        if joint:
            jt, tw, lo, hi = joint
            f = {"type": jt, "connectedBody": "part_" + parent.split("/")[-1]}
            if jt == "hinge":
                f.update({"lowLimit": lo, "highLimit": hi})
            else:
                f.update({"twistLimit": tw, "swing1Limit": hi, "swing2Limit": hi})
            comps.append({"type": "Joint", "fields": f})
        node = {"id": "part_" + name, "name": name, "transform": {"position": pos},
                "components": comps, "children": [], "hitbox": hitbox}
        nodes[name] = node
        if parent is None:
            root_children.append(node)
        else:
            nodes[parent.split("/")[-1]]["children"].append(node)
    # Hitboxes go after the parts' own children: the killer's push finds the chest as Hips' first child.
    for node in nodes.values():
        node["children"].append(node.pop("hitbox"))
    hand = {"name": "HandR", "transform": {"position": [0, -0.3, 0.02]},
            "children": [{"id": "gunPos", "name": "GunMount", "transform": {"rotation": [-80, 0, 0]},
                          "components": [{"type": "GunPos"}]}]}
    nodes["ForearmR"]["children"].append(hand)
    for look in range(ENEMY_LOOKS):
        body = {"name": "Body", "components": [
            {"type": "Animator", "fields": {"controller": E + "enemy.json"}},
            {"type": "EnemyIK"},
            {"type": "EnemyDeadMat", "fields": {"deadMat": mat("enemy_dead"),
                                                 "outlineMat": "materials/enemy_outline.json",
                                                 "defaultMat": mat("enemy")}},
            {"type": "SkinnedMeshRenderer", "fields": {"mesh": f"{ENEMY_MODEL}#meshes/Enemy{look}",
                                                       "materials": [mat("enemy")]}}],
            "children": [{"name": "Armature", "children": root_children}]}
        write(enemy_body_path(look), {"type": "Template", "object": body})


def enemy_body_path(look):
    return "templates/enemy_body.json" if look == 0 else f"templates/enemy_body_{look}.json"



def enemy_animation():
    def anim(name):
        return f"{ENEMY_MODEL}#animations/{name}"
    params = [{"name": "animStartType", "type": "int"}, {"name": "speed", "type": "float"},
              {"name": "roll", "type": "trigger"}, {"name": "hands", "type": "bool"},
              {"name": "kneel", "type": "trigger"}]
    controller(E + "enemy.json", params, [{
        "name": "Base", "ik": True, "lookAtBone": "Armature/Hips/Spine/Head", "defaultState": "Start",
        "states": [{"name": "Start"},
                   {"name": "Idle0", "clip": anim("Idle0"), "loop": True},
                   {"name": "Idle1", "clip": anim("Idle1"), "loop": True},
                   {"name": "Run", "clip": anim("Run"), "loop": True},
                   {"name": "Roll", "clip": anim("Roll")},
                   {"name": "Kneel", "clip": anim("Kneel")},
                   {"name": "Hands", "clip": anim("Hands")}],
        "transitions": [
            {"from": "any", "to": "Roll", "conditions": [{"parameter": "roll"}], "duration": 0.1},
            {"from": "any", "to": "Kneel", "conditions": [{"parameter": "kneel"}], "duration": 0.2},
            {"from": "Start", "to": "Idle1", "conditions": [{"parameter": "animStartType", "mode": "equals", "value": 1}]},
            {"from": "Start", "to": "Idle0", "conditions": [{"parameter": "animStartType", "mode": "equals", "value": 0}]},
            {"from": "Idle0", "to": "Hands", "conditions": [{"parameter": "hands", "mode": "true"}], "duration": 0.2},
            {"from": "Idle1", "to": "Hands", "conditions": [{"parameter": "hands", "mode": "true"}], "duration": 0.2},
            {"from": "Idle0", "to": "Run", "conditions": [{"parameter": "speed", "mode": "greater", "value": 0.2}], "duration": 0.15},
            {"from": "Idle1", "to": "Run", "conditions": [{"parameter": "speed", "mode": "greater", "value": 0.2}], "duration": 0.15},
            {"from": "Roll", "to": "Run", "hasExitTime": True, "exitTime": 1, "duration": 0.1},
            {"from": "Run", "to": "Hands", "conditions": [{"parameter": "hands", "mode": "true"}], "duration": 0.2},
            {"from": "Run", "to": "Idle0", "conditions": [{"parameter": "speed", "mode": "less", "value": 0.05}, {"parameter": "hands", "mode": "false"}], "duration": 0.2}]}])


def enemy_templates():
    gun = {"name": "EnemyGun", "components": [
        {"type": "EnemyGun", "fields": {"spawnPos": "muzzle", "shootSystem": "flash",
                                         "bulletPrefab": "templates/enemy_bullet.json"}},
        {"type": "DropOnDeath", "fields": {"mass": 2, "fallSoundDelay": 0.45}}],
        # tools/art/enemy_gun.py models the rifle in the mount's units (one is 4 cm), colours in
        # vertex colours: one draw per gun; the muzzle sits at the model's muzzle tip.
        "children": [
            {"name": "Rifle", "components": [{"type": "MeshRenderer", "fields": {
                "mesh": "models/enemy_gun.glb#meshes/EnemyRifle", "materials": [mat("weapon")]}}]},
            {"id": "muzzle", "name": "Muzzle", "transform": {"position": [0, 0.4, -13]},
             "children": [{"id": "flash", "name": "Flash", "components": [
                 {"type": "ParticleEmitter", "fields": {"playOnAwake": False, "duration": 0.05, "startLifetime": 0.06,
                                                        "startSpeed": 1, "startSize": 0.35, "endSizeFactor": 1.6,
                                                        "coneAngle": 20, "startColor": [1, 0.8, 0.3, 1],
                                                        "endColor": [1, 0.4, 0.1, 0],
                                                        "bursts": [{"time": 0, "count": 3}],
                                                        "sprite": FX + "flash.json", "randomRotation": True,
                                                        "blend": "Additive"}}]}]}]}
    write("templates/enemy_gun.json", {"type": "Template", "object": gun})
    bullet = {"name": "EnemyBullet", "components": [
        {"type": "Rigidbody", "fields": {"mass": 1, "useGravity": False, "continuous": True}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.08}},
        {"type": "EnemyBulletLogic"},
        {"type": "MeshRenderer", "fields": {"primitive": "Box", "materials": [mat("enemy_tracer")]}}],
        "transform": {"scale": [0.05, 0.05, 0.7]}}
    write("templates/enemy_bullet.json", {"type": "Template", "object": bullet})
    enemy = {"name": "Enemy", "components": [
        {"type": "EnemyBasic", "fields": {
            "distanceAttack": True, "distance": 30, "rotationLerpSpeed": 15, "timeToAttack": 1,
            "myCollider": [], "myBodyMesh": "templates/enemy_body.json", "speed": 4,
            "myBehavior": "Passive", "gunPrefab": "templates/enemy_gun.json", "attackSpeed": 1.2,
            "bulletOffset": [-0.6, 0.6]}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "NavMeshAgent", "fields": {"speed": 4, "radius": 0.4, "height": 1.8, "stoppingDistance": 1}}],
        # Shots and arrows meet the body's part colliders (enemy_body), so there is no volume around
        # the whole enemy for them to meet first.
        "children": [
            {"name": "Marker", "transform": {"position": [0, 2.2, 0]},
             "components": [{"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.1}}]}]}
    write("templates/enemy.json", {"type": "Template", "object": enemy})


def mark(name, sprite, size):
    """A mark left on the ground that stays until the level unloads (a sprite laid flat)."""
    write(f"templates/fx/{name}.json", {"type": "Template", "object": {"name": name, "children": [
        {"name": "Sprite", "transform": {"rotation": [-90, 0, 0], "scale": [size, size, 1]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": FX + sprite + ".json"}}]}]}})
    return f"templates/fx/{name}.json"


def prop_templates():
    # A kill sprays drops that fall and leaves a pool on the ground below for the rest of the level.
    blood = {"name": "Blood", "components": [
        {"type": "ParticleEmitter", "fields": {"playOnAwake": True, "duration": 0.2, "startLifetime": 0.7,
                                                "lifetimeJitter": 0.2, "startSpeed": 3.5, "speedJitter": 1.5,
                                                "startSize": 0.14, "endSizeFactor": 0.4, "gravityModifier": 1,
                                                "coneAngle": 55, "startColor": [0.75, 0.02, 0.02, 1],
                                                "endColor": [0.4, 0, 0, 0], "bursts": [{"time": 0, "count": 26}],
                                                "sprite": FX + "drop.json", "stretch": 0.03}},
        {"type": "DecalDrop", "fields": {"decal": mark("blood_pool", "blood_pool", 1), "maxDistance": 3,
                                         "minScale": 0.8, "maxScale": 1.3}},
        {"type": "DestroyMe", "fields": {"time": 2}}],
        "children": [{"name": "Mist", "components": [
            {"type": "ParticleEmitter", "fields": {"playOnAwake": True, "duration": 0.1, "startLifetime": 0.5,
                                                    "lifetimeJitter": 0.1, "startSpeed": 0.8, "speedJitter": 0.3,
                                                    "startSize": 0.3, "endSizeFactor": 2.0, "coneAngle": 70,
                                                    "startColor": [0.6, 0.02, 0.02, 0.55], "endColor": [0.4, 0, 0, 0],
                                                    "bursts": [{"time": 0, "count": 4}], "sprite": FX + "smoke.json",
                                                    "randomRotation": True}}]}]}
    write("templates/blood.json", {"type": "Template", "object": blood})
    # A fireball, a flash, smoke that rises and lingers, and a scorch mark on the ground. The
    # fireball turns to smoke, so it is laid over; the flash and sparks are light and add.
    explosion = {"name": "Explosion", "components": [
        {"type": "ParticleEmitter", "fields": {"playOnAwake": True, "duration": 0.3, "startLifetime": 0.9,
                                                "lifetimeJitter": 0.3, "startSpeed": 7, "speedJitter": 3,
                                                "startSize": 1.1, "endSizeFactor": 2.2, "gravityModifier": -0.1,
                                                "coneAngle": 180, "startColor": [1, 0.75, 0.2, 1],
                                                "endColor": [0.25, 0.22, 0.2, 0], "bursts": [{"time": 0, "count": 60}],
                                                "sprite": FX + "smoke.json", "randomRotation": True}},
        {"type": "DecalDrop", "fields": {"decal": mark("scorch", "scorch", 1), "maxDistance": 2,
                                         "minScale": 0.9, "maxScale": 1.2}},
        {"type": "DestroyMe", "fields": {"time": 3}}],
        "children": [
            {"name": "Flash", "components": [
                {"type": "ParticleEmitter", "fields": {"playOnAwake": True, "duration": 0.05, "startLifetime": 0.16,
                                                        "startSpeed": 0, "startSize": 3.2, "endSizeFactor": 1.5,
                                                        "startColor": [1, 0.95, 0.75, 1], "endColor": [1, 0.55, 0.15, 0],
                                                        "bursts": [{"time": 0, "count": 2}], "sprite": FX + "flash.json",
                                                        "randomRotation": True, "blend": "Additive"}}]},
            {"name": "Smoke", "components": [
                {"type": "ParticleEmitter", "fields": {"playOnAwake": True, "duration": 0.4, "startLifetime": 2.2,
                                                        "lifetimeJitter": 0.5, "startSpeed": 1.6, "speedJitter": 0.8,
                                                        "startSize": 1.2, "endSizeFactor": 3, "gravityModifier": -0.06,
                                                        "coneAngle": 60, "startColor": [0.3, 0.28, 0.27, 0.8],
                                                        "endColor": [0.5, 0.5, 0.5, 0], "rateOverTime": 40,
                                                        "sprite": FX + "smoke.json", "randomRotation": True}}]},
            {"name": "Sparks", "components": [
                {"type": "ParticleEmitter", "fields": {"playOnAwake": True, "duration": 0.05, "startLifetime": 0.6,
                                                        "lifetimeJitter": 0.2, "startSpeed": 12, "speedJitter": 5,
                                                        "startSize": 0.05, "endSizeFactor": 0.4, "gravityModifier": 1,
                                                        "coneAngle": 100, "startColor": [1, 0.9, 0.5, 1],
                                                        "endColor": [1, 0.4, 0.1, 0], "bursts": [{"time": 0, "count": 30}],
                                                        "sprite": FX + "spark.json", "stretch": 0.02,
                                                        "blend": "Additive"}}]}]}
    write("templates/explosion.json", {"type": "Template", "object": explosion})
    barrel = {"name": "Barrel", "components": [
        {"type": "BarrelBlow", "fields": {"blowPrefab": "templates/explosion.json"}},
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1], "navigation": "obstacle"}}],
        "transform": {"scale": [0.7, 1.0, 0.7]},
        # The kit's barrel is 0.7 m across with its origin at the bottom: undo the collider's scale.
        "children": [{"name": "Drum", "transform": {"position": [0, -0.5, 0], "scale": [1.4286, 1, 1.4286]},
                      "components": [{"type": "MeshRenderer", "fields": {
                          "mesh": "models/street.glb#meshes/Barrel", "materials": [mat("weapon")]}}]}]}
    write("templates/barrel.json", {"type": "Template", "object": barrel})
    clip("animation/door_closed.json", 1, [curve("PanelL", "localRotation.y", [(0, 0)]),
                                           curve("PanelR", "localRotation.y", [(0, 0)])], loop=True)
    clip("animation/door_open.json", 0.6, [curve("PanelL", "localRotation.y", [(0, 0), (0.6, 105)]),
                                           curve("PanelR", "localRotation.y", [(0, 0), (0.6, -105)])])
    controller("animation/door.json", [{"name": "open", "type": "trigger"}], [{
        "name": "Base", "defaultState": "Closed",
        "states": [{"name": "Closed", "clip": "animation/door_closed.json", "loop": True},
                   {"name": "Open", "clip": "animation/door_open.json"}],
        "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"parameter": "open"}], "duration": 0}]}])
    # The gate (street and harbour): two steel leaves of tools/art/kit_street.py swinging apart
    # under a sign beam; the right leaf is the left one turned round.
    def leaf(n, x, yaw):
        return {"name": n, "transform": {"position": [x, 0, 0]}, "children": [
            {"name": n + "Mesh", "transform": {"position": [0.05 if x < 0 else -0.05, 0, 0], "rotation": [0, yaw, 0]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "models/street.glb#meshes/GatePanel",
                                                                "materials": [mat("weapon")]}}]}]}
    door = {"name": "Door", "components": [{"type": "Animator", "fields": {"controller": "animation/door.json"}}],
            "children": [leaf("PanelL", -3, 0), leaf("PanelR", 3, 180),
                         {"name": "Frame", "components": [{"type": "MeshRenderer", "fields": {
                             "mesh": "models/street.glb#meshes/GateFrame", "materials": [mat("weapon")]}}]}]}
    write("templates/door.json", {"type": "Template", "object": door})
    # The warehouse's loading door: the curtain rolls up into its drum (tools/art/kit_warehouse.py).
    clip("animation/roller_closed.json", 1, [curve("Shutter", "localScale.y", [(0, 1)])], loop=True)
    clip("animation/roller_open.json", 0.9, [curve("Shutter", "localScale.y", [(0, 1), (0.9, 0.05)])])
    controller("animation/door_roller.json", [{"name": "open", "type": "trigger"}], [{
        "name": "Base", "defaultState": "Closed",
        "states": [{"name": "Closed", "clip": "animation/roller_closed.json", "loop": True},
                   {"name": "Open", "clip": "animation/roller_open.json"}],
        "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"parameter": "open"}], "duration": 0}]}])
    roller = {"name": "Door", "components": [{"type": "Animator", "fields": {"controller": "animation/door_roller.json"}}],
              "children": [
                  {"name": "Shutter", "transform": {"position": [0, 3.3, 0.05]}, "components": [
                      {"type": "MeshRenderer", "fields": {"mesh": "models/warehouse.glb#meshes/RollerShutter",
                                                          "materials": [mat("weapon")]}}]},
                  {"name": "Frame", "components": [{"type": "MeshRenderer", "fields": {
                      "mesh": "models/warehouse.glb#meshes/RollerFrame", "materials": [mat("weapon")]}}]}]}
    write("templates/door_roller.json", {"type": "Template", "object": roller})



# ---------------------------------------------------------------- level scenes
#
# Each level scene comes from its designer table, content/design/scenes/<name>.json: the setting
# (sun, sky, geometry built from boxes and kits) and its battle-zone sets, each with a start, a
# route, waves of enemies with their covers, barrels, doors, timed objects and throw-away props.

BOX_KEYS = (["box", "pos", "size", "material"], {"nav": None, "collider": True, "rotation": None})
KITS = {
    "box": BOX_KEYS,
    "building": (["building", "at", "size", "material"], {}),
    # A row of shipping containers side by side, across a block of `size` [w, d] (w along x):
    # each `width` wide, stacked `stacks[i]` high, coloured from `materials` in turn.
    "containers": (["containers", "at", "size", "stacks", "materials"], {"width": 2.5, "alongX": True}),
    # A gantry crane: four legs, two girders and a boom, standing over the blocks.
    "crane": (["crane", "at", "height", "span", "yaw"], {"material": "crane"}),
    # A warehouse rack block: a solid core lined with pallet-rack bays along its long sides.
    "rack": (["rack", "at", "size"], {}),
    # A street-kit prop set down for the look only (a parked car, a fence): no collider, so it
    # changes neither the navmesh nor the cover; place it where no one walks or shoots.
    "kit": (["kit", "piece", "at"], {"yaw": 0}),
    # A wall that closes the level (a collider box, nav obstacle), drawn as its setting's kit:
    # "street" (building backs with windows, a garage, a billboard), "harbour" (containers two
    # high behind a yard fence) or "shed" (the warehouse's cladding and loading doors). `yaw` is
    # the way its front faces (0: +z), the long side of `size` runs across it.
    "wall": (["wall", "pos", "size", "style"], {"yaw": 0}),
    # Where agents walk: the navmesh covers these boxes only, not the whole ground.
    "walk": (["walk", "pos", "size"], {}),
}


def geometry_item(raw, where):
    kind = next((k for k in KITS if k in raw), None)
    if kind is None:
        raise DesignError(f"{where}: a geometry item is one of {', '.join(KITS)}")
    g = fields(raw, where, *KITS[kind])
    if kind == "box":
        return [box(g["box"], g["pos"], g["size"], g["material"], nav=g["nav"], rot=g["rotation"],
                    collider=g["collider"])]
    if kind == "containers":
        return containers(g)
    if kind == "crane":
        return crane(g)
    if kind == "rack":
        return rack(g)
    if kind == "kit":
        if g["piece"] not in STREET_PROPS:
            raise DesignError(f"{where}/piece: {g['piece']!r} is not one of {', '.join(STREET_PROPS)}")
        return [kit(g["kit"], g["piece"], [g["at"][0], 0, g["at"][1]], g["yaw"])]
    if kind == "wall":
        if g["style"] not in WALL_STYLES:
            raise DesignError(f"{where}/style: {g['style']!r} is not one of {', '.join(WALL_STYLES)}")
        if g["yaw"] not in (0, 90, 180, -90, 270):
            raise DesignError(f"{where}/yaw: a wall faces along an axis (0, 90, 180 or -90)")
        return [wall(g)]
    if kind == "walk":
        return [{"name": g["walk"], "transform": {"position": [r(p) for p in g["pos"]]},
                 "components": [{"type": "NavMeshVolume", "fields": {"size": [r(v) for v in g["size"]]}}]}]
    (x, z), (w, d, h) = g["at"], g["size"]
    return [box(g["building"], [x, h / 2, z], [w, h, d], g["material"], nav="obstacle"),
            box(g["building"].replace("Building", "Roof", 1) if g["building"].startswith("Building")
                else g["building"] + "Roof", [x, h + 0.2, z], [w + 0.4, 0.4, d + 0.4], "roof", collider=False),
            facade(g["building"], x, z, w, d, h)]


STREET_PROPS = ("Car", "Fence", "Bin", "Plant", "Lamp", "Crate", "Barrel")


WALL_STYLES = ("street", "harbour", "shed")


def wall(g):
    """The collider box of a `wall` item, its look made of kit pieces set along its front."""
    o = box(g["wall"], g["pos"], g["size"], "concrete", nav="obstacle")
    o["components"] = [cp for cp in o["components"] if cp["type"] != "MeshRenderer"]
    yaw = g["yaw"] % 360
    across_x = yaw in (0, 180)
    length = g["size"][0] if across_x else g["size"][2]
    thick = g["size"][2] if across_x else g["size"][0]
    height = g["size"][1]
    fx, fz = round(math.sin(math.radians(yaw))), round(math.cos(math.radians(yaw)))
    ux, uz = (1, 0) if across_x else (0, 1)      # along the wall
    x0, z0 = g["pos"][0], g["pos"][2]
    ground = g["pos"][1] - height / 2

    def at(t, out):
        """World position t metres along the wall from its middle, `out` in front of its face."""
        return [x0 + ux * t + fx * (thick / 2 + out), ground, z0 + uz * t + fz * (thick / 2 + out)]
    kids = []
    if g["style"] in ("street", "shed"):
        bay_h = 10 if g["style"] == "street" else 9
        pieces = ("EndBayA", "EndBayB", "EndBayC") if g["style"] == "street" else ("ShedBay", "ShedBayDoor")
        model = "street" if g["style"] == "street" else "warehouse"
        n = max(1, round(length / 10))
        step = length / n
        for i in range(n):
            kids.append(kit_piece(f"Bay{i}", model, pieces[i % len(pieces)], at(-length / 2 + step * (i + 0.5), 0),
                                  yaw, [r(step / 10, 4), r(height / bay_h, 4), 1]))
    else:
        # Containers lie end to end, two high, over the collider; the yard fence stands in front.
        colours = ("container_blue", "container_red", "container_green", "container_orange")
        n = max(1, round(length / 12.2))
        step = length / n
        levels = max(1, round(height / 2.6))
        for i in range(n):
            for k in range(levels):
                p = at(-length / 2 + step * (i + 0.5), -thick / 2)
                p[1] = ground + 2.6 * (k + 0.5)
                material = colours[(i * 3 + k * 2 + int(abs(x0 + z0))) % len(colours)]
                kids.append({"name": f"Container{i}_{k}", "transform": {
                    "position": [r(v) for v in p], "rotation": [0, yaw, 0],
                    "scale": [r(step - 0.15, 3), 2.5, 2.44]}, "components": [{"type": "MeshRenderer", "fields": {
                        "mesh": f"models/harbour.glb#meshes/{'Container' if (i + k) % 2 else 'ContainerB'}",
                        "materials": [mat(material)], "batch": True}}]})
        sections = max(1, round(length / 4))
        for i in range(sections):
            kids.append(kit_piece(f"Fence{i}", "harbour", "YardFence",
                                  at(-length / 2 + length / sections * (i + 0.5), 0.6), yaw,
                                  [r(length / sections / 4, 4), 1, 1]))
    # Under the collider box's scale: "Look" undoes it, so the pieces are placed in metres from
    # the box's middle.
    for kid in kids:
        t = kid["transform"]
        t["position"] = [r(t["position"][j] - g["pos"][j]) for j in range(3)]
    o["children"] = [{"name": "Look", "transform": {"scale": [r(1 / v, 5) for v in g["size"]]}, "children": kids}]
    return o


def kit_piece(name, model, piece, pos, yaw, scale=None):
    """A piece of one of the level kits (tools/art/kit_<model>.py), batched under the white tint."""
    t = {"position": [r(c) for c in pos], "rotation": [0, yaw, 0]}
    if scale:
        t["scale"] = scale
    return {"name": name, "transform": t, "components": [{"type": "MeshRenderer", "fields": {
        "mesh": f"models/{model}.glb#meshes/{piece}", "materials": [mat("weapon")], "batch": True}}]}


def kit(name, piece, pos, yaw, scale=None):
    """A piece of tools/art/kit_street.py's street kit; batched, so a street is a few draws."""
    t = {"position": [r(c) for c in pos], "rotation": [0, yaw, 0]}
    if scale:
        t["scale"] = scale
    return {"name": name, "transform": t, "components": [{"type": "MeshRenderer", "fields": {
        "mesh": f"models/street.glb#meshes/{piece}", "materials": [mat("weapon")], "batch": True}}]}


def facade(name, x, z, w, d, h):
    """Windows, a door with its sign, balconies, a cornice and a street lamp on the building's side
    that faces the street (the one toward x = 0)."""
    sx = 1 if x > 0 else -1
    fx = x - sx * w / 2  # the wall's plane
    yaw = -90 * sx       # kit pieces face +z
    cols = max(1, int((d - 1.0) // 2.6))
    span = (cols - 1) * 2.6
    zs = [z - span / 2 + i * 2.6 for i in range(cols)]
    door_col = cols // 2
    kids = []
    for i, cz in enumerate(zs):
        if i == door_col:
            kids.append(kit(f"Door{i}", "Door", [fx, 0, cz], yaw))
            kids.append(kit(f"Sign{i}", "Sign", [fx, 3.9, cz], yaw))
        else:
            kids.append(kit(f"Window0_{i}", "Window", [fx, 1.8, cz], yaw))
        floor, y = 1, 5.6
        while y < h - 1.6:
            kids.append(kit(f"Window{floor}_{i}", "Window", [fx, y, cz], yaw))
            if floor == 1 and i % 2 == 0:
                kids.append(kit(f"Balcony{i}", "Balcony", [fx, y - 1.05, cz], yaw))
            floor, y = floor + 1, y + 3.2
    kids.append(kit("Cornice", "Cornice", [fx, h - 0.2, z], yaw, [r(d + 0.4), 1, 1]))
    # Trims that break up the flat wall: a stone plinth, a string course at each floor line and
    # pilasters at the corners.
    kids.append(kit("Plinth", "Plinth", [fx, 0, z], yaw, [r(d), 1, 1]))
    y, k = 3.45, 0
    while y < h - 1.0:
        kids.append(kit(f"Band{k}", "Band", [fx, y, z], yaw, [r(d), 1, 1]))
        y, k = y + 3.2, k + 1
    for k, cz in enumerate((z - d / 2 + 0.25, z + d / 2 - 0.25)):
        kids.append(kit(f"Quoin{k}", "Quoin", [fx, 0.9, cz], yaw, [1, r(h - 1.3), 1]))
    kids.append(kit("Lamp", "Lamp", [fx - sx * 1.0, 0, z + d / 2 - 1.0], yaw))
    kids.append(kit("Plant", "Plant", [fx - sx * 0.6, 0, zs[door_col] + 1.6], yaw))
    if cols > 2:
        kids.append(kit("Bin", "Bin", [fx - sx * 0.55, 0, zs[0] - 0.6], yaw))
    return {"name": name + "Facade", "children": kids}


def containers(g):
    (x, z), (w, d) = g["at"], g["size"]
    along = w if g["alongX"] else d
    n = max(1, int(along // g["width"]))
    step = along / n
    out = []
    for i in range(n):
        off = -along / 2 + step * (i + 0.5)
        levels = g["stacks"][i % len(g["stacks"])]
        h = 2.6 * levels
        cx, cz = (x + off, z) if g["alongX"] else (x, z + off)
        size = [step - 0.12, h, d] if g["alongX"] else [w, h, step - 0.12]
        material = g["materials"][i % len(g["materials"])]
        o = box(f"{g['containers']}_{i}", [cx, h / 2, cz], size, material, nav="obstacle")
        # One collider per stack; drawn as its containers from tools/art/kit_harbour.py, each a unit
        # cube in the stack's space (its length along x: turned where the stack runs along x).
        o["components"] = [cp for cp in o["components"] if cp["type"] != "MeshRenderer"]
        o["children"] = [{"name": f"Container{k}", "transform": {
            "position": [0, r(-0.5 + (k + 0.5) / levels, 4), 0], "scale": [1, r(1 / levels, 4), 1],
            "rotation": [0, 90 if g["alongX"] else 0, 0]}, "components": [{"type": "MeshRenderer", "fields": {
                "mesh": f"models/harbour.glb#meshes/{'Container' if (i + k) % 2 == 0 else 'ContainerB'}",
                "materials": [mat(material)], "batch": True}}]} for k in range(levels)]
        out.append(o)
    return out


def crane(g):
    """A gantry crane from tools/art/kit_harbour.py's trusses: four legs, two girders, a boom and
    the driver's cab under it; no colliders (it stands over the blocks)."""
    (x, z), h, span = g["at"], g["height"], g["span"]
    a = math.radians(g["yaw"])
    ux, uz = math.cos(a), -math.sin(a)   # along the girders
    vx, vz = -uz, ux                      # across

    def part(name, piece, pos, size, rot=None):
        o = box(name, pos, size, g["material"], rot=rot, collider=False)
        o["components"][0]["fields"] = {"mesh": f"models/harbour.glb#meshes/{piece}",
                                        "materials": [mat(g["material"])], "batch": True}
        return o
    out = []
    for i, (su, sv) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        px, pz = x + ux * su * span / 2 + vx * sv * 4, z + uz * su * span / 2 + vz * sv * 4
        out.append(part(f"{g['crane']}Leg{i}", "CraneLeg", [px, h / 2, pz], [0.9, h, 0.9], rot=[0, g["yaw"], 0]))
    for sv in (-1, 1):
        out.append(part(f"{g['crane']}Girder{sv + 1}", "CraneGirder", [x + vx * sv * 4, h, z + vz * sv * 4],
                        [span + 2, 1.2, 1.2], rot=[0, g["yaw"], 0]))
    out.append(part(f"{g['crane']}Boom", "CraneBoom", [x + vx * 10, h + 1.5, z + vz * 10], [1.4, 1.0, 30],
                    rot=[0, g["yaw"], 0]))
    out.append(part(f"{g['crane']}Cab", "CraneCab", [x + vx * 5, h - 1.6, z + vz * 5], [2.2, 2.0, 2.2],
                    rot=[0, g["yaw"], 0]))
    return out


def rack(g):
    """A rack block: a solid core (the collider) lined on its long sides with pallet-rack bays of
    tools/art/kit_warehouse.py, as many as fit, their goods alternating."""
    (x, z), (w, d, h) = g["at"], g["size"]
    out = [box(g["rack"], [x, h / 2, z], [w, h, d], "rack_back", nav="obstacle")]
    long_x = w >= d
    length = w if long_x else d
    bays = max(1, int(length // 2.4))
    span = length / bays
    for side in (-1, 1):
        for k in range(bays):
            t = -length / 2 + span * (k + 0.5)
            if long_x:
                pos, yaw = [x + t, 0, z + side * d / 2], 0 if side > 0 else 180
            else:
                pos, yaw = [x + side * w / 2, 0, z + t], 90 if side > 0 else -90
            piece = "RackBay" if (k + (side > 0)) % 3 else "RackBayB"
            out.append({"name": f"{g['rack']}Bay{side + 1}_{k}", "transform": {
                "position": [r(c) for c in pos], "rotation": [0, yaw, 0],
                "scale": [r(span / 2.4, 4), r(h / 5.5, 4), 1]}, "components": [{"type": "MeshRenderer", "fields": {
                    "mesh": f"models/warehouse.glb#meshes/{piece}", "materials": [mat("weapon")], "batch": True}}]})
    return out


def crate(name, x, z, h=0.95, w=1.4):
    o = box(name, [x, h / 2, z], [w, h, w], "crate", nav="obstacle")
    # Drawn as the street kit's crate (its origin at the bottom), the collider stays the unit box.
    o["components"] = [c for c in o["components"] if c["type"] != "MeshRenderer"]
    o["children"] = [{"name": "Mesh", "transform": {"position": [0, -0.5, 0]}, "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "models/street.glb#meshes/Crate", "materials": [mat("weapon")],
                                            "batch": True}}]}]
    return o


ENEMY_KEYS = (["id", "at", "yaw"], {"cover": None, "crate": None, "crateHeight": 0.95, "roll": False,
                                    "kneel": False, "distance": 30, "behavior": "Passive"})


def enemy(e, index=0):
    x, z = e["at"]
    o = {"template": "templates/enemy.json", "id": e["id"], "name": e["id"],
         "transform": {"position": [x, 0, z], "rotation": [0, e["yaw"], 0]},
         "overrides": {"root": {"EnemyBasic": {"roll": e["roll"], "kneel": e["kneel"], "distance": e["distance"],
                                               "myBehavior": e["behavior"]}}}}
    if e["cover"]:
        o["overrides"]["root"]["EnemyBasic"]["cover"] = e["id"] + "c"
    if index % ENEMY_LOOKS:
        o["overrides"]["root"]["EnemyBasic"]["myBodyMesh"] = enemy_body_path(index % ENEMY_LOOKS)
    return o


def point(pid, x, z):
    return {"id": pid, "name": pid, "transform": {"position": [x, 0, z]}}


def timed_object(t):
    o = box(t["id"], t["pos"], t["size"], "timed", nav=None, collider=False)
    o["id"] = t["id"]
    return o


def barrel(b):
    x, z = b["at"]
    return {"template": "templates/barrel.json", "id": b["id"], "name": b["id"],
            "transform": {"position": [x, 0.5, z]},
            "overrides": {"root": {"BarrelBlow": {"enemiesAround": b["around"]}}}}


DOOR_TEMPLATES = {"gate": "templates/door.json", "roller": "templates/door_roller.json"}


def door(d, style):
    x, z = d["at"]
    return {"template": DOOR_TEMPLATES[style], "id": d["id"], "name": d["id"],
            "transform": {"position": [x, 0, z], "rotation": [0, d["yaw"], 0]}}


SET_KEYS = (["start", "route", "waves"], {"props": [], "barrels": [], "doors": [], "timed": [], "useless": []})


def battle_set(index, raw, where, door_style):
    s = fields(raw, where, *SET_KEYS)
    fields(s["start"], where + "/start", ["at", "yaw"])
    waves = [[fields(e, f"{where}/waves/{k}/{j}", *ENEMY_KEYS) for j, e in enumerate(w)]
             for k, w in enumerate(s["waves"])]
    children = []
    for k, p in enumerate(s["props"]):
        children += geometry_item(p, f"{where}/props/{k}")
    for w in waves:
        for e in w:
            if e["cover"]:
                children.append(point(e["id"] + "c", *e["cover"]))
                if e["crate"]:
                    children.append(crate("Crate" + e["id"].upper(), *e["crate"], h=e["crateHeight"]))
    barrels = [fields(b, f"{where}/barrels/{k}", ["id", "at", "around"]) for k, b in enumerate(s["barrels"])]
    children += [barrel(b) for b in barrels]
    # The looks take turns through the set, so neighbours differ.
    children += [enemy(e, i) for i, e in enumerate(e for w in waves for e in w)]
    doors = [door(fields(d, f"{where}/doors/{k}", ["id", "at", "yaw"]), door_style) for k, d in enumerate(s["doors"])]
    timed = [timed_object(fields(t, f"{where}/timed/{k}", ["id", "pos", "size"])) for k, t in enumerate(s["timed"])]
    useless = []
    for k, u in enumerate(s["useless"]):
        u = dict(u)
        uid = u.pop("id", None)
        if uid is None:
            raise DesignError(f"{where}/useless/{k}: missing key 'id'")
        useless += [o | {"id": uid} for o in geometry_item(u, f"{where}/useless/{k}")]
    children += doors + timed + useless
    return {"id": f"set{index}", "name": f"BattleSet{index}", "components": [
        {"type": "EnemyIterationCounter", "fields": {
            "enemyIterations": [{"enemyOnIteration": [e["id"] for e in w]} for w in waves],
            "doors": [d["id"] for d in doors], "uselessOptimizeObjects": [u["id"] for u in useless],
            "activateInTimeObjects": [t["id"] for t in timed]}}],
        "children": children}


# doorStyle: how the run's doors look: "gate" (steel gate leaves) or "roller" (a loading door).
SCENE_KEYS = (["scene", "sun", "renderSettings", "geometry", "sets"], {"standaloneWeapon": "pistol", "doorStyle": "gate"})


def load_scene(name):
    where = f"scenes/{name}.json"
    sc = fields(load(where), where, *SCENE_KEYS)
    if sc["doorStyle"] not in DOOR_TEMPLATES:
        raise DesignError(f"{where}/doorStyle: {sc['doorStyle']!r} is not one of {', '.join(DOOR_TEMPLATES)}")
    if not sc["sets"]:
        raise DesignError(f"{where}/sets: a level scene needs at least one battle-zone set")
    return sc


def level_scene(name, sc):
    where = f"scenes/{name}.json"
    sun = fields(sc["sun"], where + "/sun", ["rotation", "color", "intensity"])
    env = [{"name": "Sun", "transform": {"rotation": sun["rotation"]},
            "components": [{"type": "Light", "fields": {"color": sun["color"], "intensity": sun["intensity"]}},
                           {"type": "RenderSettings", "fields": sc["renderSettings"]}]}]
    geometry = []
    for k, g in enumerate(sc["geometry"]):
        geometry += geometry_item(g, f"{where}/geometry/{k}")
    n = len(sc["sets"])
    sets = [battle_set(i, s, f"{where}/sets/{i}", sc["doorStyle"]) for i, s in enumerate(sc["sets"])]
    controller_obj = {"id": "controller", "name": "GameController", "components": [
        {"type": "GameController", "fields": {"enemies": [f"set{i}" for i in range(n)],
                                              "positions": [f"start{i}" for i in range(n)],
                                              "enemyID": 0, "level": 0, "bloodVFX": "templates/blood.json"}}]}
    starts = []
    for i, s in enumerate(sc["sets"]):
        t = {"position": s["start"]["at"]}
        if s["start"]["yaw"]:
            t["rotation"] = [0, s["start"]["yaw"], 0]
        starts.append({"id": f"start{i}", "name": f"Start{i}", "transform": t})
    player = {"template": "templates/player_rig.json", "id": "player",
              "overrides": {"root": {"PlayerController": {"weapon": f"data/weapons/{sc['standaloneWeapon']}.json"}}}}
    write(sc["scene"], {"objects": env + geometry + starts + [player, controller_obj] + sets})


def main():
    table = load_levels()
    scenes = {name: load_scene(name) for name in table["scenes"]}
    materials()
    player_animation()
    player_rig()
    design_tracks(table, scenes)
    enemy_body()
    enemy_animation()
    enemy_templates()
    prop_templates()
    for name, sc in scenes.items():
        level_scene(name, sc)


if __name__ == "__main__":
    run(main)
