"""The player rig: the head with the camera and the hands, the legs the camera sees on jumps and
slides, and their animation (head bob, corner leans, wall runs, slides, falls; hand sway)."""
from content.anim import clip, controller, curve, go, layer, param, state, when
from content.scene import material as mat
from content.scene import primitive, template

A = "animation/player/"


def player_animation():
    # Head: bob while running, lean into corners, tilt on wall runs, dip on slides and landings.
    clip(A + "head_idle.json", 1, [curve("Camera", "localPosition.y", [(0, 0), (1, 0)]),
                                   curve("Camera", "localRotation.z", [(0, 0), (1, 0)]),
                                   curve("Camera", "localRotation.y", [(0, 0), (1, 0)])], loop=True)
    bob = [(0, 0), (0.15, -0.035), (0.3, 0), (0.45, -0.035), (0.6, 0)]
    clip(A + "head_bob.json", 0.6, [curve("Camera", "localPosition.y", bob),
                                    curve("Camera", "localPosition.x", [(0, 0), (0.3, 0.015), (0.6, 0)]),
                                    curve("Camera", "localRotation.z", [(0, 0), (0.3, 0.8), (0.6, 0)])],
         loop=True)
    for name, yaw in (("head_corner", 8), ("head_corner_mirror", -8)):
        clip(A + name + ".json", 0.5, [curve("Camera", "localRotation.y", [(0, 0), (0.5, yaw)]),
                                       curve("Camera", "localRotation.z", [(0, 0), (0.5, -yaw * 0.6)])])
    for name, roll in (("head_wall_left", -14), ("head_wall_right", 14)):
        clip(A + name + ".json", 0.4, [curve("Camera", "localRotation.z", [(0, 0), (0.4, roll)]),
                                       curve("Camera", "localPosition.y", [(0, 0), (0.4, 0.1)])])
    clip(A + "head_slide.json", 0.3, [curve("Camera", "localPosition.y", [(0, 0), (0.3, -0.75)]),
                                      curve("Camera", "localRotation.x", [(0, 0), (0.3, 6)])])
    clip(A + "head_fall.json", 0.35, [curve("Camera", "localPosition.y", [(0, 0), (0.12, -0.18), (0.35, 0)]),
                                      curve("Camera", "localRotation.x", [(0, 0), (0.12, -5), (0.35, 0)])])
    head_params = [param("shakeSpeed", "float", 1), param("headShake", "bool"), param("headCorner", "bool"),
                   param("cornerMirror", "bool"), param("fall", "trigger"), param("wallRun", "bool"),
                   param("wallRunID", "int"), param("slide", "bool")]
    wall_left = [when("wallRun", "true"), when("wallRunID", "equals", 0)]
    wall_right = [when("wallRun", "true"), when("wallRunID", "equals", 1)]
    to_any = [
        go("any", "Fall", [when("fall")], 0.05),
        go("any", "Slide", [when("slide", "true")], 0.2),
        go("any", "WallLeft", wall_left, 0.2),
        go("any", "WallRight", wall_right, 0.2),
        go("any", "CornerMirror", [when("headCorner", "true"), when("cornerMirror", "true"), when("wallRun", "false")],
           0.2),
        go("any", "Corner", [when("headCorner", "true"), when("cornerMirror", "false"), when("wallRun", "false")], 0.2),
    ]
    back = [when("wallRun", "false"), when("slide", "false"), when("headCorner", "false")]
    trans = [
        go("Idle", "Bob", [when("headShake", "true"), when("shakeSpeed", "greater", 0.01)] + back, 0.2),
        go("Bob", "Idle", [when("headShake", "false")], 0.2),
        go("Bob", "Idle", [when("shakeSpeed", "less", 0.01)], 0.2),
        go("Fall", "Idle", exit=1, duration=0.1),
    ] + [go(s, "Idle", back, 0.25) for s in ("Slide", "WallLeft", "WallRight", "Corner", "CornerMirror")]
    controller(A + "movement.json", head_params, [layer([
        state("Idle", A + "head_idle.json", True),
        state("Bob", A + "head_bob.json", True, speedParameter="shakeSpeed"),
        state("Corner", A + "head_corner.json"),
        state("CornerMirror", A + "head_corner_mirror.json"),
        state("WallLeft", A + "head_wall_left.json"),
        state("WallRight", A + "head_wall_right.json"),
        state("Slide", A + "head_slide.json"),
        state("Fall", A + "head_fall.json")], to_any + trans, default="Idle")])

    # Hands: sway while running, lift on jumps, lower on slides, lean on wall runs.
    clip(A + "hands_idle.json", 2, [curve("Arms", "localPosition.y", [(0, 0), (1, 0.008), (2, 0)]),
                                    curve("Arms", "localRotation.x", [(0, 0), (2, 0)]),
                                    curve("Arms", "localRotation.z", [(0, 0), (2, 0)])], loop=True)
    clip(A + "hands_run.json", 0.6, [curve("Arms", "localPosition.y", [(0, 0), (0.15, 0.02), (0.3, 0), (0.45, 0.02),
                                                                       (0.6, 0)]),
                                     curve("Arms", "localPosition.x", [(0, 0), (0.3, 0.02), (0.6, 0)]),
                                     curve("Arms", "localRotation.z", [(0, 0), (0.3, 3), (0.6, 0)])], loop=True)
    clip(A + "hands_jump.json", 0.3, [curve("Arms", "localPosition.y", [(0, 0), (0.3, 0.06)]),
                                      curve("Arms", "localRotation.x", [(0, 0), (0.3, 12)])])
    clip(A + "hands_slide.json", 0.3, [curve("Arms", "localPosition.y", [(0, 0), (0.3, -0.05)]),
                                       curve("Arms", "localRotation.z", [(0, 0), (0.3, -10)])])
    for name, z in (("hands_wall_left", -18), ("hands_wall_right", 18)):
        clip(A + name + ".json", 0.3, [curve("Arms", "localRotation.z", [(0, 0), (0.3, z)])])
    hand_params = [param("run", "bool"), param("jump", "bool"), param("slide", "bool"), param("wallRun", "bool"),
                   param("wallRunID", "int")]
    off = [when(n, "false") for n in ("jump", "slide", "wallRun")]
    controller(A + "hands_passive.json", hand_params, [layer([
        state("Idle", A + "hands_idle.json", True), state("Run", A + "hands_run.json", True),
        state("Jump", A + "hands_jump.json"), state("Slide", A + "hands_slide.json"),
        state("WallLeft", A + "hands_wall_left.json"), state("WallRight", A + "hands_wall_right.json")], [
        go("any", "Jump", [when("jump", "true")], 0.1),
        go("any", "Slide", [when("slide", "true")], 0.1),
        go("any", "WallLeft", wall_left, 0.15),
        go("any", "WallRight", wall_right, 0.15),
        go("Idle", "Run", [when("run", "true")], 0.2),
        go("Run", "Idle", [when("run", "false")], 0.2)]
        + [go(s, "Idle", off, 0.2) for s in ("Jump", "Slide", "WallLeft", "WallRight")], default="Idle")])

    # Body: legs tuck on a jump, stretch out on a slide.
    def legs(t, thigh_l, thigh_r, shin_l, shin_r):
        return [curve("Hips/ThighL", "localRotation.x", [(0, 0), (t, thigh_l)]),
                curve("Hips/ThighR", "localRotation.x", [(0, 0), (t, thigh_r)]),
                curve("Hips/ThighL/ShinL", "localRotation.x", [(0, 0), (t, shin_l)]),
                curve("Hips/ThighR/ShinR", "localRotation.x", [(0, 0), (t, shin_r)])]
    clip(A + "body_idle.json", 1, legs(1, 0, 0, 0, 0), loop=True)
    clip(A + "body_jump.json", 0.35, legs(0.35, 70, 40, -90, -60))
    clip(A + "body_slide.json", 0.3, legs(0.3, 80, 85, -10, -15))
    body_params = [param("jump", "bool"), param("jumpTrigger", "trigger"), param("slide", "bool"),
                   param("slideTrigger", "trigger")]
    controller(A + "body.json", body_params, [layer([
        state("Idle", A + "body_idle.json", True), state("Jump", A + "body_jump.json"),
        state("Slide", A + "body_slide.json")], [
        go("any", "Jump", [when("jumpTrigger")], 0.05),
        go("any", "Slide", [when("slideTrigger")], 0.05),
        go("Jump", "Idle", [when("jump", "false")], 0.2),
        go("Slide", "Idle", [when("slide", "false")], 0.2)], default="Idle")])


def limb(name, pos, size, material, children=None):
    o = {"name": name, "transform": {"position": pos},
         "children": [{"name": name + "Mesh", "transform": {"position": [0, -size[1] / 2, 0], "scale": size},
                       "components": [primitive("Box", mat(material))]}]}
    if children:
        o["children"] += children
    return o


def player_rig(game):
    aim, steps, punch = game["PlayerController"], game["RunTrackSteps"], game["ViewPunch"]
    # Hands space: the origin is the grip of the gun. The arms are in each weapon's model (each
    # holds its own weapon in its own grip pose, tools/weapons/arms.py).
    arms = {"id": "arms", "name": "Arms", "children": [
        {"id": "gunPlacer", "name": "GunPlacer", "transform": {"position": [0, 0, 0]}}]}
    legs = {"name": "Hips", "transform": {"position": [0, 0.95, 0.1]}, "children": [
        limb("ThighL", [-0.12, 0, 0], [0.15, 0.45, 0.15], "pants",
             [limb("ShinL", [0, -0.45, 0], [0.13, 0.45, 0.13], "boot")]),
        limb("ThighR", [0.12, 0, 0], [0.15, 0.45, 0.15], "pants",
             [limb("ShinR", [0, -0.45, 0], [0.13, 0.45, 0.13], "boot")])]}
    rig = {
        "name": "Player", "tag": "Player",
        "components": [
            {"type": "PlayerController", "fields": {
                "defaultOffsetPos": "handsOffset", "aimController": "aimPivot", "rotator": "rotator",
                "hands": "hands", "gunPlacer": "gunPlacer", "gunAimRotationTap": "aimPivot",
                "minXY": [0, 0], "maxXY": [1080, 2340], "multiplyerOffset": aim["multiplyerOffset"],
                "rotSmooth": aim["rotSmooth"], "aimFOV": aim["aimFOV"], "defaultFOV": aim["defaultFOV"],
                "audioMixer": "sounds/mixer.json"}},
            {"type": "AnimatorLogic", "fields": {
                "cameraShake": True, "shakeSpeed": 1, "movementAnimator": "head",
                "bodyAnimator": "body", "handsPassiveAnimator": "handsPassive"}},
            {"type": "Animator", "fields": {"controller": A + "run_track.json"}},
            {"type": "RunTrackSteps", "fields": {"stepLength": steps["stepLength"], "minSpeed": steps["minSpeed"],
                                                 "jumpSpeed": steps["jumpSpeed"]}},
            # What the enemies' bullets touch: a trigger, so the player's own rays and bullets
            # pass through it.
            {"type": "CapsuleCollider", "fields": {"isTrigger": True, "center": [0, 0.9, 0],
                                                   "radius": 0.35, "height": 1.8}}],
        "children": [
            {"id": "head", "name": "Head", "transform": {"position": [0, 1.62, 0]},
             "components": [{"type": "Animator", "fields": {"controller": A + "movement.json"}}],
             "children": [
                 {"id": "cam", "name": "Camera", "tag": "MainCamera",
                  # The controller sets the view's field to defaultFOV again as it starts.
                  "components": [{"type": "Camera", "fields": {"fieldOfView": aim["defaultFOV"],
                                                               "nearClipPlane": 0.03, "farClipPlane": 260, "depth": 1}},
                                 {"type": "ViewPunch", "fields": {"introPitch": punch["introPitch"],
                                                                  "introTime": punch["introTime"]}}],
                  "children": [
                      {"id": "aimPivot", "name": "AimPivot", "children": [{"id": "rotator", "name": "Rotator"}]},
                      {"id": "handsOffset", "name": "HandsOffset", "transform": {"position": [0.11, -0.15, -0.55]}},
                      {"id": "hands", "name": "Hands", "transform": {"position": [0.11, -0.15, -0.55]}, "children": [
                          {"id": "handsPassive", "name": "HandsPassive",
                           "components": [{"type": "Animator", "fields": {"controller": A + "hands_passive.json"}}],
                           "children": [arms]}]}]}]},
            {"id": "body", "name": "Body",
             "components": [{"type": "Animator", "fields": {"controller": A + "body.json"}}],
             "children": [legs]}]}
    template("templates/player_rig.json", rig)

