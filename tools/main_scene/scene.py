"""The main scene (the director, the save manager, the music, the sound board and the canvas), the
start-up scene and the build list."""
from content.files import fields, load, write
from content.scene import audio_source
from content.tables import load_game, load_levels, load_weapons
from main_scene.canvas import canvas


# Name and clip of every one-shot sound the game plays by name; game.json gives their volumes.
SOUNDS = [
    ("click", "sounds/click.json"), ("hit", "sounds/sfx/hit.json"), ("kill", "sounds/sfx/kill.json"),
    ("double_kill", "sounds/sfx/double_kill.json"),
    ("player_hit", "sounds/sfx/player_hit.json"), ("enemy_shot", "sounds/sfx/enemy_shot.json"),
    ("whiz", "sounds/sfx/whiz.json"), ("explosion", "sounds/explosion.json"),
    ("body_fall", "sounds/sfx/body_fall.json"), ("casing", "sounds/sfx/casing.json"),
    ("footstep", "sounds/sfx/footstep.json"), ("jump", "sounds/sfx/jump.json"),
    ("land", "sounds/sfx/land.json"), ("door", "sounds/sfx/door.json"),
    ("lootbox", "sounds/sfx/lootbox.json"), ("reveal", "sounds/sfx/reveal.json"),
    ("win", "sounds/sfx/win.json"), ("lose", "sounds/sfx/lose.json"),
    # Where a shot lands in a level, by surface: the firing range's recipes (tools/firing_range/sounds.py).
    ("impact_wood", "sounds/range/hit_wood.json"), ("impact_stone", "sounds/range/hit_stone.json"),
    ("impact_metal", "sounds/range/hit_metal.json"), ("impact_flesh", "sounds/range/hit_flesh.json"),
    ("impact_dirt", "sounds/range/hit_dirt.json"),
]


def sound_board(volumes):
    return {"id": "soundBoard", "name": "Sounds", "components": [
        audio_source("sounds/sfx_mixer.json"),
        {"type": "SoundBoard", "fields": {"source": "soundBoard", "sounds": [
            {"name": n, "clip": c, "volume": volumes[n]} for n, c in SOUNDS]}}]}


def main_scene():
    table = load_levels()
    game = load_game()
    music, core = game["music"], game["GameCore"]
    # Build indices: 0 start-up, 1 main, then the level scenes in the table's "scenes" order.
    scene_files = [load(f"scenes/{n}.json")["scene"] for n in table["scenes"]]
    index = {n: 2 + i for i, n in enumerate(table["scenes"])}
    worlds = [{"levels": []} for _ in table["worlds"]]
    track = 0
    for w, world in enumerate(table["worlds"]):
        for row in world["levels"]:
            worlds[w]["levels"].append({"animationTriggerPoint": track, "sceneID": index[row["scene"]],
                                        "enemyPoolID": row["set"], "lootboxOnLevel": row["lootboxOnLevel"],
                                        "moneyForWin": row["moneyForWin"], "lootboxPrecent": row["lootboxPrecent"]})
            track += 1
    # The firing range comes after every level scene, so the levels keep their indices.
    range_scene = load("range.json")["scene"]
    range_index = 2 + len(scene_files)
    weapons = load_weapons()
    guns = [f"data/weapons/{w['key']}.json" for w in weapons]
    objs = [
        {"id": "save", "name": "SaveManager", "components": [{"type": "SaveManager"}]},
        {"id": "mainCam", "name": "MenuCamera", "transform": {"position": [0, 1.6, 6]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "clearColor": [0.1, 0.12, 0.18, 1], "depth": 0}}]},
        {"id": "music", "name": "Music", "components": [
            {"type": "AudioSource", "fields": {"clip": "sounds/music.json", "loop": True, "playOnAwake": True,
                                               "volume": music["volume"],
                                               "output": "sounds/music_mixer.json"}},
            {"type": "MusicDirector", "fields": {"source": "music", "worldClips": ["sounds/music.json", "sounds/music_world1.json",
                                                                "sounds/music_world2.json"],
                                                 "duckedVolume": music["duckedVolume"]}}]},
        sound_board(fields(game["sounds"], "game.json/sounds", [n for n, _ in SOUNDS])),
        canvas(range_index, game),
        {"id": "director", "name": "GameCore", "components": [
            {"type": "GameCore", "fields": {"cam": "mainCam", "playerData": "data/PlayerData.json", "worlds": worlds,
                                            "allGuns": guns, "dark": "dark",
                                            "slowMoTime": core["slowMoTime"], "onRangeTime": core["onRangeTime"]}}]},
    ]
    write("scenes/main.json", {"objects": objs})
    write("scenes/startup.json", {"objects": [
        {"id": "changer", "name": "SceneChanger", "components": [{"type": "SceneChanger"}]},
        {"id": "analytics", "name": "Analytics", "components": [{"type": "GameplayAnalytics"}]},
        {"id": "social", "name": "SocialSdk", "components": [{"type": "SocialSdkLauncher"}]}]})
    write("build.json", {"scenes": ["scenes/startup.json", "scenes/main.json"] + scene_files + [range_scene]})


