"""The weapon table and the player's start data as the game loads them (WeaponData, PlayerData), each
weapon's model built by its rig, and the icons' sprite descriptions."""
from content.files import DesignError, fields, load, one_of, write
from content.sprites import sprite_file
from content.tables import BOW_RIG
from weapons import bow, guns

PLAYER_KEYS = ["currentWeapon", "currentMoney", "chestDropProgress", "currentWorldFromPool", "currentLevelInWorld",
               "levelProgress"]
# Each rig class a row may name, and the module that builds its model (check(row, where), build(row)).
KINDS = {**{rig: guns for rig in guns.RIG_KINDS}, BOW_RIG: bow}
# The round each rig's magazine field shows (the interface's pictures, tools/main_scene/pictures.py).
AMMO_ICONS = {None: "sprites/ui/bullet.json", "PumpShotgunScriptMorv": "sprites/ui/shell.json",
              BOW_RIG: "sprites/ui/arrow.json"}


def check_weapons(weapons):
    """What the rows need of this generator: a rig it builds, and what that rig's builder needs."""
    for i, w in enumerate(weapons):
        where = f"weapons.json/weapons/{i}"
        KINDS[one_of(w["rig"], KINDS, where + "/rig")].check(w, where)
    return weapons


def weapon_models(weapons):
    for w in weapons:
        model, bullet = KINDS[w["rig"]].build(w)
        write(f"data/weapons/{w['key']}.json", {"type": "WeaponData", "fields": {
            "weaponName": w["weaponName"], "power": w["power"], "ammo": w["ammo"],
            "bulletsPerAmmo": w["bulletsPerAmmo"], "timeBetweenShoots": w["timeBetweenShoots"],
            # The arsenal's type line: the kind, then why a player would take it.
            "type": f"{w['type']} - {w['reason']}",
            "isAvalable": w["isAvalable"], "gunPrefab": model,
            "bulletPrefab": bullet, "shootTimer": w["shootTimer"],
            "handOffset": w["handOffset"], "shotgun": False, "iconSprite": f"sprites/icons/{w['model']}.json",
            "ammoIcon": AMMO_ICONS.get(w["rig"], AMMO_ICONS[None])}})
    p = fields(load("player.json"), "player.json", PLAYER_KEYS)
    if p["currentWeapon"] not in [w["key"] for w in weapons]:
        raise DesignError(f"player.json/currentWeapon: {p['currentWeapon']!r} is not a key of weapons.json")
    write("data/PlayerData.json", {"type": "PlayerData", "fields": dict(
        p, currentWeapon=f"data/weapons/{p['currentWeapon']}.json")})


def models(weapons):
    """Each model of the table once, with the kind that builds it."""
    return {w["model"]: KINDS[w["rig"]] for w in weapons}


def icons(weapons):
    """The icons are pictures of the weapon models, rendered by tools/make_art into models/icons/
    (so they match what the player holds); here only their sprite descriptions."""
    for model in models(weapons):
        sprite_file(f"sprites/icons/{model}.json", f"models/icons/{model}.png")


def icon_shots(weapons):
    """What tools/make_art renders an icon from, one line a model: key, model file, mesh, roll, zoom."""
    return [" ".join(str(v) for v in (model, *kind.icon_shot(model).values())) for model, kind in models(weapons).items()]
