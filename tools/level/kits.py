"""The level scenes' geometry: plain boxes, and the kits of tools/art (buildings with their facades,
container stacks, gantry cranes, rack blocks, closing walls, street props, cover crates) set out from
the scene tables' geometry items, and the volumes agents walk in."""
import math

from content.files import DesignError, fields, one_of
from content.scene import box, renderer, rounded
from content.scene import material as mat

BOX_KEYS = (["box", "pos", "size", "material"], {"nav": None, "collider": True, "rotation": None, "surface": None})
# What a shot or an arrow meets, as the tag of each collider: it picks the impact's look and sound.
SURFACES = ("Wood", "Stone", "Metal")
# A box's surface when its item names none: by its material, else stone (walls, ground, kerbs).
BOX_SURFACE = {"rack_back": "Metal", "shed_wall": "Metal", "water": None}
KITS = {
    "box": BOX_KEYS,
    "building": (["building", "at", "size", "material"], {}),
    # A row of shipping containers side by side, across a block of `size` [w, d] (w along x):
    # each `width` wide, stacked `stacks[i]` high, coloured from `materials` in turn.
    "containers": (["containers", "at", "size", "stacks", "materials"], {"width": 2.5, "alongX": True}),
    # A gantry crane: four legs, two girders and a boom, standing over the blocks.
    "crane": (["crane", "at", "height", "span", "yaw"], {"material": "crane"}),
    # A warehouse rack block: a solid core lined with pallet-rack bays along its long sides.
    "rack": (["rack", "at", "size"], {}),
    # A street-kit prop set down for the look only (a parked car, a fence): no collider, so it
    # changes neither the navmesh nor the cover; place it where no one walks or shoots.
    "kit": (["kit", "piece", "at"], {"yaw": 0}),
    # A wall that closes the level (a collider box, nav obstacle), drawn as its setting's kit:
    # "street" (building backs with windows, a garage, a billboard), "harbour" (containers two
    # high behind a yard fence) or "shed" (the warehouse's cladding and loading doors). `yaw` is
    # the way its front faces (0: +z), the long side of `size` runs across it.
    "wall": (["wall", "pos", "size", "style"], {"yaw": 0}),
    # Where agents walk: the navmesh covers these boxes only, not the whole ground.
    "walk": (["walk", "pos", "size"], {}),
    # A shed's roof over the box `size` [w, d] at height `y`: cladding bays between the trusses
    # (every `bay` metres along z) with a skylight strip down each; no collider, casts no shadow.
    "roof": (["roof", "at", "size", "y"], {"bay": 10.5}),
}


def geometry_item(raw, where, walks=()):
    """The objects of one geometry item; `walks` (the scene's walk volumes) say which sides of a
    building face a side street and get a facade of their own."""
    kind = next((k for k in KITS if k in raw), None)
    if kind is None:
        raise DesignError(f"{where}: a geometry item is one of {', '.join(KITS)}")
    g = fields(raw, where, *KITS[kind])
    if kind == "box":
        surface = g["surface"] if g["surface"] else BOX_SURFACE.get(g["material"], "Stone")
        if g["surface"]:
            one_of(g["surface"], SURFACES, where + "/surface")
        look = next((f for prefix, f in DRESSED.items() if g["box"].startswith(prefix)), None)
        o = box(g["box"], g["pos"], g["size"], None if look else mat(g["material"]), nav=g["nav"],
                rot=g["rotation"], collider=g["collider"], tag=surface if g["collider"] else None, batch=True)
        if look:
            dress(o, g["size"], look(g["size"], g["pos"][1]))
        return [o]
    if kind == "roof":
        return roof(g)
    if kind == "containers":
        return containers(g)
    if kind == "crane":
        return crane(g)
    if kind == "rack":
        return rack(g)
    if kind == "kit":
        one_of(g["piece"], STREET_PROPS, where + "/piece")
        return [kit(g["kit"], g["piece"], [g["at"][0], 0, g["at"][1]], g["yaw"])]
    if kind == "wall":
        one_of(g["style"], WALL_STYLES, where + "/style")
        if g["yaw"] not in (0, 90, 180, -90, 270):
            raise DesignError(f"{where}/yaw: a wall faces along an axis (0, 90, 180 or -90)")
        return [wall(g)]
    if kind == "walk":
        return [{"name": g["walk"], "transform": {"position": rounded(g["pos"])},
                 "components": [{"type": "NavMeshVolume", "fields": {"size": rounded(g["size"])}}]}]
    (x, z), (w, d, h) = g["at"], g["size"]
    return [box(g["building"], [x, h / 2, z], [w, h, d], mat(g["material"]), nav="obstacle", tag="Stone",
                batch=True),
            box(g["building"].replace("Building", "Roof", 1) if g["building"].startswith("Building")
                else g["building"] + "Roof", [x, h + 0.2, z], [w + 0.4, 0.4, d + 0.4], mat("roof"), collider=False,
                batch=True),
            facade(g["building"], x, z, w, d, h)] + [
                alley_facade(g["building"], x, z, w, h, side * d / 2, side) for side in alley_sides(x, z, w, d, walks)]


STREET_PROPS = ("Car", "Fence", "Bin", "Plant", "Lamp", "Crate", "Barrel")


WALL_STYLES = ("street", "harbour", "shed")


def wall(g):
    """The collider box of a `wall` item, its look made of kit pieces set along its front."""
    o = box(g["wall"], g["pos"], g["size"], nav="obstacle", tag="Stone" if g["style"] == "street" else "Metal")
    yaw = g["yaw"] % 360
    across_x = yaw in (0, 180)
    length = g["size"][0] if across_x else g["size"][2]
    thick = g["size"][2] if across_x else g["size"][0]
    height = g["size"][1]
    fx, fz = round(math.sin(math.radians(yaw))), round(math.cos(math.radians(yaw)))
    ux, uz = (1, 0) if across_x else (0, 1)      # along the wall
    x0, z0 = g["pos"][0], g["pos"][2]
    ground = g["pos"][1] - height / 2

    def at(t, out):
        """World position t metres along the wall from its middle, `out` in front of its face."""
        return [x0 + ux * t + fx * (thick / 2 + out), ground, z0 + uz * t + fz * (thick / 2 + out)]
    kids = []
    if g["style"] in ("street", "shed"):
        bay_h = 10 if g["style"] == "street" else 9
        pieces = ("EndBayA", "EndBayB", "EndBayC") if g["style"] == "street" else ("ShedBay", "ShedBayDoor")
        model = "street" if g["style"] == "street" else "warehouse"
        n = max(1, round(length / 10))
        step = length / n
        for i in range(n):
            kids.append(kit(f"Bay{i}", pieces[i % len(pieces)], at(-length / 2 + step * (i + 0.5), 0), yaw,
                            [round(step / 10, 4), round(height / bay_h, 4), 1], model))
    else:
        # Containers lie end to end, two high, over the collider; the yard fence stands in front.
        colours = ("container_blue", "container_red", "container_green", "container_orange")
        n = max(1, round(length / 12.2))
        step = length / n
        levels = max(1, round(height / 2.6))
        for i in range(n):
            for k in range(levels):
                p = at(-length / 2 + step * (i + 0.5), -thick / 2)
                p[1] = ground + 2.6 * (k + 0.5)
                material = colours[(i * 3 + k * 2 + int(abs(x0 + z0))) % len(colours)]
                kids.append({"name": f"Container{i}_{k}", "transform": {
                    "position": rounded(p), "rotation": [0, yaw, 0],
                    "scale": [round(step - 0.15, 3), 2.5, 2.44]}, "components": [
                        renderer(container_mesh((i + k) % 2 == 0), mat(material), batch=True)]})
        sections = max(1, round(length / 4))
        for i in range(sections):
            kids.append(kit(f"Fence{i}", "YardFence", at(-length / 2 + length / sections * (i + 0.5), 0.6), yaw,
                            [round(length / sections / 4, 4), 1, 1], "harbour"))
    # Under the collider box's scale: "Look" undoes it, so the pieces are placed in metres from
    # the box's middle.
    for kid in kids:
        t = kid["transform"]
        t["position"] = [round(t["position"][j] - g["pos"][j], 3) for j in range(3)]
    o["children"] = [{"name": "Look", "transform": {"scale": [round(1 / v, 5) for v in g["size"]]}, "children": kids}]
    return o


def kit(name, piece, pos, yaw, scale=None, model="street"):
    """A piece of one of the level kits (tools/art/kit_<model>.py), batched under the white tint, so
    a street is a few draws."""
    t = {"position": rounded(pos), "rotation": [0, yaw, 0]}
    if scale:
        t["scale"] = scale
    return {"name": name, "transform": t,
            "components": [renderer(f"models/{model}.glb#meshes/{piece}", mat("weapon"), batch=True)]}


def container_mesh(b):
    """The harbour kit's two container looks, taken in turn along a stack or a row."""
    return f"models/harbour.glb#meshes/{'ContainerB' if b else 'Container'}"


def face_bays(cols, door_col, h, place, yaw, window="Window", model="street", balconies=False):
    """A building face's columns: the door and its sign in the door column, a window beside it on
    the ground floor, and a window on every floor above (3.2 m apart); place(i, y) is where column i
    stands at height y."""
    kids = []
    for i in range(cols):
        if i == door_col:
            kids.append(kit(f"Door{i}", "Door", place(i, 0), yaw))
            kids.append(kit(f"Sign{i}", "Sign", place(i, 3.9), yaw))
        else:
            kids.append(kit(f"Window0_{i}", window, place(i, 1.8), yaw, model=model))
        floor, y = 1, 5.6
        while y < h - 1.6:
            kids.append(kit(f"Window{floor}_{i}", window, place(i, y), yaw, model=model))
            if balconies and floor == 1 and i % 2 == 0:
                kids.append(kit(f"Balcony{i}", "Balcony", place(i, y - 1.05), yaw))
            floor, y = floor + 1, y + 3.2
    return kids


def trims(middle, length, h, yaw):
    """The cornice, the plinth and a band at each floor line along a face `length` long."""
    x, _, z = middle
    kids = [kit("Cornice", "Cornice", [x, h - 0.2, z], yaw, [round(length + 0.4, 3), 1, 1]),
            kit("Plinth", "Plinth", [x, 0, z], yaw, [round(length, 3), 1, 1])]
    y, k = 3.45, 0
    while y < h - 1.0:
        kids.append(kit(f"Band{k}", "Band", [x, y, z], yaw, [round(length, 3), 1, 1]))
        y, k = y + 3.2, k + 1
    return kids


def facade(name, x, z, w, d, h):
    """Windows, a door with its sign, balconies, a cornice and a street lamp on the building's side
    that faces the street (the one toward x = 0)."""
    sx = 1 if x > 0 else -1
    fx = x - sx * w / 2  # the wall's plane
    yaw = -90 * sx       # kit pieces face +z
    cols = max(1, int((d - 1.0) // 2.6))
    span = (cols - 1) * 2.6
    zs = [z - span / 2 + i * 2.6 for i in range(cols)]
    door_col = cols // 2
    kids = face_bays(len(zs), door_col, h, lambda i, y: [fx, y, zs[i]], yaw, balconies=True)
    # Trims that break up the flat wall: a stone plinth, a string course at each floor line and
    # pilasters at the corners.
    kids += trims([fx, 0, z], d, h, yaw)
    for k, cz in enumerate((z - d / 2 + 0.25, z + d / 2 - 0.25)):
        kids.append(kit(f"Quoin{k}", "Quoin", [fx, 0.9, cz], yaw, [1, round(h - 1.3, 3), 1]))
    kids.append(kit("Lamp", "Lamp", [fx - sx * 1.0, 0, z + d / 2 - 1.0], yaw))
    kids.append(kit("Plant", "Plant", [fx - sx * 0.6, 0, zs[door_col] + 1.6], yaw))
    if cols > 2:
        kids.append(kit("Bin", "Bin", [fx - sx * 0.55, 0, zs[0] - 0.6], yaw))
    return {"name": name + "Facade", "children": kids}


def containers(g):
    (x, z), (w, d) = g["at"], g["size"]
    along = w if g["alongX"] else d
    n = max(1, int(along // g["width"]))
    step = along / n
    out = []
    for i in range(n):
        off = -along / 2 + step * (i + 0.5)
        levels = g["stacks"][i % len(g["stacks"])]
        h = 2.6 * levels
        cx, cz = (x + off, z) if g["alongX"] else (x, z + off)
        size = [step - 0.12, h, d] if g["alongX"] else [w, h, step - 0.12]
        material = g["materials"][i % len(g["materials"])]
        # One collider per stack; drawn as its containers from tools/art/kit_harbour.py, each a unit
        # cube in the stack's space (its length along x: turned where the stack runs along x).
        o = box(f"{g['containers']}_{i}", [cx, h / 2, cz], size, nav="obstacle", tag="Metal")
        o["children"] = [{"name": f"Container{k}", "transform": {
            "position": [0, round(-0.5 + (k + 0.5) / levels, 4), 0], "scale": [1, round(1 / levels, 4), 1],
            "rotation": [0, 90 if g["alongX"] else 0, 0]},
            "components": [renderer(container_mesh((i + k) % 2), mat(material), batch=True)]} for k in range(levels)]
        out.append(o)
    return out


def crane(g):
    """A gantry crane from tools/art/kit_harbour.py's trusses: four legs, two girders, a boom and
    the driver's cab under it; no colliders (it stands over the blocks)."""
    (x, z), h, span = g["at"], g["height"], g["span"]
    a = math.radians(g["yaw"])
    ux, uz = math.cos(a), -math.sin(a)   # along the girders
    vx, vz = -uz, ux                      # across

    def part(name, piece, pos, size, rot=None):
        o = box(name, pos, size, rot=rot, collider=False)
        o["components"] = [renderer(f"models/harbour.glb#meshes/{piece}", mat(g["material"]), batch=True)]
        return o
    out = []
    for i, (su, sv) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        px, pz = x + ux * su * span / 2 + vx * sv * 4, z + uz * su * span / 2 + vz * sv * 4
        out.append(part(f"{g['crane']}Leg{i}", "CraneLeg", [px, h / 2, pz], [0.9, h, 0.9], rot=[0, g["yaw"], 0]))
    for sv in (-1, 1):
        out.append(part(f"{g['crane']}Girder{sv + 1}", "CraneGirder", [x + vx * sv * 4, h, z + vz * sv * 4],
                        [span + 2, 1.2, 1.2], rot=[0, g["yaw"], 0]))
    out.append(part(f"{g['crane']}Boom", "CraneBoom", [x + vx * 10, h + 1.5, z + vz * 10], [1.4, 1.0, 30],
                    rot=[0, g["yaw"], 0]))
    out.append(part(f"{g['crane']}Cab", "CraneCab", [x + vx * 5, h - 1.6, z + vz * 5], [2.2, 2.0, 2.2],
                    rot=[0, g["yaw"], 0]))
    return out


def rack(g):
    """A rack block: a solid core (the collider) lined on its long sides with pallet-rack bays of
    tools/art/kit_warehouse.py, as many as fit, their goods alternating."""
    (x, z), (w, d, h) = g["at"], g["size"]
    out = [box(g["rack"], [x, h / 2, z], [w, h, d], mat("rack_back"), nav="obstacle", tag="Metal", batch=True)]
    long_x = w >= d
    length = w if long_x else d
    bays = max(1, int(length // 2.4))
    span = length / bays
    for side in (-1, 1):
        for k in range(bays):
            t = -length / 2 + span * (k + 0.5)
            if long_x:
                pos, yaw = [x + t, 0, z + side * d / 2], 0 if side > 0 else 180
            else:
                pos, yaw = [x + side * w / 2, 0, z + t], 90 if side > 0 else -90
            piece = "RackBay" if (k + (side > 0)) % 3 else "RackBayB"
            out.append({"name": f"{g['rack']}Bay{side + 1}_{k}", "transform": {
                "position": rounded(pos), "rotation": [0, yaw, 0],
                "scale": [round(span / 2.4, 4), round(h / 5.5, 4), 1]},
                "components": [renderer(f"models/warehouse.glb#meshes/{piece}", mat("weapon"), batch=True)]})
    return out


def crate(name, x, z, h=0.95, w=1.4):
    # Drawn as the street kit's crate (its origin at the bottom), the collider stays the unit box.
    o = box(name, [x, h / 2, z], [w, h, w], nav="obstacle", tag="Wood")
    o["children"] = [{"name": "Mesh", "transform": {"position": [0, -0.5, 0]}, "components": [
        renderer("models/street.glb#meshes/Crate", mat("weapon"), batch=True)]}]
    return o



def alley_sides(x, z, w, d, walks):
    """The sides (+1: the +z one, -1: the -z one) of a building that look onto a side street: a
    walk volume running along x that passes within 12 m of that side, over the building's length."""
    sides = []
    for side in (-1, 1):
        face = z + side * d / 2
        for (wx, _, wz), (ww, _, wd) in walks:
            ahead = (wz - face) * side
            if ww > wd and 0 < ahead < 12 and abs(wx - x) < (ww + w) / 2 - 2:
                sides.append(side)
                break
    return sides


def alley_facade(name, x, z, w, h, offset, side):
    """A side street's face of a building: plain windows on every floor (few triangles: there are
    many), a door with its sign at the middle, the plinth, the floor bands and the cornice."""
    fz = z + offset
    yaw = 0 if side > 0 else 180
    cols = max(1, int((w - 1.5) // 3.4))
    span = (cols - 1) * 3.4
    xs = [x - span / 2 + i * 3.4 for i in range(cols)]
    kids = face_bays(len(xs), cols // 2, h, lambda i, y: [xs[i], y, fz], yaw, window="AlleyWindow",
                     model="dressing")
    kids += trims([x, 0, fz], w, h, yaw)
    return {"name": f"{name}Alley{'N' if side > 0 else 'S'}", "children": kids}


def dress(o, size, kids):
    """Puts a look under a box item; "Look" undoes the box's scale, so the pieces are in metres
    from the box's middle."""
    o["children"] = o.get("children", []) + [
        {"name": "Look", "transform": {"scale": [round(1 / v, 5) for v in size]}, "children": kids}]


def along_x(size):
    """A look's length, thickness and height, and the yaw that lays a piece built along x along it."""
    w, h, d = size
    return (w, d, h, 0) if w >= d else (d, w, h, 90)


def barrier(size, y):
    """A concrete road barrier to jump over: jersey blocks end to end."""
    length, thick, h, yaw = along_x(size)
    n = max(1, round(length / 2))
    step = length / n
    kids = []
    for i in range(n):
        t = -length / 2 + step * (i + 0.5)
        pos = [t, -h / 2, 0] if yaw == 0 else [0, -h / 2, t]
        kids.append(kit(f"Block{i}", "Barrier", pos, yaw, [round(step / 2, 4), round(h / 0.9, 4), round(thick / 0.5, 4)],
                        "dressing"))
    return kids


def pipe(size, y):
    """A bar across the way to slide under: a striped pole on two posts."""
    length, thick, h, yaw = along_x(size)
    kids = [kit("Pole", "BarPole", [0, 0, 0], yaw, [round(length, 3), round(thick / 0.3, 3), round(thick / 0.3, 3)],
                "dressing")]
    post_h = y + h / 2  # from the ground up to the pole's top
    for k, t in enumerate((-length / 2 - 0.1, length / 2 + 0.1)):
        pos = [t, -y, 0] if yaw == 0 else [0, -y, t]
        kids.append(kit(f"Post{k}", "BarPost", pos, yaw, [1, round(post_h, 3), 1], "dressing"))
    return kids


def scaffold(size, y):
    """A scaffold tower, as long and tall as its box."""
    length, thick, h, yaw = along_x(size)
    return [kit("Tower", "Scaffold", [0, -h / 2, 0], yaw, [round(length / 6, 4), round(h / 4, 4), round(thick, 4)],
                "dressing")]


def door_side(size, y):
    """The wall beside a door: a concrete pier with a plinth, a cap and a poster."""
    length, thick, h, yaw = along_x(size)
    return [kit("Pier", "Pier", [0, -h / 2, 0], yaw, [round(length / 2.8, 4), round(h / 3.2, 4), round(thick / 0.4, 4)],
                "dressing")]


# Box items drawn as a dressed look instead of a bare box, by the start of their name; the collider
# and the navmesh stay the box's.
DRESSED = {"Barrier": barrier, "Pipe": pipe, "Scaffold": scaffold, "DoorSide": door_side}


def still(name, pos, size, material):
    """A batched box that is only looked at."""
    return box(name, pos, size, mat(material), collider=False, batch=True)


def roof(g):
    """Cladding bays with a skylight strip each, laid over the trusses; unlit, so it casts no
    shadow and the yard keeps the light that comes through the skylights."""
    (x, z), (w, d), y, bay = g["at"], g["size"], g["y"], g["bay"]
    n = max(1, round(d / bay))
    step = d / n
    kids = []
    for i in range(n):
        cz = z - d / 2 + step * (i + 0.5)
        for k, f in enumerate((-1, 1)):
            kids.append(still(f"Panel{i}_{k}", [x + f * (w / 4 + 1), y, cz], [w / 2 - 2, 0.3, step - 0.1], "shed_roof"))
        kids.append(still(f"Skylight{i}", [x, y + 0.1, cz], [4, 0.1, step - 1.2], "skylight"))
        kids.append(still(f"Purlin{i}", [x, y - 0.35, cz], [w, 0.25, 0.2], "rack_back"))
    # A fascia round the edge closes the gap over the walls, so no sky shows between them and it.
    for k, (px, pz, sx, sz) in enumerate(((x, z - d / 2, w, 0.3), (x, z + d / 2, w, 0.3),
                                          (x - w / 2, z, 0.3, d), (x + w / 2, z, 0.3, d))):
        kids.append(still(f"Fascia{k}", [px, y - 0.7, pz], [sx, 1.6, sz], "shed_roof"))
    return [{"name": g["roof"], "children": kids}]
