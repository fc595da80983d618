#!/usr/bin/env python3
"""Writes the firing range: its scene (yard, walls, targets by surface, moving targets, a spinning
sign), the walker with the three keyboard rigs (bolt-action sniper, grenade launcher, rocket
launcher: models, state machines, sounds, flashes, casings, grenades and rockets), their labels and
on-screen keys, the range's bullets, impacts and explosions, and their sounds and pictures
(firing_range/).

The yard's layout is the designer table content/design/range.json; shapes, poses and sounds stay
here. Run from the repository root: python3 tools/gen_range.py [--out DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content.files import run  # noqa: E402
from firing_range.effects import effect_templates  # noqa: E402
from firing_range.materials import materials  # noqa: E402
from firing_range.pictures import pictures  # noqa: E402
from firing_range.sounds import sounds  # noqa: E402
from firing_range.yard import load_range, range_scene  # noqa: E402


def main():
    d = load_range()
    materials()
    s = sounds()
    pictures()
    fx = effect_templates(s, d["explosives"])
    range_scene(d, fx, s)


if __name__ == "__main__":
    run(main)
