"""The warehouse kit: pallet-rack bays that line the level generator's rack blocks.

blender -b --factory-startup --python tools/art/kit_warehouse.py -- --out content/generated/models

Writes warehouse.glb. A bay is 2.4 m wide (x), 5.5 m tall with three beam levels at a quarter of
its height each, its back at z = 0 against the block and its front toward +z: orange uprights
with bracing, beams, and goods on pallets (RackBay: cardboard boxes; RackBayB: drums and wrapped
loads). Colours in vertex colours; materials tint.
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


def main():
    c.reset()
    c.build_mesh("RackBay", boxes_bay(), ao=0.45, ao_distance=0.4)
    c.build_mesh("RackBayB", drums_bay(), ao=0.45, ao_distance=0.4)
    c.export("warehouse.glb")


main()
