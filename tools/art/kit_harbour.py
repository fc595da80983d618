"""The harbour kit: shipping containers for the level generator's container stacks.

blender -b --factory-startup --python tools/art/kit_harbour.py -- --out content/generated/models

Writes harbour.glb. Each piece fills the unit cube centred at the origin (the generator scales it
to one container of a stack), its length along x: Container (doors at +x) and ContainerB (doors
at -x, ribs offset). Light grey with darker ribs, rails and door bars in vertex colours, so the
stack's material tints each one its colour. Crane parts (CraneLeg, CraneGirder, CraneBoom: box
trusses along y, x and z; CraneCab) fill the unit cube too and are tinted by the crane's material.
YardFence closes the yard in front of the end walls' containers: a 4 m section (x from -2 to 2),
2.4 m tall on a low concrete kerb, its front toward +z, in its own colours (the white tint).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

BODY = "#e4e4e0"
RIB = "#bdbdb8"
RAIL = "#8e8e8a"
BAR = "#4a4c50"
SIGN = "#fafaf5"


def container(door_side, ribs, offset):
    body = c.Part(BODY)
    c.box(body, (0, 0, 0), (0.985, 0.93, 0.95), bevel=0.02)
    rib = c.Part(RIB)
    n = ribs
    for i in range(n):
        x = -0.44 + (i + offset) * 0.88 / n
        for sz in (-1, 1):
            c.relief(rib, (x, 0, sz * 0.48), (0.035, 0.88, 0.03), 2, sz)
    for i in range(3):
        c.relief(rib, (-0.3 + i * 0.3, 0.47, 0), (0.09, 0.015, 0.9), 1, 1)  # roof dents
    rail = c.Part(RAIL)
    for y in (-0.48, 0.48):
        for sz in (-1, 1):
            c.box(rail, (0, y, sz * 0.485), (1.0, 0.05, 0.04), bevel=0)  # top and bottom rails
        for sx in (-1, 1):
            c.box(rail, (sx * 0.495, y, 0), (0.02, 0.05, 1.0), bevel=0)
    for sx in (-1, 1):
        for sz in (-1, 1):
            c.box(rail, (sx * 0.49, 0, sz * 0.485), (0.03, 1.0, 0.04), bevel=0)  # corner posts
    bars = c.Part(BAR)
    dx = door_side * 0.5
    c.box(bars, (dx, 0, 0), (0.012, 0.86, 0.01), bevel=0)  # the seam between the doors
    for z in (-0.33, -0.12, 0.12, 0.33):
        c.box(bars, (dx + door_side * 0.008, 0, z), (0.014, 0.84, 0.018), bevel=0)  # lock bars
        c.box(bars, (dx + door_side * 0.012, -0.12, z), (0.01, 0.05, 0.05), bevel=0)  # handles
    sign = c.Part(SIGN)
    c.box(sign, (-door_side * 0.1, 0.28, 0.49), (0.3, 0.12, 0.012), bevel=0)  # the owner's mark
    c.box(sign, (-door_side * 0.1, 0.28, -0.49), (0.3, 0.12, 0.012), bevel=0)
    return [body, rib, rail, bars, sign]


def lattice(axis, bays):
    """A box truss filling the unit cube: four chords along `axis` (0 x, 1 y, 2 z) and zig-zag
    struts on its four sides, `bays` of them along it."""
    def at(t, u, v):
        p = [0.0, 0.0, 0.0]
        p[axis] = t
        others = [a for a in range(3) if a != axis]
        p[others[0]], p[others[1]] = u, v
        return tuple(p)
    chords = c.Part("#f2f0e8")
    for u in (-0.45, 0.45):
        for v in (-0.45, 0.45):
            c.along(chords, at(-0.5, u, v), at(0.5, u, v), 0.06, sides=4, bevel=0)
    struts = c.Part("#d9d6cc")
    for k in range(bays):
        t0, t1 = -0.5 + k / bays, -0.5 + (k + 1) / bays
        a, b = (t0, t1) if k % 2 == 0 else (t1, t0)
        for u, v0, v1 in ((-0.45, -0.45, 0.45), (0.45, -0.45, 0.45)):
            c.along(struts, at(a, u, v0), at(b, u, v1), 0.035, sides=4, bevel=0)
        for v, u0, u1 in ((-0.45, -0.45, 0.45), (0.45, -0.45, 0.45)):
            c.along(struts, at(a, u0, v), at(b, u1, v), 0.035, sides=4, bevel=0)
    return [chords, struts]


def cab():
    body = c.Part("#f2f0e8")
    c.box(body, (0, 0, 0), (0.9, 0.8, 0.9), bevel=0.05)
    glass = c.Part("#27394d")
    c.box(glass, (0, 0.1, 0.455), (0.75, 0.4, 0.02), bevel=0)
    c.box(glass, (0.455, 0.1, 0), (0.02, 0.4, 0.7), bevel=0)
    c.box(glass, (-0.455, 0.1, 0), (0.02, 0.4, 0.7), bevel=0)
    return [body, glass]


def yard_fence():
    kerb = c.Part("#a7a49c")
    c.box(kerb, (0, 0.2, 0), (4.0, 0.4, 0.35), bevel=0.1)
    stripe = c.Part("#f2c14e")
    for i in range(4):
        c.box(stripe, (-1.5 + i, 0.2, 0.18), (0.5, 0.4, 0.01), bevel=0)
    posts = c.Part("#5d646c")
    for x in (-1.95, 1.95):
        c.box(posts, (x, 1.4, 0), (0.1, 2.0, 0.1), bevel=0.2)
    for y in (0.55, 1.45, 2.35):
        c.box(posts, (0, y, 0), (3.9, 0.06, 0.06), bevel=0)
    mesh = c.Part("#8b9299")
    for i in range(26):
        c.box(mesh, (-1.88 + i * 0.15, 1.45, 0.03), (0.02, 1.8, 0.02), bevel=0)  # wire, read as mesh
    wire = c.Part("#c9cdd1")
    for x in (-1.95, 1.95):
        c.box(wire, (x, 2.55, -0.12), (0.06, 0.4, 0.06), bevel=0)
    c.box(wire, (0, 2.7, -0.2), (3.9, 0.05, 0.05), bevel=0)  # barbed wire's strand
    sign = c.Part("#d8432f")
    c.box(sign, (0.6, 1.6, 0.06), (0.7, 0.45, 0.02), bevel=0)
    white = c.Part("#fafaf5")
    c.box(white, (0.6, 1.6, 0.075), (0.5, 0.1, 0.01), bevel=0)
    return [kerb, stripe, posts, mesh, wire, sign, white]


def main():
    c.reset()
    # A container is placed 12 x 2.5 x 2.44 m: its far versions' feature sizes are in those units.
    c.build_with_far("Container", lambda: container(1, 9, 0.5), 2.44, ao=0.35, ao_distance=0.08, drop_hidden=True)
    c.build_with_far("ContainerB", lambda: container(-1, 8, 0.25), 2.44, ao=0.35, ao_distance=0.08, drop_hidden=True)
    # Crane parts, each the unit cube the generator scales: legs (long along y), girders (x),
    # the boom (z) and the driver's cab.
    c.build_mesh("CraneLeg", lattice(1, 14), ao=0.2, ao_distance=0.05)
    c.build_mesh("CraneGirder", lattice(0, 16), ao=0.2, ao_distance=0.05)
    c.build_mesh("CraneBoom", lattice(2, 18), ao=0.2, ao_distance=0.05)
    c.build_mesh("CraneCab", cab(), ao=0.3, ao_distance=0.1)
    c.build_with_far("YardFence", yard_fence, ao=0.4, ao_distance=0.3, drop_hidden=True)
    c.export("harbour.glb")


main()
