"""The main scene (the director, the save manager, the music, the sound board and the canvas), the
start-up scene and the build list."""
from content.files import load, write
from content.scene import audio_source
from content.tables import load_levels, load_weapons
from main_scene.canvas import canvas


# Name, clip and volume of every one-shot sound the game plays by name.
SOUNDS = [
    ("click", "sounds/click.json", 0.35), ("hit", "sounds/sfx/hit.json", 0.5), ("kill", "sounds/sfx/kill.json", 0.6),
    ("player_hit", "sounds/sfx/player_hit.json", 0.45), ("enemy_shot", "sounds/sfx/enemy_shot.json", 0.3),
    ("whiz", "sounds/sfx/whiz.json", 0.5), ("explosion", "sounds/explosion.json", 0.9),
    ("body_fall", "sounds/sfx/body_fall.json", 0.45), ("casing", "sounds/sfx/casing.json", 0.25),
    ("footstep", "sounds/sfx/footstep.json", 0.35), ("jump", "sounds/sfx/jump.json", 0.4),
    ("land", "sounds/sfx/land.json", 0.45), ("door", "sounds/sfx/door.json", 0.6),
    ("lootbox", "sounds/sfx/lootbox.json", 0.9), ("reveal", "sounds/sfx/reveal.json", 0.8),
    ("win", "sounds/sfx/win.json", 0.85), ("lose", "sounds/sfx/lose.json", 0.85),
]


def sound_board():
    return {"id": "soundBoard", "name": "Sounds", "components": [
        audio_source("sounds/sfx_mixer.json"),
        {"type": "SoundBoard", "fields": {"source": "soundBoard",
                                          "sounds": [{"name": n, "clip": c, "volume": v} for n, c, v in SOUNDS]}}]}


def main_scene():
    table = load_levels()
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
            {"type": "AudioSource", "fields": {"clip": "sounds/music.json", "loop": True, "playOnAwake": True, "volume": 0.3,
                                               "output": "sounds/music_mixer.json"}},
            {"type": "MusicDirector", "fields": {"source": "music", "worldClips": ["sounds/music.json", "sounds/music_world1.json"],
                                                 "duckedVolume": 0.45}}]},
        sound_board(),
        canvas(range_index),
        {"id": "director", "name": "GameCore", "components": [
            {"type": "GameCore", "fields": {"cam": "mainCam", "playerData": "data/PlayerData.json", "worlds": worlds,
                                            "allGuns": guns, "dark": "dark", "slowMoTime": 0.3, "onRangeTime": 0.1}}]},
    ]
    write("scenes/main.json", {"objects": objs})
    write("scenes/startup.json", {"objects": [
        {"id": "changer", "name": "SceneChanger", "components": [{"type": "SceneChanger"}]},
        {"id": "analytics", "name": "Analytics", "components": [{"type": "GameplayAnalytics"}]},
        {"id": "social", "name": "SocialSdk", "components": [{"type": "SocialSdkLauncher"}]}]})
    write("build.json", {"scenes": ["scenes/startup.json", "scenes/main.json"] + scene_files + [range_scene]})


