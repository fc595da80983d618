"""The designer tables' readers: each table's keys, checked as it is read (content/design/)."""
from content.files import DesignError, fields, load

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
