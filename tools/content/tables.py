"""The designer tables' readers: each table's keys, checked as it is read (content/design/)."""
from content.files import DesignError, fields, load, one_of

LEVEL_KEYS = (["scene", "set", "speed", "quotas", "lootboxOnLevel", "moneyForWin", "lootboxPrecent"], {"holds": None})


def load_levels():
    table = fields(load("levels.json"), "levels.json", ["scenes", "worlds"])
    for w, world in enumerate(table["worlds"]):
        world.update(fields(world, f"levels.json/worlds/{w}", ["name", "levels"]))
        for l, row in enumerate(world["levels"]):
            world["levels"][l] = fields(row, f"levels.json/worlds/{w}/levels/{l}", *LEVEL_KEYS)
            if row["scene"] not in table["scenes"]:
                raise DesignError(f"levels.json/worlds/{w}/levels/{l}/scene: {row['scene']!r} is not in \"scenes\"")
    return table


# The enemies' shared stats (EnemyBasic's authored fields, the navigation agent); the switches an
# enemy placed in a wave may set (EnemyBasic fields, with their defaults); a placed enemy's other
# defaults. A placed enemy's distance and behaviour default to the stats'.
ENEMY_STATS = ["distanceAttack", "distance", "rotationLerpSpeed", "timeToAttack", "speed", "myBehavior", "attackSpeed",
               "bulletOffset"]
AGENT_KEYS = ["radius", "height", "stoppingDistance"]
PLACED_KEYS = ["crateHeight"]
BEHAVIORS = ("Passive", "Agressive")


# An enemy kind: the EnemyBasic values that make it play differently, and how it reads at a glance
# (the tint of its body's colours, which of the body looks it wears).
KIND_KEYS = ["tint", "look", "fields"]


def load_enemies():
    table = fields(load("enemies.json"), "enemies.json", ["enemy", "agent", "switches", "placed"], {"kinds": {}})
    for name, kind in table["kinds"].items():
        table["kinds"][name] = fields(kind, f"enemies.json/kinds/{name}", KIND_KEYS)
    for part, keys in (("enemy", ENEMY_STATS), ("agent", AGENT_KEYS), ("placed", PLACED_KEYS)):
        table[part] = fields(table[part], f"enemies.json/{part}", keys)
    if not isinstance(table["switches"], dict):
        raise DesignError("enemies.json/switches: expected an object of EnemyBasic fields and their defaults")
    one_of(table["enemy"]["myBehavior"], BEHAVIORS, "enemies.json/enemy/myBehavior")
    return table


def placed_enemy_keys(enemies):
    """The keys of an enemy in a wave (content/design/scenes/*.json), with their defaults."""
    stats = enemies["enemy"]
    return (["id", "at", "yaw"], {"cover": None, "crate": None, "kind": None,
                                  "crateHeight": enemies["placed"]["crateHeight"],
                                  **enemies["switches"], "distance": stats["distance"],
                                  "behavior": stats["myBehavior"]})


WEAPON_KEYS = (["key", "weaponName", "type", "reason", "power", "ammo", "bulletsPerAmmo", "timeBetweenShoots", "shootTimer",
                "isAvalable", "handOffset", "model", "rig", "muzzle", "shootSound"],
               {"fireRate": 0, "pellets": 0, "randomMuzzleflash": False, "flash": 1.0})
BOW_RIG = "BowScript"  # the bow is a kind of its own, its model the bow's (tools/art/bow.py)


def load_weapons():
    """The weapon table's rows in allGuns order, their optional keys filled in."""
    rows = fields(load("weapons.json"), "weapons.json", ["weapons"])["weapons"]
    weapons = [fields(w, f"weapons.json/weapons/{i}", *WEAPON_KEYS) for i, w in enumerate(rows)]
    for i, w in enumerate(weapons):
        if w["rig"] == BOW_RIG and w["model"] != "bow":
            raise DesignError(f"weapons.json/weapons/{i}/model: a BowScript weapon is the 'bow' model, not {w['model']!r}")
    return weapons


def gun_models(weapons):
    """The guns' models in table order, each once: the meshes tools/art/weapons.py builds (one shape
    function named after each), their icons and grip poses."""
    return list(dict.fromkeys(w["model"] for w in weapons if w["rig"] != BOW_RIG))


# The game's feel: values of the director, the player rig, the hub and the settings screen by their
# components' field names; the music's levels; the sound board's volume of each sound by name.
GAME_KEYS = {
    "GameCore": ["slowMoTime", "onRangeTime"],
    "PlayerController": ["multiplyerOffset", "rotSmooth", "aimFOV", "defaultFOV"],
    "ViewPunch": ["introPitch", "introTime"],
    "RunTrackSteps": ["stepLength", "minSpeed", "jumpSpeed"],
    "UIController": ["reloadTimer"],
    "Preferences": ["privacyPolicyUrl"],
    "music": ["volume", "duckedVolume"],
    "KillCam": ["before", "after", "speed", "reveal", "distance", "fieldOfView", "maxSeconds"],
}


def load_game():
    """game.json; the generator of the sound board checks "sounds" against the sounds it has."""
    table = fields(load("game.json"), "game.json", list(GAME_KEYS) + ["sounds"])
    for part, keys in GAME_KEYS.items():
        table[part] = fields(table[part], f"game.json/{part}", keys)
    return table
