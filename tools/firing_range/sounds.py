"""The range's sounds: the rigs' shots, reloads and handling, the knife, the explosion, and a hit
sound per surface."""
from content.audio import env, noise, sound, tone

SND = "sounds/range/"


def sounds():
    s = {}
    s["sniper"] = sound(SND + "sniper_shot.json", [
        noise(0.55, lowpass=5200, e=env(0.001, 0.04, 0.3, 0.45)),
        tone("sine", 160, 0.4, f1=38, gain=0.9),
        noise(0.9, start=0.12, lowpass=700, gain=0.35, e=env(0.05, 0.3, 0.3, 0.5))], seed=41)
    s["silenced"] = sound(SND + "sniper_silenced.json", [
        noise(0.12, lowpass=1600, highpass=200, e=env(0.001, 0.03, 0.2, 0.07)),
        tone("square", 620, 0.05, start=0.06, gain=0.15)], seed=42)
    s["gl_shot"] = sound(SND + "launcher_shot.json", [
        tone("sine", 120, 0.22, f1=55, gain=1.0, e=env(0.002, 0.06, 0.4, 0.12)),
        noise(0.16, lowpass=900, gain=0.7, e=env(0.001, 0.05, 0.2, 0.09))], seed=43)
    s["rocket"] = sound(SND + "rocket_shot.json", [
        noise(1.1, lowpass=2400, highpass=150, gain=1.0, e=env(0.01, 0.2, 0.6, 0.7)),
        tone("saw", 90, 0.9, f1=60, gain=0.25)], seed=44)
    s["aim"] = sound(SND + "aim.json", [noise(0.14, lowpass=1800, highpass=300, gain=0.7,
                                              e=env(0.03, 0.05, 0.4, 0.06))], 0.5, seed=45)
    s["holster"] = sound(SND + "holster.json", [
        noise(0.2, lowpass=1500, highpass=250, gain=0.8, e=env(0.02, 0.08, 0.3, 0.08)),
        tone("square", 1500, 0.03, start=0.16, gain=0.25)], 0.6, seed=46)
    s["take_out"] = sound(SND + "take_out.json", [
        tone("square", 1800, 0.03, gain=0.3), noise(0.18, start=0.02, lowpass=2000, highpass=300, gain=0.8,
                                                     e=env(0.02, 0.06, 0.3, 0.08)),
        tone("square", 1300, 0.04, start=0.2, gain=0.3)], 0.6, seed=47)
    s["bolt"] = sound(SND + "bolt_reload.json", [
        noise(0.05, highpass=2500, gain=0.7), tone("square", 900, 0.03, start=0.02, gain=0.3),
        noise(0.06, start=0.35, highpass=1800, gain=0.7), tone("triangle", 3200, 0.04, start=0.6, gain=0.3),
        noise(0.06, start=0.95, highpass=1500, gain=0.8), tone("square", 700, 0.04, start=0.97, gain=0.3)],
        0.7, seed=48)
    s["tube"] = sound(SND + "tube_reload.json", [
        noise(0.25, lowpass=1200, highpass=200, gain=0.7, e=env(0.05, 0.1, 0.4, 0.1)),
        tone("square", 500, 0.05, start=0.5, gain=0.35), noise(0.05, start=0.52, highpass=2000, gain=0.7)],
        0.7, seed=49)
    s["knife"] = sound(SND + "knife.json", [noise(0.22, lowpass=6000, highpass=2500, gain=0.8,
                                                  e=env(0.06, 0.05, 0.5, 0.1))], 0.5, seed=50)
    s["explosion"] = sound(SND + "explosion.json", [
        noise(1.6, lowpass=1000, gain=1.0, e=env(0.002, 0.3, 0.35, 1.1)),
        tone("sine", 60, 1.1, f1=24, gain=1.0), noise(0.3, highpass=3000, gain=0.3, e=env(0.001, 0.1, 0.2, 0.15))],
        seed=51)
    # One hit sound per surface: a knock for wood, a chip for stone, a ring for steel, a thud for flesh.
    s["wood"] = sound(SND + "hit_wood.json", [
        tone("triangle", 340, 0.09, f1=220, gain=0.9, e=env(0.001, 0.03, 0.3, 0.05)),
        noise(0.06, lowpass=2400, gain=0.6, e=env(0.001, 0.02, 0.2, 0.03))], 0.8, seed=52)
    s["stone"] = sound(SND + "hit_stone.json", [
        noise(0.12, highpass=1800, gain=0.9, e=env(0.001, 0.03, 0.2, 0.07)),
        tone("square", 2400, 0.03, gain=0.2), noise(0.2, start=0.04, lowpass=900, gain=0.3)], 0.8, seed=53)
    s["metal"] = sound(SND + "hit_metal.json", [
        tone("sine", 1870, 0.8, gain=0.7, e=env(0.001, 0.1, 0.35, 0.6)),
        tone("sine", 2930, 0.6, gain=0.35, e=env(0.001, 0.08, 0.3, 0.4)),
        noise(0.03, highpass=4000, gain=0.5)], 0.7, seed=54)
    s["flesh"] = sound(SND + "hit_flesh.json", [
        noise(0.12, lowpass=600, gain=1.0, e=env(0.001, 0.04, 0.3, 0.06)),
        tone("sine", 110, 0.1, f1=60, gain=0.7)], 0.8, seed=55)
    s["dirt"] = sound(SND + "hit_dirt.json", [noise(0.1, lowpass=1400, highpass=200, gain=0.8,
                                                    e=env(0.001, 0.03, 0.2, 0.06))], 0.6, seed=56)
    return s
