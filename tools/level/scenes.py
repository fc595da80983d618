"""The level scenes, each from its designer table content/design/scenes/<name>.json: the setting
(sun, sky, geometry built from boxes and kits) and its battle-zone sets, each with a start, a route,
waves of enemies with their covers, barrels, doors, timed objects and throw-away props."""
from content.files import DesignError, fields, load, one_of, write
from content.tables import BEHAVIORS, placed_enemy_keys
from level.enemies import enemy
from level.kits import crate, geometry_item
from level.props import DOOR_TEMPLATES, barrel, door, point, timed_object

SET_KEYS = (["start", "route", "waves"], {"props": [], "barrels": [], "doors": [], "timed": [], "useless": []})


def battle_set(index, raw, where, door_style, enemies):
    s = fields(raw, where, *SET_KEYS)
    fields(s["start"], where + "/start", ["at", "yaw"])
    keys = placed_enemy_keys(enemies)
    waves = [[fields(e, f"{where}/waves/{k}/{j}", *keys) for j, e in enumerate(w)]
             for k, w in enumerate(s["waves"])]
    for k, w in enumerate(waves):
        for j, e in enumerate(w):
            one_of(e["behavior"], BEHAVIORS, f"{where}/waves/{k}/{j}/behavior")
    children = []
    for k, p in enumerate(s["props"]):
        children += geometry_item(p, f"{where}/props/{k}")
    for w in waves:
        for e in w:
            if e["cover"]:
                children.append(point(e["id"] + "c", *e["cover"]))
                if e["crate"]:
                    children.append(crate("Crate" + e["id"].upper(), *e["crate"], h=e["crateHeight"]))
    barrels = [fields(b, f"{where}/barrels/{k}", ["id", "at", "around"]) for k, b in enumerate(s["barrels"])]
    children += [barrel(b) for b in barrels]
    # The looks take turns through the set, so neighbours differ.
    children += [enemy(e, enemies, i, f"{where}/waves") for i, e in enumerate(e for w in waves for e in w)]
    doors = [door(fields(d, f"{where}/doors/{k}", ["id", "at", "yaw"]), door_style) for k, d in enumerate(s["doors"])]
    timed = [timed_object(fields(t, f"{where}/timed/{k}", ["id", "pos", "size"])) for k, t in enumerate(s["timed"])]
    useless = []
    for k, u in enumerate(s["useless"]):
        u = dict(u)
        uid = u.pop("id", None)
        if uid is None:
            raise DesignError(f"{where}/useless/{k}: missing key 'id'")
        useless += [o | {"id": uid} for o in geometry_item(u, f"{where}/useless/{k}")]
    children += doors + timed + useless
    return {"id": f"set{index}", "name": f"BattleSet{index}", "components": [
        {"type": "EnemyIterationCounter", "fields": {
            "enemyIterations": [{"enemyOnIteration": [e["id"] for e in w]} for w in waves],
            "doors": [d["id"] for d in doors], "uselessOptimizeObjects": [u["id"] for u in useless],
            "activateInTimeObjects": [t["id"] for t in timed]}}],
        "children": children}


# doorStyle: how the run's doors look: "gate" (steel gate leaves) or "roller" (a loading door).
SCENE_KEYS = (["scene", "sun", "renderSettings", "geometry", "sets"], {"standaloneWeapon": "pistol", "doorStyle": "gate"})


def load_scene(name):
    where = f"scenes/{name}.json"
    sc = fields(load(where), where, *SCENE_KEYS)
    one_of(sc["doorStyle"], DOOR_TEMPLATES, where + "/doorStyle")
    if not sc["sets"]:
        raise DesignError(f"{where}/sets: a level scene needs at least one battle-zone set")
    return sc


def level_scene(name, sc, enemies):
    where = f"scenes/{name}.json"
    sun = fields(sc["sun"], where + "/sun", ["rotation", "color", "intensity"])
    env = [{"name": "Sun", "transform": {"rotation": sun["rotation"]},
            "components": [{"type": "Light", "fields": {"color": sun["color"], "intensity": sun["intensity"]}},
                           {"type": "RenderSettings", "fields": sc["renderSettings"]}]}]
    walks = [(g["pos"], g["size"]) for g in sc["geometry"] if "walk" in g]
    geometry = []
    for k, g in enumerate(sc["geometry"]):
        geometry += geometry_item(g, f"{where}/geometry/{k}", walks)
    n = len(sc["sets"])
    sets = [battle_set(i, s, f"{where}/sets/{i}", sc["doorStyle"], enemies) for i, s in enumerate(sc["sets"])]
    controller_obj = {"id": "controller", "name": "GameController", "components": [
        {"type": "GameController", "fields": {"enemies": [f"set{i}" for i in range(n)],
                                              "positions": [f"start{i}" for i in range(n)],
                                              "enemyID": 0, "level": 0, "bloodVFX": "templates/blood.json"}}]}
    starts = []
    for i, s in enumerate(sc["sets"]):
        t = {"position": s["start"]["at"]}
        if s["start"]["yaw"]:
            t["rotation"] = [0, s["start"]["yaw"], 0]
        starts.append({"id": f"start{i}", "name": f"Start{i}", "transform": t})
    player = {"template": "templates/player_rig.json", "id": "player",
              "overrides": {"root": {"PlayerController": {"weapon": f"data/weapons/{sc['standaloneWeapon']}.json"}}}}
    write(sc["scene"], {"objects": env + geometry + starts + [player, controller_obj] + sets})

