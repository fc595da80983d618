#!/usr/bin/env python3
"""The difficulty curve: plays every level of the level table headless, many seeds each, and prints
the table a designer tunes against.

Each run is `slowfire --headless --autoplay=MODE --seed S --level W:L [--weapon NAME] --result FILE`:
the game starts at that level as a player who won everything before it would (money, loot boxes,
weapons) and stops when the level's result screen opens. Runs go in parallel.

  python3 tools/difficulty_report.py [--game build/release/app/slowfire] [--out build/difficulty]
      [--seeds human=30,ideal=2,idle=1] [--weapon-seeds human=8,ideal=1] [--only 1-3,2-5] [--jobs 6]
      [--campaign 2]

Per level: zones, the human-like bot's first-try win rate with its 95 % interval, the median real
time of its wins (the level's length), accuracy, the share of real time spent in slow motion, and
what the ideal and the idle bot did. Per weapon (each one put in hand on every level): the same for
the human-like bot, and how many levels the ideal bot won with it. Then the curve's targets, each
marked met or not. `--campaign N` also plays the whole campaign twice from a fresh store with the
ideal and N human-like seeds and gives the longest run of losses of one level.

Writes OUT/difficulty.md (what it prints), OUT/difficulty.csv (every run) and OUT/curve.png.
`--weapon-seeds none` leaves the weapon rows out (a game built before `--weapon` has no such option).
Exits 1 when a run fails to report.
"""
import argparse
import concurrent.futures
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content import raster  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODES = {"ideal": "on", "human": "human", "idle": "idle"}
# The curve a designer aims at (README "Difficulty").
LEVEL_WIN = (0.60, 1.00)
MEAN_WIN = (0.70, 0.90)
FINALE_DIP = 0.10  # a world's finale at least this much below its second level
LENGTH = (35.0, 60.0)


def main_scene(content):
    with open(os.path.join(content, "build.json")) as f:
        main_file = json.load(f)["scenes"][1]
    with open(os.path.join(content, main_file)) as f:
        objects = json.load(f)["objects"]
    todo = list(objects)
    while todo:
        o = todo.pop()
        for c in o.get("components", []):
            if c.get("type") == "GameCore":
                return c["fields"]
        todo.extend(o.get("children", []))
    sys.exit("the main scene has no GameCore")


def weapon_names(content, core):
    names = []
    for ref in core.get("allGuns", []):
        with open(os.path.join(content, ref if isinstance(ref, str) else ref["file"])) as f:
            names.append(json.load(f)["fields"]["weaponName"])
    return names


def play(game, content, mode, seed, level, weapon=None, levels=1, store=False, frames=20000):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "result.jsonl")
        args = [game, "--headless", f"--autoplay={mode}", "--seed", str(seed), "--result", out,
                "--levels", str(levels), "--frames", str(frames), "--content", content]
        if level is not None:
            args += ["--level", f"{level[0]}:{level[1]}"]
        if weapon:
            args += ["--weapon", weapon]
        if store:
            args += ["--store", os.path.join(tmp, "store.json")]
        p = subprocess.run(args, capture_output=True, text=True)
        lines = []
        if os.path.exists(out):
            with open(out) as f:
                lines = [json.loads(line) for line in f if line.strip()]
        # A campaign run ends at its frame cap; a level run must report its one level.
        if (p.returncode != 0 and not store) or not lines:
            return None, (p.stderr.strip().splitlines() or ["no result"])[-1]
        return lines, None


def wilson(wins, n, z=1.96):
    """95 % interval of a rate from n tries: stays inside 0..1 and is honest at 0 and n wins."""
    if n == 0:
        return 0.0, 0.0
    p = wins / n
    d = 1 + z * z / n
    mid = (p + z * z / (2 * n)) / d
    half = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / d
    return max(0.0, mid - half), min(1.0, mid + half)


def summary(rs):
    n = len(rs)
    wins = [r for r in rs if r["result"] == "win"]
    shots = sum(r["shots"] for r in rs)
    hits = sum(r["hits"] for r in rs)
    real = sum(r["realTime"] for r in rs)
    slow = sum(r.get("slowMotion", float("nan")) for r in rs)
    return {"n": n, "wins": len(wins), "win": len(wins) / n if n else 0.0, "ci": wilson(len(wins), n),
            "time": statistics.median(r["realTime"] for r in wins) if wins else float("nan"),
            "zones": max((r["zones"] for r in wins), default=max((r["zones"] for r in rs), default=0)),
            "accuracy": hits / shots if shots else 0.0, "slow": slow / real if real else float("nan")}


def pct(x):
    return "-" if x != x else f"{100 * x:.0f} %"


def secs(x):
    return "-" if x != x else f"{x:.1f}"


def rate(s):
    lo, hi = s["ci"]
    return f"{100 * s['win']:.0f} % ({100 * lo:.0f}–{100 * hi:.0f})"


# ---------------------------------------------------------------- a chart without a font library

GLYPHS = {  # 5 x 7, rows top to bottom
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "%": "11001 11010 00010 00100 01000 01011 10011", "-": "00000 00000 00000 11111 00000 00000 00000",
    " ": "00000 00000 00000 00000 00000 00000 00000", "C": "01110 10001 10000 10000 10000 10001 01110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "N": "10001 11001 10101 10011 10001 10001 10001",
    "R": "11110 10001 10001 11110 10100 10010 10001", "U": "10001 10001 10001 10001 10001 10001 01110",
    "V": "10001 10001 10001 10001 10001 01010 00100", "W": "10001 10001 10001 10101 10101 10101 01010",
    "I": "01110 00100 00100 00100 00100 00100 01110",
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
            for r, row in enumerate(GLYPHS.get(ch, GLYPHS[" "]).split()):
                for k, bit in enumerate(row):
                    if bit == "1":
                        self.fill(x + k * scale, y + r * scale, x + (k + 1) * scale, y + (r + 1) * scale, c)
            x += 6 * scale

    def save(self, path):
        raster.save_png(path, self.w, self.h, self.px)


def curve_chart(path, rows):
    """The human-like bot's win rate per level: a bar with its interval, the 60 % floor, worlds apart."""
    step = 44
    c = Canvas(60 + step * len(rows), 320)
    c.text(16, 10, "CURVE - WIN %", scale=3)
    top, base = 50, 270
    y = lambda v: base - (base - top) * v  # noqa: E731
    c.fill(40, y(LEVEL_WIN[0]), c.w - 10, y(LEVEL_WIN[0]) + 1, (220, 80, 60, 255))
    for i, (label, s) in enumerate(rows):
        x = 50 + i * step
        c.fill(x, y(s["win"]), x + 28, base, (60, 120, 220, 255))
        lo, hi = s["ci"]
        c.fill(x + 13, y(hi), x + 15, y(lo), (20, 20, 30, 255))
        c.text(x, y(hi) - 18, f"{100 * s['win']:.0f}", scale=2)
        c.text(x - 2, base + 10, label, scale=2)
    c.save(path)


# ---------------------------------------------------------------- the report


def run_all(jobs, tasks):
    """tasks: key -> play() arguments. Returns key -> result lines, and the failures."""
    results, failures = {}, []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = {pool.submit(play, *args): key for key, args in tasks.items()}
        for f in concurrent.futures.as_completed(futures):
            lines, err = f.result()
            if lines is None:
                failures.append(f"{futures[f]}: {err}")
            else:
                results[futures[f]] = lines
    return results, failures


def parse_seeds(text, default):
    if text == "none":
        return {}
    seeds = dict(default)
    for part in text.split(","):
        bot, n = part.split("=")
        if bot not in MODES:
            sys.exit(f"--seeds: unknown bot '{bot}' (ideal, human, idle)")
        seeds[bot] = int(n)
    return seeds


def longest_loss_run(lines, wins_wanted):
    """The longest run of losses in a row within the first `wins_wanted` wins of a campaign."""
    longest = current = wins = 0
    for r in lines:
        if wins >= wins_wanted:
            break
        if r["result"] == "win":
            wins += 1
            current = 0
        else:
            current += 1
            longest = max(longest, current)
    return longest, wins


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default=os.path.join(REPO, "build", "release", "app", "slowfire"))
    ap.add_argument("--content", default=os.path.join(REPO, "content", "generated"))
    ap.add_argument("--out", default=os.path.join(REPO, "build", "difficulty"))
    ap.add_argument("--seeds", default="human=30,ideal=2,idle=1", help="seeds per level and bot")
    ap.add_argument("--weapon-seeds", default="human=8,ideal=1",
                    help="seeds per level, weapon and bot for the weapon rows; 'none' leaves them out")
    ap.add_argument("--only", default="", help="levels to play, e.g. 1-3,2-5 (world-level, from 1)")
    ap.add_argument("--campaign", type=int, default=0, help="human-like seeds of two whole loops")
    ap.add_argument("--jobs", type=int, default=6)
    args = ap.parse_args()
    if not os.path.exists(args.game):
        sys.exit(f"{args.game}: not built (cmake --preset release && cmake --build --preset release)")
    seeds = parse_seeds(args.seeds, {})
    wseeds = parse_seeds(args.weapon_seeds, {})
    core = main_scene(args.content)
    worlds = core["worlds"]
    guns = weapon_names(args.content, core) if wseeds else []
    levels = [(w, l) for w, world in enumerate(worlds) for l in range(len(world["levels"]))]
    if args.only:
        wanted = {tuple(int(x) - 1 for x in p.split("-")) for p in args.only.split(",")}
        levels = [lv for lv in levels if lv in wanted]
    os.makedirs(args.out, exist_ok=True)

    tasks = {}
    for lv in levels:
        for bot, n in seeds.items():
            for s in range(1, n + 1):
                tasks[(bot, None, s, lv)] = (args.game, args.content, MODES[bot], s, lv)
        for g in guns:
            for bot, n in wseeds.items():
                for s in range(1, n + 1):
                    tasks[(bot, g, s, lv)] = (args.game, args.content, MODES[bot], 1000 + s, lv, g)
    loops = 2 * sum(len(w["levels"]) for w in worlds)
    if args.campaign:
        # A loss replays the level: room for several a level, within the frame cap.
        for bot, n in (("ideal", 1), ("human", args.campaign)):
            for s in range(1, n + 1):
                tasks[("campaign", bot, s, None)] = (args.game, args.content, MODES[bot], s, None, None, 3 * loops, True,
                                                     4000 * 3 * loops)
    results, failures = run_all(args.jobs, tasks)

    with open(os.path.join(args.out, "difficulty.csv"), "w") as f:
        f.write("world,level,bot,weapon,seed,result,realTime,slowMotion,shots,hits,kills,zones,zonesLost\n")
        for (bot, g, s, lv), lines in sorted(results.items(), key=lambda kv: str(kv[0])):
            if lv is None:
                continue
            r = lines[0]
            f.write(f"{lv[0] + 1},{lv[1] + 1},{bot},{g or ''},{s},{r['result']},{r['realTime']:.1f},"
                    f"{r.get('slowMotion', float('nan')):.1f},{r['shots']},{r['hits']},{r['kills']},"
                    f"{r['zones']},{r['zonesLost']}\n")

    def runs(bot, lv, gun=None):
        return [ls[0] for (b, g, s, ll), ls in results.items() if (b, g, ll) == (bot, gun, lv)]

    out = ["## Per level", "",
           "Human-like bot, first try: win rate (95 % interval), median real time of its wins, accuracy, "
           "share of real time in slow motion. Ideal and idle: levels won of runs.", "",
           "| level | zones | runs | win rate | length (s) | accuracy | slow motion | ideal | idle |",
           "|---|---|---|---|---|---|---|---|---|"]
    per_level, chart_rows = {}, []
    for lv in levels:
        s = summary(runs("human", lv)) if runs("human", lv) else None
        ideal, idle = runs("ideal", lv), runs("idle", lv)
        cell = lambda rs: f"{sum(r['result'] == 'win' for r in rs)}/{len(rs)}" if rs else "-"  # noqa: E731
        if s:
            per_level[lv] = s
            chart_rows.append((f"{lv[0] + 1}-{lv[1] + 1}", s))
            out.append(f"| {lv[0] + 1}-{lv[1] + 1} | {s['zones']} | {s['n']} | {rate(s)} | {secs(s['time'])} | "
                       f"{pct(s['accuracy'])} | {pct(s['slow'])} | {cell(ideal)} | {cell(idle)} |")
        else:
            zones = max((r["zones"] for r in ideal), default=0)
            out.append(f"| {lv[0] + 1}-{lv[1] + 1} | {zones} | 0 | - | - | - | - | {cell(ideal)} | {cell(idle)} |")
    if per_level:
        mean = sum(s["win"] for s in per_level.values()) / len(per_level)
        out += ["", f"Campaign mean of the human-like bot's first-try win rate: {100 * mean:.0f} %."]

    if guns:
        out += ["", "## Per weapon", "",
                "Each weapon put in hand on every level. Human-like bot: win rate over all its runs (95 % "
                "interval), median length of its wins, accuracy, slow motion, and the levels where it won "
                "less often than the pistol by more than the two intervals allow. Ideal: levels won.", "",
                "| weapon | runs | win rate | length (s) | accuracy | slow motion | worse than the pistol on | "
                "ideal |", "|---|---|---|---|---|---|---|---|"]
        pistol = guns[0]
        for g in guns:
            hs = [r for lv in levels for r in runs("human", lv, g)]
            ideal = [(lv, runs("ideal", lv, g)) for lv in levels]
            won = sum(1 for _, rs in ideal if rs and all(r["result"] == "win" for r in rs))
            lost = [f"{lv[0] + 1}-{lv[1] + 1}" for lv, rs in ideal if rs and not all(r["result"] == "win" for r in rs)]
            worse = []
            for lv in levels:
                a, b = runs("human", lv, g), runs("human", lv, pistol)
                if a and b and g != pistol and summary(a)["ci"][1] < summary(b)["ci"][0]:
                    worse.append(f"{lv[0] + 1}-{lv[1] + 1}")
            s = summary(hs) if hs else None
            ideal_cell = f"{won}/{len(levels)}" + (f" (lost {', '.join(lost)})" if lost else "") if "ideal" in wseeds else "-"
            if s:
                out.append(f"| {g} | {s['n']} | {rate(s)} | {secs(s['time'])} | {pct(s['accuracy'])} | "
                           f"{pct(s['slow'])} | {', '.join(worse) or '-'} | {ideal_cell} |")
            else:
                out.append(f"| {g} | 0 | - | - | - | - | - | {ideal_cell} |")

    if per_level:
        out += ["", "## Targets", ""]
        low = [f"{w + 1}-{l + 1}" for (w, l), s in per_level.items() if not LEVEL_WIN[0] <= s["win"] <= LEVEL_WIN[1]]
        out.append(f"- every level's win rate in {pct(LEVEL_WIN[0])}–{pct(LEVEL_WIN[1])}: "
                   + ("met" if not low else "NOT met: " + ", ".join(low)))
        out.append(f"- campaign mean in {pct(MEAN_WIN[0])}–{pct(MEAN_WIN[1])}: "
                   + ("met" if MEAN_WIN[0] <= mean <= MEAN_WIN[1] else f"NOT met ({pct(mean)})"))
        for w, world in enumerate(worlds):
            second, finale = per_level.get((w, 1)), per_level.get((w, len(world["levels"]) - 1))
            if second and finale:
                dip = second["win"] - finale["win"]
                out.append(f"- world {w + 1}: finale {pct(finale['win'])}, second level {pct(second['win'])}: "
                           + ("met" if dip >= FINALE_DIP - 1e-9 else f"NOT met (a dip of {100 * dip:.0f} points)"))
        long_short = [f"{w + 1}-{l + 1} ({s['time']:.0f} s)" for (w, l), s in per_level.items()
                      if s["time"] == s["time"] and not LENGTH[0] <= s["time"] <= LENGTH[1]]
        out.append(f"- every level {LENGTH[0]:.0f}–{LENGTH[1]:.0f} s long: "
                   + ("met" if not long_short else "NOT met: " + ", ".join(long_short)))
        few = [f"{w + 1}-{l + 1} ({s['zones']})" for (w, l), s in per_level.items()
               if (l >= 2 and s["zones"] < 3) or (l == len(worlds[w]["levels"]) - 1 and s["zones"] < 4)]
        out.append("- three zones from each world's third level, four or five in its finale: "
                   + ("met" if not few else "NOT met: " + ", ".join(few)))
        curve_chart(os.path.join(args.out, "curve.png"), chart_rows)

    if args.campaign:
        out += ["", f"## Two loops from a fresh store ({loops} wins)", "",
                "| bot | seed | levels won | results | longest run of losses |", "|---|---|---|---|---|"]
        for (kind, bot, s, _), lines in sorted((k, v) for k, v in results.items() if k[0] == "campaign"):
            longest, wins = longest_loss_run(lines, loops)
            out.append(f"| {bot} | {s} | {wins} | {len(lines)} | {longest} |")

    text = "\n".join(out) + "\n"
    with open(os.path.join(args.out, "difficulty.md"), "w") as f:
        f.write(text)
    print(text)
    print(f"written: {args.out}/difficulty.md, difficulty.csv, curve.png")
    for fl in sorted(failures):
        print("failed:", fl, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
