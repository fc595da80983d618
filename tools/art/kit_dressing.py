"""The levels' dressing: what the run jumps over, slides under and passes, and the side streets'
plain windows.

blender -b --factory-startup --python tools/art/kit_dressing.py -- --out content/generated/models

Writes dressing.glb, every piece bottom centre at the origin, long side along x, front toward +z:
Barrier (a 2 m jersey block, 0.9 m tall, with red and white bands), BarPole (a striped pole 1 m
long along x, its axis at the origin, scaled to the bar's length), BarPost (a post 1 m tall on a
foot plate, scaled to the bar's height), Scaffold (a tower 6 x 4 x 1 m: standards, ledgers,
boards and braces), Pier (the 2.8 x 3.2 x 0.4 m wall beside a door: plinth, cap and a poster) and
AlleyWindow (a window of few triangles for the side streets: frame, sill and glass, its middle at
the origin). Colours in vertex colours, drawn with the kits' white tint, so they add no draw;
each with its far versions.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

CONCRETE = "#a7a59f"
RED = "#c3271d"
WHITE = "#ecebe6"
STEEL = "#5f656d"
BOARD = "#a77a48"
POSTER = "#e6b422"
GLASS = "#2f4452"
FRAME = "#e9e4da"


def barrier():
    base, top, red, white = c.Part(CONCRETE), c.Part(CONCRETE), c.Part(RED), c.Part(WHITE)
    c.box(base, (0, 0.15, 0), (1.96, 0.3, 0.5), bevel=0.1)
    c.prism(top, (0, 0.6, 0), (1.96, 0.6, 0.3), sides=4, bevel=0.1, taper=0.7)
    for j in range(4):
        x = -0.98 + 0.49 * (j + 0.5)
        band = red if j % 2 else white
        for f in (-1, 1):
            c.box(band, (x, 0.42, f * 0.145), (0.47, 0.16, 0.02), bevel=0)
    return [base, top, red, white]


def bar_pole():
    red, white = c.Part(RED), c.Part(WHITE)
    for j in range(4):
        x0 = -0.5 + 0.25 * j
        c.along(red if j % 2 else white, (x0, 0, 0), (x0 + 0.25, 0, 0), 0.07, sides=8, bevel=0)
    return [red, white]


def bar_post():
    steel = c.Part(STEEL)
    c.box(steel, (0, 0.5, 0), (0.12, 1.0, 0.12), bevel=0.1)
    c.box(steel, (0, 0.02, 0), (0.5, 0.04, 0.5), bevel=0.1)
    return [steel]


def scaffold():
    steel, board = c.Part(STEEL), c.Part(BOARD)
    w, h, d = 6.0, 4.0, 1.0
    for x in (-w / 2 + 0.05, 0, w / 2 - 0.05):
        for z in (-d / 2 + 0.05, d / 2 - 0.05):
            c.box(steel, (x, h / 2, z), (0.06, h, 0.06), bevel=0)
    for y in (0.1, 2.0, 3.95):
        for z in (-d / 2 + 0.05, d / 2 - 0.05):
            c.box(steel, (0, y, z), (w, 0.05, 0.05), bevel=0)
        if y > 1:
            c.box(board, (0, y + 0.05, 0), (w - 0.1, 0.05, d - 0.12), bevel=0)
    for half in (-1, 1):
        x0 = half * w / 2 - half * 0.05
        c.along(steel, (x0, 0.1, d / 2 - 0.05), (0, 3.9, d / 2 - 0.05), 0.025, sides=4, bevel=0)
    return [steel, board]


def pier():
    concrete, steel, poster = c.Part(CONCRETE), c.Part(STEEL), c.Part(POSTER)
    c.box(concrete, (0, 1.6, 0), (2.8, 3.2, 0.4), bevel=0.04)
    c.box(steel, (0, 0.2, 0), (2.88, 0.4, 0.48), bevel=0.1)
    c.box(steel, (0, 3.26, 0), (2.96, 0.12, 0.56), bevel=0.1)
    for f in (-1, 1):
        c.box(poster, (0.3, 1.8, f * 0.21), (1.0, 1.3, 0.02), bevel=0)
    return [concrete, steel, poster]


def alley_window():
    glass, frame = c.Part(GLASS), c.Part(FRAME)
    c.box(frame, (0, 0, 0.01), (1.3, 1.7, 0.06), bevel=0)
    c.box(glass, (0, 0.02, 0.045), (1.1, 1.45, 0.02), bevel=0)
    c.box(frame, (0, -0.87, 0.08), (1.45, 0.08, 0.16), bevel=0)
    return [frame, glass]


PIECES = {"Barrier": barrier, "BarPole": bar_pole, "BarPost": bar_post, "Scaffold": scaffold, "Pier": pier,
          "AlleyWindow": alley_window}


def main():
    c.reset()
    for name, fn in PIECES.items():
        c.build_with_far(name, fn, ao=0.35, ao_distance=0.3)
    c.export("dressing.glb")


main()
