"""Where the generators write, and how they read the designer tables.

The designer tables (content/design/*.json) are edited by hand; the generators read them and write
everything the game loads into content/generated/ (or the folder given with --out DIR, which the
content-sync test uses). A table with a misspelt or missing key stops the generator with the file
and the key, since a silently ignored value would ship the wrong level.
"""
import json
import os
import sys

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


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
    """Writes doc as content/generated/<rel> and returns rel, the name other files refer to it by."""
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    return rel


def out_path(rel):
    """The file system path of content/generated/<rel>, for files written as bytes (pictures)."""
    return os.path.join(ROOT, rel)


def given(d, **keys):
    """d with those of keys that are set: the files leave out what the reader defaults."""
    d.update((k, v) for k, v in keys.items() if v)
    return d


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


def one_of(value, choices, where):
    """Stops with the table's place when value is not one of choices."""
    if value not in choices:
        raise DesignError(f"{where}: {value!r} is not one of {', '.join(choices)}")
    return value


def run(main):
    try:
        main()
    except DesignError as e:
        sys.exit(f"design error: {e}")
