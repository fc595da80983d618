"""The weapon table and the player's start data as the game loads them (WeaponData, PlayerData), each
weapon's model built by its rig, and the icons' sprite descriptions."""
from content.files import DesignError, fields, load, one_of, write
from content.sprites import sprite_file
from content.tables import BOW_RIG, gun_models
from weapons.arms import GUN_POSES
from weapons.bow import bow_templates
from weapons.guns import RIG_KINDS, gun_model
from weapons.sounds import SHOT_SOUNDS

PLAYER_KEYS = ["currentWeapon", "currentMoney", "chestDropProgress", "currentWorldFromPool", "currentLevelInWorld",
               "levelProgress"]


def check_weapons(weapons):
    """What the guns' rows need of this generator: a rig it builds, a grip pose, a shot sound."""
    for i, w in enumerate(weapons):
        where = f"weapons.json/weapons/{i}"
        if w["rig"] == BOW_RIG:
            continue
        if w["model"] not in GUN_POSES:
            raise DesignError(f"{where}/model: {w['model']!r} has no grip pose (GUN_POSES in tools/weapons/arms.py)")
        one_of(w["rig"], RIG_KINDS, where + "/rig")
        one_of(w["shootSound"], SHOT_SOUNDS, where + "/shootSound")
    return weapons


def weapon_models(weapons):
    for w in weapons:
        bullet = "templates/weapons/bullet_player.json"
        if w["rig"] == BOW_RIG:
            model, bullet = bow_templates(w["muzzle"])
        else:
            extra = {"randomMuzzleflash": True} if w["randomMuzzleflash"] else None
            model = gun_model(w["key"], RIG_KINDS[w["rig"]], w["rig"], w["model"], w["muzzle"],
                              w["fireRate"], w["shootSound"], extra, pellets=w["pellets"])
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
