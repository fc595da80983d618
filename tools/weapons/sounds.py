"""The sound recipes besides the bow's: the guns' shots and reload, the interface, hits and kills, the
enemies, the run, the result screens, the music of each world, and the mixers."""
from content.audio import env, mixer, sound, tones
from weapons.music import music

# The guns' shots by the name a weapon row's shootSound gives (sounds/<name>_shot.json): layers, seed.
SHOTS = {
    "pistol": ([
        {"kind": "noise", "duration": 0.22, "lowpass": 3200, "envelope": env(0.001, 0.05, 0.15, 0.15)},
        {"kind": "tone", "wave": "sine", "frequency": 190, "endFrequency": 55, "duration": 0.18, "gain": 0.7}], 2),
    "rifle": ([
        {"kind": "noise", "duration": 0.16, "lowpass": 4200, "envelope": env(0.001, 0.03, 0.2, 0.1)},
        {"kind": "tone", "wave": "square", "frequency": 140, "endFrequency": 50, "duration": 0.12, "gain": 0.35}], 3),
    "shotgun": ([
        {"kind": "noise", "duration": 0.4, "lowpass": 1800, "envelope": env(0.001, 0.12, 0.25, 0.25)},
        {"kind": "tone", "wave": "sine", "frequency": 110, "endFrequency": 38, "duration": 0.35, "gain": 0.9}], 4),
    "lmg": ([
        {"kind": "noise", "duration": 0.2, "lowpass": 2600, "envelope": env(0.001, 0.04, 0.25, 0.12)},
        {"kind": "tone", "wave": "square", "frequency": 95, "endFrequency": 40, "duration": 0.16, "gain": 0.45}], 10),
}
SHOT_SOUNDS = tuple(SHOTS)


def sounds():
    for name, (layers, seed) in SHOTS.items():
        sound(f"sounds/{name}_shot.json", layers, seed=seed)
    sound("sounds/reload.json", [
        {"kind": "noise", "start": 0.0, "duration": 0.05, "highpass": 2500, "gain": 0.6},
        {"kind": "tone", "wave": "square", "start": 0.02, "frequency": 900, "duration": 0.03, "gain": 0.25},
        {"kind": "noise", "start": 0.35, "duration": 0.06, "highpass": 1800, "gain": 0.7},
        {"kind": "tone", "wave": "square", "start": 0.37, "frequency": 650, "duration": 0.04, "gain": 0.3}], seed=5)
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
    music()
    mixer("sounds/mixer.json", Pitch=1.6, Volume=1)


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
    # The double-kill sting: a bright rising two-note stab over a punch, short enough not to mask
    # the shots.
    sound(S + "double_kill.json", tones([659.3, 987.8], "saw", 0.075, 0.22, 0.3, e=env(0.002, 0.06, 0.45, 0.12))
          + tones([1318.5], "square", 0.0, 0.26, 0.12, start=0.075, e=env(0.002, 0.05, 0.4, 0.12))
          + [{"kind": "noise", "duration": 0.08, "lowpass": 2400, "gain": 0.5, "envelope": env(0.001, 0.03, 0.2, 0.04)},
             {"kind": "tone", "wave": "sine", "frequency": 140, "endFrequency": 70, "duration": 0.16, "gain": 0.6}],
          gain=0.8, seed=36)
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
    mixer("sounds/music_mixer.json", Volume=1)
    mixer("sounds/sfx_mixer.json", Volume=1)

