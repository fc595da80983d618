"""The bow: the skinned bow on its bone tree with the archer's arms, the draw and release animation,
its arrows (the levels' arrow and the range's pooled projectile with its hit sprays) and its sounds."""
import json
import os
import struct

from content.anim import clip, controller, event, go, layer, param, state, when
from content.audio import env, sound
from content.files import REPO
from content.fx import burst
from content.scene import audio_source, renderer, template
from content.scene import material as mat
from weapons import arms as weapon_arms
from weapons.guns import aim_line

BOW_MODEL = "models/bow.glb"
BA = "animation/weapons/bow/"


def glb_nodes(rel):
    """The node list of a committed glTF binary (the bow's bone tree is read from its model, which
    tools/make_art writes, so it is read from the repository whatever --out says)."""
    with open(os.path.join(REPO, "content", "generated", rel), "rb") as f:
        data = f.read()
    length = struct.unpack("<I", data[12:16])[0]
    return json.loads(data[20:20 + length])["nodes"]


def bone_tree(rel, root_name):
    """The node named root_name and everything below it, as template objects with ids bone_<name>."""
    nodes = glb_nodes(rel)
    by_name = {n.get("name"): n for n in nodes}

    def build(n):
        obj = {"id": "bone_" + n["name"], "name": n["name"]}
        if n.get("translation"):
            obj["transform"] = {"position": [round(v, 5) for v in n["translation"]]}
        kids = [build(nodes[i]) for i in n.get("children", [])]
        if kids:
            obj["children"] = kids
        return obj
    return build(by_name[root_name])


def bow_sounds():
    S = "sounds/sfx/"
    sound(S + "bow_draw.json", [
        {"kind": "noise", "duration": 0.4, "lowpass": 1400, "highpass": 300, "gain": 0.5,
         "envelope": env(0.25, 0.05, 0.6, 0.1)},
        {"kind": "tone", "wave": "triangle", "frequency": 180, "endFrequency": 260, "duration": 0.4, "gain": 0.15,
         "envelope": env(0.2, 0.1, 0.5, 0.1)}], gain=0.5, seed=41)
    sound(S + "bow_release.json", [
        {"kind": "tone", "wave": "triangle", "frequency": 95, "endFrequency": 70, "duration": 0.22, "gain": 0.9,
         "envelope": env(0.001, 0.05, 0.4, 0.15)},
        {"kind": "noise", "duration": 0.12, "lowpass": 3000, "highpass": 600, "gain": 0.6,
         "envelope": env(0.002, 0.03, 0.3, 0.08)}], gain=0.8, seed=42)
    recipes = {
        "flesh": [{"kind": "noise", "duration": 0.12, "lowpass": 700, "gain": 1.0, "envelope": env(0.001, 0.04, 0.3, 0.06)},
                  {"kind": "tone", "wave": "sine", "frequency": 120, "endFrequency": 70, "duration": 0.1, "gain": 0.6}],
        "wood": [{"kind": "noise", "duration": 0.08, "lowpass": 2200, "highpass": 300, "gain": 0.8,
                  "envelope": env(0.001, 0.02, 0.3, 0.05)},
                 {"kind": "tone", "wave": "triangle", "frequency": 420, "endFrequency": 260, "duration": 0.12, "gain": 0.5}],
        "stone": [{"kind": "noise", "duration": 0.1, "lowpass": 4500, "highpass": 900, "gain": 0.9,
                   "envelope": env(0.001, 0.02, 0.2, 0.06)}],
        "metal": [{"kind": "tone", "wave": "triangle", "frequency": 1850, "endFrequency": 1700, "duration": 0.35,
                   "gain": 0.5, "envelope": env(0.001, 0.05, 0.4, 0.25)},
                  {"kind": "tone", "wave": "sine", "frequency": 2630, "duration": 0.25, "gain": 0.3},
                  {"kind": "noise", "duration": 0.04, "highpass": 3000, "gain": 0.6}],
    }
    for i, (kind, layers) in enumerate(recipes.items()):
        sound(S + f"arrow_hit_{kind}.json", layers, gain=0.8, seed=43 + i)


def pooled_hit_fx(kind, speed, size, life, gravity, start, end, cone=55):
    # Pooled with its projectile: never plays by itself and never removes itself; the projectile
    # writes the burst count of every hit into slot 0.
    rel = f"templates/fx/arrow_hit_{kind}.json"
    return template(rel, {"name": f"ArrowHit{kind.capitalize()}", "components": [
        burst(10, speed, size, life, gravity, start, end, cone, playOnAwake=False)]})


# The arrow model's shaft, metres across (tools/art/bow.py SHAFT_RADIUS): far off, its girth grows
# so that this much of it stays readable.
ARROW_SHAFT = 0.012
ARROW_MIN_PIXELS = 6


def arrow_mesh(offset_z):
    return {"name": "Shaft", "transform": {"position": [0, 0, offset_z]}, "components": [
        renderer(BOW_MODEL + "#meshes/Arrow", mat("weapon")),
        {"type": "ReadableAtRange", "fields": {"across": ARROW_SHAFT, "minPixels": ARROW_MIN_PIXELS}}]}


def bow_projectile():
    fx = {
        "Flesh": pooled_hit_fx("flesh", 1.8, 0.04, 0.4, 1, [0.7, 0.03, 0.03, 1], [0.35, 0, 0, 0]),
        "Wood": pooled_hit_fx("wood", 1.5, 0.03, 0.5, 1.2, [0.62, 0.45, 0.26, 1], [0.45, 0.32, 0.2, 0]),
        "Stone": pooled_hit_fx("stone", 1.6, 0.05, 0.5, 0.5, [0.66, 0.64, 0.6, 0.9], [0.5, 0.48, 0.45, 0]),
        "Metal": pooled_hit_fx("metal", 4.5, 0.014, 0.25, 1.2, [1, 0.9, 0.5, 1], [1, 0.45, 0.1, 0], cone=70),
    }
    fields_ = {}
    for kind, rel in fx.items():
        fields_["projectileHitParticle" + kind] = rel
        fields_["hitSound" + kind] = f"sounds/sfx/arrow_hit_{kind.lower()}.json"
    rel = "templates/weapons/bow_projectile.json"
    # Tagged so that projectiles tell each other apart from surfaces and pass on.
    return template(rel, {"name": "BowProjectile", "tag": "Projectile", "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.05, "useGravity": False, "continuous": True}},
        {"type": "BoxCollider", "fields": {"center": [0, 0, -0.4], "size": [0.03, 0.03, 0.8]}},
        audio_source("sounds/mixer.json"),
        {"type": "StandardizedProjectile", "fields": fields_}],
        "children": [arrow_mesh(0)]})


def arrow_template():
    """The levels' arrow: the player's bullet object of the bow. It stands two thirds of a unit
    behind the point it sticks at, so the head is drawn that far ahead of its origin."""
    rel = "templates/weapons/arrow.json"
    # Light, as the bullet: its launch is fixed, and an arrow loosed late in a zone must land
    # before the zone's kill check.
    return template(rel, {"name": "Arrow", "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.5, "useGravity": False, "continuous": True}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.07, "center": [0, 0, -0.6]}},
        {"type": "ArrowLogic"},
        {"type": "BulletDistance", "fields": {"ImFlyToImmortal": False}}],
        "children": [arrow_mesh(0.103)]})


def bow_animation():
    def draw(name, a, b, length, events=None, loop=False):
        # The bow's draw is a property of its own component, not of an object below it.
        return clip(BA + name + ".json", length, [
            {"component": "StandardizedBow", "property": "drawAmount", "keys": [[0, a], [length, b]]}], loop, events)
    draw_clip = draw("draw", 0, 1, 0.45)
    hold = draw("hold", 1, 1, 1, loop=True)
    release = draw("release", 1, 0, 0.1, events=[event(0.0, "Release")])
    relax = draw("relax", 1, 0, 0.4)
    rest = draw("rest", 0, 0, 1, loop=True)

    # In the levels the player's flags drive it: "shoot" lets go and draws again, "end" (a reload
    # request) lets the string down and nocks afresh.
    level = controller(BA + "bow.json", [param("shoot", "trigger"), param("end", "trigger"), param("Run", "bool")],
                       [layer([state("Draw", draw_clip, False), state("Hold", hold, True),
                               state("Release", release, False), state("Relax", relax, False)], [
                           go("any", "Release", [when("shoot")]),
                           go("any", "Relax", [when("end")], 0.05),
                           go("Draw", "Hold", exit=1),
                           go("Release", "Draw", exit=1),
                           go("Relax", "Draw", exit=1)], default="Draw")])
    # Held by hand: the bool "Drawing" draws while the pointer is held and lets go on release.
    hand = controller(BA + "bow_hand.json", [param("Drawing", "bool")],
                      [layer([state("Rest", rest, True), state("Draw", draw_clip, False), state("Hold", hold, True),
                              state("Release", release, False)], [
                          go("Rest", "Draw", [when("Drawing", "true")]),
                          go("Draw", "Hold", exit=1),
                          go("Draw", "Release", [when("Drawing", "false")]),
                          go("Hold", "Release", [when("Drawing", "false")]),
                          go("Release", "Rest", exit=1)], default="Rest")])
    return level, hand


# Canted a little, as an archer holds it, and turned so the string and the drawing hand sit below
# and right of the bow hand from the eye instead of hiding behind it.
BOW_ROTATION = [6, 10, -16]
# Small enough that both limbs show on a portrait screen with room around them.
BOW_SCALE = 0.42


def with_child(tree, bone_id, child):
    """The bone tree with child added under the bone of that id."""
    if tree.get("id") == bone_id:
        return dict(tree, children=tree.get("children", []) + [child])
    if "children" in tree:
        return dict(tree, children=[with_child(k, bone_id, child) for k in tree["children"]])
    return tree


def bow_model(key, animator, projectile, fires, muzzle):
    """The bow model: the skinned bow on its bone tree, a projectile pool and the string's sounds.
    In the levels (fires False) the bow only shows the draw and release; the player's arrow flies."""
    limbs = {side: [f"bone_{side}Limb{k}" for k in range(1, 6)] for side in ("Upper", "Lower")}
    components = [
        {"type": "Animator", "fields": {"controller": animator}},
        {"type": "StandardizedBow", "fields": {
            "projectilePrefab": projectile, "poolHolder": "quiver", "poolSize": 6 if fires else 2,
            "firesProjectiles": fires, "stringNock": "bone_Nock", "upperLimb": limbs["Upper"],
            "lowerLimb": limbs["Lower"], "audioSource": "audioBow",
            "drawSound": "sounds/sfx/bow_draw.json", "releaseSound": "sounds/sfx/bow_release.json"}}]
    if fires:
        components.append({"type": "ExampleBowUserControl"})
    else:
        components = [{"type": "BulletSpawnPoint", "fields": {"spawnPoint": "muzzlePoint"}}] + components + [
            {"type": "BowScript"}]
    bow_hand, draw_hand = weapon_arms.bow_arms(BOW_SCALE, mat("weapon"))
    bones = with_child(bone_tree(BOW_MODEL, "Grip"), "bone_Nock", draw_hand)
    children = [
        {"id": "model", "name": "Model", "transform": {"rotation": BOW_ROTATION}, "components": [
            {"type": "SkinnedMeshRenderer", "fields": {"mesh": BOW_MODEL + "#meshes/Bow", "rootBone": "armature",
                                                       "materials": [mat("weapon")]}}],
         "children": [dict({"id": "armature", "name": "Armature"}, children=[bones]), bow_hand]},
        {"id": "quiver", "name": "Quiver"},
        {"id": "muzzlePoint", "name": "MuzzlePoint", "transform": {"position": muzzle}},
        {"id": "audioBow", "name": "AudioBow", "components": [audio_source("sounds/mixer.json")]}]
    if not fires:
        children.append(aim_line(muzzle))
    return template(f"templates/weapons/{key}.json", {"name": key.capitalize(), "transform": {"scale": [BOW_SCALE] * 3},
                                                      "components": components, "children": children})


def bow_templates(muzzle):
    bow_sounds()
    projectile = bow_projectile()
    arrow = arrow_template()
    level_controller, hand_controller = bow_animation()
    model = bow_model("bow", level_controller, projectile, False, muzzle)
    bow_model("bow_hand", hand_controller, projectile, True, muzzle)
    return model, arrow


def check(w, where):
    """The bow's row needs nothing more of this generator (its model is checked with the table)."""


def build(w):
    """The bow's row: its model template and its arrow."""
    return bow_templates(w["muzzle"])


def icon_shot(model):
    """The bow's icon is taken lying on its side, so it fills the wide picture."""
    return {"model": BOW_MODEL, "only": "Bow", "roll": 90, "zoom": 1.9}
