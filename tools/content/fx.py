"""Effects: particle emitters and the objects built from them (muzzle flashes, sparks, tracers,
spent casings)."""
from content.scene import destroy_after, primitive, template

FX = "sprites/fx/"  # the effects' pictures (weapons/fx_pictures.py)


def particles(**fields):
    """A ParticleEmitter with those fields, in the order given."""
    return {"type": "ParticleEmitter", "fields": fields}


def burst(count, speed, size, life, gravity, start, end, cone=50, **extra):
    """A one-burst emitter that plays as it appears: the form every impact and hit spray takes."""
    f = {"playOnAwake": True, "duration": 0.05, "startLifetime": life, "lifetimeJitter": life * 0.3,
         "startSpeed": speed, "speedJitter": speed * 0.4, "startSize": size, "endSizeFactor": 0.5,
         "gravityModifier": gravity, "coneAngle": cone, "startColor": start, "endColor": end,
         "bursts": [{"time": 0, "count": count}]}
    f.update(extra)
    return particles(**f)


def muzzle_flash(id_, pos, flash, strength, children=()):
    """The flash at a muzzle: its emitter and the light that warms the scene while it shows."""
    o = {"id": id_, "name": "MuzzleFlash", "transform": {"position": pos}, "components": [
        flash, {"type": "MuzzleLight", "fields": {"color": [1, 0.7, 0.35, 1], "strength": strength}}]}
    if children:
        o["children"] = list(children)
    return o


def sparks(id_, pos, emitter):
    """The sparks a rig throws at its muzzle."""
    return {"id": id_, "name": "Sparks", "transform": {"position": pos}, "components": [emitter]}


def line_tracer(length, head_width, color, min_pixels=1.5, near_clip=1.5, min_distance=0):
    """A shot's streak as light: a line the TracerStreak grows behind the shot (after its first
    `min_distance` metres), bright and wide at its head, fading to nothing at its tail, kept out of
    the sphere around the camera."""
    return {"name": "Tracer", "components": [
        {"type": "LineRenderer", "enabled": False, "fields": {
            "useWorldSpace": False, "positions": [[0, 0, 0], [0, 0, 0.001]],
            "startWidth": head_width, "endWidth": head_width * 0.3,
            "startColor": color + [1], "endColor": [color[0], color[1] * 0.6, color[2] * 0.5, 0],
            "blend": "Additive", "nearClip": near_clip, "minPixelWidth": min_pixels}},
        {"type": "TracerStreak", "fields": {"length": length, "width": head_width, "minDistance": min_distance}}]}


def casing(rel, scale, material, speed, life):
    """Writes a spent casing's template: thrown out of the ejection port, it bounces and clinks."""
    return template(rel, {"name": "Casing", "transform": {"scale": scale}, "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.01, "drag": 0.1}},
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1], "bounciness": 0.45, "friction": 0.4}},
        {"type": "CasingEject", "fields": {"speed": speed, "landingDelay": 0.45}},
        primitive("Cylinder", material), destroy_after(life)]})
