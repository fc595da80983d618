"""The guns' first-person models: the model's three meshes with the arms holding them, the muzzle's
flash, smoke and sparks, the aim line, the rig component with its records, and the animation."""
from content.anim import clip, controller, curve, go, layer, param, state, when
from content.fx import FX, muzzle_flash, particles, sparks
from content.scene import audio_source, renderer, template
from content.scene import material as mat
from content.files import DesignError, one_of
from weapons import arms as weapon_arms
from weapons.sounds import SHOT_SOUNDS

G = "animation/weapons/"


def gun_animation(kind, model):
    clip(G + "idle.json", 1, [
        curve("Model", "localPosition.z", [[0, 0], [1, 0]]), curve("Model", "localRotation.x", [[0, 0], [1, 0]]),
        curve("Model", "localRotation.z", [[0, 0], [1, 0]]), curve("Model", "localPosition.y", [[0, 0], [1, 0]])],
         loop=True)
    # Every model has an "Action" (slide, hammer, bolt, pump) and a "Mag" (magazine, cylinder, shell).
    clip(G + "fire.json", 0.16, [
        curve("Model", "localPosition.z", [[0, 0], [0.03, 0.05], [0.16, 0]]),
        curve("Model", "localRotation.x", [[0, 0], [0.03, 7], [0.16, 0]]),
        curve("Model/Action", "localPosition.z", [[0, 0], [0.025, 0.035], [0.1, 0.0]])])
    clip(G + "fire_heavy.json", 0.5, [
        curve("Model", "localPosition.z", [[0, 0], [0.04, 0.09], [0.5, 0]]),
        curve("Model", "localRotation.x", [[0, 0], [0.04, 14], [0.25, 4], [0.5, 0]]),
        curve("Model/Action", "localPosition.z", [[0, 0], [0.2, 0], [0.3, 0.08], [0.42, 0]])])
    # The support hand's own reload: it leaves its hold, takes the magazine (cylinder, shell) out
    # with the part, drops below the view for a fresh one, pushes it home and goes back.
    hand = weapon_arms.GUN_POSES[model]["reach"]
    path = "Model/" + ("Action/" if weapon_arms.GUN_POSES[model]["L"].get("parent") else "") + "ArmsL"
    reach = [[0, 0], [0.1, 0], [0.25, 1], [0.4, 1], [0.55, 1], [0.7, 1], [0.85, 1], [1.0, 0]]
    drop = {0.4: -0.16, 0.55: -0.3, 0.7: -0.16}

    def hand_keys(axis):
        return [[t, round(hand[axis] * f + (drop.get(t, 0) if axis == 1 else 0), 4)] for t, f in reach]
    gun_moves = [
        curve("Model", "localRotation.z", [[0, 0], [0.2, 35], [0.9, 35], [1.1, 0]]),
        curve("Model", "localRotation.x", [[0, 0], [0.2, -12], [0.9, -12], [1.1, 0]]),
        curve("Model", "localPosition.y", [[0, 0], [0.2, -0.06], [0.9, -0.06], [1.1, 0]]),
        curve("Model/Mag", "localPosition.y", [[0, 0], [0.25, 0], [0.4, -0.16], [0.7, -0.16], [0.85, 0.004], [0.9, 0]]),
        curve("Model/Mag", "localPosition.z", [[0, 0], [0.25, 0], [0.4, 0.02], [0.7, 0.02], [0.85, 0]]),
        curve("Model/Action", "localPosition.z", [[0, 0], [0.92, 0], [0.97, 0.035], [1.05, 0]])]
    # The gun's part alone, for rigs that carry no arms of their own.
    clip(G + "reload.json", 1.1, gun_moves)
    reload_clip = clip(G + f"reload_{model}.json", 1.1, gun_moves + [
        curve(path, "localPosition.x", hand_keys(0)), curve(path, "localPosition.y", hand_keys(1)),
        curve(path, "localPosition.z", hand_keys(2))])
    clip(G + "run.json", 0.6, [
        curve("Model", "localRotation.z", [[0, 0], [0.3, -6], [0.6, 0]]),
        curve("Model", "localPosition.y", [[0, 0], [0.15, -0.01], [0.3, 0], [0.45, -0.01], [0.6, 0]])], loop=True)
    reload_state = "Reload Open" if kind == "shotgun" else "Reload Out Of Ammo"
    fire_clip = G + ("fire_heavy.json" if kind == "shotgun" else "fire.json")
    return controller(G + f"{model}.json", [param("Run", "bool")], [layer([
        state("Idle", G + "idle.json", True), state("Run", G + "run.json", True), state("Fire", fire_clip, False),
        state(reload_state, reload_clip, False,
              behaviours=[{"type": "PlaySoundScript", "soundClip": "sounds/click.json"}])], [
        go("Idle", "Run", [when("Run", "true")], 0.2),
        go("Run", "Idle", [when("Run", "false")], 0.2),
        go("Fire", "Idle", exit=1, duration=0.05),
        go(reload_state, "Idle", exit=1, duration=0.1)], default="Idle")])


def muzzle_fx(id_, pos, size=1.0):
    # Sized to the muzzle (a few centimetres, a few tens of pixels on screen) times the weapon's
    # flash size (a pistol's is small, a shotgun's wide), and gone within a frame or two of slow
    # motion; the light warms the scene while it shows and a glow blooms around it. Each flash is
    # turned its own way and leaves a wisp of smoke that drifts up slower than it fades.
    flash = particles(playOnAwake=False, duration=0.02, startLifetime=0.022, startSpeed=0.3, startSize=round(0.09 * size, 4),
                      endSizeFactor=0.7, coneAngle=10, startColor=[1, 0.95, 0.75, 1], endColor=[1, 0.6, 0.2, 0],
                      bursts=[{"time": 0, "count": 1}], sprite=FX + "flash.json", randomRotation=True,
                      emitWith=id_ + "Smoke", withCount=2, blend="Additive", glowSize=3.2, glowStrength=0.3)
    smoke = {"id": id_ + "Smoke", "name": "MuzzleSmoke", "components": [
        particles(playOnAwake=False, startLifetime=0.5, lifetimeJitter=0.15, startSpeed=0.12, speedJitter=0.06,
                  startSize=round(0.035 * size, 4), endSizeFactor=3.5, gravityModifier=-0.02, coneAngle=40,
                  startColor=[0.85, 0.84, 0.82, 0.35], endColor=[0.7, 0.7, 0.7, 0], sprite=FX + "smoke.json",
                  randomRotation=True)]}
    return muzzle_flash(id_, pos, flash, round(0.16 * size ** 0.5, 3), [smoke])


def spark_fx(id_, pos):
    return sparks(id_, pos, particles(playOnAwake=False, duration=0.1, startLifetime=0.18, lifetimeJitter=0.06,
                                      startSpeed=2.5, speedJitter=1, startSize=0.012, endSizeFactor=0.3,
                                      gravityModifier=0.6, coneAngle=35, startColor=[1, 0.9, 0.5, 1],
                                      endColor=[1, 0.4, 0.1, 0], sprite=FX + "spark.json", stretch=0.02,
                                      blend="Additive", glowSize=5, glowStrength=0.22))


def aim_line(muzzle):
    """The red line from the muzzle straight ahead that shows where a shot goes."""
    return {"id": "aimLine", "name": "AimLine", "components": [
        {"type": "LineRenderer", "fields": {"positions": [muzzle, [muzzle[0], muzzle[1], muzzle[2] - 25]],
                                            "useWorldSpace": False, "startWidth": 0.004, "endWidth": 0.002,
                                            "startColor": [1, 0.2, 0.2, 0.5], "endColor": [1, 0.2, 0.2, 0]}}]}


def model_parts(model):
    """Each model is three meshes of tools/art/weapons.py: the body, the part a shot moves
    ("Action": slide, hammer, bolt handle, pump) and the part a reload takes out ("Mag")."""
    return [{"name": n, "components": [renderer(f"models/weapons.glb#meshes/{model.capitalize()}{n}", mat("weapon"))]}
            for n in ("Body", "Action", "Mag")]


RIG_KINDS = {"HandgunScriptMorv": "pistol", "AutomaticGunScriptMorv": "rifle", "PumpShotgunScriptMorv": "shotgun"}


GUN_SCALE = 0.8


def gun_model(key, kind, rig, model, muzzle, fire_rate, sound, extra_rig=None, pellets=0, flash=1.0):
    controller = gun_animation(kind, model)
    arms, part_arms = weapon_arms.gun_arms(model, GUN_SCALE, mat("weapon"))
    parts = [dict(p, children=part_arms[p["name"]]) if p["name"] in part_arms else p for p in model_parts(model)]
    rig_fields = {"weaponName": key.capitalize(), "muzzleParticles": "muzzle", "sparkParticles": "sparks",
                  "mainAudioSource": "audioMain", "shootAudioSource": "audioShoot",
                  "Prefabs": {"bulletPrefab": "templates/weapons/visual_bullet.json",
                              "casingPrefab": "templates/weapons/casing.json"},
                  "SoundClips": {"shootSound": f"sounds/{sound}_shot.json"}}
    if kind != "shotgun":
        rig_fields["SoundClips"]["reloadSoundOutOfAmmo"] = "sounds/reload.json"
        rig_fields["Spawnpoints"] = {"bulletSpawnPoint": "muzzlePoint", "casingSpawnPoint": "ejectPoint"}
    else:
        points = [f"pellet{i}" for i in range(pellets)]
        rig_fields["Spawnpoints"] = {"bulletSpawnPoint": points, "casingSpawnPoint": "ejectPoint",
                                     "casingDelayTimer": 0.35, "useRandomBulletSpawnRotation": True}
        rig_fields["bulletSpawnPositions"] = points
        rig_fields["enableMuzzleFlash"] = True
        rig_fields["enableSparks"] = True
    if kind == "rifle":
        rig_fields["fireRate"] = fire_rate
    if extra_rig:
        rig_fields.update(extra_rig)
    model_children = parts + arms + [
        {"id": "muzzlePoint", "name": "MuzzlePoint", "transform": {"position": muzzle}},
        {"id": "ejectPoint", "name": "EjectPoint", "transform": {"position": [0.03, 0.03, muzzle[2] * 0.35], "rotation": [0, -70, 0]}},
        muzzle_fx("muzzle", muzzle, flash), spark_fx("sparks", muzzle)]
    for i in range(pellets):
        model_children.append({"id": f"pellet{i}", "name": f"Pellet{i}", "transform": {"position": muzzle}})
    # Held a little smaller than life: at arm's length under an 80-degree view a full-size model
    # fills a third of a phone screen.
    obj = {"name": key.capitalize(), "transform": {"scale": [GUN_SCALE] * 3}, "components": [
        {"type": "BulletSpawnPoint", "fields": {"spawnPoint": "muzzlePoint"}},
        {"type": "Animator", "fields": {"controller": controller}},
        {"type": rig, "fields": rig_fields},
        audio_source("sounds/mixer.json")],
        "children": [
            {"id": "model", "name": "Model", "children": model_children},
            aim_line(muzzle),
            {"id": "audioMain", "name": "AudioMain", "components": [audio_source("sounds/mixer.json")]},
            {"id": "audioShoot", "name": "AudioShoot", "components": [audio_source("sounds/mixer.json", 0.8)]}]}
    return template(f"templates/weapons/{key}.json", obj)




def check(w, where):
    """What a gun's row needs of this generator: a grip pose for its model and a shot sound."""
    if w["model"] not in weapon_arms.GUN_POSES:
        raise DesignError(f"{where}/model: {w['model']!r} has no grip pose (GUN_POSES in tools/weapons/arms.py)")
    one_of(w["shootSound"], SHOT_SOUNDS, where + "/shootSound")


def build(w):
    """A gun's row: its model template and the bullet every shot makes."""
    extra = {"randomMuzzleflash": True} if w["randomMuzzleflash"] else None
    return (gun_model(w["key"], RIG_KINDS[w["rig"]], w["rig"], w["model"], w["muzzle"], w["fireRate"],
                      w["shootSound"], extra, pellets=w["pellets"], flash=w["flash"]),
            "templates/weapons/bullet_player.json")


def icon_shot(model):
    """How tools/make_art frames a gun model's icon: from the side, the model's own meshes."""
    return {"model": "models/weapons.glb", "only": model.capitalize(), "roll": 0, "zoom": 1.95}
