"""The enemies: the ragdoll body in three looks, its animation, the enemy with its gun and bullet,
and an enemy placed in a battle-zone set."""
from content.anim import controller, go, layer, param, state, when
from content.files import DesignError, write
from content.scene import material as mat
from content.scene import primitive, renderer, template
from content.fx import FX, line_tracer, particles
from level.materials import ENEMY_RIM

E = "animation/enemy/"
PARTS = [
    # name, parent, local position, box size, mass, joint (type, twist, low, high)
    ("Hips", None, [0, 0.98, 0], [0.34, 0.2, 0.22], 8, None),
    ("Spine", "Hips", [0, 0.12, 0], [0.36, 0.44, 0.22], 10, ("coneTwist", 15, -25, 25)),
    ("Head", "Hips/Spine", [0, 0.5, 0], [0.24, 0.26, 0.24], 4, ("coneTwist", 20, -35, 35)),
    ("UpperArmL", "Hips/Spine", [-0.24, 0.4, 0], [0.11, 0.3, 0.11], 2, ("coneTwist", 30, -70, 70)),
    ("ForearmL", "Hips/Spine/UpperArmL", [0, -0.3, 0], [0.1, 0.28, 0.1], 1.5, ("hinge", 0, -120, 0)),
    ("UpperArmR", "Hips/Spine", [0.24, 0.4, 0], [0.11, 0.3, 0.11], 2, ("coneTwist", 30, -70, 70)),
    ("ForearmR", "Hips/Spine/UpperArmR", [0, -0.3, 0], [0.1, 0.28, 0.1], 1.5, ("hinge", 0, -120, 0)),
    ("ThighL", "Hips", [-0.11, -0.06, 0], [0.14, 0.42, 0.14], 4, ("coneTwist", 20, -60, 60)),
    ("ShinL", "Hips/ThighL", [0, -0.42, 0], [0.12, 0.42, 0.12], 3, ("hinge", 0, 0, 120)),
    ("ThighR", "Hips", [0.11, -0.06, 0], [0.14, 0.42, 0.14], 4, ("coneTwist", 20, -60, 60)),
    ("ShinR", "Hips/ThighR", [0, -0.42, 0], [0.12, 0.42, 0.12], 3, ("hinge", 0, 0, 120)),
    ("FootL", "Hips/ThighL/ShinL", [0, -0.42, -0.04], [0.12, 0.08, 0.24], 1, ("hinge", 0, -20, 30)),
    ("FootR", "Hips/ThighR/ShinR", [0, -0.42, -0.04], [0.12, 0.08, 0.24], 1, ("hinge", 0, -20, 30)),
]
# tools/art/enemy.py models the looks on the same bones (names and rest positions).
ENEMY_MODEL = "models/enemy.glb"
ENEMY_LOOKS = 3
DOWN_PARTS = {"UpperArmL", "ForearmL", "UpperArmR", "ForearmR", "ThighL", "ShinL", "ThighR", "ShinR"}


def enemy_body(kinds):
    """Body template: Body/Armature/Hips/Spine... (the killer pushes Hips' first child), in each look,
    and one for each enemy kind: its look in its own tint."""
    nodes = {}
    root_children = []
    for name, parent, pos, size, mass, joint in PARTS:
        # Heavy parts (about 80 kg in all), so a killer's push throws the body rather than launching it.
        comps = [{"type": "Rigidbody", "fields": {"mass": mass * 2.2, "isKinematic": True, "useGravity": False,
                                                  "drag": 1.8, "angularDrag": 0.8}},
                 {"type": "RagdollElement"}]
        # Limbs hang from their joint: the collider sits half a length below the node.
        cy = -size[1] / 2 if name in DOWN_PARTS else size[1] / 2 if name in ("Spine", "Head") else 0
        # The collider sits on a child of its part (still in the part's body), so a ray that meets
        # it names the part itself as the collider's parent: an arrow pins that arm or chest.
        hitbox = {"name": name + "Hitbox", "components": [
            {"type": "BoxCollider", "fields": {"center": [0, round(cy, 3), 0], "size": size}}]}
        if joint:
            jt, tw, lo, hi = joint
            f = {"type": jt, "connectedBody": "part_" + parent.split("/")[-1]}
            if jt == "hinge":
                f.update({"lowLimit": lo, "highLimit": hi})
            else:
                f.update({"twistLimit": tw, "swing1Limit": hi, "swing2Limit": hi})
            comps.append({"type": "Joint", "fields": f})
        node = {"id": "part_" + name, "name": name, "transform": {"position": pos},
                "components": comps, "children": [], "hitbox": hitbox}
        nodes[name] = node
        if parent is None:
            root_children.append(node)
        else:
            nodes[parent.split("/")[-1]]["children"].append(node)
    # Hitboxes go after the parts' own children: the killer's push finds the chest as Hips' first child.
    for node in nodes.values():
        node["children"].append(node.pop("hitbox"))
    hand = {"name": "HandR", "transform": {"position": [0, -0.3, 0.02]},
            "children": [{"id": "gunPos", "name": "GunMount", "transform": {"rotation": [-80, 0, 0]},
                          "components": [{"type": "GunPos"}]}]}
    nodes["ForearmR"]["children"].append(hand)
    def body(look, material):
        return {"name": "Body", "components": [
            {"type": "Animator", "fields": {"controller": E + "enemy.json"}},
            {"type": "EnemyIK"},
            {"type": "EnemyDeadMat", "fields": {"deadMat": mat("enemy_dead"),
                                                 "outlineMat": "materials/enemy_outline.json",
                                                 "defaultMat": material}},
            {"type": "SkinnedMeshRenderer", "fields": {"mesh": f"{ENEMY_MODEL}#meshes/Enemy{look}",
                                                       "materials": [material]}}],
            "children": [{"name": "Armature", "children": root_children}]}
    for look in range(ENEMY_LOOKS):
        template(enemy_body_path(look), body(look, mat("enemy")))
    for name, kind in kinds.items():
        if kind["look"] not in range(ENEMY_LOOKS):
            raise DesignError(f"enemies.json/kinds/{name}/look: one of 0..{ENEMY_LOOKS - 1}")
        # The kind's tint over the look's own colours, with the living enemies' rim.
        write(mat(f"enemy_{name}"), {"type": "Material", "color": kind["tint"] + [1], "lit": True, **ENEMY_RIM})
        template(kind_body_path(name), body(kind["look"], mat(f"enemy_{name}")))


def kind_body_path(name):
    return f"templates/enemy_body_{name}.json"


def enemy_body_path(look):
    return "templates/enemy_body.json" if look == 0 else f"templates/enemy_body_{look}.json"



def enemy_animation():
    def anim(name):
        return f"{ENEMY_MODEL}#animations/{name}"
    params = [param("animStartType", "int"), param("speed", "float"), param("roll", "trigger"), param("hands", "bool"),
              param("kneel", "trigger")]
    moving = [when("speed", "greater", 0.2)]
    controller(E + "enemy.json", params, [layer([
        state("Start"), state("Idle0", anim("Idle0"), True), state("Idle1", anim("Idle1"), True),
        state("Run", anim("Run"), True), state("Roll", anim("Roll")), state("Kneel", anim("Kneel")),
        state("Hands", anim("Hands"))], [
        go("any", "Roll", [when("roll")], 0.1),
        go("any", "Kneel", [when("kneel")], 0.2),
        go("Start", "Idle1", [when("animStartType", "equals", 1)]),
        go("Start", "Idle0", [when("animStartType", "equals", 0)]),
        go("Idle0", "Hands", [when("hands", "true")], 0.2),
        go("Idle1", "Hands", [when("hands", "true")], 0.2),
        go("Idle0", "Run", moving, 0.15),
        go("Idle1", "Run", moving, 0.15),
        go("Roll", "Run", exit=1, duration=0.1),
        go("Run", "Hands", [when("hands", "true")], 0.2),
        go("Run", "Idle0", [when("speed", "less", 0.05), when("hands", "false")], 0.2)],
        default="Start", ik=True, lookAtBone="Armature/Hips/Spine/Head")])


def enemy_templates(enemies):
    """The enemy, its gun and its bullet; the stats come from the enemies table."""
    gun = {"name": "EnemyGun", "components": [
        {"type": "EnemyGun", "fields": {"spawnPos": "muzzle", "shootSystem": "flash",
                                         "bulletPrefab": "templates/enemy_bullet.json"}},
        {"type": "DropOnDeath", "fields": {"mass": 2, "fallSoundDelay": 0.45}}],
        # tools/art/enemy_gun.py models the rifle in the mount's units (one is 4 cm), colours in
        # vertex colours: one draw per gun; the muzzle sits at the model's muzzle tip.
        "children": [
            {"name": "Rifle", "components": [renderer("models/enemy_gun.glb#meshes/EnemyRifle", mat("weapon"))]},
            {"id": "muzzle", "name": "Muzzle", "transform": {"position": [0, 0.4, -13]},
             "children": [{"id": "flash", "name": "Flash", "components": [
                 particles(playOnAwake=False, duration=0.05, startLifetime=0.06, startSpeed=1, startSize=0.35,
                           endSizeFactor=1.6, coneAngle=20, startColor=[1, 0.8, 0.3, 1], endColor=[1, 0.4, 0.1, 0],
                           bursts=[{"time": 0, "count": 3}], sprite=FX + "flash.json", randomRotation=True,
                           blend="Additive", glowSize=2.5, glowStrength=0.3)]}]}]}
    template("templates/enemy_gun.json", gun)
    bullet = {"name": "EnemyBullet", "components": [
        {"type": "Rigidbody", "fields": {"mass": 1, "useGravity": False, "continuous": True}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.08}},
        {"type": "EnemyBulletLogic"}],
        # A streak of light, never drawn within 1.5 m of the camera it flies at.
        "children": [line_tracer(1.8, 0.02, [1, 0.72, 0.42])]}
    template("templates/enemy_bullet.json", bullet)
    stats, agent = enemies["enemy"], enemies["agent"]
    enemy = {"name": "Enemy", "components": [
        {"type": "EnemyBasic", "fields": {
            "distanceAttack": stats["distanceAttack"], "distance": stats["distance"],
            "rotationLerpSpeed": stats["rotationLerpSpeed"], "timeToAttack": stats["timeToAttack"],
            "myCollider": [], "myBodyMesh": "templates/enemy_body.json", "speed": stats["speed"],
            "myBehavior": stats["myBehavior"], "gunPrefab": "templates/enemy_gun.json",
            "attackSpeed": stats["attackSpeed"], "bulletOffset": stats["bulletOffset"]}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        # The agent starts at the enemy's running speed; the enemy sets it again as it runs to cover.
        {"type": "NavMeshAgent", "fields": {"speed": stats["speed"], "radius": agent["radius"],
                                            "height": agent["height"], "stoppingDistance": agent["stoppingDistance"]}}],
        # Shots and arrows meet the body's part colliders (enemy_body), so there is no volume around
        # the whole enemy for them to meet first.
        "children": [
            {"name": "Marker", "transform": {"position": [0, 2.2, 0]},
             "components": [{"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.1}}]}]}
    template("templates/enemy.json", enemy)


def enemy(e, enemies, index=0, where=""):
    """An enemy of a wave: the template with the entry's switches, distance and behaviour; an enemy of
    a kind takes the kind's values over them and wears the kind's body."""
    x, z = e["at"]
    values = {**{k: e[k] for k in enemies["switches"]}, "distance": e["distance"], "myBehavior": e["behavior"]}
    body = enemy_body_path(index % ENEMY_LOOKS) if index % ENEMY_LOOKS else None
    if e["kind"] is not None:
        if e["kind"] not in enemies["kinds"]:
            raise DesignError(f"{where}/kind: {e['kind']!r} is not a kind of enemies.json "
                              f"({', '.join(enemies['kinds'])})")
        values.update(enemies["kinds"][e["kind"]]["fields"])
        body = kind_body_path(e["kind"])
    o = {"template": "templates/enemy.json", "id": e["id"], "name": e["id"],
         "transform": {"position": [x, 0, z], "rotation": [0, e["yaw"], 0]},
         "overrides": {"root": {"EnemyBasic": values}}}
    if e["cover"]:
        o["overrides"]["root"]["EnemyBasic"]["cover"] = e["id"] + "c"
    if body:
        o["overrides"]["root"]["EnemyBasic"]["myBodyMesh"] = body
    return o

