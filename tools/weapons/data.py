"""The weapon table and the player's start data as the game loads them (WeaponData, PlayerData), each
weapon's model built by its rig, and the icons' sprite descriptions."""
from content.files import DesignError, fields, load, one_of, write
from content.sprites import sprite_file
from content.tables import BOW_RIG, gun_models
from weapons import bow, guns

PLAYER_KEYS = ["currentWeapon", "currentMoney", "chestDropProgress", "currentWorldFromPool", "currentLevelInWorld",
               "levelProgress"]
# Each rig class a row may name, and the module that builds its model (check(row, where), build(row)).
KINDS = {**{rig: guns for rig in guns.RIG_KINDS}, BOW_RIG: bow}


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
            "bulletsPerAmmo": w["bulletsPerAmmo"], "timeBetweenShoots": w["timeBetweenShoots"], "type": w["type"],
            "isAvalable": w["isAvalable"], "gunPrefab": model,
            "bulletPrefab": bullet, "shootTimer": w["shootTimer"],
            "handOffset": w["handOffset"], "shotgun": False, "iconSprite": f"sprites/icons/{w['model']}.json"}})
    p = fields(load("player.json"), "player.json", PLAYER_KEYS)
    if p["currentWeapon"] not in [w["key"] for w in weapons]:
        raise DesignError(f"player.json/currentWeapon: {p['currentWeapon']!r} is not a key of weapons.json")
    write("data/PlayerData.json", {"type": "PlayerData", "fields": dict(
        p, currentWeapon=f"data/weapons/{p['currentWeapon']}.json")})


def icons(weapons):
    """The icons are pictures of the weapon models, rendered by tools/make_art into models/icons/
    (so they match what the player holds); here only their sprite descriptions."""
    sprite_file("sprites/icons/bow.json", "models/icons/bow.png")
    for key in gun_models(weapons):
        sprite_file(f"sprites/icons/{key}.json", f"models/icons/{key}.png")
