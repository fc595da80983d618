"""The keyboard rigs' animation: the poses of each rig's "Model" (hip, aim, lowered), its clips and
its state machine (idle, walk, run, aim, fire, knife, grenade, inspect, holster, reload)."""
from content.anim import clip as write_clip
from content.anim import controller, curve, go, layer, param, state, when
from firing_range.sounds import SND

A = "animation/range/"

def move_curves(keys):
    """keys: [(time, pos, rot)] of "Model"."""
    out = []
    for i, ax in enumerate("xyz"):
        out.append(curve("Model", f"localPosition.{ax}", [[k[0], k[1][i]] for k in keys], digits=4))
        out.append(curve("Model", f"localRotation.{ax}", [[k[0], k[2][i]] for k in keys], digits=4))
    return out


def rig_controller(key, aim_pos, bools, states_extra, reload_states, scoped=False, aim_bools=("Aim",),
                   reload_sound=None):
    """The rig's state machine. Poses of "Model" in the rig's space: hip is zero, aim brings the
    sight onto the view's axis. A scoped rig hides its model behind the scope view once raised."""
    hip = ([0, 0, 0], [0, 0, 0])
    aim = (aim_pos, [0, 0, 0])
    low = ([0.02, -0.12, 0.06], [-35, 25, 10])

    def shown(model, view, t=0.0):
        if not scoped:
            return []
        return [curve("Model", "active", [[t, 1 if model else 0]], digits=4),
                curve("ScopeView", "active", [[t, 1 if view else 0]], digits=4)]

    clips = {}

    def clip(name, length, curves, loop=False):
        clips[name] = write_clip(f"{A}{key}_{name}.json", round(length, 4), curves, loop)

    clip("idle", 2.0, move_curves([(0, *hip), (1.0, [0, -0.004, 0], [0.6, 0, 0]), (2.0, *hip)]) + shown(1, 0), True)
    clip("walk", 0.7, move_curves([(0, *hip), (0.175, [0.012, -0.012, 0], [0, 0, -2]), (0.35, *hip),
                                   (0.525, [-0.012, -0.012, 0], [0, 0, 2]), (0.7, *hip)]) + shown(1, 0), True)
    clip("run", 0.5, move_curves([(0, [0.03, -0.04, 0.05], [-8, 28, 12]), (0.25, [0.045, -0.06, 0.05], [-12, 30, 8]),
                                  (0.5, [0.03, -0.04, 0.05], [-8, 28, 12])]) + shown(1, 0), True)
    raise_t = 0.2
    clip("aim_in", raise_t + 0.05, move_curves([(0, *hip), (raise_t, *aim)]) +
         ([curve("Model", "active", [[0, 1], [raise_t, 0]], digits=4),
           curve("ScopeView", "active", [[0, 0], [raise_t, 1]], digits=4)] if scoped else []))
    clip("fire", 0.35, move_curves([(0, *hip), (0.04, [0, 0.012, 0.06], [8, 0, 0]), (0.35, *hip)]) + shown(1, 0))
    clip("aim_fire", 0.3, move_curves([(0, *aim), (0.04, [aim_pos[0], aim_pos[1] + 0.004, aim_pos[2] + 0.02],
                                                   [2.5, 0, 0]), (0.3, *aim)]) + shown(0, 1))
    clip("knife1", 0.55, move_curves([(0, *hip), (0.12, [-0.1, 0.02, -0.05], [0, -40, 20]),
                                      (0.3, [0.06, -0.02, -0.1], [0, 30, -10]), (0.55, *hip)]) + shown(1, 0))
    clip("knife2", 0.6, move_curves([(0, *hip), (0.15, [0, 0.08, 0.05], [30, 0, 0]),
                                     (0.3, [0, -0.06, -0.12], [-25, 0, 0]), (0.6, *hip)]) + shown(1, 0))
    clip("grenade", 0.9, move_curves([(0, *hip), (0.2, *low), (0.7, *low), (0.9, *hip)]) + shown(1, 0))
    clip("inspect", 2.2, move_curves([(0, *hip), (0.4, [-0.08, 0.04, 0.06], [10, -45, 30]),
                                      (1.3, [-0.08, 0.04, 0.06], [15, -55, 35]), (1.8, [-0.04, 0.02, 0.0], [0, 20, -10]),
                                      (2.2, *hip)]) + shown(1, 0))
    clip("holster", 0.4, move_curves([(0, *hip), (0.4, [0.05, -0.3, 0.1], [-50, 10, 0])]) + shown(1, 0))
    for name, length, extra in reload_states:
        clip(name, length, move_curves([(0, *low), (length, *low)] if extra else
                                       [(0, *hip), (0.2, *low), (length - 0.2, *low), (length, *hip)]) + shown(1, 0))
    if scoped:
        clip("aim_held", 0.5, move_curves([(0.0, *aim)]) + shown(0, 1), True)

    aim_cond = [when(b, "true") for b in aim_bools[:1]]
    not_aim = [when(b, "false") for b in aim_bools[:1]]
    knife = [{"type": "PlaySoundScript", "soundClip": f"{SND}knife.json"}]
    states = [state("Idle", clips["idle"], True), state("Walk", clips["walk"], True), state("Run", clips["run"], True),
              state("Aiming", clips["aim_in"]), state("Fire", clips["fire"]), state("Aim Fire", clips["aim_fire"]),
              state("Knife Attack 1", clips["knife1"], behaviours=knife),
              state("Knife Attack 2", clips["knife2"], behaviours=knife),
              state("GrenadeThrow", clips["grenade"]), state("Inspect", clips["inspect"]),
              state("Holstered", clips["holster"])]
    for name, length, extra in reload_states:
        st = state(states_extra[name], clips[name])
        if reload_sound and name == reload_states[0][0]:
            st["behaviours"] = [{"type": "PlaySoundScript", "soundClip": reload_sound}]
        states.append(st)
    tr = [
        go("Idle", "Walk", [when("Walk", "true")], 0.15),
        go("Walk", "Idle", [when("Walk", "false")], 0.15),
        go("Idle", "Run", [when("Run", "true")], 0.15),
        go("Walk", "Run", [when("Run", "true")], 0.15),
        go("Run", "Idle", [when("Run", "false")], 0.15),
        go("Idle", "Aiming", aim_cond, 0),
        go("Walk", "Aiming", aim_cond, 0),
        go("Aiming", "Idle", not_aim, 0),
        go("Aim Fire", "Idle", not_aim, 0),
        go("Aim Fire", "Aiming", exit=1, duration=0),
    ] + [go(s, "Idle", exit=1, duration=0.08) for s in ("Fire", "Knife Attack 1", "Knife Attack 2", "GrenadeThrow",
                                                       "Inspect")] + [
        go("any", "Inspect", [when("Inspect")], 0.1),
        go("Idle", "Holstered", [when("Holster", "true")], 0.1),
        go("Walk", "Holstered", [when("Holster", "true")], 0.1),
        go("Holstered", "Idle", [when("Holster", "false")], 0.15),
    ]
    names = [states_extra[n] for n, _, _ in reload_states]
    for a, b in zip(names, names[1:]):
        tr.append(go(a, b, exit=1, duration=0.05))
    tr.append(go(names[-1], "Idle", exit=1, duration=0.08))
    params = [param(b, "bool") for b in bools] + [param("Inspect", "trigger")]
    return controller(f"{A}{key}.json", params, [layer(states, tr, default="Idle")])
