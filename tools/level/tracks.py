"""Run tracks: the clip that carries the rig through a level, one per level row.

A set's route (content/design/scenes/*.json) is a list of steps; a level row gives it its speed,
zone quotas and zone holds. Between waypoints the rig moves linearly; yaw 0 looks down -Z,
-90 down +X. Each level row gets a track of its own: its index is the row's run-track selector.
"""
import math

from content.anim import clip, controller, curve, event, go, layer, param, state, when
from content.files import DesignError, fields
from level.player import A

ROUTE_STEPS = {
    "go": (["go", "yaw"], {}),
    "event": (["event"], {"int": None, "float": None, "delay": 0}),
    "zone": (["zone", "hold"], {}),
    "complete": (["complete", "yaw"], {}),
}


# Between a zone's close and its kill check the bullets already fired land: a quota registered at
# the last moment of the hold is still a win.
LANDING = 0.5


def zone_events(t, quota, hold):
    """A battle zone at time t: open, close after hold seconds, check once the last bullets landed,
    reload and run on."""
    return [event(t, "HeadShakeOff"), event(t + 0.02, "ActivateBattleZone", int=quota),
            event(t + hold, "DeactivateBattleZone"), event(t + hold + LANDING, "CalculateEnemiesDefeated"),
            event(t + hold + LANDING + 0.05, "HeadShakeOn", float=1.0),
            event(t + hold + LANDING + 0.15, "ReloadGun")]


def route_track(route, start, speed, quotas, holds, where):
    """Keyframes and events of one run of a route."""
    pts = [(0, *start["at"], start["yaw"])]
    evs = []
    t = 0
    zones = 0
    for i, raw in enumerate(route):
        kind = next((k for k in ROUTE_STEPS if k in raw), None)
        if kind is None:
            raise DesignError(f"{where}/route/{i}: a step is one of {', '.join(ROUTE_STEPS)}")
        req, opt = ROUTE_STEPS[kind]
        step = fields(raw, f"{where}/route/{i}", req, opt)
        if kind in ("go", "complete"):
            x, y, z = step[kind]
            if kind == "complete":
                evs.append(event(t, "LevelCompleteEvent"))
                pts.append((round(t + 1.0, 3), x, y, z, step["yaw"]))
                t += 1.0
                continue
            t += max(0.25, math.dist(pts[-1][1:4], (x, y, z)) / speed)
            pts.append((round(t, 3), x, y, z, step["yaw"]))
        elif kind == "event":
            arg = {k: step[k] for k in ("int", "float") if step[k] is not None}
            evs.append(event(t + step["delay"], step["event"], **arg))
        else:
            k = step["zone"]
            if k != zones:
                raise DesignError(f"{where}/route/{i}: zone {k} where zone {zones} comes next")
            if k >= len(quotas):
                raise DesignError(f"{where}: the level row gives {len(quotas)} quotas, the route has more zones")
            hold = holds[k] if holds else step["hold"]
            evs += zone_events(t, quotas[k], hold)
            # Stand still through the zone, a little past its check.
            pts.append((round(t + hold + LANDING + 0.2, 3), *pts[-1][1:]))
            t += hold + LANDING + 0.2
            zones += 1
    if zones != len(quotas):
        raise DesignError(f"{where}: the route has {zones} zones, the level row gives {len(quotas)} quotas")
    if not any(e["function"] == "LevelCompleteEvent" for e in evs):
        raise DesignError(f"{where}: the route never completes the level (a \"complete\" step)")
    evs.sort(key=lambda e: e["time"])
    return pts, evs


def design_tracks(table, scenes):
    """One track per level row of the level table, in table order."""
    i = 0
    for w, world in enumerate(table["worlds"]):
        for l, row in enumerate(world["levels"]):
            where = f"levels.json/worlds/{w}/levels/{l}"
            sets = scenes[row["scene"]]["sets"]
            if not 0 <= row["set"] < len(sets):
                raise DesignError(f"{where}/set: {row['set']} is not a set of scene {row['scene']!r}")
            s = sets[row["set"]]
            pts, evs = route_track(s["route"], s["start"], row["speed"], row["quotas"], row["holds"], where)
            run_track(i, pts, evs)
            i += 1
    states = [state("Wait")] + [state(f"Track{k}", A + f"track{k}.json", False) for k in range(i)]
    trans = [go("Wait", f"Track{k}", [when("level", "equals", k)]) for k in range(i)]
    controller(A + "run_track.json", [param("level", "int", -1)], [layer(states, trans, default="Wait")])


def run_track(index, points, events):
    curves = [
        curve("", "localPosition.x", [(p[0], p[1]) for p in points], digits=3),
        curve("", "localPosition.y", [(p[0], p[2]) for p in points], digits=3),
        curve("", "localPosition.z", [(p[0], p[3]) for p in points], digits=3),
        curve("", "localRotation.y", [(p[0], p[4]) for p in points], digits=3),
    ]
    length = points[-1][0]
    return clip(A + f"track{index}.json", length, curves, events=events)

