#!/usr/bin/env python3
"""Plays every level of the level table headless with the ideal, the human-like and the idle bot,
several seeds each, and writes a table and one chart per level.

Each run is `slowfire --headless --autoplay=MODE --seed S --level W:L --result FILE`: the game starts
at that level as a player who won everything before it would (money, loot boxes, weapons) and stops
when the level's result screen opens. Runs go in parallel.

  python3 tools/difficulty_report.py [--game build/release/app/slowfire] [--out build/difficulty]
                                     [--seeds ideal=3,human=10,idle=2] [--jobs 6]

Writes OUT/difficulty.md (the table), OUT/difficulty.csv (every run) and OUT/level_W_L.png.
Exits 1 when a run fails to report.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content import raster  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOTS = [("ideal", "on"), ("human", "human"), ("idle", "idle")]
COLOURS = {"ideal": (60, 170, 90, 255), "human": (60, 120, 220, 255), "idle": (150, 150, 150, 255)}


def level_table(content):
    with open(os.path.join(content, "build.json")) as f:
        main_file = json.load(f)["scenes"][1]
    with open(os.path.join(content, main_file)) as f:
        objects = json.load(f)["objects"]
    for o in objects:
        for c in o.get("components", []):
            if c.get("type") == "GameCore":
                return c["fields"]["worlds"]
    sys.exit("the main scene has no GameCore")


def play(game, mode, seed, world, level):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "result.jsonl")
        # A level lasts about a minute at 60 frames a second; the cap only guards against a hang.
        p = subprocess.run([game, "--headless", f"--autoplay={mode}", "--seed", str(seed), "--level",
                            f"{world}:{level}", "--result", out, "--frames", "20000"],
                           capture_output=True, text=True)
        if p.returncode != 0 or not os.path.exists(out):
            return None, (p.stderr.strip().splitlines() or ["no result"])[-1]
        with open(out) as f:
            return json.loads(f.readline()), None


# ---------------------------------------------------------------- a chart without a font library

GLYPHS = {  # 5 x 7, rows top to bottom
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "%": "11001 11010 00010 00100 01000 01011 10011", ":": "00000 00100 00000 00000 00000 00100 00000",
    ".": "00000 00000 00000 00000 00000 01100 01100", " ": "00000 00000 00000 00000 00000 00000 00000",
    "-": "00000 00000 00000 11111 00000 00000 00000", "/": "00001 00010 00010 00100 01000 01000 10000",
    "A": "01110 10001 10001 11111 10001 10001 10001", "C": "01110 10001 10000 10000 10000 10001 01110",
    "D": "11110 10001 10001 10001 10001 10001 11110", "E": "11111 10000 10000 11110 10000 10000 11111",
    "H": "10001 10001 10001 11111 10001 10001 10001", "I": "01110 00100 00100 00100 00100 00100 01110",
    "L": "10000 10000 10000 10000 10000 10000 11111", "M": "10001 11011 10101 10101 10001 10001 10001",
    "N": "10001 11001 10101 10011 10001 10001 10001", "O": "01110 10001 10001 10001 10001 10001 01110",
    "R": "11110 10001 10001 11110 10100 10010 10001", "S": "01111 10000 10000 01110 00001 00001 11110",
    "T": "11111 00100 00100 00100 00100 00100 00100", "U": "10001 10001 10001 10001 10001 10001 01110",
    "V": "10001 10001 10001 10001 10001 01010 00100", "W": "10001 10001 10001 10101 10101 10101 01010",
}


class Canvas:
    def __init__(self, w, h, bg=(250, 250, 250, 255)):
        self.w, self.h = w, h
        self.px = list(bg) * (w * h)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.px[(y * self.w + x) * 4:(y * self.w + x) * 4 + 4] = c

    def text(self, x, y, s, c=(30, 30, 35, 255), scale=2):
        for ch in s.upper():
            rows = GLYPHS.get(ch, GLYPHS[" "]).split()
            for r, row in enumerate(rows):
                for k, bit in enumerate(row):
                    if bit == "1":
                        self.fill(x + k * scale, y + r * scale, x + (k + 1) * scale, y + (r + 1) * scale, c)
            x += 6 * scale

    def save(self, path):
        raster.save_png(path, self.w, self.h, self.px)


def chart(path, title, stats):
    """Three groups (win rate, accuracy, real time up to 60 s), one bar per bot."""
    c = Canvas(560, 300)
    c.text(16, 12, title, scale=3)
    base, top = 250, 60
    groups = [("WIN %", lambda s: s["win"]), ("ACC %", lambda s: s["accuracy"]),
              ("TIME S/60", lambda s: min(1.0, s["time"] / 60))]
    for g, (label, value) in enumerate(groups):
        gx = 30 + g * 175
        c.fill(gx - 4, base, gx + 150, base + 2, (60, 60, 60, 255))
        for b, (bot, _) in enumerate(BOTS):
            if bot not in stats:
                continue
            v = value(stats[bot])
            x = gx + b * 48
            c.fill(x, base - (base - top) * v, x + 40, base, COLOURS[bot])
            shown = f"{stats[bot]['time']:.0f}" if g == 2 else f"{100 * v:.0f}"
            c.text(x + 2, base - (base - top) * v - 18, shown, scale=2)
        c.text(gx, base + 10, label, scale=2)
    for b, (bot, _) in enumerate(BOTS):
        c.fill(360 + b * 0, 12 + b * 14, 372, 22 + b * 14, COLOURS[bot])
        c.text(378, 12 + b * 14, bot, scale=1)
    c.save(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default=os.path.join(REPO, "build", "release", "app", "slowfire"))
    ap.add_argument("--content", default=os.path.join(REPO, "content", "generated"))
    ap.add_argument("--out", default=os.path.join(REPO, "build", "difficulty"))
    ap.add_argument("--seeds", default="ideal=3,human=10,idle=2")
    ap.add_argument("--jobs", type=int, default=6)
    args = ap.parse_args()
    seeds = {k: int(v) for k, v in (p.split("=") for p in args.seeds.split(","))}
    if not os.path.exists(args.game):
        sys.exit(f"{args.game}: not built (cmake --preset release && cmake --build --preset release)")
    worlds = level_table(args.content)
    os.makedirs(args.out, exist_ok=True)

    runs = [(bot, mode, s, w, l) for w, world in enumerate(worlds) for l in range(len(world["levels"]))
            for bot, mode in BOTS for s in range(1, seeds.get(bot, 0) + 1)]
    results, failures = {}, []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = {pool.submit(play, args.game, mode, s, w, l): (bot, s, w, l) for bot, mode, s, w, l in runs}
        for f in concurrent.futures.as_completed(futures):
            bot, s, w, l = futures[f]
            r, err = f.result()
            if r is None:
                failures.append(f"world {w} level {l} {bot} seed {s}: {err}")
            else:
                results[(bot, s, w, l)] = r

    with open(os.path.join(args.out, "difficulty.csv"), "w") as f:
        f.write("world,level,bot,seed,result,realTime,shots,hits,kills,zones,zonesLost\n")
        for (bot, s, w, l), r in sorted(results.items(), key=lambda kv: (kv[0][2], kv[0][3], kv[0][0], kv[0][1])):
            f.write(f"{w + 1},{l + 1},{bot},{s},{r['result']},{r['realTime']:.1f},{r['shots']},{r['hits']},"
                    f"{r['kills']},{r['zones']},{r['zonesLost']}\n")

    lines = ["| level | bot | runs | win rate | real time (s) | shots | hits | accuracy | zones lost |",
             "|---|---|---|---|---|---|---|---|---|"]
    human_wins = []
    for w, world in enumerate(worlds):
        for l in range(len(world["levels"])):
            stats = {}
            for bot, _ in BOTS:
                rs = [r for (b, s, ww, ll), r in results.items() if (b, ww, ll) == (bot, w, l)]
                if not rs:
                    continue
                n = len(rs)
                shots = sum(r["shots"] for r in rs)
                hits = sum(r["hits"] for r in rs)
                st = {"win": sum(r["result"] == "win" for r in rs) / n, "time": sum(r["realTime"] for r in rs) / n,
                      "shots": shots / n, "hits": hits / n, "accuracy": hits / shots if shots else 0.0,
                      "lost": sum(r["zonesLost"] for r in rs) / n}
                stats[bot] = st
                if bot == "human":
                    human_wins.append(st["win"])
                lines.append(f"| {w + 1}-{l + 1} | {bot} | {n} | {100 * st['win']:.0f} % | {st['time']:.1f} | "
                             f"{st['shots']:.1f} | {st['hits']:.1f} | {100 * st['accuracy']:.0f} % | {st['lost']:.2f} |")
            chart(os.path.join(args.out, f"level_{w + 1}_{l + 1}.png"), f"WORLD {w + 1} LEVEL {l + 1}", stats)
    if human_wins:
        lines.append("")
        lines.append(f"Human-like bot, first try, over all levels: {100 * sum(human_wins) / len(human_wins):.0f} % won.")
    with open(os.path.join(args.out, "difficulty.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print("\n".join(lines))
    print(f"\nwritten: {args.out}/difficulty.md, difficulty.csv, level_*.png")
    for fl in failures:
        print("failed:", fl, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
