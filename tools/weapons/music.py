"""The music of each world: an eight-bar loop written as notes and synthesised like every other
sound (a pad of the chords, a bass line, drums and a short lead figure), so a world's track costs
a recipe, not samples."""
from content.audio import env, noise, sound, tone

# Semitones of each chord's notes above its root.
MINOR, MAJOR = (0, 3, 7), (0, 4, 7)


def hz(midi):
    return round(440 * 2 ** ((midi - 69) / 12), 3)


def at(t):
    return round(t, 4)


def drums(pattern, beat, bars, kick_hz):
    """One bar of drums as three strings of sixteenths ("x" hits, "." rests) repeated over the loop:
    kick, snare, hat."""
    six = beat / 4
    out = []
    for bar in range(bars):
        t0 = bar * 4 * beat
        for i, (k, s, h) in enumerate(zip(*pattern)):
            t = t0 + i * six
            if k == "x":
                out.append(tone("sine", kick_hz, 0.2, at(t), f1=42, gain=1.0, e=env(0.001, 0.12, 0.0, 0.06)))
            if s == "x":
                out.append(noise(0.16, at(t), lowpass=5200, highpass=900, gain=0.55, e=env(0.001, 0.05, 0.25, 0.09)))
                out.append(tone("triangle", 196, 0.07, at(t), f1=150, gain=0.35, e=env(0.001, 0.03, 0.2, 0.03)))
            if h == "x":
                out.append(noise(0.035, at(t), highpass=7000, gain=0.22, e=env(0.001, 0.012, 0.2, 0.02)))
    return out


def track(rel, bpm, chords, bass, pattern, lead, seed, lead_wave="triangle", kick_hz=110):
    """Writes a world's loop. chords: four (root, quality) of two bars each; bass: one bar of
    (sixteenth, semitones above the chord's root, sixteenths long); pattern: drums(); lead: one
    two-bar figure of (sixteenth, semitones above the root, sixteenths long), played over each
    chord."""
    beat = 60.0 / bpm
    six = beat / 4
    bars = 2 * len(chords)
    length = bars * 4 * beat
    layers = []
    for c, (root, quality) in enumerate(chords):
        t0 = c * 8 * beat
        span = 8 * beat
        # The pad: the chord over the bass, swelling in and out over its two bars.
        for k, step in enumerate(quality):
            layers.append(tone("triangle" if k == 0 else "sine", hz(root + step), at(span), at(t0),
                               gain=0.16, e=env(0.5, 0.6, 0.75, 0.7)))
        for bar in range(2):
            for s, step, n in bass:
                t = t0 + bar * 4 * beat + s * six
                layers.append(tone("triangle", hz(root - 12 + step), at(n * six * 0.92), at(t),
                                   gain=0.6, e=env(0.004, 0.08, 0.6, 0.05)))
        for s, step, n in lead:
            layers.append(tone(lead_wave, hz(root + 12 + step), at(n * six * 0.9), at(t0 + s * six),
                               gain=0.12, e=env(0.01, 0.1, 0.5, 0.08)))
    layers += drums(pattern, beat, bars, kick_hz)
    sound(rel, layers, gain=None, seed=seed, duration=round(length, 4))


def music():
    # Downtown: a driving A minor (i VI III VII), octave-bouncing eighths, a straight backbeat.
    track("sounds/music.json", 112, [(57, MINOR), (53, MAJOR), (48, MAJOR), (55, MAJOR)],
          bass=[(0, 0, 2), (2, 12, 2), (4, 0, 2), (6, 12, 2), (8, 0, 2), (10, 12, 2), (12, 7, 2), (14, 10, 2)],
          pattern=("x.......x.x.....", "....x.......x...", "..x...x...x...x."),
          lead=[(0, 7, 2), (2, 12, 2), (4, 15, 4), (10, 12, 2), (12, 10, 2), (14, 7, 2), (16, 3, 6), (24, 0, 4)],
          seed=9)
    # Harbour: a slower, open D minor with a half-time beat and a bell-like figure over the water.
    track("sounds/music_world1.json", 92, [(50, MINOR), (46, MAJOR), (53, MAJOR), (48, MAJOR)],
          bass=[(0, 0, 6), (6, 7, 2), (8, 12, 4), (12, 7, 4)],
          pattern=("x.....x.........", "........x.......", "x.x.x.x.x.x.x.x."),
          lead=[(0, 12, 4), (4, 7, 4), (8, 15, 8), (20, 14, 4), (24, 12, 8)],
          seed=10, lead_wave="sine", kick_hz=95)
    # Warehouse: a hard E minor pulse under the sheds' roofs: four on the floor, busy hats.
    track("sounds/music_world2.json", 126, [(52, MINOR), (48, MAJOR), (45, MINOR), (47, MAJOR)],
          bass=[(0, 0, 1), (2, 0, 1), (3, 12, 1), (4, 0, 1), (6, 0, 1), (8, 0, 1), (10, 3, 1), (11, 0, 1),
                (12, 7, 1), (14, 5, 1)],
          pattern=("x...x...x...x...", "....x.......x...", "..x.x...x.x.x..x"),
          lead=[(0, 0, 1), (2, 3, 1), (4, 7, 2), (8, 12, 2), (12, 10, 2), (16, 7, 4), (22, 3, 2), (26, 2, 4)],
          seed=11, lead_wave="square", kick_hz=120)
