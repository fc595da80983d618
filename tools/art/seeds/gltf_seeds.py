"""Small glTF binaries that seed the fuzzing of the engine's glTF reader: a coloured box, a
skinned bar of two bones with a bend clip, and both under one parent. Kept tiny (a few KB) so that
libFuzzer mutates whole files.

blender -b --factory-startup --python tools/art/seeds/gltf_seeds.py -- --out tests/fuzz/corpus/gltf_reader
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import common as c  # noqa: E402


def box_parts():
    p = c.Part("#c98a45")
    c.box(p, (0, 0.5, 0), (1, 1, 1), bevel=0)
    top = c.Part("#3f7f5a")
    c.box(top, (0, 1.05, 0), (0.6, 0.1, 0.6), bevel=0)
    return [p, top]


def bar():
    lower = c.Part("#3d5f8f", bone="Lower")
    c.along(lower, (0, 0, 0), (0, 0.5, 0), 0.05, sides=4, bevel=0)
    upper = c.Part("#d8432f", bone="Upper")
    c.along(upper, (0, 0.5, 0), (0, 1.0, 0), 0.05, sides=4, bevel=0)
    arm = c.make_armature("Rig", [("Lower", None, (0, 0, 0)), ("Upper", "Lower", (0, 0.5, 0))])
    mesh = c.build_mesh("Bar", [lower, upper], ao=0.3, ao_distance=0.1)
    c.skin_to(mesh, arm)
    c.key_action(arm, "Bend", {0: {"Upper": {"rot": (0, 0, 0)}}, 0.5: {"Upper": {"rot": (0, 0, 90),
                                                                                 "pos": (0, 0.1, 0)}}}, 0.5)
    return arm


def main():
    c.reset()
    c.build_mesh("Box", box_parts(), ao=0.3, ao_distance=0.2)
    c.export("box.glb")
    c.reset()
    bar()
    c.export("skinned_bar.glb", animations=True)
    c.reset()
    box = c.build_mesh("Box", box_parts(), ao=0.3, ao_distance=0.2)
    arm = bar()
    box.parent = arm
    c.export("hierarchy.glb", animations=True)


main()
