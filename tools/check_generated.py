#!/usr/bin/env python3
"""Checks that content/generated is exactly what the generators write from content/design.

Runs every generator into a scratch folder and compares file by file, both ways. A hand edit of a
generated file, a generator change whose output was not committed, or a stale file left behind
all fail, each named. Files made by other commands (the Blender models) are not compared.
Also checks that a misspelt key in a designer table stops the generators with the key named.
Run from anywhere: python3 tools/check_generated.py
"""
import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
from generate import GENERATORS, generate  # noqa: E402  (the one list of generators)
REPO = os.path.dirname(TOOLS)
GENERATED = os.path.join(REPO, "content", "generated")
DESIGN = os.path.join(REPO, "content", "design")
# Written by their own commands (Blender models, scripts/bake-navmesh), never by the generators above.
OTHER_MAKERS = ("models/", "navmesh/")


def files(root):
    out = set()
    for d, _, names in os.walk(root):
        for n in names:
            out.add(os.path.relpath(os.path.join(d, n), root).replace(os.sep, "/"))
    return out


def check_sync():
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        err = generate(tmp)
        if err:
            return [err]
        made = files(tmp)
        committed = {f for f in files(GENERATED) if not f.startswith(OTHER_MAKERS)}
        for f in sorted(made - committed):
            problems.append(f"content/generated/{f}: written by the generators but not committed")
        for f in sorted(committed - made):
            problems.append(f"content/generated/{f}: committed but no generator writes it (stale?)")
        for f in sorted(made & committed):
            if not filecmp.cmp(os.path.join(tmp, f), os.path.join(GENERATED, f), shallow=False):
                problems.append(f"content/generated/{f}: differs from what the generators write "
                                "(edit content/design or the generator, then rerun it)")
    return problems


def check_misspelt_key():
    with tempfile.TemporaryDirectory() as tmp:
        design = os.path.join(tmp, "design")
        shutil.copytree(DESIGN, design)
        path = os.path.join(design, "weapons.json")
        with open(path) as f:
            doc = json.load(f)
        doc["weapons"][0]["amo"] = doc["weapons"][0].pop("ammo")
        with open(path, "w") as f:
            json.dump(doc, f)
        err = generate(os.path.join(tmp, "out"), design)
        if not err or "unknown key 'amo'" not in err:
            return [f"a misspelt key in weapons.json was not reported: {err}"]
    return []


def main():
    problems = check_sync() + check_misspelt_key()
    for p in problems:
        print(p)
    if problems:
        sys.exit(1)
    print("content/generated matches the generators")


if __name__ == "__main__":
    main()
