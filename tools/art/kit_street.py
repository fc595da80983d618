"""The street kit: facade pieces the level generator puts on its buildings, and street props.

blender -b --factory-startup --python tools/art/kit_street.py -- --out content/generated/models

Writes street.glb. Facade pieces face +z with their back at z = 0 (the wall): Window (1.2 x 1.6 m,
centre at the origin), Door (1.6 x 2.7 m, bottom at y = 0), Balcony (2.6 m wide, slab at y = 0),
Sign (2.4 x 0.7 m), Cornice (1 m long, scaled along the roof edge). Props stand on y = 0: Lamp,
Car, Bin, Fence (2 m), Plant, Crate (1 m cube), Barrel. Wall trims, each 1 m long along x and
scaled by the generator along the wall: Plinth (0.9 m tall band at the foot), Band (a string
course between floors), and Quoin (a corner pilaster, 1 m tall, scaled up the corner). End-wall
bays close a street (10 x 10 m, front at z = 0, bottom at y = 0): EndBayA (windows, drainpipe,
air conditioners), EndBayB (a garage's roller shutter and a shop sign), EndBayC (a painted
billboard). The street gate: GatePanel (one leaf, 2.9 x 2.6 m, hinged at x = 0, reaching to +x)
and GateFrame (posts and a sign beam over a 6.4 m opening, bottom centre at the origin).
Colours in vertex colours; materials tint.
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


def moved(parts, offset, rotation=(0, 0, 0)):
    """Parts made for their own origin, turned and then set down at offset."""
    for p in parts:
        c.transformed(p, rotation, offset)
    return parts


def plinth():
    stone = c.Part("#8d8a84")
    c.box(stone, (0, 0.45, 0.04), (1.0, 0.9, 0.08), bevel=0)
    cap = c.Part("#b5b1a8")
    c.box(cap, (0, 0.92, 0.055), (1.0, 0.06, 0.11), bevel=0)
    return [stone, cap]


def band():
    edge = c.Part("#ece5d8")
    c.box(edge, (0, 0, 0.05), (1.0, 0.18, 0.1), bevel=0)
    shade = c.Part("#c2baab")
    c.box(shade, (0, -0.12, 0.03), (1.0, 0.06, 0.06), bevel=0)
    return [edge, shade]


def quoin():
    stones = c.Part("#efe9dc")
    c.box(stones, (0, 0.5, 0.04), (0.5, 1.0, 0.08), bevel=0)
    joints = c.Part("#c8c0b0")
    for y in (0.25, 0.75):
        c.box(joints, (0, y, 0.082), (0.5, 0.03, 0.01), bevel=0)
    return [stones, joints]


def end_wall(colour, plinth_colour):
    """A 10 x 10 m wall slab with a plinth, a string course at each floor and a cornice."""
    wall = c.Part(colour)
    c.box(wall, (0, 5, -0.15), (10, 10, 0.3), bevel=0)
    parts = [wall]
    base = c.Part(plinth_colour)
    c.box(base, (0, 0.45, 0.03), (10, 0.9, 0.06), bevel=0)
    parts.append(base)
    trim = c.Part("#ece5d8")
    for y in (3.4, 6.6):
        c.box(trim, (0, y, 0.05), (10, 0.16, 0.1), bevel=0)
    c.box(trim, (0, 9.75, 0.12), (10, 0.3, 0.24), bevel=0)  # cornice
    c.box(trim, (0, 9.5, 0.06), (10, 0.12, 0.12), bevel=0)
    parts.append(trim)
    return parts


def drainpipe(x):
    pipe = c.Part("#5b6168")
    c.along(pipe, (x, 0.05, 0.12), (x, 9.6, 0.12), 0.06, sides=6, bevel=0)
    for y in (1.5, 4.5, 7.5):
        c.box(pipe, (x, y, 0.07), (0.16, 0.06, 0.1), bevel=0)
    c.box(pipe, (x, 9.55, 0.16), (0.22, 0.16, 0.2), bevel=0.2)  # its hopper
    return [pipe]


def ac_unit(x, y):
    box_ = c.Part("#d9dcdf")
    c.box(box_, (x, y, 0.2), (0.8, 0.55, 0.4), bevel=0.15)
    grille = c.Part("#7d848c")
    c.prism(grille, (x - 0.12, y, 0.41), (0.4, 0.4, 0.02), sides=8, bevel=0)
    return [box_, grille]


def end_bay_a():
    parts = end_wall("#b8624a", "#6f6a64")
    for x in (-2.6, 2.6):
        for y in (4.9, 8.0):
            parts += moved(window(), (x, y, 0))
        parts += moved(window(), (x, 1.9, 0))
    parts += drainpipe(4.7)
    parts += ac_unit(-2.6, 3.02) + ac_unit(2.6, 6.2)
    return parts


def end_bay_b():
    parts = end_wall("#e2cfa8", "#7a746c")
    frame = c.Part("#4b5058")
    c.box(frame, (0, 3.25, 0.1), (5.0, 0.3, 0.2), bevel=0.2)  # the shutter's box
    for x in (-2.45, 2.45):
        c.box(frame, (x, 1.55, 0.08), (0.14, 3.1, 0.16), bevel=0.2)
    slats = c.Part("#a9aeb4")
    c.box(slats, (0, 1.55, 0.03), (4.8, 3.1, 0.06), bevel=0)
    grooves = c.Part("#858a91")
    for k in range(14):
        c.box(grooves, (0, 0.2 + k * 0.21, 0.065), (4.8, 0.04, 0.01), bevel=0)
    parts += [frame, slats, grooves]
    parts += moved(sign(), (0, 4.15, 0))
    for x in (-2.6, 2.6):
        for y in (4.9, 8.0):
            parts += moved(window(), (x, y, 0))
    parts += drainpipe(-4.7)
    return parts


def end_bay_c():
    parts = end_wall("#9fb4c4", "#6f6a64")
    board = c.Part("#f4f1ea")
    c.box(board, (0, 6.0, 0.08), (7.2, 3.4, 0.12), bevel=0)
    art = c.Part("#f28c28")
    c.box(art, (-1.4, 6.0, 0.15), (3.6, 2.8, 0.02), bevel=0)
    ink = c.Part("#2f6fd6")
    c.box(ink, (1.9, 6.5, 0.15), (2.6, 0.7, 0.02), bevel=0)
    c.box(ink, (1.9, 5.4, 0.15), (2.6, 0.35, 0.02), bevel=0)
    light = c.Part("#fff4c8")
    c.box(light, (-1.4, 6.4, 0.17), (1.4, 1.4, 0.02), bevel=0)  # the poster's sun
    stand = c.Part("#3a3f46")
    for x in (-2.8, 2.8):
        c.box(stand, (x, 7.85, 0.25), (0.08, 0.3, 0.5), bevel=0)
        c.box(stand, (x, 7.95, 0.5), (0.25, 0.12, 0.18), bevel=0.3)  # lamps over the board
    parts += [board, art, ink, light, stand]
    for x in (-2.6, 2.6):
        parts += moved(window(), (x, 1.9, 0))
    parts += ac_unit(0, 2.9)
    return parts


def gate_panel():
    steel = c.Part("#2f4f45")
    for x in (0.06, 2.84):
        c.box(steel, (x, 1.35, 0), (0.1, 2.6, 0.1), bevel=0.2)
    for y in (0.12, 1.3, 2.6):
        c.box(steel, (1.45, y, 0), (2.8, 0.1, 0.08), bevel=0.2)
    bars = c.Part("#3a6356")
    for i in range(11):
        c.box(bars, (0.3 + i * 0.235, 1.35, 0), (0.04, 2.4, 0.04), bevel=0)
    tips = c.Part("#e3c15a")
    for i in range(11):
        c.box(tips, (0.3 + i * 0.235, 2.72, 0), (0.07, 0.12, 0.07), bevel=0.4)
    plate = c.Part("#d8432f")
    c.box(plate, (1.45, 1.3, 0.06), (0.9, 0.5, 0.02), bevel=0)
    return [steel, bars, tips, plate]


def gate_frame():
    post = c.Part("#8d8a84")
    for x in (-3.35, 3.35):
        c.box(post, (x, 1.75, 0), (0.5, 3.5, 0.5), bevel=0.1)
        c.box(post, (x, 3.6, 0), (0.62, 0.2, 0.62), bevel=0.2)
    beam = c.Part("#2f4f45")
    c.box(beam, (0, 3.45, 0), (6.3, 0.22, 0.18), bevel=0.2)
    board = c.Part("#f2c14e")
    c.box(board, (0, 3.95, 0), (2.6, 0.7, 0.1), bevel=0.2)
    letters = c.Part("#1d1f24")
    for i in range(5):
        c.box(letters, (-0.9 + i * 0.45, 3.95, 0.06), (0.26, 0.36, 0.02), bevel=0)
        c.box(letters, (-0.9 + i * 0.45, 3.95, -0.06), (0.26, 0.36, 0.02), bevel=0)
    return [post, beam, board, letters]


PIECES = {"Window": window, "Door": door, "Balcony": balcony, "Sign": sign, "Cornice": cornice,
          "Lamp": lamp, "Car": car, "Bin": bin_, "Fence": fence, "Plant": plant, "Crate": crate,
          "Barrel": barrel, "Plinth": plinth, "Band": band, "Quoin": quoin, "EndBayA": end_bay_a,
          "EndBayB": end_bay_b, "EndBayC": end_bay_c, "GatePanel": gate_panel, "GateFrame": gate_frame}


def main():
    c.reset()
    for name, fn in PIECES.items():
        c.build_with_far(name, fn, ao=0.5, ao_distance=0.5, drop_hidden=True)
    c.export("street.glb")


main()
