"""The interface's animations: the dark mask between scenes, the aim mark, the blood flash, the
floating kill texts, the loot box and the new-weapon reveal."""
import math

from content.anim import clip, controller, curve, event, go, layer, param, state, when

U = "animation/ui/"
SPARKS = 10  # the loot-box screen's sparks (Spark0 ...)


def scaled(path, keys):
    """The same keys on both axes of the scale."""
    return [curve(path, "localScale.x", keys), curve(path, "localScale.y", keys)]


def ui_animation():
    # Dark mask: opaque at start, clears after a load, darkens before the next.
    clip(U + "mask_dark.json", 1, [curve("", "color.a", [[0, 1], [1, 1]], "Image")], loop=True)
    clip(U + "mask_in.json", 0.5, [curve("", "color.a", [[0, 0], [0.5, 1]], "Image")],
         events=[event(0.5, "AllIsDark")])
    clip(U + "mask_out.json", 0.45, [curve("", "color.a", [[0, 1], [0.45, 0]], "Image")],
         events=[event(0.45, "ZoomComplete")])
    controller(U + "mask.json", [param("zoom in", "trigger"), param("zoom out", "trigger")], [layer(
        [state("Dark", U + "mask_dark.json", True), state("ZoomIn", U + "mask_in.json"),
         state("ZoomOut", U + "mask_out.json")],
        [go("any", "ZoomIn", [when("zoom in")]), go("any", "ZoomOut", [when("zoom out")]),
         go("ZoomIn", "Dark", exit=1)], default="Dark")])
    # Aim mark: breathes while pulsing.
    clip(U + "aim_idle.json", 1, scaled("", [[0, 1]]), loop=True)
    clip(U + "aim_pulse.json", 0.6, scaled("", [[0, 1], [0.3, 1.25], [0.6, 1]]), loop=True)
    controller(U + "aim.json", [param("pulse", "bool")], [layer(
        [state("Idle", U + "aim_idle.json", True), state("Pulse", U + "aim_pulse.json", True)],
        [go("Idle", "Pulse", [when("pulse", "true")]), go("Pulse", "Idle", [when("pulse", "false")])],
        default="Idle")])
    # Blood overlay: a red flash that fades.
    clip(U + "blood_idle.json", 1, [curve("", "color.a", [[0, 0]], "Image")], loop=True)
    clip(U + "blood_hit.json", 0.5, [curve("", "color.a", [[0, 0], [0.03, 0.8], [0.18, 0.45], [0.5, 0]], "Image")])
    controller(U + "blood.json", [param("hit", "trigger")], [layer(
        [state("Idle", U + "blood_idle.json", True), state("Hit", U + "blood_hit.json")],
        [go("any", "Hit", [when("hit")]), go("Hit", "Idle", exit=1)], default="Idle")])
    # Floating text (the kill badge): pops in with a flash of its glow and a shine across the plate,
    # holds, then rises and fades as one over the rest of its second.
    clip(U + "textflow.json", 1, [curve("", "localPosition.y", [[0, 0], [0.3, 24], [1, 210]])]
         + scaled("Badge", [[0, 0.35], [0.07, 1.22], [0.15, 0.94], [0.23, 1]])
         + [curve("", "alpha", [[0, 0], [0.04, 1], [0.62, 1], [1, 0]], "CanvasGroup"),
            curve("Badge/Glow", "color.a", [[0, 0.95], [0.3, 0.35], [1, 0.25]], "Image"),
            curve("Badge/Shine", "localPosition.x", [[0, -260], [0.4, 260]]),
            curve("Badge/Shine", "color.a", [[0, 0], [0.12, 0.4], [0.4, 0]], "Image")])
    controller(U + "textflow_ctrl.json", [], [layer([state("Rise", U + "textflow.json")])])
    # Loot-box picture: the opening shake (clip 0) and the screen's bounce in (clip 1).
    clip(U + "chest_open.json", 1.0, [curve("", "localRotation.z", [[0, 0], [0.1, 8], [0.2, -8], [0.3, 8], [0.4, -8],
                                                                    [0.5, 0]])]
         + scaled("", [[0, 1], [0.6, 1.25], [1.0, 1.1]]))
    clip(U + "chest_show.json", 0.5, scaled("", [[0, 0.2], [0.3, 1.15], [0.5, 1]]))
    # The loot-box opening screen: the chest shakes harder and harder while rays turn and brighten
    # behind it, a glow swells and sparks fly out faster; the flash at 1.9 s covers the change.
    spark_curves = []
    for i in range(SPARKS):
        a = i * 2 * math.pi / SPARKS + 0.3
        t0 = 0.2 + (i % 5) * 0.3
        d = 420 + 60 * (i % 3)
        spark_curves += [
            curve(f"Spark{i}", "localPosition.x", [[0, 0], [t0, 0], [min(2.0, t0 + 0.7), round(d * math.cos(a), 1)]]),
            curve(f"Spark{i}", "localPosition.y", [[0, 0], [t0, 0], [min(2.0, t0 + 0.7), round(d * math.sin(a), 1)]]),
            curve(f"Spark{i}", "color.a", [[0, 0], [t0, 0], [t0 + 0.05, 1], [min(2.0, t0 + 0.7), 0]], "Image")]
    clip(U + "lootbox_shake.json", 2.0,
         [curve("Chest", "localRotation.z", [[0, 0], [0.25, 5], [0.5, -5], [0.75, 7], [1.0, -7], [1.25, 10],
                                             [1.5, -10], [1.75, 12], [2.0, 0]])]
         + scaled("Chest", [[0, 1], [2.0, 1.3]])
         + [curve("Rays", "localRotation.z", [[0, 0], [2.0, 70]]),
            curve("Rays", "color.a", [[0, 0], [1.8, 0.75], [2.0, 0.9]], "Image")]
         + scaled("Glow", [[0, 0.6], [2.0, 1.2]])
         + [curve("Glow", "color.a", [[0, 0], [1.9, 0.55]], "Image")]
         + spark_curves)
    # The new-weapon screen opens under the loot-box flash; its own glow fades away after it.
    clip(U + "newgun_reveal.json", 1.8, [curve("Flash", "color.a", [[0, 1], [0.9, 1], [1.6, 0]], "Image"),
                                         curve("Rays", "localRotation.z", [[0, 0], [1.8, 40]])]
         + scaled("Gun", [[0, 0.7], [0.9, 0.7], [1.2, 1.1], [1.4, 1]]))
    controller(U + "newgun_screen.json", [], [layer([state("Reveal", U + "newgun_reveal.json")])])
    controller(U + "lootbox_screen.json", [], [layer([state("Shake", U + "lootbox_shake.json")])])
