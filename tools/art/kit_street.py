"""The street kit: facade pieces the level generator puts on its buildings, and street props.

blender -b --factory-startup --python tools/art/kit_street.py -- --out content/generated/models

Writes street.glb. Facade pieces face +z with their back at z = 0 (the wall): Window (1.2 x 1.6 m,
centre at the origin), Door (1.6 x 2.7 m, bottom at y = 0), Balcony (2.6 m wide, slab at y = 0),
Sign (2.4 x 0.7 m), Cornice (1 m long, scaled along the roof edge). Props stand on y = 0: Lamp,
Car, Bin, Fence (2 m), Plant, Crate (1 m cube), Barrel. Colours in vertex colours; materials tint.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402


def window():
    frame = c.Part("#f1ede4")
    c.box(frame, (0, 0.84, 0.06), (1.36, 0.12, 0.12), bevel=0.2)
    c.box(frame, (0, -0.84, 0.08), (1.5, 0.1, 0.18), bevel=0.2)  # sill
    for x in (-0.62, 0.62):
        c.box(frame, (x, 0, 0.06), (0.12, 1.6, 0.12), bevel=0.2)
    c.box(frame, (0, 0, 0.05), (1.2, 0.06, 0.08), bevel=0)
    c.box(frame, (0, 0, 0.05), (0.06, 1.6, 0.08), bevel=0)
    glass = c.Part("#8fc3e8")
    c.box(glass, (0, 0, 0.02), (1.2, 1.6, 0.04), bevel=0)
    shine = c.Part("#d6ecfa")
    c.box(shine, (-0.3, 0.4, 0.045), (0.3, 0.5, 0.01), bevel=0)
    shutters = c.Part("#3f7f5a")
    for x in (-0.95, 0.95):
        c.box(shutters, (x, 0, 0.04), (0.5, 1.66, 0.06), bevel=0.1)
        for y in (-0.55, -0.2, 0.15, 0.5):
            c.box(shutters, (x, y, 0.075), (0.44, 0.05, 0.02), bevel=0)
    return [frame, glass, shine, shutters]


def door():
    frame = c.Part("#e9e2d3")
    c.box(frame, (0, 2.76, 0.1), (1.9, 0.16, 0.2), bevel=0.2)
    for x in (-0.87, 0.87):
        c.box(frame, (x, 1.35, 0.1), (0.16, 2.7, 0.2), bevel=0.2)
    panel = c.Part("#7a4a2c")
    c.box(panel, (0, 1.32, 0.04), (1.58, 2.64, 0.08), bevel=0.05)
    inset = c.Part("#643a22")
    for y in (0.7, 1.9):
        c.box(inset, (-0.38, y, 0.09), (0.6, 0.9, 0.02), bevel=0)
        c.box(inset, (0.38, y, 0.09), (0.6, 0.9, 0.02), bevel=0)
    knob = c.Part("#e3c15a")
    c.box(knob, (0.6, 1.3, 0.12), (0.06, 0.06, 0.06), bevel=0.4)
    awning = c.Part("#d8432f")
    first = len(awning.verts)
    c.box(awning, (0, 0, 0.5), (2.3, 0.08, 1.0), bevel=0)
    c.transformed(awning, (18, 0, 0), (0, 3.05, 0.0), first)
    stripes = c.Part("#f7efe2")
    for i in range(3):
        first = len(stripes.verts)
        c.box(stripes, (-0.77 + i * 0.77, 0.045, 0.5), (0.3, 0.01, 1.0), bevel=0)
        c.transformed(stripes, (18, 0, 0), (0, 3.05, 0.0), first)
    step = c.Part("#9b9a96")
    c.box(step, (0, 0.07, 0.3), (2.0, 0.14, 0.6), bevel=0.1)
    return [frame, panel, inset, knob, awning, stripes, step]


def balcony():
    slab = c.Part("#d9d4ca")
    c.box(slab, (0, 0, 0.45), (2.6, 0.16, 0.9), bevel=0.15)
    rail = c.Part("#2e3238")
    c.box(rail, (0, 1.0, 0.88), (2.6, 0.06, 0.06), bevel=0.2)
    for x in (-1.27, 1.27):
        c.box(rail, (x, 1.0, 0.45), (0.06, 0.06, 0.9), bevel=0.2)
    for i in range(11):
        x = -1.25 + i * 0.25
        c.box(rail, (x, 0.55, 0.88), (0.03, 0.9, 0.03), bevel=0)
    for i in range(3):
        c.box(rail, (-1.27, 0.55, 0.2 + i * 0.25), (0.03, 0.9, 0.03), bevel=0)
        c.box(rail, (1.27, 0.55, 0.2 + i * 0.25), (0.03, 0.9, 0.03), bevel=0)
    pots = c.Part("#c4673a")
    leaves = c.Part("#4fa04a")
    for x in (-0.9, 0.8):
        c.prism(pots, (x, 0.2, 0.3), (0.3, 0.25, 0.3), sides=8, bevel=0.2, taper=1.2)
        c.prism(leaves, (x, 0.45, 0.3), (0.42, 0.35, 0.42), sides=8, bevel=0.5)
    return [slab, rail, pots, leaves]


def sign():
    board = c.Part("#f2c14e")
    c.box(board, (0, 0, 0.08), (2.4, 0.7, 0.16), bevel=0.2)
    face = c.Part("#d8432f")
    c.box(face, (0, 0, 0.165), (2.1, 0.46, 0.02), bevel=0)
    letters = c.Part("#fff8e8")
    for i in range(5):
        c.box(letters, (-0.8 + i * 0.4, 0, 0.18), (0.22, 0.3, 0.02), bevel=0.2)
    return [board, face, letters]


def cornice():
    edge = c.Part("#e8e1d4")
    c.box(edge, (0, 0, 0.15), (1.0, 0.3, 0.3), bevel=0)
    c.box(edge, (0, 0.2, 0.22), (1.0, 0.12, 0.44), bevel=0)
    dark = c.Part("#b9b1a3")
    c.box(dark, (0, -0.2, 0.1), (1.0, 0.1, 0.2), bevel=0)
    return [edge, dark]


def lamp():
    pole = c.Part("#2f3a44")
    c.along(pole, (0, 0, 0), (0, 4.2, 0), 0.07, sides=8, bevel=0.1, taper=0.7)
    c.prism(pole, (0, 0.2, 0), (0.3, 0.4, 0.3), sides=8, bevel=0.2, taper=0.7)
    c.along(pole, (0, 4.1, 0), (0, 4.25, 0.9), 0.05, sides=6, bevel=0.1)
    head = c.Part("#2f3a44")
    c.box(head, (0, 4.2, 0.95), (0.32, 0.16, 0.5), bevel=0.3)
    bulb = c.Part("#fff2b0")
    c.box(bulb, (0, 4.1, 0.95), (0.24, 0.05, 0.4), bevel=0.2)
    return [pole, head, bulb]


def car():
    body = c.Part("#e2483a")
    c.box(body, (0, 0.55, 0), (1.8, 0.6, 4.0), bevel=0.3)
    c.prism(body, (0, 1.1, 0.2), (1.6, 0.55, 2.1), sides=4, bevel=0.25, taper=0.82)
    glass = c.Part("#27394d")
    c.prism(glass, (0, 1.1, 0.2), (1.62, 0.42, 1.9), sides=4, bevel=0.0, taper=0.82)
    trim = c.Part("#1d1f24")
    c.box(trim, (0, 0.32, -2.0), (1.82, 0.18, 0.1), bevel=0.2)
    c.box(trim, (0, 0.32, 2.0), (1.82, 0.18, 0.1), bevel=0.2)
    lights = c.Part("#fff4c8")
    for x in (-0.65, 0.65):
        c.box(lights, (x, 0.62, -2.0), (0.3, 0.14, 0.04), bevel=0.2)
    tail = c.Part("#b01818")
    for x in (-0.65, 0.65):
        c.box(tail, (x, 0.62, 2.0), (0.3, 0.14, 0.04), bevel=0.2)
    tyres = c.Part("#1a1a1c")
    for x in (-0.85, 0.85):
        for z in (-1.3, 1.3):
            c.along(tyres, (x - 0.12, 0.34, z), (x + 0.12, 0.34, z), 0.34, sides=10, bevel=0.2)
    hubs = c.Part("#b8bec6")
    for x in (-0.98, 0.98):
        for z in (-1.3, 1.3):
            c.along(hubs, (x - 0.01, 0.34, z), (x + 0.01, 0.34, z), 0.18, sides=8, bevel=0)
    return [body, glass, trim, lights, tail, tyres, hubs]


def bin_():
    can = c.Part("#2f7d4f")
    c.prism(can, (0, 0.5, 0), (0.7, 1.0, 0.7), sides=4, bevel=0.15, taper=1.08)
    lid = c.Part("#25633f")
    c.box(lid, (0, 1.05, 0), (0.8, 0.1, 0.8), bevel=0.3)
    wheels = c.Part("#1a1a1c")
    for x in (-0.3, 0.3):
        c.along(wheels, (x - 0.04, 0.08, 0.3), (x + 0.04, 0.08, 0.3), 0.08, sides=8, bevel=0.1)
    return [can, lid, wheels]


def fence():
    posts = c.Part("#eeeae2")
    for x in (-0.95, 0.95):
        c.box(posts, (x, 0.55, 0), (0.12, 1.1, 0.12), bevel=0.3)
    for i in range(8):
        x = -0.75 + i * 0.214
        c.prism(posts, (x, 0.48, 0), (0.1, 0.96, 0.04), sides=4, bevel=0.0)
    rails = c.Part("#d8d3c8")
    for y in (0.3, 0.8):
        c.box(rails, (0, y, -0.04), (1.9, 0.08, 0.03), bevel=0)
    return [posts, rails]


def plant():
    pot = c.Part("#c4673a")
    c.prism(pot, (0, 0.3, 0), (0.7, 0.6, 0.7), sides=8, bevel=0.2, taper=1.2)
    soil = c.Part("#4a3626")
    c.prism(soil, (0, 0.6, 0), (0.76, 0.04, 0.76), sides=8, bevel=0)
    leaves = c.Part("#4fa04a")
    c.prism(leaves, (0, 1.0, 0), (0.9, 0.7, 0.9), sides=8, bevel=0.5)
    c.prism(leaves, (0.15, 1.45, -0.1), (0.6, 0.5, 0.6), sides=8, bevel=0.5)
    light = c.Part("#72c25a")
    c.prism(light, (-0.2, 1.3, 0.15), (0.45, 0.4, 0.45), sides=8, bevel=0.5)
    return [pot, soil, leaves, light]


def crate():
    wood = c.Part("#c98a45")
    c.box(wood, (0, 0.5, 0), (1.0, 1.0, 1.0), bevel=0.06)
    planks = c.Part("#a86d33")
    for s in (-1, 1):
        for axis in range(3):
            size = [1.04, 1.04, 1.04]
            size[axis] = 0.12
            pos = [0, 0.5, 0]
            pos[axis] += s * 0.46
            if axis == 1:
                continue
            c.box(planks, pos, (size[0] if axis != 0 else 0.12, 0.12, size[2] if axis != 2 else 0.12), bevel=0)
            c.box(planks, (pos[0], 0.06, pos[2]), (size[0] if axis != 0 else 0.12, 0.12, size[2] if axis != 2 else 0.12), bevel=0)
            c.box(planks, (pos[0], 0.94, pos[2]), (size[0] if axis != 0 else 0.12, 0.12, size[2] if axis != 2 else 0.12), bevel=0)
    return [wood, planks]


def barrel():
    drum = c.Part("#e23b2a")
    c.prism(drum, (0, 0.5, 0), (0.7, 1.0, 0.7), sides=12, bevel=0.1)
    hoops = c.Part("#b82a1d")
    for y in (0.3, 0.7):
        c.prism(hoops, (0, y, 0), (0.73, 0.05, 0.73), sides=12, bevel=0)
    mark = c.Part("#ffd23f")
    for k in range(4):
        a = k * math.pi / 2
        first = len(mark.verts)
        c.box(mark, (0, 0.5, 0.355), (0.22, 0.22, 0.02), bevel=0)
        c.transformed(mark, (0, math.degrees(a), 0), (0, 0, 0), first)
    return [drum, hoops, mark]


PIECES = {"Window": window, "Door": door, "Balcony": balcony, "Sign": sign, "Cornice": cornice,
          "Lamp": lamp, "Car": car, "Bin": bin_, "Fence": fence, "Plant": plant, "Crate": crate,
          "Barrel": barrel}


def main():
    c.reset()
    for name, fn in PIECES.items():
        c.build_mesh(name, fn(), ao=0.5, ao_distance=0.5)
    c.export("street.glb")


main()
