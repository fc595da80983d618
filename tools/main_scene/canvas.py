"""The canvas: the heads-up display, every screen, the dark mask, the pause screen and the hub
(UIController) that opens and closes the screens by their ids."""
from content.ui import INK, S, WHITE, el, full, image, label
from main_scene.animation import U
from main_scene.screens import SCREENS


def hud():
    return [
        el("Aim", (0, 0), None, (540, 1170), (150, 150), id="aim",
           comps=[image([1, 0.25, 0.2, 1], S + "aim.json", enabled=False),
                  {"type": "Animator", "fields": {"controller": U + "aim.json"}}]),
        full("BloodHit", id="blood", active=False,
             comps=[image([0.85, 0.04, 0.04, 0], S + "edge_vignette.json"),
                    {"type": "Animator", "fields": {"controller": U + "blood.json"}}]),
        el("Reload", (0, 0), None, (540, 1170), (120, 120), id="reload", comps=[image(WHITE, S + "ring.json")]),
        el("HitMarker", (0, 0), None, (540, 1170), (110, 110), id="hitMarker",
           comps=[image(WHITE, S + "hitmark.json", enabled=False), {"type": "HitMarker", "fields": {"image": "hitMarker"}}]),
        el("FlowSpawn", (0.5, 0.5), None, (0, 380), (10, 10), id="flowSpawn"),
    ]


def canvas(range_index, game):
    ctx = {"rangeIndex": range_index, "game": game}
    screens = [make(ctx) for make in SCREENS]
    blink = full("LootBoxBlink", id="blink", comps=[image([1, 0.94, 0.72, 0], enabled=False)])
    mask = full("DarkMask", id="dark", comps=[image(INK, raycast=True), {"type": "DarkMaskAnimator"},
                                             {"type": "Animator", "fields": {"controller": U + "mask.json",
                                                                             "keepStateOnDisable": True}}])
    hub = {"type": "UIController", "fields": {
        "mainCanvas": "canvas", "mainMenu": "mainMenu", "gameplayMenu": "gameplayMenu", "prefsMenu": "prefsMenu",
        "arsenalMenu": "arsenalMenu", "finishMenu": "finishMenu", "lootboxOpenMenu": "lootboxOpen",
        "lootBoxBlink": "blink", "newGunMenu": "newGunMenu", "failedMenu": "failedMenu", "money": ["moneyMain"],
        "bloodEffect": "blood", "aim": "aim", "reload": "reload", "reloadTimer": game["UIController"]["reloadTimer"],
        "flowSpawnPoint": "flowSpawn",
        "textFlowPrefab": "templates/ui/text_flow.json", "hitMarker": "hitMarker"}}
    pause = el("Pause", (0, 0), (1, 1), (0, 0), (0, 0), comps=[{"type": "PauseScreen", "fields": {"screen": "pauseScreen"}}],
               children=[full("PauseScreen", id="pauseScreen", active=False, comps=[image([0.03, 0.04, 0.07, 0.72], raycast=True)],
                              children=[label("Title", "PAUSED", (0.5, 0.5), (0, 120), (1000, 170), 140, WHITE, True, outline=6),
                                        label("Hint", "CLICK OR TAP TO CONTINUE", (0.5, 0.5), (0, -40), (1000, 80), 48,
                                              [1, 1, 1, 0.85], True)])])
    return {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 2340]}}, hub],
            "children": hud() + screens + [blink, mask, pause]}

