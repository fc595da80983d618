"""The warehouse kit: pallet-rack bays that line the level generator's rack blocks.

blender -b --factory-startup --python tools/art/kit_warehouse.py -- --out content/generated/models

Writes warehouse.glb. A bay is 2.4 m wide (x), 5.5 m tall with three beam levels at a quarter of
its height each, its back at z = 0 against the block and its front toward +z: orange uprights
with bracing, beams, and goods on pallets (RackBay: cardboard boxes; RackBayB: drums and wrapped
loads). The shed's walls are bays 10 m wide and 9 m tall, front at z = 0, bottom at y = 0:
ShedBay (cladding with a row of high windows, a concrete dado, a pipe run) and ShedBayDoor (the
same round a closed loading door with its dock). The loading door the run opens: RollerFrame
(posts with hazard stripes, guide rails and the drum's box over a 6.4 x 3.2 m opening, bottom
centre at the origin) and RollerShutter (the slatted curtain, 6.2 x 3.2 m, hanging from its top
edge at the origin, so scaling it in y rolls it up into the drum). Colours in vertex colours;
materials tint.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

UPRIGHT = "#f08a24"
BEAM = "#2f6fb0"
PALLET = "#b98a52"
CARDBOARD = "#c9a36b"
TAPE = "#e8d6a8"
WRAP = "#d8dde3"
DRUM = "#3b7d4a"
H = 5.5


def frame():
    up = c.Part(UPRIGHT)
    for x in (-1.16, 1.16):
        c.box(up, (x, H / 2, 0.2), (0.08, H, 0.08), bevel=0.1)
        c.box(up, (x, 0.03, 0.2), (0.16, 0.06, 0.16), bevel=0.1)  # foot plate
    beam = c.Part(BEAM)
    for k in range(1, 4):
        c.box(beam, (0, k * H / 4, 0.2), (2.32, 0.12, 0.06), bevel=0.1)
    return [up, beam]


def pallet(parts, x, y, w=1.0):
    c.box(parts[0], (x, y + 0.07, -0.1), (w, 0.14, 0.6), bevel=0.05)


def boxes_bay():
    p = [c.Part(PALLET)]
    card = c.Part(CARDBOARD)
    tape = c.Part(TAPE)
    for k in range(4):
        y = 0.0 if k == 0 else k * H / 4 + 0.06
        for j, x in enumerate((-0.58, 0.58)):
            if (k + j) % 4 == 3:
                continue  # an empty slot now and then
            pallet(p, x, y)
            tall = 0.5 if (k + j) % 2 else 0.75
            c.box(card, (x - 0.24, y + 0.14 + tall / 2, -0.1), (0.46, tall, 0.56), bevel=0.06)
            c.box(card, (x + 0.24, y + 0.14 + 0.25, -0.1), (0.46, 0.5, 0.56), bevel=0.06)
            c.box(tape, (x - 0.24, y + 0.14 + tall / 2, 0.185), (0.08, tall, 0.01), bevel=0)
            c.box(tape, (x + 0.24, y + 0.39, 0.185), (0.08, 0.5, 0.01), bevel=0)
    return frame() + p + [card, tape]


def drums_bay():
    p = [c.Part(PALLET)]
    drum = c.Part(DRUM)
    wrap = c.Part(WRAP)
    for k in range(4):
        y = 0.0 if k == 0 else k * H / 4 + 0.06
        for j, x in enumerate((-0.58, 0.58)):
            pallet(p, x, y)
            if (k + j) % 2:
                for dx in (-0.24, 0.24):
                    c.prism(drum, (x + dx, y + 0.14 + 0.42, -0.1), (0.42, 0.84, 0.42), sides=8, bevel=0.08)
            else:
                c.box(wrap, (x, y + 0.14 + 0.4, -0.1), (0.96, 0.8, 0.58), bevel=0.15)
    return frame() + p + [drum, wrap]


def shed_wall():
    clad = c.Part("#9aa3ab")
    c.box(clad, (0, 4.5, -0.15), (10, 9, 0.3), bevel=0)
    ribs = c.Part("#848d96")
    for i in range(25):
        c.box(ribs, (-4.8 + i * 0.4, 5.3, 0.03), (0.1, 7.4, 0.06), bevel=0)
    dado = c.Part("#b3afa6")
    c.box(dado, (0, 0.6, 0.05), (10, 1.2, 0.1), bevel=0)
    c.box(dado, (0, 1.23, 0.08), (10, 0.06, 0.16), bevel=0)
    glass = c.Part("#9ec4dc")
    frames = c.Part("#3e4650")
    for x in (-3.3, 0, 3.3):
        c.box(glass, (x, 7.2, 0.07), (2.6, 1.1, 0.04), bevel=0)
        c.box(frames, (x, 7.2, 0.05), (2.8, 1.3, 0.03), bevel=0)
        c.box(frames, (x, 7.2, 0.1), (0.06, 1.1, 0.04), bevel=0)
    top = c.Part("#5d646c")
    c.box(top, (0, 8.85, 0.1), (10, 0.3, 0.2), bevel=0)
    pipe = c.Part("#c0392b")
    c.along(pipe, (-5, 5.6, 0.25), (5, 5.6, 0.25), 0.09, sides=6, bevel=0)  # sprinkler main
    for x in (-4, 0, 4):
        c.box(pipe, (x, 5.6, 0.14), (0.08, 0.08, 0.22), bevel=0)
    return [clad, ribs, dado, frames, glass, top, pipe]


def roller_curtain(width, height):
    slats = c.Part("#b9bec4")
    c.box(slats, (0, -height / 2, 0), (width, height, 0.06), bevel=0)
    grooves = c.Part("#979ca3")
    n = int(height / 0.2)
    for k in range(n):
        c.box(grooves, (0, -0.1 - k * 0.2, 0.035), (width, 0.035, 0.01), bevel=0)
    bottom = c.Part("#3e4650")
    c.box(bottom, (0, -height + 0.05, 0.02), (width, 0.1, 0.1), bevel=0)
    return [slats, grooves, bottom]


def hazard_post(x, height):
    yellow = c.Part("#f2c14e")
    black = c.Part("#1d1f24")
    c.box(yellow, (x, height / 2, 0.12), (0.3, height, 0.24), bevel=0.1)
    for k in range(int(height / 0.5)):
        first = len(black.verts)
        c.box(black, (0, 0, 0), (0.32, 0.12, 0.26), bevel=0)
        c.transformed(black, (0, 0, 35), (x, 0.25 + k * 0.5, 0.12), first)
    return [yellow, black]


def roller_frame():
    parts = hazard_post(-3.35, 3.4) + hazard_post(3.35, 3.4)
    rails = c.Part("#5d646c")
    for x in (-3.12, 3.12):
        c.box(rails, (x, 1.65, 0.05), (0.12, 3.3, 0.12), bevel=0)
    drum = c.Part("#6d7785")
    c.box(drum, (0, 3.7, 0.2), (7.0, 0.7, 0.6), bevel=0.15)
    light = c.Part("#fff2b0")
    c.box(light, (0, 4.15, 0.35), (0.5, 0.14, 0.2), bevel=0.3)  # the dock light
    return parts + [rails, drum, light]


def shed_bay_door():
    parts = shed_wall()
    parts += roller_frame()
    parts += [p for p in roller_curtain(6.2, 3.3)]
    for p in parts[-3:]:
        c.transformed(p, (0, 0, 0), (0, 3.35, 0.02))
    dock = c.Part("#2a2b2f")
    for x in (-2.6, 2.6):
        c.box(dock, (x, 0.5, 0.2), (0.5, 0.6, 0.25), bevel=0.2)  # bumpers
    return parts + [dock]


def main():
    c.reset()
    # A bay's goods reach 0.4 m into the block's core behind it (tools/level/kits.py `rack`).
    c.build_with_far("RackBay", boxes_bay, ao=0.45, ao_distance=0.4, drop_hidden=True, backed=True)
    c.build_with_far("RackBayB", drums_bay, ao=0.45, ao_distance=0.4, drop_hidden=True, backed=True)
    c.build_with_far("ShedBay", shed_wall, ao=0.4, ao_distance=0.5, drop_hidden=True)
    c.build_with_far("ShedBayDoor", shed_bay_door, ao=0.4, ao_distance=0.5, drop_hidden=True)
    c.build_mesh("RollerFrame", roller_frame(), ao=0.4, ao_distance=0.4)
    c.build_mesh("RollerShutter", roller_curtain(6.2, 3.2), ao=0.3, ao_distance=0.2)
    c.export("warehouse.glb")


main()
