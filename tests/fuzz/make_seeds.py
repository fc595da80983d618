#!/usr/bin/env python3
"""Seeds of the fuzz targets that read saved and recorded data: texts that nest deep (at the readers'
bound of 128, one past it, far past it) and that repeat a member name at each level, for the saved
record, the store file, the input recording and the glTF reader (its JSON chunk, in copies of the
box seed). Written deterministically into tests/fuzz/corpus/<target>/; run again after changing them.

    python3 tests/fuzz/make_seeds.py
"""
import json
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
BOUND = 128  # arrays and objects inside one another that the readers take


def nest(depth, inner="0"):
    return "[" * depth + inner + "]" * depth


def write(target, name, text):
    data = text.encode() if isinstance(text, str) else text
    with open(os.path.join(CORPUS, target, name), "wb") as f:
        f.write(data)


RECORD = {
    "playerInfo": {"money": 1250, "currentWeaponName": "Shotgun", "currentWorldFromPool": 1,
                   "currentLevelInWorld": 2, "chestProgress": 95.1, "levelProgress": 7},
    "weaponInfo": [{"weaponName": "Pistol", "isAvalable": True}, {"weaponName": "Shotgun", "isAvalable": True}],
    "preferences": {"music": True, "sound": False, "vibro": True},
}


def compact(value):
    return json.dumps(value, separators=(",", ":"))


def record_text(player=None, weapons=None, prefs=None, tail=""):
    """The record with one part's text replaced (text, not a value, so it may nest or repeat)."""
    return ('{"playerInfo":' + (player or compact(RECORD["playerInfo"])) +
            ',"weaponInfo":' + (weapons or compact(RECORD["weaponInfo"])) +
            ',"preferences":' + (prefs or compact(RECORD["preferences"])) + tail + "}")


def record_seeds():
    t = "record_reader"
    # The record's own nesting: root, part, entry. Its values may nest up to the bound in all.
    write(t, "deep_at_bound.json", record_text(player=nest(BOUND - 1)))
    write(t, "deep_past_bound.json", record_text(player=nest(BOUND)))
    write(t, "deep_far_in_an_entry.json",
          record_text(weapons='[{"weaponName":"Bow","isAvalable":' + nest(20000, "true") + "}]"))
    write(t, "repeated_part.json", record_text(tail=',"playerInfo":{}'))
    write(t, "repeated_money.json", record_text(player='{"money":1250,"money":0,"levelProgress":7}'))
    write(t, "repeated_in_an_entry.json",
          record_text(weapons='[{"weaponName":"Bow","weaponName":"Axe","isAvalable":true}]'))
    write(t, "repeated_switch.json", record_text(prefs='{"music":true,"sound":false,"sound":true,"vibro":true}'))
    # Not damage: one weapon's entry twice (the last one wins where it is applied).
    write(t, "repeated_weapon_entries.json",
          record_text(weapons='[{"weaponName":"Bow","isAvalable":false},{"weaponName":"Bow","isAvalable":true}]'))


def store_seeds():
    t = "store_reader"
    record = compact(RECORD)
    write(t, "repeated_record.json", compact({"GameData": record})[:-1] + ',"GameData":""}')
    write(t, "repeated_count.json", '{"gamesPlayedSaveName":7,"GameData":"{}","gamesPlayedSaveName":3}')
    write(t, "deep_past_bound.json", '{"GameData":' + nest(BOUND) + ',"gamesPlayedSaveName":2}')
    write(t, "deep_far.json", '{"gamesPlayedSaveName":4,"GameData":' + nest(20000) + "}")
    write(t, "deep_record_inside.json", compact({"GameData": record_text(player=nest(500)),
                                                 "gamesPlayedSaveName": 9}))
    write(t, "kept_copy_names.json", compact({"GameData": record, "GameData.corrupt": "x",
                                              "GameData.corrupt.2147483647": "y",
                                              "GameData.corrupt.9223372036854775807": "z"}))


def recording_seeds():
    t = "recording_reader"
    frame = '{"frame":0,"dt":0.016666668,"events":[{"type":"screen","width":1080,"height":2340}]}\n'
    write(t, "deep_events.jsonl", frame + '{"frame":1,"dt":0.02,"events":' + nest(BOUND) + "}\n")
    write(t, "deep_far.jsonl", '{"frame":0,"dt":0.02,"events":[' + nest(20000, "{}") + "]}\n")
    write(t, "repeated_frame.jsonl", '{"frame":0,"dt":0.02,"frame":1,"events":[]}\n')
    write(t, "repeated_in_an_event.jsonl",
          frame + '{"frame":1,"dt":0.02,"events":[{"type":"down","type":"up","button":0,"x":1,"y":2}]}\n')
    moves = ",".join('{"type":"move","x":%d,"y":%d}' % (i, 2 * i) for i in range(1000))
    write(t, "many_events.jsonl", frame + '{"frame":1,"dt":0.02,"events":[' + moves + "]}\n")


def glb(json_text, binary):
    """A glTF binary of a JSON chunk (space-padded) and a BIN chunk (zero-padded)."""
    j = json_text.encode()
    j += b" " * (-len(j) % 4)
    binary += b"\0" * (-len(binary) % 4)
    body = struct.pack("<I4s", len(j), b"JSON") + j + struct.pack("<I4s", len(binary), b"BIN\0") + binary
    return struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body


def gltf_seeds():
    t = "gltf_reader"
    with open(os.path.join(CORPUS, t, "box.glb"), "rb") as f:
        data = f.read()
    length, = struct.unpack_from("<I", data, 12)
    doc = data[20:20 + length].decode().rstrip(" ")
    at = 20 + length
    blen, = struct.unpack_from("<I", data, at)
    binary = data[at + 8:at + 8 + blen]
    asset = '"asset":{'
    # The glTF root and its asset object hold the extras: 2 of the bound's levels.
    write(t, "deep_at_bound.glb", glb(doc.replace(asset, asset + '"extras":' + nest(BOUND - 2) + ",", 1), binary))
    write(t, "deep_past_bound.glb", glb(doc.replace(asset, asset + '"extras":' + nest(BOUND - 1) + ",", 1), binary))
    write(t, "deep_far.glb", glb(doc.replace(asset, asset + '"extras":' + nest(20000) + ",", 1), binary))
    write(t, "repeated_accessors.glb", glb(doc.replace('"accessors":', '"accessors":[],"accessors":', 1), binary))
    write(t, "repeated_in_a_node.glb", glb(doc.replace('"mesh":0', '"mesh":0,"mesh":1', 1), binary))


def main():
    record_seeds()
    store_seeds()
    recording_seeds()
    gltf_seeds()


if __name__ == "__main__":
    main()
