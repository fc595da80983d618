"""Scene and template objects: transforms, renderers, boxes, templates and audio sources."""
from content.files import given, write


def rounded(v, digits=3):
    return [round(c, digits) for c in v]


def material(name, folder="materials/"):
    return f"{folder}{name}.json"


def template(rel, obj):
    """Writes a template (an object the game instantiates by its file name); returns its name."""
    return write(rel, {"type": "Template", "object": obj})


def renderer(mesh, material_, batch=False):
    """A MeshRenderer of a model's mesh ("models/<file>.glb#meshes/<name>"); batched renderers of one
    material draw together."""
    f = {"mesh": mesh, "materials": [material_]}
    if batch:
        f["batch"] = True
    return {"type": "MeshRenderer", "fields": f}


def primitive(prim, material_):
    """A MeshRenderer of one of the engine's primitives (Box, Sphere, Cylinder, Capsule)."""
    return {"type": "MeshRenderer", "fields": {"primitive": prim, "materials": [material_]}}


def shape(name, prim, pos, scale, material_, rot=None, tag=None, digits=3):
    """An object drawn as one primitive."""
    t = given({"position": rounded(pos, digits), "scale": rounded(scale, digits)}, rotation=rot)
    return given({"name": name, "transform": t, "components": [primitive(prim, material_)]}, tag=tag)


def box(name, pos, size, material_=None, nav=None, rot=None, collider=True, tag=None, batch=False):
    """A box of that size at pos (metres), drawn in material_ (none: not drawn), with its unit collider
    scaled along unless collider is False; nav says how the navmesh treats it ("obstacle", ...). A box
    that never moves is batched: drawn merged with the other still pieces of its material nearby."""
    t = given({"position": rounded(pos), "scale": rounded(size)}, rotation=rot)
    comps = [primitive("Box", material_)] if material_ else []
    if batch and comps:
        comps[0]["fields"]["batch"] = True
    if collider:
        comps.append({"type": "BoxCollider", "fields": given({"size": [1, 1, 1]}, navigation=nav)})
    return given({"name": name, "transform": t, "components": comps}, tag=tag)


def audio_source(output, volume=None):
    """An AudioSource that waits to be played, routed through the mixer `output`."""
    f = {"playOnAwake": False, "output": output}
    if volume is not None:
        f["volume"] = volume
    return {"type": "AudioSource", "fields": f}


def destroy_after(seconds):
    """Removes its object that long after it appears (effects, shells, spent shots)."""
    return {"type": "DestroyMe", "fields": {"time": seconds}}
