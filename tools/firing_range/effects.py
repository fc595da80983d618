"""The range's bullets, impacts and blasts: the bullet that picks its impact by the surface it hits,
the casing, the explosion, and the hand grenade, the launcher's grenade and the rocket."""
from content.fx import FX, burst, casing, line_tracer, particles
from content.scene import destroy_after, primitive, template
from firing_range.shapes import CYL_Z, mat, part

T = "templates/range/"


def heard(clip, volume):
    """A sound the effect plays as it appears."""
    return {"type": "AudioSource", "fields": {"clip": clip, "playOnAwake": True, "volume": volume,
                                              "output": "sounds/sfx_mixer.json"}}


def impact(name, count, speed, size, life, gravity, start, end, clip, cone=55, volume=0.6):
    rel = f"{T}impact_{name}.json"
    return template(rel, {"name": f"Impact{name.capitalize()}", "components": [
        burst(count, speed, size, life, gravity, start, end, cone), heard(clip, volume), destroy_after(2)]})


def explosive(t, blast, **extra):
    """An Explosive from its row of the range table: thrown at launchSpeed, it goes off after fuse
    seconds (or where it lands), pushing what is within radius."""
    return {"type": "Explosive", "fields": {"launchSpeed": t["launchSpeed"], **extra, "fuse": t["fuse"],
                                            "explosion": blast, "radius": t["radius"], "force": t["force"]}}


def effect_templates(s, explosives):
    fx = {
        "wood": impact("wood", 14, 2.4, 0.035, 0.5, 1.2, [0.8, 0.62, 0.38, 1], [0.6, 0.45, 0.25, 0], s["wood"]),
        "stone": impact("stone", 16, 2.0, 0.06, 0.7, 0.6, [0.72, 0.7, 0.66, 0.95], [0.6, 0.58, 0.55, 0], s["stone"]),
        "metal": impact("metal", 18, 5.0, 0.014, 0.26, 1.3, [1, 0.92, 0.55, 1], [1, 0.45, 0.1, 0], s["metal"], 75),
        "flesh": impact("flesh", 12, 1.8, 0.045, 0.4, 1.0, [0.72, 0.04, 0.04, 1], [0.35, 0, 0, 0], s["flesh"]),
        "dirt": impact("dirt", 12, 1.8, 0.06, 0.6, 0.8, [0.72, 0.64, 0.5, 0.9], [0.6, 0.55, 0.45, 0], s["dirt"]),
    }
    template(f"{T}bullet.json", {"name": "RangeBullet", "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.02, "useGravity": False}},
        # The range's far berm and ground lie beyond a level bullet's 120 m look-ahead.
        {"type": "ImpactFx", "fields": {"wood": fx["wood"], "stone": fx["stone"], "metal": fx["metal"],
                                        "flesh": fx["flesh"], "other": fx["dirt"], "maxDistance": 400}},
        destroy_after(1.5)],
        "children": [line_tracer(2.4, 0.008, [1, 0.93, 0.7], min_distance=2.5)]})
    casing(f"{T}casing.json", [0.014, 0.014, 0.055], mat("brass"), 2.4, 3)
    template(f"{T}explosion.json", {"name": "Explosion", "components": [
        particles(playOnAwake=True, duration=0.3, startLifetime=0.9, lifetimeJitter=0.3, startSpeed=6, speedJitter=3,
                  startSize=1.0, endSizeFactor=2.4, gravityModifier=-0.1, coneAngle=180, startColor=[1, 0.72, 0.2, 1],
                  endColor=[0.25, 0.22, 0.2, 0], bursts=[{"time": 0, "count": 60}]),
        heard(s["explosion"], 1), destroy_after(3)],
        # The blast lights its own surroundings: a flash and a wide pool of warm light that add
        # to what lies around it for a moment (the scene's light stays as it was).
        "children": [{"name": "Flash", "components": [
            particles(playOnAwake=True, duration=0.05, startLifetime=0.16, startSpeed=0, startSize=3.2,
                      endSizeFactor=1.5, startColor=[1, 0.95, 0.75, 1], endColor=[1, 0.55, 0.15, 0],
                      bursts=[{"time": 0, "count": 2}], sprite=FX + "flash.json", randomRotation=True,
                      blend="Additive", glowSize=2, glowStrength=0.3)]},
                     {"name": "Glow", "components": [
            particles(playOnAwake=True, duration=0.05, startLifetime=0.45, startSpeed=0, startSize=9,
                      endSizeFactor=1.2, startColor=[1, 0.62, 0.28, 0.45], endColor=[1, 0.45, 0.15, 0],
                      bursts=[{"time": 0, "count": 1}], sprite=FX + "flash.json", blend="Additive")]},
                     {"name": "Smoke", "components": [
            particles(playOnAwake=True, duration=0.4, startLifetime=2.2, lifetimeJitter=0.6, startSpeed=1.6,
                      speedJitter=0.8, startSize=1.4, endSizeFactor=2.5, gravityModifier=-0.08, coneAngle=70,
                      startColor=[0.32, 0.3, 0.28, 0.8], endColor=[0.5, 0.5, 0.5, 0],
                      bursts=[{"time": 0.05, "count": 24}])]}]})
    blast = f"{T}explosion.json"
    # The hand grenade bounces and goes off on its fuse; the launcher's grenade and the rocket
    # go off where they land.
    template(f"{T}hand_grenade.json", {"name": "HandGrenade", "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.4, "drag": 0.05}},
        {"type": "SphereCollider", "fields": {"radius": 0.5, "bounciness": 0.35, "friction": 0.6}},
        explosive(explosives["handGrenade"], blast, explodeOnContact=False),
        primitive("Sphere", mat("grenade"))],
        "transform": {"scale": [0.08, 0.1, 0.08]}})
    template(f"{T}launcher_grenade.json", {"name": "LauncherGrenade", "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.25}},
        explosive(explosives["launcherGrenade"], blast)],
        "children": [part("Shell", "Sphere", [0, 0, 0], [0.045, 0.045, 0.07], "grenade"),
                     part("Band", "Cylinder", [0, 0, 0.02], [0.046, 0.01, 0.046], "brass", CYL_Z)]})
    template(f"{T}rocket.json", {"name": "Rocket", "components": [
        {"type": "Rigidbody", "fields": {"mass": 1.5, "useGravity": False}},
        explosive(explosives["rocket"], blast)],
        "children": [part("Body", "Cylinder", [0, 0, 0.12], [0.05, 0.22, 0.05], "warhead", CYL_Z),
                     part("Head", "Sphere", [0, 0, -0.12], [0.1, 0.1, 0.22], "warhead"),
                     part("FinL", "Box", [-0.05, 0, 0.3], [0.05, 0.005, 0.08], "steel_dark"),
                     part("FinR", "Box", [0.05, 0, 0.3], [0.05, 0.005, 0.08], "steel_dark"),
                     part("Flame", "Sphere", [0, 0, 0.38], [0.05, 0.05, 0.12], "flame"),
                     {"name": "Trail", "transform": {"position": [0, 0, 0.4]}, "components": [
                         particles(playOnAwake=True, looping=True, duration=1, rateOverTime=90, startLifetime=0.9,
                                   lifetimeJitter=0.3, startSpeed=0.4, startSize=0.22, endSizeFactor=3.2,
                                   gravityModifier=-0.02, coneAngle=12, startColor=[0.9, 0.88, 0.85, 0.75],
                                   endColor=[0.6, 0.6, 0.6, 0])]}]})
    return {"bullet": f"{T}bullet.json", "casing": f"{T}casing.json", "hand": f"{T}hand_grenade.json",
            "gl": f"{T}launcher_grenade.json", "rocket": f"{T}rocket.json"}
