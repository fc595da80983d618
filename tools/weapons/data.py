"""The weapon table and the player's start data as the game loads them (WeaponData, PlayerData), each
weapon's model built by its rig, and the icons' sprite descriptions."""
from content.files import DesignError, fields, load, write
from content.sprites import sprite_file
from weapons.bow import bow_templates
from weapons.guns import MODEL_PARTS, RIG_KINDS, gun_model

WEAPON_KEYS = (["key", "weaponName", "type", "power", "ammo", "bulletsPerAmmo", "timeBetweenShoots", "shootTimer",
                "isAvalable", "handOffset", "model", "rig", "muzzle", "shootSound"],
               {"fireRate": 0, "pellets": 0, "randomMuzzleflash": False})
PLAYER_KEYS = ["currentWeapon", "currentMoney", "chestDropProgress", "currentWorldFromPool", "currentLevelInWorld",
               "levelProgress"]
SHOT_SOUNDS = ("pistol", "rifle", "shotgun", "lmg")


def load_weapons():
    rows = fields(load("weapons.json"), "weapons.json", ["weapons"])["weapons"]
    weapons = [fields(w, f"weapons.json/weapons/{i}", *WEAPON_KEYS) for i, w in enumerate(rows)]
    for i, w in enumerate(weapons):
        where = f"weapons.json/weapons/{i}"
        if w["rig"] == "BowScript":
            if w["model"] != "bow":
                raise DesignError(f"{where}/model: a BowScript weapon is the 'bow' model, not {w['model']!r}")
            continue
        if w["model"] not in MODEL_PARTS:
            raise DesignError(f"{where}/model: {w['model']!r} is not one of {', '.join(MODEL_PARTS)}")
        if w["rig"] not in RIG_KINDS:
            raise DesignError(f"{where}/rig: {w['rig']!r} is not one of {', '.join(RIG_KINDS)}")
        if w["shootSound"] not in SHOT_SOUNDS:
            raise DesignError(f"{where}/shootSound: {w['shootSound']!r} is not one of {', '.join(SHOT_SOUNDS)}")
    return weapons



def weapon_models(weapons):
    for w in weapons:
        bullet = "templates/weapons/bullet_player.json"
        if w["rig"] == "BowScript":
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



def icons():
    """The icons are pictures of the weapon models, rendered by tools/make_art into models/icons/
    (so they match what the player holds); here only their sprite descriptions."""
    sprite_file("sprites/icons/bow.json", "models/icons/bow.png")
    for key in MODEL_PARTS:
        sprite_file(f"sprites/icons/{key}.json", f"models/icons/{key}.png")
