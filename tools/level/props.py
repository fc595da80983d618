"""The props the battle-zone sets place: blood and explosions (with the marks they leave), barrels,
the two styles of door, timed objects and the cover points."""
from content.anim import clip, controller, curve, go, layer, param, state, when
from content.fx import FX, particles
from content.scene import box, destroy_after, renderer, template
from content.scene import material as mat


def mark(name, sprite, size):
    """A mark left on the ground that stays until the level unloads (a sprite laid flat)."""
    return template(f"templates/fx/{name}.json", {"name": name, "children": [
        {"name": "Sprite", "transform": {"rotation": [-90, 0, 0], "scale": [size, size, 1]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": FX + sprite + ".json"}}]}]})


def prop_templates():
    # A kill sprays drops that fall and leaves a pool on the ground below for the rest of the level.
    blood = {"name": "Blood", "components": [
        particles(playOnAwake=True, duration=0.2, startLifetime=0.7, lifetimeJitter=0.2, startSpeed=3.5,
                  speedJitter=1.5, startSize=0.14, endSizeFactor=0.4, gravityModifier=1, coneAngle=55,
                  startColor=[0.75, 0.02, 0.02, 1], endColor=[0.4, 0, 0, 0], bursts=[{"time": 0, "count": 26}],
                  sprite=FX + "drop.json", stretch=0.03),
        {"type": "DecalDrop", "fields": {"decal": mark("blood_pool", "blood_pool", 1), "maxDistance": 3,
                                         "minScale": 0.8, "maxScale": 1.3}},
        destroy_after(2)],
        "children": [{"name": "Mist", "components": [
            particles(playOnAwake=True, duration=0.1, startLifetime=0.5, lifetimeJitter=0.1, startSpeed=0.8,
                      speedJitter=0.3, startSize=0.3, endSizeFactor=2.0, coneAngle=70,
                      startColor=[0.6, 0.02, 0.02, 0.55], endColor=[0.4, 0, 0, 0], bursts=[{"time": 0, "count": 4}],
                      sprite=FX + "smoke.json", randomRotation=True)]}]}
    template("templates/blood.json", blood)
    # A fireball, a flash, smoke that rises and lingers, and a scorch mark on the ground. The
    # fireball turns to smoke, so it is laid over; the flash and sparks are light and add.
    explosion = {"name": "Explosion", "components": [
        particles(playOnAwake=True, duration=0.3, startLifetime=0.9, lifetimeJitter=0.3, startSpeed=7, speedJitter=3,
                  startSize=1.1, endSizeFactor=2.2, gravityModifier=-0.1, coneAngle=180, startColor=[1, 0.75, 0.2, 1],
                  endColor=[0.25, 0.22, 0.2, 0], bursts=[{"time": 0, "count": 60}], sprite=FX + "smoke.json",
                  randomRotation=True),
        {"type": "DecalDrop", "fields": {"decal": mark("scorch", "scorch", 1), "maxDistance": 2,
                                         "minScale": 0.9, "maxScale": 1.2}},
        destroy_after(3)],
        "children": [
            {"name": "Flash", "components": [
                particles(playOnAwake=True, duration=0.05, startLifetime=0.16, startSpeed=0, startSize=3.2,
                          endSizeFactor=1.5, startColor=[1, 0.95, 0.75, 1], endColor=[1, 0.55, 0.15, 0],
                          bursts=[{"time": 0, "count": 2}], sprite=FX + "flash.json", randomRotation=True,
                          blend="Additive")]},
            {"name": "Smoke", "components": [
                particles(playOnAwake=True, duration=0.4, startLifetime=2.2, lifetimeJitter=0.5, startSpeed=1.6,
                          speedJitter=0.8, startSize=1.2, endSizeFactor=3, gravityModifier=-0.06, coneAngle=60,
                          startColor=[0.3, 0.28, 0.27, 0.8], endColor=[0.5, 0.5, 0.5, 0], rateOverTime=40,
                          sprite=FX + "smoke.json", randomRotation=True)]},
            {"name": "Sparks", "components": [
                particles(playOnAwake=True, duration=0.05, startLifetime=0.6, lifetimeJitter=0.2, startSpeed=12,
                          speedJitter=5, startSize=0.05, endSizeFactor=0.4, gravityModifier=1, coneAngle=100,
                          startColor=[1, 0.9, 0.5, 1], endColor=[1, 0.4, 0.1, 0], bursts=[{"time": 0, "count": 30}],
                          sprite=FX + "spark.json", stretch=0.02, blend="Additive", glowSize=3,
                          glowStrength=0.25)]}]}
    template("templates/explosion.json", explosion)
    barrel = {"name": "Barrel", "tag": "Metal", "components": [
        {"type": "BarrelBlow", "fields": {"blowPrefab": "templates/explosion.json"}},
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1], "navigation": "obstacle"}}],
        "transform": {"scale": [0.7, 1.0, 0.7]},
        # The kit's barrel is 0.7 m across with its origin at the bottom: undo the collider's scale.
        "children": [{"name": "Drum", "transform": {"position": [0, -0.5, 0], "scale": [1.4286, 1, 1.4286]},
                      "components": [renderer("models/street.glb#meshes/Barrel", mat("weapon"))]}]}
    template("templates/barrel.json", barrel)
    clip("animation/door_closed.json", 1, [curve("PanelL", "localRotation.y", [(0, 0)]),
                                           curve("PanelR", "localRotation.y", [(0, 0)])], loop=True)
    clip("animation/door_open.json", 0.6, [curve("PanelL", "localRotation.y", [(0, 0), (0.6, 105)]),
                                           curve("PanelR", "localRotation.y", [(0, 0), (0.6, -105)])])
    door_controller("animation/door.json", "animation/door_closed.json", "animation/door_open.json")
    # The gate (street and harbour): two steel leaves of tools/art/kit_street.py swinging apart
    # under a sign beam; the right leaf is the left one turned round.
    def leaf(n, x, yaw):
        return {"name": n, "transform": {"position": [x, 0, 0]}, "children": [
            {"name": n + "Mesh", "transform": {"position": [0.05 if x < 0 else -0.05, 0, 0], "rotation": [0, yaw, 0]},
             "components": [renderer("models/street.glb#meshes/GatePanel", mat("weapon"))]}]}
    door = {"name": "Door", "components": [{"type": "Animator", "fields": {"controller": "animation/door.json"}}],
            "children": [leaf("PanelL", -3, 0), leaf("PanelR", 3, 180),
                         {"name": "Frame",
                          "components": [renderer("models/street.glb#meshes/GateFrame", mat("weapon"))]}]}
    template("templates/door.json", door)
    # The warehouse's loading door: the curtain rolls up into its drum (tools/art/kit_warehouse.py).
    clip("animation/roller_closed.json", 1, [curve("Shutter", "localScale.y", [(0, 1)])], loop=True)
    clip("animation/roller_open.json", 0.9, [curve("Shutter", "localScale.y", [(0, 1), (0.9, 0.05)])])
    door_controller("animation/door_roller.json", "animation/roller_closed.json", "animation/roller_open.json")
    roller = {"name": "Door", "components": [{"type": "Animator", "fields": {"controller": "animation/door_roller.json"}}],
              "children": [
                  {"name": "Shutter", "transform": {"position": [0, 3.3, 0.05]}, "components": [
                      renderer("models/warehouse.glb#meshes/RollerShutter", mat("weapon"))]},
                  {"name": "Frame",
                   "components": [renderer("models/warehouse.glb#meshes/RollerFrame", mat("weapon"))]}]}
    template("templates/door_roller.json", roller)


def door_controller(rel, closed, opening):
    """A door stays closed until its "open" trigger, then plays its opening once."""
    controller(rel, [param("open", "trigger")], [layer(
        [state("Closed", closed, True), state("Open", opening)],
        [go("Closed", "Open", [when("open")], 0)], default="Closed")])


def point(pid, x, z):
    return {"id": pid, "name": pid, "transform": {"position": [x, 0, z]}}


def timed_object(t):
    o = box(t["id"], t["pos"], t["size"], mat("timed"), collider=False)
    o["id"] = t["id"]
    return o


def barrel(b):
    x, z = b["at"]
    return {"template": "templates/barrel.json", "id": b["id"], "name": b["id"],
            "transform": {"position": [x, 0.5, z]},
            "overrides": {"root": {"BarrelBlow": {"enemiesAround": b["around"]}}}}


DOOR_TEMPLATES = {"gate": "templates/door.json", "roller": "templates/door_roller.json"}


def door(d, style):
    x, z = d["at"]
    return {"template": DOOR_TEMPLATES[style], "id": d["id"], "name": d["id"],
            "transform": {"position": [x, 0, z], "rotation": [0, d["yaw"], 0]}}

