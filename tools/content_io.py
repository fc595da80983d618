"""Shared by the generators: where they write, and how they read the designer tables.

The designer tables (content/design/*.json) are edited by hand; the generators read them and write
everything the game loads into content/generated/ (or the folder given with --out DIR, which the
content-sync test uses). A table with a misspelt or missing key stops the generator with the file
and the key, since a silently ignored value would ship the wrong level.
"""
import json
import os
import sys

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def option(name, default):
    argv = sys.argv[1:]
    if name in argv:
        i = argv.index(name)
        if i + 1 >= len(argv):
            sys.exit(f"{name} needs a folder")
        return os.path.abspath(argv[i + 1])
    return default


# --out and --design let the content-sync test generate into a scratch folder, or from a copy of
# the tables.
ROOT = option("--out", os.path.join(REPO, "content", "generated"))
DESIGN = option("--design", os.path.join(REPO, "content", "design"))


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


class DesignError(Exception):
    pass


def load(rel):
    """A designer table by its path under content/design/."""
    path = os.path.join(DESIGN, rel)
    try:
        with open(path) as f:
            return json.load(f)
    except FileNotFoundError:
        raise DesignError(f"content/design/{rel}: missing")
    except json.JSONDecodeError as e:
        raise DesignError(f"content/design/{rel}:{e.lineno}:{e.colno}: {e.msg}")


def fields(obj, where, required, optional=None):
    """Checks a table row's keys: every required key present, nothing unknown. Returns the row with
    the optional keys' defaults filled in."""
    optional = optional or {}
    if not isinstance(obj, dict):
        raise DesignError(f"{where}: expected an object, found {type(obj).__name__}")
    unknown = sorted(set(obj) - set(required) - set(optional))
    if unknown:
        raise DesignError(f"{where}: unknown key {unknown[0]!r} (known: {', '.join(list(required) + list(optional))})")
    missing = [k for k in required if k not in obj]
    if missing:
        raise DesignError(f"{where}: missing key {missing[0]!r}")
    row = dict(optional)
    row.update(obj)
    return row


LEVEL_KEYS = (["scene", "set", "speed", "quotas", "lootboxOnLevel", "moneyForWin", "lootboxPrecent"], {"holds": None})


# A one-burst particle emitter, the form every impact and hit spray of the generators takes.
def emitter(count, speed, size, life, gravity, start, end, cone=50, **extra):
    f = {"playOnAwake": True, "duration": 0.05, "startLifetime": life, "lifetimeJitter": life * 0.3,
         "startSpeed": speed, "speedJitter": speed * 0.4, "startSize": size, "endSizeFactor": 0.5,
         "gravityModifier": gravity, "coneAngle": cone, "startColor": start, "endColor": end,
         "bursts": [{"time": 0, "count": count}]}
    f.update(extra)
    return {"type": "ParticleEmitter", "fields": f}


def load_levels():
    table = fields(load("levels.json"), "levels.json", ["scenes", "worlds"])
    for w, world in enumerate(table["worlds"]):
        world.update(fields(world, f"levels.json/worlds/{w}", ["name", "levels"]))
        for l, row in enumerate(world["levels"]):
            world["levels"][l] = fields(row, f"levels.json/worlds/{w}/levels/{l}", *LEVEL_KEYS)
            if row["scene"] not in table["scenes"]:
                raise DesignError(f"levels.json/worlds/{w}/levels/{l}/scene: {row['scene']!r} is not in \"scenes\"")
    return table


def run(main):
    try:
        main()
    except DesignError as e:
        sys.exit(f"design error: {e}")
