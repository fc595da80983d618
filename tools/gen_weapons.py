#!/usr/bin/env python3
"""Writes the weapons: data assets, first-person models with their rigs, bullets, casings,
sound recipes, the audio mixer, the player data, the effect pictures and the weapon icons'
sprite descriptions (the icons themselves are rendered from the models by tools/make_art).

The weapon table and the player's start data are designer tables (content/design/weapons.json,
content/design/player.json); the model shapes, sounds and icons stay here.
Run from the repository root: python3 tools/gen_weapons.py [--out DIR]
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_io import REPO, ROOT, DesignError, emitter, fields, load, run, write  # noqa: E402
import fx_sprites  # noqa: E402
import weapon_arms  # noqa: E402

FX = "sprites/fx/"


def mat(n):
    return f"materials/{n}.json"


def sound(rel, layers, gain=0.9, seed=1, peak=-1):
    # Every recipe peaks at the same level (no clipping); how loud a class sounds in the mix is
    # the volume it is played at (the rigs' sources, the sound board, the music source).
    write(rel, {"type": "AudioClip", "sampleRate": 22050, "gain": gain, "normalize": peak, "seed": seed,
                "layers": layers})
    return rel


def env(a, d, s, r):
    return {"attack": a, "decay": d, "sustain": s, "release": r}


def sounds():
    sound("sounds/pistol_shot.json", [
        {"kind": "noise", "duration": 0.22, "lowpass": 3200, "envelope": env(0.001, 0.05, 0.15, 0.15)},
        {"kind": "tone", "wave": "sine", "frequency": 190, "endFrequency": 55, "duration": 0.18, "gain": 0.7}], seed=2)
    sound("sounds/rifle_shot.json", [
        {"kind": "noise", "duration": 0.16, "lowpass": 4200, "envelope": env(0.001, 0.03, 0.2, 0.1)},
        {"kind": "tone", "wave": "square", "frequency": 140, "endFrequency": 50, "duration": 0.12, "gain": 0.35}], seed=3)
    sound("sounds/shotgun_shot.json", [
        {"kind": "noise", "duration": 0.4, "lowpass": 1800, "envelope": env(0.001, 0.12, 0.25, 0.25)},
        {"kind": "tone", "wave": "sine", "frequency": 110, "endFrequency": 38, "duration": 0.35, "gain": 0.9}], seed=4)
    sound("sounds/reload.json", [
        {"kind": "noise", "start": 0.0, "duration": 0.05, "highpass": 2500, "gain": 0.6},
        {"kind": "tone", "wave": "square", "start": 0.02, "frequency": 900, "duration": 0.03, "gain": 0.25},
        {"kind": "noise", "start": 0.35, "duration": 0.06, "highpass": 1800, "gain": 0.7},
        {"kind": "tone", "wave": "square", "start": 0.37, "frequency": 650, "duration": 0.04, "gain": 0.3}], seed=5)
    sound("sounds/lmg_shot.json", [
        {"kind": "noise", "duration": 0.2, "lowpass": 2600, "envelope": env(0.001, 0.04, 0.25, 0.12)},
        {"kind": "tone", "wave": "square", "frequency": 95, "endFrequency": 40, "duration": 0.16, "gain": 0.45}], seed=10)
    sound("sounds/enemy_shot.json", [
        {"kind": "noise", "duration": 0.14, "lowpass": 2200, "envelope": env(0.001, 0.04, 0.1, 0.08)}], gain=0.5, seed=6)
    sound("sounds/explosion.json", [
        {"kind": "noise", "duration": 1.2, "lowpass": 900, "envelope": env(0.003, 0.3, 0.35, 0.8)},
        {"kind": "tone", "wave": "sine", "frequency": 70, "endFrequency": 28, "duration": 0.9, "gain": 0.9}], seed=7)
    sound("sounds/click.json", [{"kind": "tone", "wave": "triangle", "frequency": 1400, "endFrequency": 900,
                                  "duration": 0.05, "envelope": env(0.001, 0.02, 0.3, 0.02)}], gain=0.5)
    sound("sounds/lootbox.json", [
        {"kind": "tone", "wave": "triangle", "frequency": 440, "endFrequency": 880, "duration": 1.8, "gain": 0.4},
        {"kind": "tone", "wave": "sine", "start": 1.85, "frequency": 1320, "duration": 0.5, "gain": 0.6,
         "envelope": env(0.005, 0.2, 0.3, 0.2)}], seed=8)
    # Background music: a calm loop of a bass line and a soft pad (8 s).
    notes = [55, 55, 65.4, 49, 55, 55, 73.4, 65.4]
    layers = []
    for i, f in enumerate(notes):
        layers.append({"kind": "tone", "wave": "triangle", "start": i, "frequency": f, "duration": 0.95,
                       "gain": 0.5, "envelope": env(0.01, 0.3, 0.5, 0.3)})
        layers.append({"kind": "tone", "wave": "sine", "start": i, "frequency": f * 4, "duration": 1.0,
                       "gain": 0.12, "envelope": env(0.2, 0.3, 0.6, 0.4)})
        layers.append({"kind": "noise", "start": i + 0.5, "duration": 0.05, "highpass": 6000, "gain": 0.08})
    write("sounds/music.json", {"type": "AudioClip", "sampleRate": 22050, "normalize": -1, "seed": 9, "layers": layers})
    write("sounds/mixer.json", {"type": "AudioMixer", "parameters": {"Pitch": 1.6, "Volume": 1}})


def tones(notes, wave, step, length, gain, start=0.0, e=None):
    return [{"kind": "tone", "wave": wave, "start": round(start + i * step, 4), "frequency": f, "duration": length,
             "gain": gain, "envelope": e or env(0.004, 0.08, 0.5, length * 0.5)} for i, f in enumerate(notes)]


def game_sounds():
    """Every sound besides the guns': interface, hits and kills, the enemies, the run, the result
    screens and the music of each world. Gains are set so each class lands on its level of the mix."""
    S = "sounds/sfx/"
    sound(S + "hit.json", [
        {"kind": "tone", "wave": "square", "frequency": 2300, "endFrequency": 1700, "duration": 0.035,
         "gain": 0.35, "envelope": env(0.001, 0.01, 0.4, 0.02)},
        {"kind": "noise", "duration": 0.02, "highpass": 5000, "gain": 0.4}], gain=0.8, seed=21)
    sound(S + "kill.json", [
        {"kind": "tone", "wave": "sine", "frequency": 170, "endFrequency": 45, "duration": 0.28, "gain": 0.9,
         "envelope": env(0.002, 0.08, 0.4, 0.15)},
        {"kind": "noise", "duration": 0.12, "lowpass": 1600, "gain": 0.6, "envelope": env(0.001, 0.04, 0.3, 0.06)},
        {"kind": "tone", "wave": "square", "start": 0.01, "frequency": 880, "endFrequency": 420, "duration": 0.07,
         "gain": 0.18}], gain=0.9, seed=22)
    sound(S + "player_hit.json", [
        {"kind": "noise", "duration": 0.18, "lowpass": 700, "gain": 0.9, "envelope": env(0.002, 0.06, 0.3, 0.1)},
        {"kind": "tone", "wave": "sine", "frequency": 95, "endFrequency": 60, "duration": 0.2, "gain": 0.8}],
        gain=0.8, seed=23)
    sound(S + "whiz.json", [
        {"kind": "noise", "duration": 0.26, "lowpass": 5200, "highpass": 1400, "gain": 0.9,
         "envelope": env(0.12, 0.04, 0.6, 0.1)},
        {"kind": "tone", "wave": "sine", "frequency": 1900, "endFrequency": 800, "duration": 0.26, "gain": 0.25,
         "envelope": env(0.1, 0.05, 0.5, 0.1)}], gain=0.7, seed=24)
    sound(S + "body_fall.json", [
        {"kind": "noise", "duration": 0.22, "lowpass": 420, "gain": 1.0, "envelope": env(0.003, 0.06, 0.3, 0.12)},
        {"kind": "tone", "wave": "sine", "frequency": 75, "endFrequency": 42, "duration": 0.2, "gain": 0.8},
        {"kind": "noise", "start": 0.12, "duration": 0.12, "lowpass": 380, "gain": 0.6,
         "envelope": env(0.003, 0.05, 0.3, 0.06)}], gain=0.9, seed=25)
    sound(S + "casing.json", tones([3300, 4200, 3700], "triangle", 0.07, 0.03, 0.5,
                                   e=env(0.001, 0.01, 0.3, 0.015)), gain=0.45, seed=26)
    sound(S + "footstep.json", [
        {"kind": "noise", "duration": 0.07, "lowpass": 900, "highpass": 120, "gain": 1.0,
         "envelope": env(0.002, 0.025, 0.3, 0.04)}], gain=0.55, seed=27)
    sound(S + "land.json", [
        {"kind": "noise", "duration": 0.14, "lowpass": 700, "highpass": 60, "gain": 1.0,
         "envelope": env(0.002, 0.05, 0.3, 0.08)},
        {"kind": "tone", "wave": "sine", "frequency": 110, "endFrequency": 60, "duration": 0.12, "gain": 0.6}],
        gain=0.75, seed=28)
    sound(S + "jump.json", [
        {"kind": "noise", "duration": 0.12, "lowpass": 1400, "highpass": 200, "gain": 0.8,
         "envelope": env(0.01, 0.04, 0.3, 0.06)},
        {"kind": "tone", "wave": "sine", "frequency": 160, "endFrequency": 260, "duration": 0.1, "gain": 0.3}],
        gain=0.6, seed=29)
    sound(S + "door.json", [
        {"kind": "noise", "duration": 0.35, "lowpass": 600, "gain": 1.0, "envelope": env(0.002, 0.1, 0.3, 0.2)},
        {"kind": "tone", "wave": "sine", "frequency": 85, "endFrequency": 45, "duration": 0.3, "gain": 0.8},
        {"kind": "tone", "wave": "square", "frequency": 230, "endFrequency": 170, "duration": 0.05, "gain": 0.2}],
        gain=0.85, seed=30)
    # The loot box builds up for the 1.9 s before its flash, then bursts open.
    sound(S + "lootbox.json", [
        {"kind": "tone", "wave": "saw", "frequency": 180, "endFrequency": 720, "duration": 1.9, "gain": 0.22,
         "envelope": env(1.6, 0.1, 1.0, 0.1)},
        {"kind": "noise", "duration": 1.9, "highpass": 2500, "gain": 0.25, "envelope": env(1.7, 0.1, 1.0, 0.1)},
        {"kind": "noise", "start": 1.9, "duration": 0.5, "lowpass": 3000, "gain": 0.7,
         "envelope": env(0.002, 0.15, 0.2, 0.3)}]
        + tones([1046.5, 1318.5, 1568], "sine", 0.0, 0.9, 0.35, start=1.9, e=env(0.004, 0.2, 0.4, 0.5)),
        gain=0.8, seed=31)
    sound(S + "reveal.json", tones([523.3, 659.3, 784, 1046.5], "triangle", 0.09, 0.5, 0.45)
          + [{"kind": "noise", "start": 0.27, "duration": 0.6, "highpass": 6000, "gain": 0.12,
              "envelope": env(0.05, 0.2, 0.4, 0.3)}], gain=0.75, seed=32)
    sound(S + "win.json", tones([392, 493.9, 587.3, 784], "triangle", 0.11, 0.35, 0.4)
          + tones([392, 493.9, 587.3], "sine", 0.0, 0.9, 0.25, start=0.45, e=env(0.01, 0.3, 0.5, 0.4)),
          gain=0.75, seed=33)
    sound(S + "lose.json", tones([392, 370, 349.2, 261.6], "triangle", 0.22, 0.4, 0.45,
                                 e=env(0.01, 0.1, 0.6, 0.2)), gain=0.75, seed=34)
    sound(S + "enemy_shot.json", [
        {"kind": "noise", "duration": 0.16, "lowpass": 1700, "envelope": env(0.001, 0.04, 0.12, 0.1)},
        {"kind": "tone", "wave": "sine", "frequency": 120, "endFrequency": 55, "duration": 0.1, "gain": 0.3}],
        gain=0.55, seed=35)
    # A loop for the second world: the same calm pulse a fourth higher and a little quicker.
    notes = [73.4, 73.4, 87.3, 65.4, 73.4, 98, 87.3, 65.4]
    layers = []
    for i, f in enumerate(notes):
        t = i * 0.9
        layers.append({"kind": "tone", "wave": "triangle", "start": round(t, 3), "frequency": f, "duration": 0.85,
                       "gain": 0.5, "envelope": env(0.01, 0.3, 0.5, 0.3)})
        layers.append({"kind": "tone", "wave": "sine", "start": round(t, 3), "frequency": f * 3, "duration": 0.9,
                       "gain": 0.12, "envelope": env(0.15, 0.3, 0.6, 0.3)})
        layers.append({"kind": "noise", "start": round(t + 0.45, 3), "duration": 0.04, "highpass": 6000, "gain": 0.08})
    write("sounds/music_world1.json", {"type": "AudioClip", "sampleRate": 22050, "normalize": -1, "seed": 10,
                                       "duration": 7.2, "layers": layers})
    write("sounds/music_mixer.json", {"type": "AudioMixer", "parameters": {"Volume": 1}})
    write("sounds/sfx_mixer.json", {"type": "AudioMixer", "parameters": {"Volume": 1}})


# ---------------------------------------------------------------- weapon models

G = "animation/weapons/"


def gun_animation(kind, model):
    def c(path, prop, keys, interp=None):
        d = {"path": path, "property": prop, "keys": keys}
        if interp:
            d["interpolation"] = interp
        return d
    write(G + "idle.json", {"type": "AnimationClip", "length": 1, "loop": True, "curves": [
        c("Model", "localPosition.z", [[0, 0], [1, 0]]), c("Model", "localRotation.x", [[0, 0], [1, 0]]),
        c("Model", "localRotation.z", [[0, 0], [1, 0]]), c("Model", "localPosition.y", [[0, 0], [1, 0]])]})
    # Every model has an "Action" (slide, hammer, bolt, pump) and a "Mag" (magazine, cylinder, shell).
    write(G + "fire.json", {"type": "AnimationClip", "length": 0.16, "loop": False, "curves": [
        c("Model", "localPosition.z", [[0, 0], [0.03, 0.05], [0.16, 0]]),
        c("Model", "localRotation.x", [[0, 0], [0.03, 7], [0.16, 0]]),
        c("Model/Action", "localPosition.z", [[0, 0], [0.025, 0.035], [0.1, 0.0]])]})
    write(G + "fire_heavy.json", {"type": "AnimationClip", "length": 0.5, "loop": False, "curves": [
        c("Model", "localPosition.z", [[0, 0], [0.04, 0.09], [0.5, 0]]),
        c("Model", "localRotation.x", [[0, 0], [0.04, 14], [0.25, 4], [0.5, 0]]),
        c("Model/Action", "localPosition.z", [[0, 0], [0.2, 0], [0.3, 0.08], [0.42, 0]])]})
    # The support hand's own reload: it leaves its hold, takes the magazine (cylinder, shell) out
    # with the part, drops below the view for a fresh one, pushes it home and goes back.
    hand = weapon_arms.RELOAD_REACH[model]
    path = "Model/" + ("Action/" if weapon_arms.GUN_POSES[model]["L"].get("parent") else "") + "ArmsL"
    reach = [[0, 0], [0.1, 0], [0.25, 1], [0.4, 1], [0.55, 1], [0.7, 1], [0.85, 1], [1.0, 0]]
    drop = {0.4: -0.16, 0.55: -0.3, 0.7: -0.16}

    def hand_keys(axis):
        return [[t, round(hand[axis] * f + (drop.get(t, 0) if axis == 1 else 0), 4)] for t, f in reach]
    gun_moves = [
        c("Model", "localRotation.z", [[0, 0], [0.2, 35], [0.9, 35], [1.1, 0]]),
        c("Model", "localRotation.x", [[0, 0], [0.2, -12], [0.9, -12], [1.1, 0]]),
        c("Model", "localPosition.y", [[0, 0], [0.2, -0.06], [0.9, -0.06], [1.1, 0]]),
        c("Model/Mag", "localPosition.y", [[0, 0], [0.25, 0], [0.4, -0.16], [0.7, -0.16], [0.85, 0.004], [0.9, 0]]),
        c("Model/Mag", "localPosition.z", [[0, 0], [0.25, 0], [0.4, 0.02], [0.7, 0.02], [0.85, 0]]),
        c("Model/Action", "localPosition.z", [[0, 0], [0.92, 0], [0.97, 0.035], [1.05, 0]])]
    # The gun's part alone, for rigs that carry no arms of their own.
    write(G + "reload.json", {"type": "AnimationClip", "length": 1.1, "loop": False, "curves": gun_moves})
    reload_clip = G + f"reload_{model}.json"
    write(reload_clip, {"type": "AnimationClip", "length": 1.1, "loop": False, "curves": gun_moves + [
        c(path, "localPosition.x", hand_keys(0)), c(path, "localPosition.y", hand_keys(1)),
        c(path, "localPosition.z", hand_keys(2))]})
    write(G + "run.json", {"type": "AnimationClip", "length": 0.6, "loop": True, "curves": [
        c("Model", "localRotation.z", [[0, 0], [0.3, -6], [0.6, 0]]),
        c("Model", "localPosition.y", [[0, 0], [0.15, -0.01], [0.3, 0], [0.45, -0.01], [0.6, 0]])]})
    reload_state = "Reload Open" if kind == "shotgun" else "Reload Out Of Ammo"
    fire_clip = G + ("fire_heavy.json" if kind == "shotgun" else "fire.json")
    rel = G + f"{model}.json"
    write(rel, {"type": "AnimatorController",
                "parameters": [{"name": "Run", "type": "bool"}],
                "layers": [{"name": "Base", "defaultState": "Idle",
                            "states": [{"name": "Idle", "clip": G + "idle.json", "loop": True},
                                       {"name": "Run", "clip": G + "run.json", "loop": True},
                                       {"name": "Fire", "clip": fire_clip, "loop": False},
                                       {"name": reload_state, "clip": reload_clip, "loop": False,
                                        "behaviours": [{"type": "PlaySoundScript", "soundClip": "sounds/click.json"}]}],
                            "transitions": [
                                {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "mode": "true"}], "duration": 0.2},
                                {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Run", "mode": "false"}], "duration": 0.2},
                                {"from": "Fire", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.05},
                                {"from": reload_state, "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.1}]}]})
    return rel


def muzzle_fx(id_, pos):
    # Sized to the muzzle (a few centimetres, a few tens of pixels on screen) and gone within a
    # frame or two of slow motion; the light warms the scene while it shows. Each flash is turned
    # its own way and leaves a wisp of smoke that drifts up slower than it fades.
    return {"id": id_, "name": "MuzzleFlash", "transform": {"position": pos}, "components": [
        {"type": "ParticleEmitter", "fields": {"playOnAwake": False, "duration": 0.02, "startLifetime": 0.022,
                                                "startSpeed": 0.3, "startSize": 0.09, "endSizeFactor": 0.7,
                                                "coneAngle": 10, "startColor": [1, 0.95, 0.75, 1],
                                                "endColor": [1, 0.6, 0.2, 0], "bursts": [{"time": 0, "count": 1}],
                                                "sprite": FX + "flash.json", "randomRotation": True,
                                                "emitWith": id_ + "Smoke", "withCount": 2, "blend": "Additive"}},
        {"type": "MuzzleLight", "fields": {"color": [1, 0.7, 0.35, 1], "strength": 0.16}}],
        "children": [{"id": id_ + "Smoke", "name": "MuzzleSmoke", "components": [
            {"type": "ParticleEmitter", "fields": {"playOnAwake": False, "startLifetime": 0.5, "lifetimeJitter": 0.15,
                                                    "startSpeed": 0.12, "speedJitter": 0.06, "startSize": 0.035,
                                                    "endSizeFactor": 3.5, "gravityModifier": -0.02, "coneAngle": 40,
                                                    "startColor": [0.85, 0.84, 0.82, 0.35],
                                                    "endColor": [0.7, 0.7, 0.7, 0], "sprite": FX + "smoke.json",
                                                    "randomRotation": True}}]}]}


def spark_fx(id_, pos):
    return {"id": id_, "name": "Sparks", "transform": {"position": pos}, "components": [
        {"type": "ParticleEmitter", "fields": {"playOnAwake": False, "duration": 0.1, "startLifetime": 0.18,
                                                "lifetimeJitter": 0.06, "startSpeed": 2.5, "speedJitter": 1,
                                                "startSize": 0.012, "endSizeFactor": 0.3, "gravityModifier": 0.6,
                                                "coneAngle": 35, "startColor": [1, 0.9, 0.5, 1],
                                                "endColor": [1, 0.4, 0.1, 0], "sprite": FX + "spark.json",
                                                "stretch": 0.02, "blend": "Additive"}}]}


def impact_fx(name, main, extra=(), mark=None, life=1.5):
    """An impact: its main spray along the surface normal (the object's up axis), further layers
    as children, and optionally a mark lying on the surface that stays as long as the impact."""
    kids = [{"name": f"{name}_{i}", "components": [e]} for i, e in enumerate(extra)]
    if mark:
        # Sprite renderers draw in their XY plane: laid into the surface, facing out of it.
        kids.append({"name": "Mark", "transform": {"rotation": [-90, 0, 0]}, "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": FX + mark + ".json"}}]})
    obj = {"name": name, "components": [main, {"type": "DestroyMe", "fields": {"time": life}}]}
    if kids:
        obj["children"] = kids
    write(f"templates/fx/{name}.json", {"type": "Template", "object": obj})
    return f"templates/fx/{name}.json"


def tracer(length, width, min_distance):
    return {"name": "Tracer", "transform": {"scale": [width, width, 0.001]}, "components": [
        {"type": "MeshRenderer", "enabled": False, "fields": {"primitive": "Box", "materials": [mat("tracer")]}},
        {"type": "TracerStreak", "fields": {"length": length, "width": width, "minDistance": min_distance}}]}


def projectile_templates():
    # What a shot leaves where it lands, by surface: a puff of dust and grit and a bullet hole that
    # stays for the rest of the battle; sparks streaking off metal; on a body a hit flash and a
    # spray of blood drops. Flashes and sparks are light: they add to what is behind them.
    dust = impact_fx("impact_dust", emitter(6, 0.9, 0.09, 0.6, 0.15, [0.72, 0.7, 0.66, 0.75], [0.6, 0.58, 0.55, 0],
                                            sprite=FX + "smoke.json", randomRotation=True, endSizeFactor=2.2),
                     [emitter(8, 2.4, 0.018, 0.4, 1.2, [0.45, 0.42, 0.38, 1], [0.4, 0.38, 0.35, 0], cone=40,
                              sprite=FX + "drop.json")],
                     mark="bullet_hole", life=30)
    sparks = impact_fx("impact_sparks", emitter(12, 4.5, 0.014, 0.22, 1.2, [1, 0.9, 0.5, 1], [1, 0.45, 0.1, 0], cone=70,
                                                sprite=FX + "spark.json", stretch=0.025, blend="Additive"),
                       [emitter(1, 0, 0.22, 0.06, 0, [1, 0.95, 0.7, 1], [1, 0.6, 0.2, 0], sprite=FX + "flash.json",
                                randomRotation=True, blend="Additive")])
    flesh = impact_fx("impact_flesh", emitter(8, 1.8, 0.04, 0.35, 1, [0.7, 0.03, 0.03, 1], [0.35, 0, 0, 0],
                                              sprite=FX + "drop.json"),
                      [emitter(1, 0, 0.42, 0.09, 0, [1, 1, 0.95, 1], [1, 0.3, 0.2, 0], sprite=FX + "hit.json",
                               randomRotation=True, endSizeFactor=1.4, blend="Additive")])
    write("templates/weapons/visual_bullet.json", {"type": "Template", "object": {
        "name": "VisualBullet", "components": [
            {"type": "Rigidbody", "fields": {"mass": 0.02, "useGravity": False}},
            {"type": "ImpactFx", "fields": {"dust": dust, "sparks": sparks, "flesh": flesh}},
            {"type": "DestroyMe", "fields": {"time": 0.6}}],
        "children": [tracer(1.6, 0.006, 2.5)]}})
    write("templates/weapons/casing.json", {"type": "Template", "object": {
        "name": "Casing", "transform": {"scale": [0.012, 0.012, 0.03]}, "components": [
            {"type": "Rigidbody", "fields": {"mass": 0.01, "drag": 0.1}},
            {"type": "BoxCollider", "fields": {"size": [1, 1, 1], "bounciness": 0.45, "friction": 0.4}},
            {"type": "CasingEject", "fields": {"speed": 2.2, "landingDelay": 0.45}},
            {"type": "MeshRenderer", "fields": {"primitive": "Cylinder", "materials": [mat("line")]}},
            {"type": "DestroyMe", "fields": {"time": 2.5}}]}})
    for name, mass in (("bullet_player", 1),):
        write(f"templates/weapons/{name}.json", {"type": "Template", "object": {
            "name": "PlayerBullet", "components": [
                {"type": "Rigidbody", "fields": {"mass": mass, "useGravity": False, "continuous": True}},
                {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.06}},
                {"type": "BulletDistance", "fields": {"ImFlyToImmortal": False}}],
            "children": [tracer(1.2, 0.01, 1.2)]}})


RIG_KINDS = {"HandgunScriptMorv": "pistol", "AutomaticGunScriptMorv": "rifle", "PumpShotgunScriptMorv": "shotgun"}


GUN_SCALE = 0.8


def gun_model(key, kind, rig, model, muzzle, fire_rate, sound, extra_rig=None, pellets=0):
    controller = gun_animation(kind, model)
    arms, part_arms = weapon_arms.gun_arms(model, GUN_SCALE, mat("weapon"))
    parts = [dict(p, children=part_arms[p["name"]]) if p["name"] in part_arms else p for p in MODEL_PARTS[model]]
    rig_fields = {"weaponName": key.capitalize(), "muzzleParticles": "muzzle", "sparkParticles": "sparks",
                  "mainAudioSource": "audioMain", "shootAudioSource": "audioShoot",
                  "Prefabs": {"bulletPrefab": "templates/weapons/visual_bullet.json",
                              "casingPrefab": "templates/weapons/casing.json"},
                  "SoundClips": {"shootSound": f"sounds/{sound}_shot.json"}}
    if kind != "shotgun":
        rig_fields["SoundClips"]["reloadSoundOutOfAmmo"] = "sounds/reload.json"
        rig_fields["Spawnpoints"] = {"bulletSpawnPoint": "muzzlePoint", "casingSpawnPoint": "ejectPoint"}
    else:
        points = [f"pellet{i}" for i in range(pellets)]
        rig_fields["Spawnpoints"] = {"bulletSpawnPoint": points, "casingSpawnPoint": "ejectPoint",
                                     "casingDelayTimer": 0.35, "useRandomBulletSpawnRotation": True}
        rig_fields["bulletSpawnPositions"] = points
        rig_fields["enableMuzzleFlash"] = True
        rig_fields["enableSparks"] = True
    if kind == "rifle":
        rig_fields["fireRate"] = fire_rate
    if extra_rig:
        rig_fields.update(extra_rig)
    model_children = parts + arms + [
        {"id": "muzzlePoint", "name": "MuzzlePoint", "transform": {"position": muzzle}},
        {"id": "ejectPoint", "name": "EjectPoint", "transform": {"position": [0.03, 0.03, muzzle[2] * 0.35], "rotation": [0, -70, 0]}},
        muzzle_fx("muzzle", muzzle), spark_fx("sparks", muzzle)]
    for i in range(pellets):
        model_children.append({"id": f"pellet{i}", "name": f"Pellet{i}", "transform": {"position": muzzle}})
    # Held a little smaller than life: at arm's length under an 80-degree view a full-size model
    # fills a third of a phone screen.
    obj = {"name": key.capitalize(), "transform": {"scale": [GUN_SCALE] * 3}, "components": [
        {"type": "BulletSpawnPoint", "fields": {"spawnPoint": "muzzlePoint"}},
        {"type": "Animator", "fields": {"controller": controller}},
        {"type": rig, "fields": rig_fields},
        {"type": "AudioSource", "fields": {"playOnAwake": False, "output": "sounds/mixer.json"}}],
        "children": [
            {"id": "model", "name": "Model", "children": model_children},
            {"id": "aimLine", "name": "AimLine", "components": [
                {"type": "LineRenderer", "fields": {"positions": [muzzle, [muzzle[0], muzzle[1], muzzle[2] - 25]],
                                                    "useWorldSpace": False, "startWidth": 0.004, "endWidth": 0.002,
                                                    "startColor": [1, 0.2, 0.2, 0.5], "endColor": [1, 0.2, 0.2, 0]}}]},
            {"id": "audioMain", "name": "AudioMain", "components": [
                {"type": "AudioSource", "fields": {"playOnAwake": False, "output": "sounds/mixer.json"}}]},
            {"id": "audioShoot", "name": "AudioShoot", "components": [
                {"type": "AudioSource", "fields": {"playOnAwake": False, "output": "sounds/mixer.json", "volume": 0.8}}]}]}
    write(f"templates/weapons/{key}.json", {"type": "Template", "object": obj})
    return f"templates/weapons/{key}.json"


WEAPON_KEYS = (["key", "weaponName", "type", "power", "ammo", "bulletsPerAmmo", "timeBetweenShoots", "shootTimer",
                "isAvalable", "handOffset", "model", "rig", "muzzle", "shootSound"],
               {"fireRate": 0, "pellets": 0, "randomMuzzleflash": False})
PLAYER_KEYS = ["currentWeapon", "currentMoney", "chestDropProgress", "currentWorldFromPool", "currentLevelInWorld",
               "levelProgress"]
SHOT_SOUNDS = ("pistol", "rifle", "shotgun", "lmg")


def load_weapons():
    rows = fields(load("weapons.json"), "weapons.json", ["weapons"])["weapons"]
    weapons = [fields(w, f"weapons.json/weapons/{i}", *WEAPON_KEYS) for i, w in enumerate(rows)]
    for i, w in enumerate(weapons):
        where = f"weapons.json/weapons/{i}"
        if w["rig"] == "BowScript":
            if w["model"] != "bow":
                raise DesignError(f"{where}/model: a BowScript weapon is the 'bow' model, not {w['model']!r}")
            continue
        if w["model"] not in MODEL_PARTS:
            raise DesignError(f"{where}/model: {w['model']!r} is not one of {', '.join(MODEL_PARTS)}")
        if w["rig"] not in RIG_KINDS:
            raise DesignError(f"{where}/rig: {w['rig']!r} is not one of {', '.join(RIG_KINDS)}")
        if w["shootSound"] not in SHOT_SOUNDS:
            raise DesignError(f"{where}/shootSound: {w['shootSound']!r} is not one of {', '.join(SHOT_SOUNDS)}")
    return weapons


def model_parts():
    """Each model is three meshes of tools/art/weapons.py: the body, the part a shot moves
    ("Action": slide, hammer, bolt handle, pump) and the part a reload takes out ("Mag")."""
    def part(model, name):
        return {"name": name, "components": [{"type": "MeshRenderer", "fields": {
            "mesh": f"models/weapons.glb#meshes/{model}{name}", "materials": [mat("weapon")]}}]}
    return {key: [part(key.capitalize(), n) for n in ("Body", "Action", "Mag")]
            for key in ("pistol", "revolver", "rifle", "smg", "shotgun", "lmg")}


MODEL_PARTS = model_parts()


def weapon_models(weapons):
    for w in weapons:
        bullet = "templates/weapons/bullet_player.json"
        if w["rig"] == "BowScript":
            model, bullet = bow_templates(w["muzzle"])
        else:
            extra = {"randomMuzzleflash": True} if w["randomMuzzleflash"] else None
            model = gun_model(w["key"], RIG_KINDS[w["rig"]], w["rig"], w["model"], w["muzzle"],
                              w["fireRate"], w["shootSound"], extra, pellets=w["pellets"])
        write(f"data/weapons/{w['key']}.json", {"type": "WeaponData", "fields": {
            "weaponName": w["weaponName"], "power": w["power"], "ammo": w["ammo"],
            "bulletsPerAmmo": w["bulletsPerAmmo"], "timeBetweenShoots": w["timeBetweenShoots"], "type": w["type"],
            "isAvalable": w["isAvalable"], "gunPrefab": model,
            "bulletPrefab": bullet, "shootTimer": w["shootTimer"],
            "handOffset": w["handOffset"], "shotgun": False, "iconSprite": f"sprites/icons/{w['model']}.json"}})
    p = fields(load("player.json"), "player.json", PLAYER_KEYS)
    if p["currentWeapon"] not in [w["key"] for w in weapons]:
        raise DesignError(f"player.json/currentWeapon: {p['currentWeapon']!r} is not a key of weapons.json")
    write("data/PlayerData.json", {"type": "PlayerData", "fields": dict(
        p, currentWeapon=f"data/weapons/{p['currentWeapon']}.json")})


# ---------------------------------------------------------------- the bow


BOW_MODEL = "models/bow.glb"
BA = "animation/weapons/bow/"


def glb_nodes(rel):
    """The node list of a committed glTF binary (the bow's bone tree is read from its model, which
    tools/make_art writes, so it is read from the repository whatever --out says)."""
    with open(os.path.join(REPO, "content", "generated", rel), "rb") as f:
        data = f.read()
    length = struct.unpack("<I", data[12:16])[0]
    return json.loads(data[20:20 + length])["nodes"]


def bone_tree(rel, root_name):
    """The node named root_name and everything below it, as template objects with ids bone_<name>."""
    nodes = glb_nodes(rel)
    by_name = {n.get("name"): n for n in nodes}

    def build(n):
        obj = {"id": "bone_" + n["name"], "name": n["name"]}
        if n.get("translation"):
            obj["transform"] = {"position": [round(v, 5) for v in n["translation"]]}
        kids = [build(nodes[i]) for i in n.get("children", [])]
        if kids:
            obj["children"] = kids
        return obj
    return build(by_name[root_name])


def bow_sounds():
    S = "sounds/sfx/"
    sound(S + "bow_draw.json", [
        {"kind": "noise", "duration": 0.4, "lowpass": 1400, "highpass": 300, "gain": 0.5,
         "envelope": env(0.25, 0.05, 0.6, 0.1)},
        {"kind": "tone", "wave": "triangle", "frequency": 180, "endFrequency": 260, "duration": 0.4, "gain": 0.15,
         "envelope": env(0.2, 0.1, 0.5, 0.1)}], gain=0.5, seed=41)
    sound(S + "bow_release.json", [
        {"kind": "tone", "wave": "triangle", "frequency": 95, "endFrequency": 70, "duration": 0.22, "gain": 0.9,
         "envelope": env(0.001, 0.05, 0.4, 0.15)},
        {"kind": "noise", "duration": 0.12, "lowpass": 3000, "highpass": 600, "gain": 0.6,
         "envelope": env(0.002, 0.03, 0.3, 0.08)}], gain=0.8, seed=42)
    recipes = {
        "flesh": [{"kind": "noise", "duration": 0.12, "lowpass": 700, "gain": 1.0, "envelope": env(0.001, 0.04, 0.3, 0.06)},
                  {"kind": "tone", "wave": "sine", "frequency": 120, "endFrequency": 70, "duration": 0.1, "gain": 0.6}],
        "wood": [{"kind": "noise", "duration": 0.08, "lowpass": 2200, "highpass": 300, "gain": 0.8,
                  "envelope": env(0.001, 0.02, 0.3, 0.05)},
                 {"kind": "tone", "wave": "triangle", "frequency": 420, "endFrequency": 260, "duration": 0.12, "gain": 0.5}],
        "stone": [{"kind": "noise", "duration": 0.1, "lowpass": 4500, "highpass": 900, "gain": 0.9,
                   "envelope": env(0.001, 0.02, 0.2, 0.06)}],
        "metal": [{"kind": "tone", "wave": "triangle", "frequency": 1850, "endFrequency": 1700, "duration": 0.35,
                   "gain": 0.5, "envelope": env(0.001, 0.05, 0.4, 0.25)},
                  {"kind": "tone", "wave": "sine", "frequency": 2630, "duration": 0.25, "gain": 0.3},
                  {"kind": "noise", "duration": 0.04, "highpass": 3000, "gain": 0.6}],
    }
    for i, (kind, layers) in enumerate(recipes.items()):
        sound(S + f"arrow_hit_{kind}.json", layers, gain=0.8, seed=43 + i)


def pooled_hit_fx(kind, speed, size, life, gravity, start, end, cone=55):
    # Pooled with its projectile: never plays by itself and never removes itself; the projectile
    # writes the burst count of every hit into slot 0.
    rel = f"templates/fx/arrow_hit_{kind}.json"
    write(rel, {"type": "Template", "object": {"name": f"ArrowHit{kind.capitalize()}", "components": [
        emitter(10, speed, size, life, gravity, start, end, cone, playOnAwake=False)]}})
    return rel


def arrow_mesh(offset_z):
    return {"name": "Shaft", "transform": {"position": [0, 0, offset_z]}, "components": [
        {"type": "MeshRenderer", "fields": {"mesh": BOW_MODEL + "#meshes/Arrow", "materials": [mat("weapon")]}}]}


def bow_projectile():
    fx = {
        "Flesh": pooled_hit_fx("flesh", 1.8, 0.04, 0.4, 1, [0.7, 0.03, 0.03, 1], [0.35, 0, 0, 0]),
        "Wood": pooled_hit_fx("wood", 1.5, 0.03, 0.5, 1.2, [0.62, 0.45, 0.26, 1], [0.45, 0.32, 0.2, 0]),
        "Stone": pooled_hit_fx("stone", 1.6, 0.05, 0.5, 0.5, [0.66, 0.64, 0.6, 0.9], [0.5, 0.48, 0.45, 0]),
        "Metal": pooled_hit_fx("metal", 4.5, 0.014, 0.25, 1.2, [1, 0.9, 0.5, 1], [1, 0.45, 0.1, 0], cone=70),
    }
    fields_ = {}
    for kind, rel in fx.items():
        fields_["projectileHitParticle" + kind] = rel
        fields_["hitSound" + kind] = f"sounds/sfx/arrow_hit_{kind.lower()}.json"
    rel = "templates/weapons/bow_projectile.json"
    # Tagged so that projectiles tell each other apart from surfaces and pass on.
    write(rel, {"type": "Template", "object": {"name": "BowProjectile", "tag": "Projectile", "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.05, "useGravity": False, "continuous": True}},
        {"type": "BoxCollider", "fields": {"center": [0, 0, -0.4], "size": [0.03, 0.03, 0.8]}},
        {"type": "AudioSource", "fields": {"playOnAwake": False, "output": "sounds/mixer.json"}},
        {"type": "StandardizedProjectile", "fields": fields_}],
        "children": [arrow_mesh(0)]}})
    return rel


def arrow_template():
    """The levels' arrow: the player's bullet object of the bow. It stands two thirds of a unit
    behind the point it sticks at, so the head is drawn that far ahead of its origin."""
    rel = "templates/weapons/arrow.json"
    write(rel, {"type": "Template", "object": {"name": "Arrow", "components": [
        {"type": "Rigidbody", "fields": {"mass": 1, "useGravity": False, "continuous": True}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.07, "center": [0, 0, -0.6]}},
        {"type": "ArrowLogic"},
        {"type": "BulletDistance", "fields": {"ImFlyToImmortal": False}}],
        "children": [arrow_mesh(0.103)]}})
    return rel


def bow_animation():
    def draw(name, a, b, length, events=None, loop=False):
        doc = {"type": "AnimationClip", "length": length, "loop": loop, "curves": [
            {"component": "StandardizedBow", "property": "drawAmount", "keys": [[0, a], [length, b]]}]}
        if events:
            doc["events"] = events
        write(BA + name + ".json", doc)
        return BA + name + ".json"
    draw_clip = draw("draw", 0, 1, 0.45)
    hold = draw("hold", 1, 1, 1, loop=True)
    release = draw("release", 1, 0, 0.1, events=[{"time": 0.0, "function": "Release"}])
    relax = draw("relax", 1, 0, 0.4)
    rest = draw("rest", 0, 0, 1, loop=True)

    def state(name, clip, loop=False):
        return {"name": name, "clip": clip, "loop": loop}
    # In the levels the player's flags drive it: "shoot" lets go and draws again, "end" (a reload
    # request) lets the string down and nocks afresh.
    write(BA + "bow.json", {"type": "AnimatorController", "parameters": [
        {"name": "shoot", "type": "trigger"}, {"name": "end", "type": "trigger"}, {"name": "Run", "type": "bool"}],
        "layers": [{"name": "Base", "defaultState": "Draw", "states": [
            state("Draw", draw_clip), state("Hold", hold, True), state("Release", release), state("Relax", relax)],
            "transitions": [
                {"from": "any", "to": "Release", "conditions": [{"parameter": "shoot"}]},
                {"from": "any", "to": "Relax", "conditions": [{"parameter": "end"}], "duration": 0.05},
                {"from": "Draw", "to": "Hold", "hasExitTime": True, "exitTime": 1},
                {"from": "Release", "to": "Draw", "hasExitTime": True, "exitTime": 1},
                {"from": "Relax", "to": "Draw", "hasExitTime": True, "exitTime": 1}]}]})
    # Held by hand: the bool "Drawing" draws while the pointer is held and lets go on release.
    write(BA + "bow_hand.json", {"type": "AnimatorController", "parameters": [
        {"name": "Drawing", "type": "bool"}],
        "layers": [{"name": "Base", "defaultState": "Rest", "states": [
            state("Rest", rest, True), state("Draw", draw_clip), state("Hold", hold, True), state("Release", release)],
            "transitions": [
                {"from": "Rest", "to": "Draw", "conditions": [{"parameter": "Drawing", "mode": "true"}]},
                {"from": "Draw", "to": "Hold", "hasExitTime": True, "exitTime": 1},
                {"from": "Draw", "to": "Release", "conditions": [{"parameter": "Drawing", "mode": "false"}]},
                {"from": "Hold", "to": "Release", "conditions": [{"parameter": "Drawing", "mode": "false"}]},
                {"from": "Release", "to": "Rest", "hasExitTime": True, "exitTime": 1}]}]})
    return BA + "bow.json", BA + "bow_hand.json"


# Canted a little, as an archer holds it, and turned so the string and the drawing hand sit below
# and right of the bow hand from the eye instead of hiding behind it.
BOW_ROTATION = [6, 10, -16]
# Small enough that both limbs show on a portrait screen with room around them.
BOW_SCALE = 0.42


def with_child(tree, bone_id, child):
    """The bone tree with child added under the bone of that id."""
    if tree.get("id") == bone_id:
        return dict(tree, children=tree.get("children", []) + [child])
    if "children" in tree:
        return dict(tree, children=[with_child(k, bone_id, child) for k in tree["children"]])
    return tree


def bow_model(key, controller, projectile, fires, muzzle):
    """The bow model: the skinned bow on its bone tree, a projectile pool and the string's sounds.
    In the levels (fires False) the bow only shows the draw and release; the player's arrow flies."""
    limbs = {side: [f"bone_{side}Limb{k}" for k in range(1, 6)] for side in ("Upper", "Lower")}
    components = [
        {"type": "Animator", "fields": {"controller": controller}},
        {"type": "StandardizedBow", "fields": {
            "projectilePrefab": projectile, "poolHolder": "quiver", "poolSize": 6 if fires else 2,
            "firesProjectiles": fires, "stringNock": "bone_Nock", "upperLimb": limbs["Upper"],
            "lowerLimb": limbs["Lower"], "audioSource": "audioBow",
            "drawSound": "sounds/sfx/bow_draw.json", "releaseSound": "sounds/sfx/bow_release.json"}}]
    if fires:
        components.append({"type": "ExampleBowUserControl"})
    else:
        components = [{"type": "BulletSpawnPoint", "fields": {"spawnPoint": "muzzlePoint"}}] + components + [
            {"type": "BowScript"}]
    bow_hand, draw_hand = weapon_arms.bow_arms(BOW_SCALE, mat("weapon"))
    bones = with_child(bone_tree(BOW_MODEL, "Grip"), "bone_Nock", draw_hand)
    children = [
        {"id": "model", "name": "Model", "transform": {"rotation": BOW_ROTATION}, "components": [
            {"type": "SkinnedMeshRenderer", "fields": {"mesh": BOW_MODEL + "#meshes/Bow", "rootBone": "armature",
                                                       "materials": [mat("weapon")]}}],
         "children": [dict({"id": "armature", "name": "Armature"}, children=[bones]), bow_hand]},
        {"id": "quiver", "name": "Quiver"},
        {"id": "muzzlePoint", "name": "MuzzlePoint", "transform": {"position": muzzle}},
        {"id": "audioBow", "name": "AudioBow", "components": [
            {"type": "AudioSource", "fields": {"playOnAwake": False, "output": "sounds/mixer.json"}}]}]
    if not fires:
        children.append({"id": "aimLine", "name": "AimLine", "components": [
            {"type": "LineRenderer", "fields": {"positions": [muzzle, [muzzle[0], muzzle[1], muzzle[2] - 25]],
                                                "useWorldSpace": False, "startWidth": 0.004, "endWidth": 0.002,
                                                "startColor": [1, 0.2, 0.2, 0.5], "endColor": [1, 0.2, 0.2, 0]}}]})
    rel = f"templates/weapons/{key}.json"
    write(rel, {"type": "Template", "object": {"name": key.capitalize(), "transform": {"scale": [BOW_SCALE] * 3},
                                               "components": components, "children": children}})
    return rel


def bow_templates(muzzle):
    bow_sounds()
    projectile = bow_projectile()
    arrow = arrow_template()
    level_controller, hand_controller = bow_animation()
    model = bow_model("bow", level_controller, projectile, False, muzzle)
    bow_model("bow_hand", hand_controller, projectile, True, muzzle)
    return model, arrow


# ---------------------------------------------------------------- icons


def icons():
    """The icons are pictures of the weapon models, rendered by tools/make_art into models/icons/
    (so they match what the player holds); here only their sprite descriptions."""
    write("sprites/icons/bow.json", {"type": "Sprite", "image": "models/icons/bow.png"})
    for key in MODEL_PARTS:
        write(f"sprites/icons/{key}.json", {"type": "Sprite", "image": f"models/icons/{key}.png"})


def main():
    weapons = load_weapons()
    fx_sprites.write_all(ROOT, write)
    sounds()
    game_sounds()
    projectile_templates()
    weapon_models(weapons)
    icons()


if __name__ == "__main__":
    run(main)
