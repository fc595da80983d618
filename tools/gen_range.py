#!/usr/bin/env python3
"""Writes the firing range: its scene (yard, walls, targets by surface, moving targets, a spinning
sign), the walker with the three keyboard rigs (bolt-action sniper, grenade launcher, rocket
launcher: models, state machines, sounds, flashes, casings, grenades and rockets), their labels and
on-screen keys, the range's bullets, impacts and explosions, and their sounds and pictures.

The yard's layout is the designer table content/design/range.json; shapes, poses and sounds stay
here. Run from the repository root: python3 tools/gen_range.py [--out DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import raster  # noqa: E402
from content_io import ROOT, DesignError, emitter, fields, load, write  # noqa: E402
from content_io import run as run_main  # noqa: E402

M = "materials/range/"
T = "templates/range/"
A = "animation/range/"
SND = "sounds/range/"
SP = "sprites/range/"
UI = "sprites/ui/"


def r(v, n=4):
    return round(v, n)


def given(d, **keys):
    """d with those of keys that are set: the files leave out what the reader defaults."""
    d.update((k, v) for k, v in keys.items() if v)
    return d


# ---------------------------------------------------------------- materials

MATERIALS = {
    "sand": [0.74, 0.66, 0.52], "wall": [0.7, 0.68, 0.64], "wall_cap": [0.5, 0.5, 0.5],
    "pine": [0.86, 0.7, 0.46], "post": [0.5, 0.36, 0.22], "target_red": [0.86, 0.16, 0.12],
    "target_white": [0.96, 0.95, 0.9], "stone": [0.6, 0.6, 0.58], "steel": [0.46, 0.5, 0.56],
    "steel_dark": [0.24, 0.26, 0.3], "dummy": [0.86, 0.66, 0.46], "dummy_dark": [0.36, 0.3, 0.26],
    "crate": [0.66, 0.48, 0.28], "sign": [0.95, 0.72, 0.14], "lane": [0.93, 0.92, 0.86],
    "gun_black": [0.13, 0.14, 0.16], "gun_grey": [0.3, 0.32, 0.35], "gun_tan": [0.62, 0.52, 0.36],
    "gun_olive": [0.32, 0.37, 0.24], "warhead": [0.42, 0.46, 0.3], "brass": [0.85, 0.66, 0.26],
    "grenade": [0.26, 0.32, 0.2], "glove": [0.12, 0.12, 0.13], "sleeve": [0.2, 0.26, 0.22],
}


UNLIT = {
    # The scope's lens: dark glass at rest; the rig gives it its aiming colour.
    "lens": [0.08, 0.12, 0.2, 1], "sight_glass": [0.45, 0.75, 0.9, 0.25], "tracer": [1, 0.93, 0.7, 1],
    "flame": [1, 0.7, 0.25, 1],
}


def materials():
    for name, col in MATERIALS.items():
        write(f"{M}{name}.json", {"type": "Material", "color": col + [1], "lit": True})
    for name, col in UNLIT.items():
        write(f"{M}{name}.json", {"type": "Material", "color": col, "lit": False})


def mat(name):
    return f"{M}{name}.json"


# ---------------------------------------------------------------- sounds


def env(a, d, s, rel):
    return {"attack": a, "decay": d, "sustain": s, "release": rel}


def sound(name, layers, seed, gain=0.9):
    rel = f"{SND}{name}.json"
    write(rel, {"type": "AudioClip", "sampleRate": 22050, "gain": gain, "normalize": -1, "seed": seed,
                "layers": layers})
    return rel


def noise(dur, start=0.0, lowpass=None, highpass=None, gain=1.0, e=None):
    return given({"kind": "noise", "start": start, "duration": dur, "gain": gain}, lowpass=lowpass,
                 highpass=highpass, envelope=e)


def tone(wave, f0, dur, start=0.0, f1=None, gain=1.0, e=None):
    return given({"kind": "tone", "wave": wave, "frequency": f0, "duration": dur, "start": start, "gain": gain},
                 endFrequency=f1, envelope=e)


def sounds():
    s = {}
    s["sniper"] = sound("sniper_shot", [
        noise(0.55, lowpass=5200, e=env(0.001, 0.04, 0.3, 0.45)),
        tone("sine", 160, 0.4, f1=38, gain=0.9),
        noise(0.9, start=0.12, lowpass=700, gain=0.35, e=env(0.05, 0.3, 0.3, 0.5))], 41)
    s["silenced"] = sound("sniper_silenced", [
        noise(0.12, lowpass=1600, highpass=200, e=env(0.001, 0.03, 0.2, 0.07)),
        tone("square", 620, 0.05, start=0.06, gain=0.15)], 42)
    s["gl_shot"] = sound("launcher_shot", [
        tone("sine", 120, 0.22, f1=55, gain=1.0, e=env(0.002, 0.06, 0.4, 0.12)),
        noise(0.16, lowpass=900, gain=0.7, e=env(0.001, 0.05, 0.2, 0.09))], 43)
    s["rocket"] = sound("rocket_shot", [
        noise(1.1, lowpass=2400, highpass=150, gain=1.0, e=env(0.01, 0.2, 0.6, 0.7)),
        tone("saw", 90, 0.9, f1=60, gain=0.25)], 44)
    s["aim"] = sound("aim", [noise(0.14, lowpass=1800, highpass=300, gain=0.7, e=env(0.03, 0.05, 0.4, 0.06))], 45,
                     gain=0.5)
    s["holster"] = sound("holster", [
        noise(0.2, lowpass=1500, highpass=250, gain=0.8, e=env(0.02, 0.08, 0.3, 0.08)),
        tone("square", 1500, 0.03, start=0.16, gain=0.25)], 46, gain=0.6)
    s["take_out"] = sound("take_out", [
        tone("square", 1800, 0.03, gain=0.3), noise(0.18, start=0.02, lowpass=2000, highpass=300, gain=0.8,
                                                     e=env(0.02, 0.06, 0.3, 0.08)),
        tone("square", 1300, 0.04, start=0.2, gain=0.3)], 47, gain=0.6)
    s["bolt"] = sound("bolt_reload", [
        noise(0.05, highpass=2500, gain=0.7), tone("square", 900, 0.03, start=0.02, gain=0.3),
        noise(0.06, start=0.35, highpass=1800, gain=0.7), tone("triangle", 3200, 0.04, start=0.6, gain=0.3),
        noise(0.06, start=0.95, highpass=1500, gain=0.8), tone("square", 700, 0.04, start=0.97, gain=0.3)], 48,
        gain=0.7)
    s["tube"] = sound("tube_reload", [
        noise(0.25, lowpass=1200, highpass=200, gain=0.7, e=env(0.05, 0.1, 0.4, 0.1)),
        tone("square", 500, 0.05, start=0.5, gain=0.35), noise(0.05, start=0.52, highpass=2000, gain=0.7)], 49,
        gain=0.7)
    s["knife"] = sound("knife", [noise(0.22, lowpass=6000, highpass=2500, gain=0.8, e=env(0.06, 0.05, 0.5, 0.1))],
                       50, gain=0.5)
    s["explosion"] = sound("explosion", [
        noise(1.6, lowpass=1000, gain=1.0, e=env(0.002, 0.3, 0.35, 1.1)),
        tone("sine", 60, 1.1, f1=24, gain=1.0), noise(0.3, highpass=3000, gain=0.3, e=env(0.001, 0.1, 0.2, 0.15))],
        51)
    # One hit sound per surface: a knock for wood, a chip for stone, a ring for steel, a thud for flesh.
    s["wood"] = sound("hit_wood", [
        tone("triangle", 340, 0.09, f1=220, gain=0.9, e=env(0.001, 0.03, 0.3, 0.05)),
        noise(0.06, lowpass=2400, gain=0.6, e=env(0.001, 0.02, 0.2, 0.03))], 52, gain=0.8)
    s["stone"] = sound("hit_stone", [
        noise(0.12, highpass=1800, gain=0.9, e=env(0.001, 0.03, 0.2, 0.07)),
        tone("square", 2400, 0.03, gain=0.2), noise(0.2, start=0.04, lowpass=900, gain=0.3)], 53, gain=0.8)
    s["metal"] = sound("hit_metal", [
        tone("sine", 1870, 0.8, gain=0.7, e=env(0.001, 0.1, 0.35, 0.6)),
        tone("sine", 2930, 0.6, gain=0.35, e=env(0.001, 0.08, 0.3, 0.4)),
        noise(0.03, highpass=4000, gain=0.5)], 54, gain=0.7)
    s["flesh"] = sound("hit_flesh", [
        noise(0.12, lowpass=600, gain=1.0, e=env(0.001, 0.04, 0.3, 0.06)),
        tone("sine", 110, 0.1, f1=60, gain=0.7)], 55, gain=0.8)
    s["dirt"] = sound("hit_dirt", [noise(0.1, lowpass=1400, highpass=200, gain=0.8, e=env(0.001, 0.03, 0.2, 0.06))],
                      56, gain=0.6)
    return s


# ---------------------------------------------------------------- pictures


def sprite(name, w, h, shapes, **fields_):
    """Draws SP/name.png and writes the sprite that shows it."""
    raster.draw(os.path.join(ROOT, f"{SP}{name}.png"), w, h, shapes)
    write(f"{SP}{name}.json", {"type": "Sprite", "image": f"{SP}{name}.png", **fields_})


def pictures():
    W = (255, 255, 255, 255)
    black = (6, 8, 10, 255)
    # The sniper's view through the scope: black all round a round window, with a thin cross
    # and stadia marks, so the zoomed yard shows through the middle.
    # The window is a fifth of the picture across: at the aiming zoom it spans the screen's width
    # and the black covers the rest of the portrait view.
    R = 0.1
    c = 0.5
    sprite("scope_view", 768, 768, [
        (raster.cut(raster.rect(0, 0, 1, 1), raster.circle(c, c, R)), black),
        (raster.ring(c, c, R, 0.003), (40, 40, 40, 255)),
        (raster.union(raster.rect(c - R, c - 0.0015, c - R * 0.35, c + 0.0015),
                      raster.rect(c + R * 0.35, c - 0.0015, c + R, c + 0.0015),
                      raster.rect(c - 0.0015, c - R, c + 0.0015, c - R * 0.35),
                      raster.rect(c - 0.0015, c + R * 0.35, c + 0.0015, c + R)), black),
        (raster.union(raster.rect(c - 0.0005, c - R * 0.35, c + 0.0005, c + R * 0.35),
                      raster.rect(c - R * 0.35, c - 0.0005, c + R * 0.35, c + 0.0005)), black),
        (raster.union(*[raster.rect(c - 0.003, c + k * R * 0.08, c + 0.003, c + k * R * 0.08 + 0.0012)
                        for k in (1, 2, 3)]), black),
    ], pixelsPerUnit=100)
    # The grenade launcher's holographic sight: a red ring and dot.
    sprite("holo", 256, 256, [
        (raster.ring(0.5, 0.5, 0.3, 0.035), (255, 60, 40, 230)),
        (raster.circle(0.5, 0.5, 0.035), (255, 70, 50, 255)),
        (raster.union(raster.rect(0.49, 0.06, 0.51, 0.16), raster.rect(0.49, 0.84, 0.51, 0.94)), (255, 60, 40, 200))],
           pixelsPerUnit=100)
    sprite("crosshair", 96, 96, [
        (raster.union(raster.rect(0.47, 0.08, 0.53, 0.34), raster.rect(0.47, 0.66, 0.53, 0.92),
                      raster.rect(0.08, 0.47, 0.34, 0.53), raster.rect(0.66, 0.47, 0.92, 0.53)), W),
        (raster.circle(0.5, 0.5, 0.04), W)])
    # Rings of a wooden target's face, drawn on its board.
    sprite("target_face", 256, 256, [
        (raster.circle(0.5, 0.5, 0.48), (245, 242, 230, 255)),
        (raster.ring(0.5, 0.5, 0.4, 0.06), (205, 40, 30, 255)),
        (raster.ring(0.5, 0.5, 0.26, 0.06), (205, 40, 30, 255)),
        (raster.circle(0.5, 0.5, 0.12), (205, 40, 30, 255))], pixelsPerUnit=256)


# ---------------------------------------------------------------- shapes


def part(name, prim, pos, scale, material, rot=None, tag=None, digits=4):
    t = given({"position": [r(v, digits) for v in pos], "scale": [r(v, digits) for v in scale]}, rotation=rot)
    return given({"name": name, "transform": t, "components": [
        {"type": "MeshRenderer", "fields": {"primitive": prim, "materials": [mat(material)]}}]}, tag=tag)


def skinned(name, id, parts_, materials_, pos=(0, 0, 0)):
    """An attachment drawn as one skinned renderer over its own node, so the rig can show or hide
    it whole."""
    ps = [{"bone": id, "primitive": p[0], "position": p[1], "scale": p[2], "material": p[3],
           **({"rotation": p[4]} if len(p) > 4 else {})} for p in parts_]
    return {"id": id, "name": name, "transform": {"position": list(pos)}, "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"parts": ps, "materials": [mat(m) for m in materials_]}}]}


CYL_Z = [90, 0, 0]  # a cylinder's axis is its y: this lays it along z


def muzzle_fx(id_, pos, size=0.06):
    return {"id": id_, "name": "MuzzleFlash", "transform": {"position": pos}, "components": [
        {"type": "ParticleEmitter", "fields": {"playOnAwake": False, "duration": 0.03, "startLifetime": 0.045,
                                                "startSpeed": 0.6, "startSize": size, "endSizeFactor": 1.6,
                                                "coneAngle": 12, "startColor": [1, 0.92, 0.62, 1],
                                                "endColor": [1, 0.5, 0.15, 0], "bursts": [{"time": 0, "count": 1}],
                                                "blend": "Additive"}},
        {"type": "MuzzleLight", "fields": {"color": [1, 0.7, 0.35, 1], "strength": 0.2}}]}


def spark_fx(id_, pos):
    return {"id": id_, "name": "Sparks", "transform": {"position": pos}, "components": [
        {"type": "ParticleEmitter", "fields": {"playOnAwake": False, "duration": 0.1, "startLifetime": 0.22,
                                                "lifetimeJitter": 0.08, "startSpeed": 3, "speedJitter": 1.2,
                                                "startSize": 0.012, "endSizeFactor": 0.3, "gravityModifier": 0.7,
                                                "coneAngle": 30, "startColor": [1, 0.9, 0.5, 1],
                                                "endColor": [1, 0.4, 0.1, 0], "blend": "Additive"}}]}


def audio(id_, volume=0.9):
    return {"id": id_, "name": id_[0].upper() + id_[1:], "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": False, "output": "sounds/sfx_mixer.json", "volume": volume}}]}


# ---------------------------------------------------------------- templates: bullets, impacts, blasts


def impact(name, count, speed, size, life, gravity, start, end, clip, cone=55, volume=0.6):
    rel = f"{T}impact_{name}.json"
    write(rel, {"type": "Template", "object": {"name": f"Impact{name.capitalize()}", "components": [
        emitter(count, speed, size, life, gravity, start, end, cone),
        {"type": "AudioSource", "fields": {"clip": clip, "playOnAwake": True, "volume": volume,
                                           "output": "sounds/sfx_mixer.json"}},
        {"type": "DestroyMe", "fields": {"time": 2}}]}})
    return rel


def effect_templates(s):
    fx = {
        "wood": impact("wood", 14, 2.4, 0.035, 0.5, 1.2, [0.8, 0.62, 0.38, 1], [0.6, 0.45, 0.25, 0], s["wood"]),
        "stone": impact("stone", 16, 2.0, 0.06, 0.7, 0.6, [0.72, 0.7, 0.66, 0.95], [0.6, 0.58, 0.55, 0], s["stone"]),
        "metal": impact("metal", 18, 5.0, 0.014, 0.26, 1.3, [1, 0.92, 0.55, 1], [1, 0.45, 0.1, 0], s["metal"], 75),
        "flesh": impact("flesh", 12, 1.8, 0.045, 0.4, 1.0, [0.72, 0.04, 0.04, 1], [0.35, 0, 0, 0], s["flesh"]),
        "dirt": impact("dirt", 12, 1.8, 0.06, 0.6, 0.8, [0.72, 0.64, 0.5, 0.9], [0.6, 0.55, 0.45, 0], s["dirt"]),
    }
    write(f"{T}bullet.json", {"type": "Template", "object": {"name": "RangeBullet", "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.02, "useGravity": False}},
        {"type": "SurfaceImpact", "fields": {"wood": fx["wood"], "stone": fx["stone"], "metal": fx["metal"],
                                             "flesh": fx["flesh"], "other": fx["dirt"]}},
        {"type": "DestroyMe", "fields": {"time": 1.5}}],
        "children": [{"name": "Tracer", "transform": {"scale": [0.008, 0.008, 0.001]}, "components": [
            {"type": "MeshRenderer", "enabled": False, "fields": {"primitive": "Box", "materials": [mat("tracer")]}},
            {"type": "TracerStreak", "fields": {"length": 2.4, "width": 0.008, "minDistance": 2.5}}]}]}})
    write(f"{T}casing.json", {"type": "Template", "object": {
        "name": "Casing", "transform": {"scale": [0.014, 0.014, 0.055]}, "components": [
            {"type": "Rigidbody", "fields": {"mass": 0.01, "drag": 0.1}},
            {"type": "BoxCollider", "fields": {"size": [1, 1, 1], "bounciness": 0.45, "friction": 0.4}},
            {"type": "CasingEject", "fields": {"speed": 2.4, "landingDelay": 0.45}},
            {"type": "MeshRenderer", "fields": {"primitive": "Cylinder", "materials": [mat("brass")]}},
            {"type": "DestroyMe", "fields": {"time": 3}}]}})
    write(f"{T}explosion.json", {"type": "Template", "object": {"name": "Explosion", "components": [
        {"type": "ParticleEmitter", "fields": {"playOnAwake": True, "duration": 0.3, "startLifetime": 0.9,
                                                "lifetimeJitter": 0.3, "startSpeed": 6, "speedJitter": 3,
                                                "startSize": 1.0, "endSizeFactor": 2.4, "gravityModifier": -0.1,
                                                "coneAngle": 180, "startColor": [1, 0.72, 0.2, 1],
                                                "endColor": [0.25, 0.22, 0.2, 0], "bursts": [{"time": 0, "count": 60}]}},
        {"type": "MuzzleLight", "fields": {"color": [1, 0.6, 0.25, 1], "strength": 0.6}},
        {"type": "AudioSource", "fields": {"clip": s["explosion"], "playOnAwake": True, "volume": 1,
                                           "output": "sounds/sfx_mixer.json"}},
        {"type": "DestroyMe", "fields": {"time": 3}}],
        "children": [{"name": "Smoke", "components": [
            {"type": "ParticleEmitter", "fields": {"playOnAwake": True, "duration": 0.4, "startLifetime": 2.2,
                                                    "lifetimeJitter": 0.6, "startSpeed": 1.6, "speedJitter": 0.8,
                                                    "startSize": 1.4, "endSizeFactor": 2.5, "gravityModifier": -0.08,
                                                    "coneAngle": 70, "startColor": [0.32, 0.3, 0.28, 0.8],
                                                    "endColor": [0.5, 0.5, 0.5, 0],
                                                    "bursts": [{"time": 0.05, "count": 24}]}}]}]}})
    blast = f"{T}explosion.json"
    # The hand grenade bounces and goes off on its fuse; the launcher's grenade and the rocket
    # go off where they land.
    write(f"{T}hand_grenade.json", {"type": "Template", "object": {"name": "HandGrenade", "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.4, "drag": 0.05}},
        {"type": "SphereCollider", "fields": {"radius": 0.5, "bounciness": 0.35, "friction": 0.6}},
        {"type": "Explosive", "fields": {"launchSpeed": 11, "explodeOnContact": False, "fuse": 1.8,
                                         "explosion": blast, "radius": 4.5, "force": 9}},
        {"type": "MeshRenderer", "fields": {"primitive": "Sphere", "materials": [mat("grenade")]}}],
        "transform": {"scale": [0.08, 0.1, 0.08]}}})
    write(f"{T}launcher_grenade.json", {"type": "Template", "object": {"name": "LauncherGrenade", "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.25}},
        {"type": "Explosive", "fields": {"launchSpeed": 30, "fuse": 6, "explosion": blast, "radius": 4,
                                         "force": 8}}],
        "children": [part("Shell", "Sphere", [0, 0, 0], [0.045, 0.045, 0.07], "grenade"),
                     part("Band", "Cylinder", [0, 0, 0.02], [0.046, 0.01, 0.046], "brass", CYL_Z)]}})
    write(f"{T}rocket.json", {"type": "Template", "object": {"name": "Rocket", "components": [
        {"type": "Rigidbody", "fields": {"mass": 1.5, "useGravity": False}},
        {"type": "Explosive", "fields": {"launchSpeed": 34, "fuse": 5, "explosion": blast, "radius": 5.5,
                                         "force": 14}}],
        "children": [part("Body", "Cylinder", [0, 0, 0.12], [0.05, 0.22, 0.05], "warhead", CYL_Z),
                     part("Head", "Sphere", [0, 0, -0.12], [0.1, 0.1, 0.22], "warhead"),
                     part("FinL", "Box", [-0.05, 0, 0.3], [0.05, 0.005, 0.08], "steel_dark"),
                     part("FinR", "Box", [0.05, 0, 0.3], [0.05, 0.005, 0.08], "steel_dark"),
                     part("Flame", "Sphere", [0, 0, 0.38], [0.05, 0.05, 0.12], "flame"),
                     {"name": "Trail", "transform": {"position": [0, 0, 0.4]}, "components": [
                         {"type": "ParticleEmitter", "fields": {"playOnAwake": True, "looping": True, "duration": 1,
                                                                 "rateOverTime": 90, "startLifetime": 0.9,
                                                                 "lifetimeJitter": 0.3, "startSpeed": 0.4,
                                                                 "startSize": 0.22, "endSizeFactor": 3.2,
                                                                 "gravityModifier": -0.02, "coneAngle": 12,
                                                                 "startColor": [0.9, 0.88, 0.85, 0.75],
                                                                 "endColor": [0.6, 0.6, 0.6, 0]}}]}]}})
    return {"bullet": f"{T}bullet.json", "casing": f"{T}casing.json", "hand": f"{T}hand_grenade.json",
            "gl": f"{T}launcher_grenade.json", "rocket": f"{T}rocket.json"}


# ---------------------------------------------------------------- rig animation

HIP = [0.13, -0.15, -0.34]  # a rig's rest place in camera space


def curve(path, prop, keys, component=None):
    return given({"path": path, "property": prop, "keys": [[r(t), r(v)] for t, v in keys]}, component=component)


def move_curves(keys):
    """keys: [(time, pos, rot)] of "Model"."""
    out = []
    for i, ax in enumerate("xyz"):
        out.append(curve("Model", f"localPosition.{ax}", [[k[0], k[1][i]] for k in keys]))
        out.append(curve("Model", f"localRotation.{ax}", [[k[0], k[2][i]] for k in keys]))
    return out


def rig_controller(key, aim_pos, bools, states_extra, reload_states, scoped=False, aim_bools=("Aim",),
                   reload_sound=None):
    """The rig's state machine. Poses of "Model" in the rig's space: hip is zero, aim brings the
    sight onto the view's axis. A scoped rig hides its model behind the scope view once raised."""
    hip = ([0, 0, 0], [0, 0, 0])
    aim = (aim_pos, [0, 0, 0])
    low = ([0.02, -0.12, 0.06], [-35, 25, 10])

    def shown(model, view, t=0.0):
        if not scoped:
            return []
        return [curve("Model", "active", [[t, 1 if model else 0]]), curve("ScopeView", "active", [[t, 1 if view else 0]])]

    clips = {}

    def clip(name, length, curves, loop=False, events=None):
        rel = f"{A}{key}_{name}.json"
        write(rel, given({"type": "AnimationClip", "length": r(length), "loop": loop, "curves": curves},
                         events=events))
        clips[name] = rel
        return rel

    clip("idle", 2.0, move_curves([(0, *hip), (1.0, [0, -0.004, 0], [0.6, 0, 0]), (2.0, *hip)]) + shown(1, 0), True)
    clip("walk", 0.7, move_curves([(0, *hip), (0.175, [0.012, -0.012, 0], [0, 0, -2]), (0.35, *hip),
                                   (0.525, [-0.012, -0.012, 0], [0, 0, 2]), (0.7, *hip)]) + shown(1, 0), True)
    clip("run", 0.5, move_curves([(0, [0.03, -0.04, 0.05], [-8, 28, 12]), (0.25, [0.045, -0.06, 0.05], [-12, 30, 8]),
                                  (0.5, [0.03, -0.04, 0.05], [-8, 28, 12])]) + shown(1, 0), True)
    raise_t = 0.2
    clip("aim_in", raise_t + 0.05, move_curves([(0, *hip), (raise_t, *aim)]) +
         ([curve("Model", "active", [[0, 1], [raise_t, 0]]), curve("ScopeView", "active", [[0, 0], [raise_t, 1]])]
          if scoped else []))
    clip("fire", 0.35, move_curves([(0, *hip), (0.04, [0, 0.012, 0.06], [8, 0, 0]), (0.35, *hip)]) + shown(1, 0))
    clip("aim_fire", 0.3, move_curves([(0, *aim), (0.04, [aim_pos[0], aim_pos[1] + 0.004, aim_pos[2] + 0.02],
                                                   [2.5, 0, 0]), (0.3, *aim)]) + shown(0, 1))
    clip("knife1", 0.55, move_curves([(0, *hip), (0.12, [-0.1, 0.02, -0.05], [0, -40, 20]),
                                      (0.3, [0.06, -0.02, -0.1], [0, 30, -10]), (0.55, *hip)]) + shown(1, 0))
    clip("knife2", 0.6, move_curves([(0, *hip), (0.15, [0, 0.08, 0.05], [30, 0, 0]),
                                     (0.3, [0, -0.06, -0.12], [-25, 0, 0]), (0.6, *hip)]) + shown(1, 0))
    clip("grenade", 0.9, move_curves([(0, *hip), (0.2, *low), (0.7, *low), (0.9, *hip)]) + shown(1, 0))
    clip("inspect", 2.2, move_curves([(0, *hip), (0.4, [-0.08, 0.04, 0.06], [10, -45, 30]),
                                      (1.3, [-0.08, 0.04, 0.06], [15, -55, 35]), (1.8, [-0.04, 0.02, 0.0], [0, 20, -10]),
                                      (2.2, *hip)]) + shown(1, 0))
    clip("holster", 0.4, move_curves([(0, *hip), (0.4, [0.05, -0.3, 0.1], [-50, 10, 0])]) + shown(1, 0))
    for name, length, extra in reload_states:
        clip(name, length, move_curves([(0, *low), (length, *low)] if extra else
                                       [(0, *hip), (0.2, *low), (length - 0.2, *low), (length, *hip)]) + shown(1, 0))
    if scoped:
        clip("aim_held", 0.5, move_curves([(0.0, *aim)]) + shown(0, 1), True)

    aim_cond = [{"parameter": b, "mode": "true"} for b in aim_bools[:1]]
    not_aim = [{"parameter": b, "mode": "false"} for b in aim_bools[:1]]
    states = [{"name": "Idle", "clip": clips["idle"], "loop": True},
              {"name": "Walk", "clip": clips["walk"], "loop": True},
              {"name": "Run", "clip": clips["run"], "loop": True},
              {"name": "Aiming", "clip": clips["aim_in"]},
              {"name": "Fire", "clip": clips["fire"]},
              {"name": "Aim Fire", "clip": clips["aim_fire"]},
              {"name": "Knife Attack 1", "clip": clips["knife1"],
               "behaviours": [{"type": "PlaySoundScript", "soundClip": f"{SND}knife.json"}]},
              {"name": "Knife Attack 2", "clip": clips["knife2"],
               "behaviours": [{"type": "PlaySoundScript", "soundClip": f"{SND}knife.json"}]},
              {"name": "GrenadeThrow", "clip": clips["grenade"]},
              {"name": "Inspect", "clip": clips["inspect"]},
              {"name": "Holstered", "clip": clips["holster"]}]
    for name, length, extra in reload_states:
        st = {"name": states_extra[name], "clip": clips[name]}
        if reload_sound and name == reload_states[0][0]:
            st["behaviours"] = [{"type": "PlaySoundScript", "soundClip": reload_sound}]
        states.append(st)
    back = {"hasExitTime": True, "exitTime": 1, "duration": 0.08}
    tr = [
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "true"}], "duration": 0.15},
        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "false"}], "duration": 0.15},
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "mode": "true"}], "duration": 0.15},
        {"from": "Walk", "to": "Run", "conditions": [{"parameter": "Run", "mode": "true"}], "duration": 0.15},
        {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Run", "mode": "false"}], "duration": 0.15},
        {"from": "Idle", "to": "Aiming", "conditions": aim_cond, "duration": 0},
        {"from": "Walk", "to": "Aiming", "conditions": aim_cond, "duration": 0},
        {"from": "Aiming", "to": "Idle", "conditions": not_aim, "duration": 0},
        {"from": "Aim Fire", "to": "Idle", "conditions": not_aim, "duration": 0},
        {"from": "Aim Fire", "to": "Aiming", **back, "duration": 0},
        {"from": "Fire", "to": "Idle", **back},
        {"from": "Knife Attack 1", "to": "Idle", **back},
        {"from": "Knife Attack 2", "to": "Idle", **back},
        {"from": "GrenadeThrow", "to": "Idle", **back},
        {"from": "Inspect", "to": "Idle", **back},
        {"from": "any", "to": "Inspect", "conditions": [{"parameter": "Inspect"}], "duration": 0.1},
        {"from": "Idle", "to": "Holstered", "conditions": [{"parameter": "Holster", "mode": "true"}], "duration": 0.1},
        {"from": "Walk", "to": "Holstered", "conditions": [{"parameter": "Holster", "mode": "true"}], "duration": 0.1},
        {"from": "Holstered", "to": "Idle", "conditions": [{"parameter": "Holster", "mode": "false"}], "duration": 0.15},
    ]
    names = [states_extra[n] for n, _, _ in reload_states]
    for a, b in zip(names, names[1:]):
        tr.append({"from": a, "to": b, **back, "duration": 0.05})
    tr.append({"from": names[-1], "to": "Idle", **back})
    params = [{"name": b, "type": "bool"} for b in bools] + [{"name": "Inspect", "type": "trigger"}]
    rel = f"{A}{key}.json"
    write(rel, {"type": "AnimatorController", "parameters": params,
                "layers": [{"name": "Base", "defaultState": "Idle", "states": states, "transitions": tr}]})
    return rel


# ---------------------------------------------------------------- the three rigs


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
    return [muzzle_fx(p + "Flash", [0, 0, z], flash_size), spark_fx(p + "Sparks", [0, 0, z])]


def links(p):
    """A rig's references to its own effects, sources and labels, by the ids its prefix gives them."""
    return {"enableMuzzleFlash": True, "muzzleParticles": p + "Flash", "enableSparks": True,
            "sparkParticles": p + "Sparks", "mainAudioSource": p + "Main", "shootAudioSource": p + "Shoot",
            "timescaleText": p + "Time", "currentWeaponText": p + "Name", "currentAmmoText": p + "Ammo",
            "totalAmmoText": p + "Total"}


def sniper(fx, s, active):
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
    aim = [r(-HIP[0]), r(-HIP[1] - 0.075), r(-HIP[2] - 0.12 - 0.104)]
    view = {"id": k + "View", "name": "ScopeView", "active": False,
            "transform": {"position": [r(-HIP[0]), r(-HIP[1]), r(-HIP[2] - 0.1)], "scale": [0.0065, 0.0065, 0.0065]},
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": SP + "scope_view.json"}}]}
    reload_states = [("reload_open", 0.5, False), ("insert", 0.45, True), ("reload_close", 0.45, True)]
    names = {"reload_open": "Reload Open", "insert": "Inser Shell", "reload_close": "Reload Close"}
    # The bolt's sound rides on its first reload state, so the R key and the automatic reload sound alike.
    ctrl = rig_controller("sniper", aim, ["Aim", "Holster", "Walk", "Run"], names, reload_states, scoped=True,
                          reload_sound=s["bolt"])
    comp = {"type": "BoltActionSniperScriptMorv", "fields": {
        "gunCamera": "wcam", "fovSpeed": 15, "defaultFov": 60, "aimFOV": 12, "weaponName": "BOLT-ACTION SNIPER",
        "silencer": False, "WeaponAttachmentRenderers": {"silencerRenderer": k + "Silencer"},
        "weaponSway": False, "fireRate": 1, "autoReload": True, "autoReloadDelay": 1, "ammo": 5,
        "bulletForce": 400, "grenadeSpawnDelay": 0.35, "scopeRenderMaterial": mat("lens"),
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
            "transform": {"position": [r(-HIP[0] - 0.15), r(-HIP[1] - 0.05), r(-HIP[2] - 0.5)], "rotation": [18, 0, 0]}}


def grenade_launcher(fx, s, active):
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
    aim = [r(-HIP[0]), r(-HIP[1] - 0.077), r(-HIP[2] - 0.45 + 0.03)]
    reload_states = [("reload", 1.4, False)]
    ctrl = rig_controller("launcher", aim, ["Aim", "Aim Scope 1", "Aim Scope 2", "Aim Scope 3", "Aim Scope 4",
                                             "Holster", "Walk", "Run"],
                          {"reload": "Reload"}, reload_states, aim_bools=("Aim Scope 2",))
    comp = {"type": "GrenadeLauncherScriptMorv", "fields": {
        "gunCamera": "wcam", "fovSpeed": 15, "defaultFov": 60, "weaponName": "GRENADE LAUNCHER",
        "scope2": True, "scope2Texture": SP + "holo.json", "scope2TextureSize": 0.01, "scope2AimFOV": 36,
        "ironSights": False, "alwaysShowIronSights": True,
        "WeaponAttachmentRenderers": {"scope2Renderer": k + "Holo", "ironSightsRenderer": k + "Iron",
                                      "scope2RenderMesh": k + "HoloLens", "scope2SpriteRenderer": k + "Reticle"},
        "weaponSway": True, "swayAmount": 0.01, "maxSwayAmount": 0.03, "swaySmoothValue": 6,
        "autoReloadDelay": 0.6, "grenadeSpawnDelay": 0.35, **links(k),
        "Prefabs": {"projectilePrefab": fx["gl"], "grenadePrefab": fx["hand"]},
        "Spawnpoints": {"bulletSpawnPoint": k + "Muzzle", "grenadeSpawnPoint": k + "Throw"},
        "SoundClips": {"shootSound": s["gl_shot"], "takeOutSound": s["take_out"], "holsterSound": s["holster"],
                       "reloadSound": s["tube"], "aimSound": s["aim"]}}}
    return rig_object(k, "GrenadeLauncher", comp, model, [], active, ctrl)


def rocket_launcher(fx, s, active):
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
    aim = [r(-HIP[0] + 0.07), r(-HIP[1] - 0.075), r(-HIP[2] - 0.42 + 0.115)]
    reload_states = [("reload", 1.6, False)]
    ctrl = rig_controller("rocket", aim, ["Aim", "Holster", "Walk", "Run"], {"reload": "Reload"}, reload_states)
    comp = {"type": "RocketLauncherScriptMorv", "fields": {
        "gunCamera": "wcam", "fovSpeed": 12, "defaultFov": 60, "aimFov": 38, "weaponName": "ROCKET LAUNCHER",
        "projectileRenderer": k + "Rocket", "weaponSway": True, "swayAmount": 0.01, "maxSwayAmount": 0.03,
        "swaySmoothValue": 5, "autoReloadDelay": 1.2, "showProjectileDelay": 1.6, "grenadeSpawnDelay": 0.35,
        **links(k),
        "Prefabs": {"projectilePrefab": fx["rocket"], "grenadePrefab": fx["hand"]},
        "Spawnpoints": {"bulletSpawnPoint": k + "Muzzle", "grenadeSpawnPoint": k + "Throw"},
        "SoundClips": {"shootSound": s["rocket"], "takeOutSound": s["take_out"], "holsterSound": s["holster"],
                       "reloadSound": s["tube"], "aimSound": s["aim"]}}}
    return rig_object(k, "RocketLauncher", comp, model, [], active, ctrl)


# ---------------------------------------------------------------- the interface


WHITE = [1, 1, 1, 1]
INK = [0.09, 0.1, 0.14, 1]
ACCENT = [1.0, 0.76, 0.16, 1]
KEYCOL = [0.1, 0.12, 0.18, 0.72]


def rt(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def el(name, anchor, pos, size, comps=(), children=(), id=None, active=True, pivot=(0.5, 0.5), amax=None):
    o = given({"name": name, "components": [rt(anchor, amax or anchor, pos, size, pivot)] + list(comps)},
              children=list(children), id=id)
    if not active:
        o["active"] = False
    return o


def text(t, size, color=WHITE, align="MiddleCenter", bold=True):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "color": color, "alignment": align, "bold": bold,
                                       "wrap": False, "outlineWidth": 3, "outlineColor": [0.02, 0.03, 0.06, 0.85]}}


def key(name, caption, k, anchor, pos, size=(170, 130), toggle=False, fsize=40, color=KEYCOL):
    b = [{"type": "Image", "fields": {"color": color, "sprite": UI + "round.json", "raycastTarget": True}},
         {"type": "Button", "fields": {}},
         {"type": "KeyButton", "fields": {"key": k, "toggle": toggle}}]
    return el(name, anchor, pos, size, comps=b, children=[
        el("Caption", (0, 0), (0, 0), (0, 0), comps=[text(caption, fsize)], amax=(1, 1))])


def rig_keys():
    """The keys only a keyboard rig answers: the time scale and its actions. They live on the rigs'
    panels, so the bow (which answers none of them) shows none."""
    times = [key(f"Time{i}", ["1", "0.5", "0.25", "0.1", "0"][i - 1], f"Alpha{i}", (0, 1), (400 + (i - 1) * 130, -110),
                 (118, 100), fsize=36) for i in range(1, 6)]
    actions = [key("Aim", "AIM", "LeftAlt", (1, 0), (-150, 470), (230, 150), toggle=True, fsize=46,
                   color=[0.75, 0.55, 0.1, 0.8]),
               key("Reload", "RELOAD", "R", (1, 0), (-150, 310), (230, 130), fsize=36),
               key("Grenade", "GRENADE", "G", (1, 0), (-390, 470), (220, 130), fsize=34),
               key("Knife", "KNIFE", "Q", (1, 0), (-390, 310), (220, 130), fsize=36),
               key("Inspect", "INSPECT", "T", (1, 0), (-150, 160), (230, 110), fsize=32),
               key("Holster", "HOLSTER", "E", (1, 0), (-390, 160), (220, 110), fsize=32)]
    return times + actions


def rig_panel(p, active):
    """The four labels one rig writes: weapon name or "OUT OF AMMO", magazine count and size, and
    the time scale; and the keys the rig answers."""
    return el(p + "Panel", (0, 0), (0, 0), (0, 0), amax=(1, 1), id=p + "Panel", active=active, children=[
        el("Name", (0.5, 0), (0, 700), (900, 70), id=p + "Name", comps=[text("", 50)]),
        el("Ammo", (0.5, 0), (-115, 610), (170, 100), id=p + "Ammo", comps=[text("0", 88, ACCENT, "MiddleRight")]),
        el("Slash", (0.5, 0), (0, 600), (60, 80), comps=[text("/", 60, [1, 1, 1, 0.7])]),
        el("Total", (0.5, 0), (115, 600), (170, 80), id=p + "Total", comps=[text("0", 56, [1, 1, 1, 0.8], "MiddleLeft")]),
        el("TimeCaption", (0, 1), (230, -90), (180, 50), comps=[text("TIME", 34, [1, 1, 1, 0.7])]),
        el("Time", (0, 1), (230, -140), (180, 70), id=p + "Time", comps=[text("1.0", 56, ACCENT)])] + rig_keys())


def bow_panel():
    return el("bowPanel", (0, 0), (0, 0), (0, 0), amax=(1, 1), id="bowPanel", active=False, children=[
        el("Name", (0.5, 0), (0, 700), (900, 70), comps=[text("BOW", 50)]),
        el("Hint", (0.5, 0), (0, 620), (900, 60), comps=[text("HOLD TO DRAW, LET GO TO SHOOT", 36, [1, 1, 1, 0.8])])])


def hud(rigs):
    panels = [rig_panel(p, i == 0) for i, p in enumerate(rigs) if p != "bow"] + [bow_panel()]
    back = key("Back", "BACK", "Escape", (0, 1), (100, -110), (170, 110), fsize=40, color=[0.16, 0.18, 0.26, 0.9])
    tabs = [key(f"Take{i}", cap, f"Alpha{6 + i}", (0.5, 1), (-375 + i * 250, -250), (235, 100), fsize=30,
                color=[0.16, 0.18, 0.26, 0.85])
            for i, cap in enumerate(["6  SNIPER", "7  GRENADE L.", "8  ROCKET L.", "9  BOW"])]
    pad = [key("Forward", "W", "W", (0, 0), (260, 470)), key("Back", "S", "S", (0, 0), (260, 190)),
           key("Left", "A", "A", (0, 0), (90, 330)), key("Right", "D", "D", (0, 0), (430, 330)),
           key("Run", "RUN", "LeftShift", (0, 0), (260, 330), toggle=True, fsize=34)]
    pad[1]["name"] = "Backward"
    cross = el("Crosshair", (0.5, 0.5), (0, 0), (64, 64), id="crosshair",
               comps=[{"type": "Image", "fields": {"color": [1, 1, 1, 0.75], "sprite": SP + "crosshair.json"}},
                      {"type": "AimCrosshair", "fields": {"weapons": "wcam", "mark": "crosshair"}}])
    hint = el("Hint", (0.5, 1), (0, -340), (1000, 50),
              comps=[text("WASD WALK  POINTER TURN  HOLD TO FIRE  1-5 TIME  6-9 WEAPONS", 30, [1, 1, 1, 0.75])])
    return {"id": "canvas", "name": "Canvas", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1080, 2340]}}],
        "children": [cross, hint] + panels + [back] + tabs + pad}


# ---------------------------------------------------------------- the yard


def box(name, pos, size, material, tag=None, collider=True, rot=None):
    o = part(name, "Box", pos, size, material, rot, tag=tag, digits=3)
    if collider:
        o["components"].append({"type": "BoxCollider", "fields": {"size": [1, 1, 1]}})
    return o


def mesh_col(name, prim, pos, size, material, tag, rot=None, collider="BoxCollider"):
    o = part(name, prim, pos, size, material, rot, tag=tag)
    o["components"].append({"type": collider, "fields": {}})
    return o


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


def load_range():
    d = fields(load("range.json"), "range.json",
               ["scene", "sun", "renderSettings", "yard", "start", "walk", "lanes", "targets", "spinner", "crates"])
    for i, t in enumerate(d["targets"]):
        row = fields(t, f"range.json/targets/{i}", *TARGET_KEYS)
        if row["kind"] not in KINDS:
            raise DesignError(f"range.json/targets/{i}/kind: {row['kind']!r} is not one of {', '.join(KINDS)}")
        if row["surface"] not in KINDS.values():
            raise DesignError(f"range.json/targets/{i}/surface: {row['surface']!r} is not one of "
                              f"{', '.join(KINDS.values())}")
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
            "components": [{"type": "MoveAndShoot", "fields": {"speed": 0.05, "speedRot": 25}},
                           {"type": "KeepInArea", "fields": {"min": d["walk"]["min"], "max": d["walk"]["max"]}}],
            "children": [cam]}


def range_scene(d, fx, s):
    # The procedural bow, drawn while the finger or button is held, fires its pooled arrows.
    bow = {"template": "templates/weapons/bow_hand.json", "id": "bow", "active": False,
           "transform": {"position": [-0.085, -0.05, -0.55], "rotation": [0, 0, -18]}}
    rigs = [sniper(fx, s, True), grenade_launcher(fx, s, False), rocket_launcher(fx, s, False), bow]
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


def main():
    d = load_range()
    materials()
    s = sounds()
    pictures()
    fx = effect_templates(s)
    range_scene(d, fx, s)


if __name__ == "__main__":
    run_main(main)
