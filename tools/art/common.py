"""Shared modelling helpers for the Blender scripts under tools/art (run inside Blender).

Shapes are built as plain vertex and face lists in the engine's axes (x right, y up, z toward
the viewer; a model's front faces -z unless its family says otherwise), each part with one
colour and one bone, then written as one Blender mesh per model. Blender only assembles, rigs,
keys and exports: the same script always gives the same file.
"""
import math
import os
import sys

import bpy
from mathutils import Quaternion, Vector
from mathutils.bvhtree import BVHTree

FPS = 30

# Far versions of a model, its meshes "<name>_LOD1" to "<name>_LOD3": what version n leaves out or
# simplifies is under FAR_FEATURES[n - 1] across (metres at the model's placed size; the mesh's
# glTF extras say "farFeature" in its own units), and the engine draws it where that size is
# under a pixel on screen (1 cm from about 10 m on a phone, 3 cm
# from about 30 m) or, for the sun's shadow map, under a shadow texel's reach (16 cm: a phone's).
# Inside low_detail(level): a bevel narrower than the feature size goes, a round shape loses sides
# while its outline moves by less than it, and a shape whose two smaller sizes are both under it is
# left out; detail() tells a model function which version it is making, for the simplifications it
# makes itself. A kit the generator scales up passes its smallest placed scale.
FAR_FEATURES = (0.01, 0.03, 0.16)
LOW_DETAIL = {"level": 0, "small": 0.0, "scale": 1.0}


class low_detail:
    """with low_detail(level, scale): shapes built inside are far version `level`'s."""

    def __init__(self, level, scale=1.0):
        self.level, self.scale = level, scale

    def __enter__(self):
        LOW_DETAIL.update(level=self.level, small=FAR_FEATURES[self.level - 1] / self.scale, scale=self.scale)

    def __exit__(self, *exc):
        LOW_DETAIL.update(level=0, small=0.0, scale=1.0)


def detail():
    """0 for the model itself, n inside low_detail(n)."""
    return LOW_DETAIL["level"]


def _far_sides(sides, radius, small):
    """The fewest sides (at least 4) whose outline lies within `small` of the one with `sides`."""
    def sag(n):
        return radius * (1 - math.cos(math.pi / n))
    n = sides
    while n > 4 and sag(n - 1) - sag(sides) < small:
        n -= 1
    return n


def out_dir():
    """The folder after "--out" on Blender's command line (after its "--")."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if "--out" in argv:
        return argv[argv.index("--out") + 1]
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, "..", "..", "content", "generated", "models")


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.context.scene.render.fps = FPS


def to_blender(p):
    """Engine axes (y up, z toward the viewer) to Blender's (z up, y away)."""
    return (p[0], -p[2], p[1])


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


class Part:
    """Triangles and quads of one colour, bound to one bone (or none)."""

    def __init__(self, color, bone=None):
        self.verts = []
        self.faces = []
        self.solids = []  # (first, end) ranges of faces that close a convex shape
        self.color = hex_rgb(color) if isinstance(color, str) else tuple(color)
        self.bone = bone

    def add_vert(self, p):
        self.verts.append(tuple(float(c) for c in p))
        return len(self.verts) - 1


def _ring(cx, cy, cz, rx, rz, sides, phase):
    pts = []
    for i in range(sides):
        a = phase + 2 * math.pi * i / sides
        pts.append((cx + rx * math.cos(a), cy, cz - rz * math.sin(a)))
    return pts


def prism(part, center, size, sides=8, bevel=0.18, taper=1.0, phase=None, top_scale=None):
    """A bevelled prism along y: a box-like block (sides 4) or a rounded limb (sides 6-12).

    size = (width, height, depth); bevel is the fraction of the half-size cut off the top and
    bottom edges; taper scales the top ring against the bottom one.
    """
    cx, cy, cz = center
    w, h, d = size
    if LOW_DETAIL["level"]:
        small = LOW_DETAIL["small"]
        if sorted((abs(w), abs(h), abs(d)))[1] < small:
            return part
        if min(bevel, 0.45) * min(w, h, d) / 2 < small:
            bevel = 0
        if sides > 4:
            fewer = _far_sides(sides, max(w, d) / 2, small)
            if fewer != sides:
                sides, phase = fewer, None
    if phase is None:
        phase = math.pi / sides if sides == 4 else 0.0
    k = 1 / math.cos(math.pi / sides) if sides == 4 else 1.0  # box corners at the full size
    rx, rz = w / 2 * k, d / 2 * k
    top = taper if top_scale is None else top_scale
    b = min(bevel, 0.45) * min(w, h, d) / 2
    y0, y1 = cy - h / 2, cy + h / 2
    rings = [
        _ring(cx, y0, cz, (rx - b), (rz - b), sides, phase),
        _ring(cx, y0 + b, cz, rx, rz, sides, phase),
        _ring(cx, y1 - b, cz, rx * top, rz * top, sides, phase),
        _ring(cx, y1, cz, (rx - b) * top, (rz - b) * top, sides, phase),
    ]
    if b <= 1e-6:
        rings = [rings[1], rings[2]]
    first_face = len(part.faces)
    idx = [[part.add_vert(p) for p in r] for r in rings]
    for r in range(len(idx) - 1):
        lo, hi = idx[r], idx[r + 1]
        for i in range(sides):
            j = (i + 1) % sides
            part.faces.append((lo[i], lo[j], hi[j], hi[i]))
    part.faces.append(tuple(reversed(idx[0])))
    part.faces.append(tuple(idx[-1]))
    part.solids.append((first_face, len(part.faces)))
    return part


def face(part, center, size, axis, sign):
    """One face of the box (center, size): the one facing `sign` (1 or -1) along `axis` (0 x, 1 y,
    2 z), counter-clockwise seen from outside."""
    h = [s / 2 for s in size]
    mid = list(center)
    mid[axis] += sign * h[axis]
    u, v = [a for a in range(3) if a != axis]
    corners = []
    for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        p = list(mid)
        p[u] += du * h[u]
        p[v] += dv * h[v]
        corners.append(tuple(p))
    e1, e2 = Vector(corners[1]) - Vector(corners[0]), Vector(corners[3]) - Vector(corners[0])
    if e1.cross(e2)[axis] * sign < 0:
        corners.reverse()
    part.faces.append(tuple(part.add_vert(p) for p in corners))
    return part


def relief(part, center, size, axis, sign, bevel=0.0):
    """A box standing out of a surface by its size along `axis` (its outer face toward `sign`):
    where the far version leaves out more than that, only its outer face is kept, its colour."""
    if detail() and FAR_FEATURES[detail() - 1] > size[axis] * LOW_DETAIL["scale"]:
        return face(part, center, size, axis, sign)
    return box(part, center, size, bevel=bevel)


def box(part, center, size, bevel=0.15):
    return prism(part, center, size, sides=4, bevel=bevel)


def along(part, a, b, radius, sides=8, bevel=0.2, taper=1.0, squash=1.0):
    """A limb-like prism from point a to point b (engine axes)."""
    a, b = Vector(a), Vector(b)
    length = (b - a).length
    tmp = Part(part.color)
    prism(tmp, (0, length / 2, 0), (radius * 2, length, radius * 2 * squash), sides=sides, bevel=bevel,
          taper=taper)
    q = Vector((0, 1, 0)).rotation_difference((b - a).normalized())
    base, first_face = len(part.verts), len(part.faces)
    for v in tmp.verts:
        part.verts.append(tuple(q @ Vector(v) + a))
    for f in tmp.faces:
        part.faces.append(tuple(i + base for i in f))
    for f0, f1 in tmp.solids:
        part.solids.append((first_face + f0, first_face + f1))
    return part


def transformed(part, rotation_deg=(0, 0, 0), offset=(0, 0, 0), first=0):
    """Turns the part's vertices from index `first` on (engine Euler degrees: z, then x, then y)."""
    q = euler_quat(rotation_deg)
    off = Vector(offset)
    for i in range(first, len(part.verts)):
        part.verts[i] = tuple(q @ Vector(part.verts[i]) + off)
    return part


def tilted(part, fn, deg, pivot):
    """Adds fn(part) and turns what it added by deg about x through pivot."""
    first = len(part.verts)
    fn(part)
    for i in range(first, len(part.verts)):
        x, y, z = part.verts[i]
        part.verts[i] = (x, y - pivot[1], z - pivot[2])
    transformed(part, (deg, 0, 0), (0, pivot[1], pivot[2]), first)
    return part


def euler_quat(deg):
    """The engine's Euler rotation (degrees, applied z, then x, then y) as a quaternion."""
    x, y, z = (math.radians(a) for a in deg)
    return Quaternion((0, 1, 0), y) @ Quaternion((1, 0, 0), x) @ Quaternion((0, 0, 1), z)


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def _hidden_faces(verts, faces, solids):
    """Indices of the faces that lie wholly inside one of the other convex shapes (solids: lists
    of face indices), where no camera can see them."""
    planes, boxes = [], []
    for solid in solids:
        pts = [Vector(verts[i]) for f in solid for i in faces[f]]
        centre = sum(pts, Vector()) / len(pts)
        ps = []
        for f in solid:
            fv = [Vector(verts[i]) for i in faces[f]]
            n = Vector()
            for k in range(len(fv)):  # Newell's normal
                a, b = fv[k], fv[(k + 1) % len(fv)]
                n += Vector(((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)))
            if n.length < 1e-12:
                continue
            n.normalize()
            d = n.dot(fv[0])
            if n.dot(centre) > d:
                n, d = -n, -d
            ps.append((n, d))
        planes.append(ps)
        boxes.append((Vector([min(p[k] for p in pts) for k in range(3)]), Vector([max(p[k] for p in pts) for k in range(3)])))
    owner = {}
    for si, solid in enumerate(solids):
        for f in solid:
            owner[f] = si
    hidden = set()
    for fi, f in enumerate(faces):
        fv = [Vector(verts[i]) for i in f]
        for si, ps in enumerate(planes):
            if owner.get(fi) == si or not ps:
                continue
            lo, hi = boxes[si]
            if any(v[k] <= lo[k] or v[k] >= hi[k] for v in fv for k in range(3)):
                continue
            if all(n.dot(v) - d < -1e-6 for v in fv for n, d in ps):
                hidden.add(fi)
                break
    return hidden


def build_mesh(name, parts, ao=0.55, ao_distance=0.35, far_feature=None, drop_hidden=False, backed=False):
    """One Blender mesh object from parts: flat faces, per-corner colours with ambient occlusion
    baked in (rays against the model itself), and a vertex group per bone. With drop_hidden the
    faces inside another of its shapes are left out (a kit piece's ribs and rails sunk into its
    body); with backed, those wholly behind z = 0, for a piece the level sets with its back against
    a solid at least as wide, tall and deep as what reaches behind (a rack bay on its block). A far version states `far_feature`, the size under which it leaves things out (model
    units), in the mesh's glTF extras."""
    verts, faces, face_part, solids = [], [], [], []
    for pi, p in enumerate(parts):
        base = len(verts)
        verts.extend(to_blender(v) for v in p.verts)
        first = len(faces)
        for f in p.faces:
            faces.append(tuple(i + base for i in f))
            face_part.append(pi)
        solids.extend(list(range(first + f0, first + f1)) for f0, f1 in p.solids)
    all_faces = faces
    if drop_hidden or backed:
        hidden = _hidden_faces(verts, faces, solids) if drop_hidden else set()
        if backed:  # Blender's y is the engine's -z
            hidden |= {i for i, f in enumerate(faces) if all(verts[v][1] >= -1e-6 for v in f)}
        faces = [f for i, f in enumerate(all_faces) if i not in hidden]
        face_part = [pi for i, pi in enumerate(face_part) if i not in hidden]
    me = bpy.data.meshes.new(name)
    if far_feature is not None:
        me["farFeature"] = round(far_feature, 6)
    me.from_pydata(verts, [], faces)
    # validate() may drop degenerate faces: a face attribute keeps each face's part through it.
    tag = me.attributes.new("part", "INT", "FACE")
    for i, pi in enumerate(face_part):
        tag.data[i].value = pi
    me.validate()
    me.update()
    face_part = [d.value for d in me.attributes["part"].data]
    me.attributes.remove(me.attributes["part"])
    # Occlusion as the whole model casts it, hidden faces and all.
    bvh = BVHTree.FromPolygons(verts, all_faces, all_triangles=False)
    dirs = _hemisphere_dirs(12)
    # Per-vertex colours (the exporter reads colours by vertex); parts never share vertices.
    col = me.color_attributes.new("Col", "BYTE_COLOR", "POINT")
    vert_part = [0] * len(me.vertices)
    for poly in me.polygons:
        poly.use_smooth = False
        for vi in poly.vertices:
            vert_part[vi] = face_part[poly.index]
    for v in me.vertices:
        n = v.normal
        t = n.orthogonal().normalized()
        s = n.cross(t)
        origin = v.co + n * 0.004
        hits = 0.0
        for d in dirs:
            ray = (t * d[0] + s * d[1] + n * d[2]).normalized()
            loc, _, _, dist = bvh.ray_cast(origin, ray, ao_distance)
            if loc is not None:
                hits += 1.0 - dist / ao_distance
        occl = 1.0 - ao * hits / len(dirs)
        # Surfaces that look down get a little less sky.
        sky = 0.86 + 0.14 * max(0.0, min(1.0, 0.5 + 0.5 * n.z))
        k = occl * sky
        c = parts[vert_part[v.index]].color
        # Blender keeps byte colours in sRGB and exports them linear: hand it display values.
        col.data[v.index].color = (c[0] * k, c[1] * k, c[2] * k, 1.0)
    me.color_attributes.active_color = col
    obj = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(obj)
    groups = {}
    for pi, p in enumerate(parts):
        if not p.bone:
            continue
        g = groups.get(p.bone) or obj.vertex_groups.new(name=p.bone)
        groups[p.bone] = g
    base = 0
    for p in parts:
        n = len(p.verts)
        if p.bone:
            groups[p.bone].add(list(range(base, base + n)), 1.0, "REPLACE")
        base += n
    mat = bpy.data.materials.get("Vertex") or bpy.data.materials.new("Vertex")
    me.materials.append(mat)
    return obj


def triangles(parts):
    return sum(len(f) - 2 for p in parts for f in p.faces)


def build_with_far(name, make, scale=1.0, levels=None, **kw):
    """build_mesh(name, make()) and its far versions `<name>_LOD<n>`, made by the same function
    under low_detail(n, scale); a version is kept where it saves at least a sixth of the triangles
    of the last one kept (levels: which to try, all by default). Returns the objects, the model's
    own first."""
    parts = make()
    objs = [build_mesh(name, parts, **kw)]
    last = triangles(parts)
    for level in levels or range(1, len(FAR_FEATURES) + 1):
        with low_detail(level, scale):
            far = make()
        if 0 < triangles(far) <= last * 5 / 6:
            objs.append(build_mesh(f"{name}_LOD{level}", far, far_feature=FAR_FEATURES[level - 1] / scale, **kw))
            last = triangles(far)
    return objs


def _hemisphere_dirs(n):
    out = []
    golden = math.pi * (3 - math.sqrt(5))
    for i in range(n):
        z = 1 - (i + 0.5) / n  # cosine-ish spread from the normal to the horizon
        r = math.sqrt(max(0.0, 1 - z * z))
        a = golden * i
        out.append((r * math.cos(a), r * math.sin(a), z))
    return out


def make_armature(name, bones):
    """bones: list of (name, parent, head) in engine axes; every bone points up, so the rest
    rotations the exporter writes are identity and pose rotations are the engine's own."""
    arm = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, arm)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    for bname, parent, head in bones:
        eb = arm.edit_bones.new(bname)
        h = Vector(to_blender(head))
        eb.head = h
        eb.tail = h + Vector((0, 0, 0.08))
        eb.roll = 0
        if parent:
            eb.parent = arm.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in obj.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return obj


def skin_to(mesh_obj, arm_obj):
    mesh_obj.parent = arm_obj
    mod = mesh_obj.modifiers.new("Armature", "ARMATURE")
    mod.object = arm_obj


def key_action(arm_obj, name, keys, length):
    """keys: {frame_seconds: {bone: {"rot": (x, y, z) engine Euler degrees, "pos": (dx, dy, dz)}}}.

    Pushed onto its own NLA track, so the exporter writes one glTF animation per action."""
    ad = arm_obj.animation_data or arm_obj.animation_data_create()
    act = bpy.data.actions.new(name)
    ad.action = act
    bones_used = set()
    for t in keys:
        bones_used.update(keys[t].keys())
    for t in sorted(keys):
        frame = 1 + round(t * FPS)
        for bname in sorted(bones_used):
            pb = arm_obj.pose.bones[bname]
            k = keys[t].get(bname)
            if k is None:
                continue
            if "rot" in k:
                pb.rotation_quaternion = euler_quat(k["rot"])
                pb.keyframe_insert("rotation_quaternion", frame=frame)
            if "pos" in k:
                # Bone-local axes of an upright bone are the engine's x, y, z.
                pb.location = Vector(k["pos"])
                pb.keyframe_insert("location", frame=frame)
    end = 1 + round(length * FPS)
    act.frame_range = (1, end)
    track = ad.nla_tracks.new()
    track.name = name
    strip = track.strips.new(name, 1, act)
    strip.action_frame_end = end
    ad.action = None
    for pb in arm_obj.pose.bones:
        pb.rotation_quaternion = (1, 0, 0, 0)
        pb.location = (0, 0, 0)
    return act


def export(filename, animations=False):
    path = os.path.join(out_dir(), filename)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_colors=True,
        export_normals=True,
        export_texcoords=True,
        export_materials="EXPORT",
        export_animations=animations,
        export_nla_strips=True,
        export_force_sampling=True,
        export_skins=True,
        export_def_bones=False,
        export_cameras=False,
        export_lights=False,
        export_extras=True,
        export_yup=True,
        export_apply=False,
    )
    print("wrote", os.path.relpath(path))
