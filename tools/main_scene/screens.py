"""The screens: main menu, gameplay, result screens, loot box, new weapon, arsenal and settings.
Each is a function of the canvas's context (the range's build index, the game table) returning an
element under the canvas with its menu component; SCREENS lists them in the canvas's order."""
from content.ui import ACCENT, GREEN, GREY, PANEL, RED, S, WHITE, button, el, full, image, label, text
from main_scene.animation import SPARKS, U


def money_badge(id_, amin, pos):
    return el("Money", amin, None, pos, (360, 96), comps=[image([0, 0, 0, 0.35], S + "round.json")], children=[
        el("Coin", (0, 0.5), None, (54, 0), (70, 70), comps=[image(WHITE, S + "coin.json")]),
        el("Amount", (0, 0), (1, 1), (40, 0), (-90, 0), comps=[text("0", 56, WHITE, "MiddleLeft", True, 3)], id=id_)])


def range_button(range_index):
    b = button("Range", "RANGE", "rangeButton", "Switch", (0.5, 0), (0, 160), (380, 130), [0.16, 0.18, 0.26, 0.95], 56,
               id="rangeButton", text_color=WHITE)
    b["components"].append({"type": "SceneSwitch", "fields": {"buildIndex": range_index}})
    return b


def main_menu(ctx):
    return full("MainMenu", id="mainMenu", comps=[
        {"type": "MainMenu", "fields": {
            "firstLevelText": "firstLevel", "lastLevelText": "lastLevel", "currentLevelText": "currentLevel",
            "progressField": "progressField", "levelPointPrefab": "templates/ui/level_bar.json",
            "completeColor": GREEN, "currentColor": ACCENT, "futureColor": [0.45, 0.48, 0.55, 0.9],
            "toShopButton": "arsenalButton", "gunShop": "gunShop", "shopRedAlert": "redAlert"}}], children=[
        el("TopShade", (0, 1), (1, 1), (0, 0), (0, 760), (0.5, 1), comps=[image([0.05, 0.06, 0.1, 0.75], S + "fade.json")]),
        money_badge("moneyMain", (1, 1), (-220, -90)),
        label("Level", "LV.1", (0.5, 1), (0, -250), (800, 140), 118, WHITE, True, id="currentLevel", outline=5),
        el("LevelRow", (0.5, 1), None, (0, -400), (900, 90), id="levelRow",
           comps=[{"type": "LevelBarEnds", "fields": {"first": "firstLevel", "last": "lastLevel", "bars": "progressField",
                                                      "gap": 26}}], children=[
            label("First", "1", (0.5, 0.5), (-420, 0), (80, 80), 50, WHITE, True, id="firstLevel", outline=4),
            el("Bars", (0.5, 0.5), None, (0, 0), (680, 60), id="progressField",
               comps=[{"type": "HorizontalLayoutGroup", "fields": {"spacing": 16, "childAlignment": "MiddleCenter"}}]),
            label("Last", "5", (0.5, 0.5), (420, 0), (80, 80), 50, WHITE, True, id="lastLevel", outline=4)]),
        label("Hint", "DRAG TO AIM, HOLD TO FIRE", (0.5, 0), (0, 640), (1000, 80), 44, [1, 1, 1, 0.92], True, outline=4),
        button("Start", "PLAY", "mainMenu", "StartGame", (0.5, 0), (0, 420), (620, 190), ACCENT, 96),
        button("Settings", None, "mainMenu", "OpenPreferencesMenu", (0, 0), (150, 160), (170, 170), [0.16, 0.18, 0.26, 0.95],
               icon=S + "gear.json", text_color=WHITE),
        # The firing range replaces the main scene; its own back button brings this scene back.
        range_button(ctx["rangeIndex"]),
        el("Arsenal", (1, 0), None, (-190, 160), (300, 170), id="arsenalButton",
           comps=[image([0.16, 0.18, 0.26, 0.95], S + "round.json", raycast=True),
                  {"type": "Button", "fields": {"target": "mainMenu", "action": "OpenShopArsenalMenu"}}],
           children=[el("Gun", (0.5, 0.5), None, (0, 18), (210, 105), comps=[image(WHITE)], id="gunShop"),
                     label("Caption", "ARSENAL", (0.5, 0), (0, 28), (290, 52), 40, ACCENT, True),
                     el("Alert", (1, 1), None, (-10, -10), (64, 64), comps=[image(WHITE, S + "alert.json")], id="redAlert")]),
        # The build's number, on the menu only: it never shows over play.
        el("Version", (1, 0), None, (-20, 20), (400, 50), (1, 0), id="version",
           comps=[text("", 36, [1, 1, 1, 0.55], "LowerRight"),
                  {"type": "UIVersion", "fields": {"versionNumber": 0.1, "versionText": "version"}}]),
    ])


def gameplay_menu(ctx):
    # The rounds left as a number at the left, the magazine's icons in the rest of the row (the
    # menu sizes them to fit it).
    return full("GameplayMenu", id="gameplayMenu", comps=[
        {"type": "GameplayMenu", "fields": {"bulletsCountField": "bulletField",
                                             "bulletPrefab": "templates/ui/bullet_icon.json",
                                             "bulletContent": "bulletContent", "countText": "bulletCount",
                                             "maxSpacing": 6}}], children=[
        el("BulletField", (0.5, 0), None, (0, 120), (1000, 120), id="bulletField",
           comps=[image([0, 0, 0, 0.3], S + "round.json")],
           children=[label("Count", "0", (0, 0.5), (95, 0), (150, 100), 66, WHITE, True, id="bulletCount", outline=3),
                     el("Bullets", (0, 0), (1, 1), (75, 0), (-210, -20), id="bulletContent",
                        comps=[{"type": "HorizontalLayoutGroup", "fields": {"spacing": 6, "childAlignment": "MiddleCenter"}}])]),
    ])


def result_backdrop(ctx):
    # The result screens show over a level that is being unloaded: the backdrop under them is
    # opaque from their first frame.
    return el("ResultBackdrop", (0, 0), (1, 1), (0, 0), (0, 0),
              comps=[{"type": "ScreenBackdrop", "fields": {"screens": ["failedMenu", "finishMenu"],
                                                           "backdrop": "resultBackdropImage"}}],
              children=[full("Image", id="resultBackdropImage", active=False, comps=[image([0.07, 0.06, 0.1, 1])])])


def finish_menu(ctx):
    return full("FinishMenu", id="finishMenu", active=False, comps=[
        image([0.04, 0.05, 0.09, 0.78], raycast=True),
        {"type": "FinishMenu", "fields": {"levelText": "winLevel", "lootboxProgress": "lootFill", "lootboxText": "lootText",
                                          "moneyText": "winMoney", "lootboxAnim": "winChest"}}], children=[
        label("Level", "Level 1", (0.5, 1), (0, -330), (900, 130), 96, WHITE, True, id="winLevel"),
        label("Complete", "COMPLETE!", (0.5, 1), (0, -470), (1000, 150), 120, ACCENT, True),
        el("Reward", (0.5, 0.5), None, (0, 380), (520, 130), comps=[image([0, 0, 0, 0.35], S + "round.json")], children=[
            el("Coin", (0, 0.5), None, (80, 0), (90, 90), comps=[image(WHITE, S + "coin.json")]),
            el("Amount", (0.5, 0.5), None, (40, 0), (340, 110), id="winMoney",
               comps=[text("+100", 84, WHITE, bold=True, outline=3),
                      {"type": "CountUpText", "fields": {"duration": 0.8, "sound": "hit"}}])]),
        el("Chest", (0.5, 0.5), None, (0, 20), (420, 368), id="winChest",
           comps=[image(WHITE, S + "chest.json"), {"type": "ClipPlayer", "fields": {
               "clips": [U + "chest_open.json", U + "chest_show.json"]}}]),
        el("LootBar", (0.5, 0.5), None, (0, -300), (800, 70), comps=[image([0, 0, 0, 0.5], S + "round.json")], children=[
            el("Fill", (0, 0), (1, 1), size=(-12, -12), id="lootFill", comps=[image(ACCENT, S + "round.json", filled=True, fill=0)]),
            label("Percent", "0%", (0.5, 0.5), (0, 0), (400, 70), 48, WHITE, True, id="lootText")]),
        label("LootCaption", "LOOT BOX", (0.5, 0.5), (0, -215), (600, 60), 44, [1, 1, 1, 0.8], True),
        button("Continue", "CONTINUE", "finishMenu", "Continue", (0.5, 0), (0, 330), (620, 170), GREEN, 80),
    ])


def failed_menu(ctx):
    return full("FailedMenu", id="failedMenu", active=False, comps=[
        image([0.12, 0.02, 0.03, 0.95], raycast=True), {"type": "CanvasGroup", "fields": {"alpha": 1}},
        {"type": "FailedMenu", "fields": {"levelInfoText": "failLevel", "alphaSpeed": 5}}], children=[
        label("Level", "Level 1", (0.5, 1), (0, -420), (900, 130), 96, WHITE, True, id="failLevel"),
        label("Failed", "FAILED", (0.5, 1), (0, -580), (1000, 170), 150, RED, True),
        label("Hint", "NOT ENOUGH ENEMIES DOWN", (0.5, 0.5), (0, 120), (1000, 80), 48, [1, 1, 1, 0.85], True),
        button("Retry", "TRY AGAIN", "failedMenu", "ReturnToMenu", (0.5, 0), (0, 400), (660, 180), ACCENT, 80),
    ])




def lootbox_menu(ctx):
    # Rays, a glow and sparks build up behind the shaking chest until the flash.
    sparks = [el(f"Spark{i}", (0.5, 0.5), None, (0, 0), (64, 64), comps=[image([1, 0.96, 0.7, 0], S + "glow.json")])
              for i in range(SPARKS)]
    return full("LootboxOpenMenu", id="lootboxOpen", active=False, comps=[
        image([0.05, 0.05, 0.1, 0.92], raycast=True),
        {"type": "Animator", "fields": {"controller": U + "lootbox_screen.json"}}], children=[
        el("Rays", (0.5, 0.5), None, (0, 0), (1500, 1500), comps=[image([1, 0.85, 0.4, 0], S + "rays.json")]),
        el("Glow", (0.5, 0.5), None, (0, 0), (1100, 1100), comps=[image([1, 0.8, 0.35, 0], S + "glow.json")]),
        label("Title", "OPENING...", (0.5, 1), (0, -420), (1000, 150), 110, ACCENT, True, outline=5),
        el("Chest", (0.5, 0.5), None, (0, 0), (560, 490), comps=[image(WHITE, S + "chest.json")]),
    ] + sparks)


def new_gun_menu(ctx):
    return full("NewGunMenu", id="newGunMenu", active=False, comps=[
        image([0.05, 0.07, 0.12, 0.95], raycast=True),
        {"type": "NewGunMenu", "fields": {"gunText": "newGunName", "gunSprite": "newGunSprite"}},
        {"type": "Animator", "fields": {"controller": U + "newgun_screen.json"}}], children=[
        el("Rays", (0.5, 0.5), None, (0, 100), (1400, 1400), comps=[image([1, 0.85, 0.4, 0.22], S + "rays.json")]),
        label("Title", "NEW WEAPON!", (0.5, 1), (0, -400), (1000, 150), 120, ACCENT, True),
        el("Glow", (0.5, 0.5), None, (0, 100), (1000, 1000), comps=[image([1, 0.8, 0.3, 0.35], S + "glow.json")]),
        el("Gun", (0.5, 0.5), None, (0, 100), (820, 410), comps=[image(WHITE)], id="newGunSprite"),
        label("Name", "Pistol", (0.5, 0.5), (0, -250), (1000, 120), 90, WHITE, True, id="newGunName"),
        button("Take", "TAKE IT", "newGunMenu", "Continue", (0.5, 0), (0, 360), (620, 170), GREEN, 80),
        full("Flash", comps=[image([1, 0.94, 0.72, 1])]),
    ])


def arsenal_menu(ctx):
    return full("ArsenalMenu", id="arsenalMenu", active=False, comps=[
        image([0.06, 0.07, 0.11, 1], raycast=True),
        {"type": "ShopArsenalMenu", "fields": {"gunName": "armName", "power": "armPower", "ammo": "armAmmo",
                                               "type": "armType", "gunSprite": "armSprite", "forFutureParameter": 3,
                                               "inventoryPrefab": "templates/ui/inventory_slot.json",
                                               "inventoryBase": "slots"}}], children=[
        label("Title", "ARSENAL", (0.5, 1), (0, -170), (900, 130), 100, WHITE, True),
        el("Info", (0.5, 1), None, (0, -560), (980, 560), comps=[image(PANEL, S + "round.json")], children=[
            el("Gun", (0.5, 1), None, (0, -150), (560, 280), comps=[image(WHITE)], id="armSprite"),
            label("Name", "Pistol", (0.5, 0), (0, 230), (900, 90), 72, ACCENT, True, id="armName"),
            label("Power", "Power: 0", (0.5, 0), (-200, 130), (360, 70), 44, WHITE, id="armPower"),
            label("Ammo", "Ammo: 0", (0.5, 0), (200, 130), (360, 70), 44, WHITE, id="armAmmo"),
            # The kind and the reason to take it: a line of its own.
            label("Type", "Type: ", (0.5, 0), (0, 50), (940, 70), 38, WHITE, id="armType")]),
        el("Slots", (0.5, 0.5), None, (0, -330), (980, 1000), id="slots",
           comps=[{"type": "GridLayoutGroup", "fields": {"cellSize": [300, 220], "spacing": [30, 30], "constraintCount": 3,
                                                          "childAlignment": "UpperCenter"}}]),
        button("Back", "BACK", "arsenalMenu", "BackToMainMenu", (0.5, 0), (0, 150), (520, 150), [0.16, 0.18, 0.26, 1], 64,
               text_color=WHITE),
    ])


def switch_row(name, caption, icon, y, action, prefix):
    return el(name, (0.5, 0.5), None, (0, y), (900, 200), comps=[image(PANEL, S + "round.json")], children=[
        el("Icon", (0, 0.5), None, (110, 0), (120, 120), comps=[image(WHITE, S + icon + ".json")]),
        label("Caption", caption, (0, 0.5), (420, 0), (420, 100), 64, WHITE, True, "MiddleLeft"),
        el("Toggle", (1, 0.5), None, (-150, 0), (220, 120), id=prefix + "Toggle",
           comps=[image([0, 0, 0, 0.001], raycast=True),
                  {"type": "Button", "fields": {"target": "prefsMenu", "action": action}}], children=[
            el("OnBack", (0, 0), (1, 1), size=(0, 0), comps=[image(GREEN, S + "round.json")], id=prefix + "OnBack"),
            el("OnKnob", (1, 0.5), None, (-60, 0), (96, 96), comps=[image(WHITE, S + "disc.json")], id=prefix + "OnKnob"),
            el("OffBack", (0, 0), (1, 1), size=(0, 0), comps=[image(GREY, S + "round.json")], id=prefix + "OffBack"),
            el("OffKnob", (0, 0.5), None, (60, 0), (96, 96), comps=[image(WHITE, S + "disc.json")], id=prefix + "OffKnob"),
            el("OffCross", (0.5, 0.5), None, (40, 0), (60, 60), comps=[image(WHITE, S + "cross.json")], id=prefix + "OffMark")])])


def preferences_menu(ctx):
    def element(p):
        return {"on": [p + "OnBack", p + "OnKnob"], "off": [p + "OffBack", p + "OffKnob", p + "OffMark"], "current": True}
    return full("PreferencesMenu", id="prefsMenu", active=False, comps=[
        image([0.05, 0.06, 0.1, 0.96], raycast=True),
        {"type": "PreferencesManager", "fields": {"ambientSound": "music", "music": element("music"),
                                                  "sound": element("sound"), "vibro": element("vibro")}}], children=[
        label("Title", "SETTINGS", (0.5, 1), (0, -300), (900, 140), 110, WHITE, True),
        switch_row("Music", "MUSIC", "note", 420, "Music", "music"),
        switch_row("Sound", "SOUND", "speaker", 180, "Sound", "sound"),
        switch_row("Vibro", "VIBRATION", "vibro", -60, "Vibro", "vibro"),
        el("Privacy", (0.5, 0.5), None, (0, -330), (700, 110), id="privacy",
           comps=[image([0, 0, 0, 0.001], raycast=True),
                  {"type": "Preferences",
                   "fields": {"privacyPolicyUrl": ctx["game"]["Preferences"]["privacyPolicyUrl"]}},
                  {"type": "Button", "fields": {"target": "privacy", "action": "Privacy"}}],
           children=[el("Caption", (0, 0), (1, 1), size=(0, 0), comps=[text("Privacy policy", 48, [0.6, 0.75, 1, 1])])]),
        button("Close", "DONE", "prefsMenu", "ClosePrefsMenu", (0.5, 0), (0, 300), (560, 160), ACCENT, 72),
    ])


# The screens in the canvas's order (later ones draw over earlier ones).
SCREENS = [main_menu, gameplay_menu, result_backdrop, finish_menu, failed_menu, new_gun_menu, arsenal_menu,
           preferences_menu, lootbox_menu]
