"""Sound recipes: the game synthesises every sound from layers of noise and tones at load time.

A layer is {"kind": "noise" | "tone", "start", "duration", "gain", ...}: noise through optional
low- and high-pass filters, a tone of a wave ("sine", "square", "triangle", "saw") gliding from
frequency to endFrequency, either under an ADSR envelope.
"""
from content.files import given, write


def env(a, d, s, r):
    return {"attack": a, "decay": d, "sustain": s, "release": r}


def sound(rel, layers, gain=0.9, seed=1, peak=-1, duration=None):
    """Writes an AudioClip recipe; returns its name. Every recipe is normalised to the same peak (no
    clipping): how loud it sounds in the mix is the volume it is played at. gain None leaves the
    clip's gain to the reader; duration fixes the length (a loop's)."""
    doc = {"type": "AudioClip", "sampleRate": 22050}
    if gain is not None:
        doc["gain"] = gain
    doc.update(normalize=peak, seed=seed)
    if duration is not None:
        doc["duration"] = duration
    doc["layers"] = layers
    return write(rel, doc)


def noise(dur, start=0.0, lowpass=None, highpass=None, gain=1.0, e=None):
    return given({"kind": "noise", "start": start, "duration": dur, "gain": gain}, lowpass=lowpass,
                 highpass=highpass, envelope=e)


def tone(wave, f0, dur, start=0.0, f1=None, gain=1.0, e=None):
    return given({"kind": "tone", "wave": wave, "frequency": f0, "duration": dur, "start": start, "gain": gain},
                 endFrequency=f1, envelope=e)


def tones(notes, wave, step, length, gain, start=0.0, e=None):
    """A run of notes, one every step seconds."""
    return [{"kind": "tone", "wave": wave, "start": round(start + i * step, 4), "frequency": f, "duration": length,
             "gain": gain, "envelope": e or env(0.004, 0.08, 0.5, length * 0.5)} for i, f in enumerate(notes)]


def mixer(rel, **parameters):
    """Writes an AudioMixer with its exposed parameters (Volume, Pitch) at their start values."""
    return write(rel, {"type": "AudioMixer", "parameters": parameters})
