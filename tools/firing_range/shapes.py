"""The range's objects drawn from primitives in its own materials (materials/range/)."""
from content.scene import box as scene_box
from content.scene import material, shape

CYL_Z = [90, 0, 0]  # a cylinder's axis is its y: this lays it along z


def mat(name):
    return material(name, "materials/range/")


def part(name, prim, pos, scale, material_, rot=None, tag=None):
    """A part of a rig or a projectile, placed to a tenth of a millimetre."""
    return shape(name, prim, pos, scale, mat(material_), rot, tag, digits=4)


def box(name, pos, size, material_, tag=None, collider=True, rot=None):
    """A box of the yard, tagged with the surface a shot hits."""
    return scene_box(name, pos, size, mat(material_), rot=rot, collider=collider, tag=tag)


def mesh_col(name, prim, pos, size, material_, tag, rot=None, collider="BoxCollider"):
    """A part with a collider of its own shape."""
    o = part(name, prim, pos, size, material_, rot, tag=tag)
    o["components"].append({"type": collider, "fields": {}})
    return o


def skinned(name, id, parts_, materials_, pos=(0, 0, 0)):
    """An attachment drawn as one skinned renderer over its own node, so the rig can show or hide
    it whole."""
    ps = [{"bone": id, "primitive": p[0], "position": p[1], "scale": p[2], "material": p[3],
           **({"rotation": p[4]} if len(p) > 4 else {})} for p in parts_]
    return {"id": id, "name": name, "transform": {"position": list(pos)}, "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"parts": ps, "materials": [mat(m) for m in materials_]}}]}
