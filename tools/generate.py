#!/usr/bin/env python3
"""Regenerates content/generated from the designer tables in content/design: every generator.

The one command that runs them all (the README's, and the running game's content watcher's). The
generators write into a scratch folder first; only when all of them succeed are the files whose
bytes changed put in place, each by a rename, so a table a generator refuses changes nothing and a
running game never reads half a file. Files no generator writes any more are left alone (the sync
test names them).

    python3 tools/generate.py [--out DIR] [--design DIR]
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(TOOLS)
GENERATED = os.path.join(REPO, "content", "generated")
DESIGN = os.path.join(REPO, "content", "design")
GENERATORS = ["gen_main.py", "gen_level.py", "gen_weapons.py", "gen_range.py"]


def generate(out, design=DESIGN):
    """Runs every generator into out; returns the first failure's message, or None."""
    for g in GENERATORS:
        p = subprocess.run([sys.executable, os.path.join(TOOLS, g), "--out", out, "--design", design],
                           capture_output=True, text=True)
        if p.returncode != 0:
            return f"{g} failed: {p.stderr.strip() or p.stdout.strip()}"
    return None


def put_in_place(made, out):
    """Moves the files of made whose bytes differ from out's into out; returns how many moved."""
    moved = 0
    for d, _, names in os.walk(made):
        for n in names:
            src = os.path.join(d, n)
            rel = os.path.relpath(src, made)
            dst = os.path.join(out, rel)
            if os.path.exists(dst) and filecmp.cmp(src, dst, shallow=False):
                continue
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            tmp = dst + ".regen"
            shutil.copyfile(src, tmp)
            os.replace(tmp, dst)
            moved += 1
    return moved


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=GENERATED)
    ap.add_argument("--design", default=DESIGN)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        err = generate(tmp, args.design)
        if err:
            print(err, file=sys.stderr)
            return 1
        moved = put_in_place(tmp, args.out)
    print(f"generate: {moved} files changed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
