"""The first-person arms as each weapon holds them: a grip pose per weapon.

The arms live in each weapon's model, not on the rig's hands: every weapon is held in its own
places (a pistol grip and a cupping hand, a fore-end, a pump, a magazine, a bow's grip and its
string), so one fixed pose cannot grip them all. Being children of the model, the arms follow
every clip that moves the model (recoil, reload tilt) and a hand parented to a moving part (the
pump, the bow's nock) rides with it.

Each hand is placed by the point it closes round (the held bar passes through the curl of the
fingers), the way its knuckles point, the way the back of the hand faces, and where its forearm
goes. The meshes are tools/art/arms.py's: a sleeve a metre long along -y and a gloved fist whose
fingers curl round a bar along the hand's x axis.
"""
import math

FOREARM = 0.5           # elbow to wrist and on out of the view, metres
CURL = (0.0, 0.05, -0.013)  # where the bar held in the fist passes, in hand space (metres)


def _norm(v):
    n = math.sqrt(sum(c * c for c in v))
    return [c / n for c in v]


def _cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def _euler(x, y, z):
    """Engine Euler degrees (R = Ry * Rx * Rz) of the rotation whose columns are x, y, z."""
    m = [[x[i], y[i], z[i]] for i in range(3)]  # m[row][col]
    sx = max(-1.0, min(1.0, -m[1][2]))
    ax = math.asin(sx)
    if abs(sx) < 0.99999:
        ay = math.atan2(m[0][2], m[2][2])
        az = math.atan2(m[1][0], m[1][1])
    else:
        ay = math.atan2(-m[2][0], m[0][0])
        az = 0.0
    return [round(math.degrees(a), 2) for a in (ax, ay, az)]


def _basis(forward, back):
    y = _norm(forward)
    x = _norm(_cross(y, back))
    z = _cross(x, y)
    return x, y, z


def _apply(basis, v):
    x, y, z = basis
    return [x[i] * v[0] + y[i] * v[1] + z[i] * v[2] for i in range(3)]


def _r(v):
    return [round(c, 4) for c in v]


def hand(name, glove, grip, forward, back, elbow_dir, mat):
    """One arm: the fist closed round grip (metres) with its knuckles toward forward and the back
    of the hand toward back; the forearm runs from the wrist toward elbow_dir."""
    basis = _basis(forward, back)
    off = _apply(basis, CURL)
    wrist = [g - o for g, o in zip(grip, off)]
    # The sleeve mesh runs along its -y, so its +y points from the elbow to the wrist.
    up = _norm([-c for c in elbow_dir])
    side = [1, 0, 0] if abs(up[0]) < 0.9 else [0, 0, 1]
    sx = _norm(_cross(up, side))
    sleeve_basis = (sx, up, _cross(sx, up))
    return {"name": name, "transform": {"position": _r(wrist)}, "children": [
        {"name": name + "Sleeve", "transform": {"rotation": _euler(*sleeve_basis), "scale": [1, FOREARM, 1]},
         "components": [{"type": "MeshRenderer", "fields": {
             "mesh": "models/arms.glb#meshes/Sleeve", "materials": [mat]}}]},
        {"name": name + "Glove", "transform": {"rotation": _euler(*basis)},
         "components": [{"type": "MeshRenderer", "fields": {
             "mesh": f"models/arms.glb#meshes/{glove}", "materials": [mat]}}]}]}


# The arms are drawn at the size the guns are held at (a little under life size), whatever the
# model's own scale: life-size forearms a hand's length from the eye fill half a phone screen.
ARMS_SCALE = 0.8


def arms_node(name, scale, hands):
    """A node that turns the weapon's own scale into the arms' scale."""
    s = round(ARMS_SCALE / scale, 5)
    return {"name": name, "transform": {"scale": [s, s, s]}, "children": hands}


def _m(p, s):
    """A point of the weapon model (model units) in the arms' units."""
    return [c * s / ARMS_SCALE for c in p]


# Grip poses of the guns, in model units where the weapon is concerned (tools/art/weapons.py:
# origin at the top of the grip, muzzle toward -z). "R" grips the pistol grip; "L" is the
# support hand, and "parent" says which moving part it rides with; "reach" is how far the support
# hand goes from its hold to the part a reload takes out.
_GRIP_R = {"grip": (0.002, -0.045, 0.03), "forward": (0.05, -0.55, -1), "back": (1, 0.1, 0.3),
           "elbow": (0.35, -0.55, 1)}
GUN_POSES = {
    # Two hands on a handgun: the support fist closed round the front of the shooting hand.
    "pistol": {"R": _GRIP_R, "L": {"grip": (-0.03, -0.06, -0.01), "forward": (0.5, -0.6, -1),
                                   "back": (-1, -0.2, 0.1), "elbow": (-0.55, -0.5, 1)},
               "reach": (0.03, -0.05, 0.05)},
    "revolver": {"R": _GRIP_R, "L": {"grip": (-0.03, -0.06, -0.0), "forward": (0.5, -0.6, -1),
                                     "back": (-1, -0.2, 0.1), "elbow": (-0.55, -0.5, 1)},
                 "reach": (0.0, 0.06, -0.015)},
    # Long guns: the support hand under the fore-end, palm up, fingers round its far side.
    "rifle": {"R": _GRIP_R, "L": {"grip": (0.0, 0.02, -0.31), "forward": (0.9, 0.5, -0.1),
                                  "back": (-0.3, -1, 0), "elbow": (-0.5, -0.6, 0.9)},
              "reach": (0.0, -0.1, 0.2)},
    "lmg": {"R": _GRIP_R, "L": {"grip": (0.0, 0.0, -0.27), "forward": (0.9, 0.5, -0.1),
                                "back": (-0.3, -1, 0), "elbow": (-0.5, -0.6, 0.9)},
            "reach": (-0.03, -0.07, 0.17)},
    # The pump is held round, so the hand rides with it when a shot racks it.
    "shotgun": {"R": _GRIP_R, "L": {"grip": (0.0, 0.01, -0.3), "forward": (0.9, 0.5, -0.1),
                                    "back": (-0.3, -1, 0), "elbow": (-0.5, -0.6, 0.9), "parent": "Action"},
                "reach": (0.0, -0.05, 0.25)},
    # The short SMG is held by its magazine well.
    "smg": {"R": _GRIP_R, "L": {"grip": (0.0, -0.1, -0.06), "forward": (0.6, -0.1, -1),
                                "back": (-1, 0.1, -0.2), "elbow": (-0.6, -0.5, 1)},
            "reach": (0.0, -0.05, 0.0)},
}


def gun_arms(model_key, scale, mat):
    """The arms' nodes for a gun: (nodes under the model, {part name: nodes under that part})."""
    pose = GUN_POSES[model_key]
    under_model, under_part = [], {}
    for side, glove in (("R", "GloveR"), ("L", "GloveL")):
        p = pose[side]
        node = hand("Arm" + side, glove, _m(p["grip"], scale), p["forward"], p["back"], p["elbow"], mat)
        wrapped = arms_node("Arms" + side, scale, [node])
        if p.get("parent"):
            under_part.setdefault(p["parent"], []).append(wrapped)
        else:
            under_model.append(wrapped)
    return under_model, under_part


def bow_arms(scale, mat):
    """The archer's arms: (the bow hand, under the model; the drawing hand, under the nock bone).
    The bow hand closes round the grip below the arrow, knuckles forward, arm straight back to the
    left shoulder; the drawing hand hooks the string at the nock with its forearm in line with the
    arrow, so it comes back with the draw."""
    bow_hand = hand("ArmL", "GloveL", _m((0, -0.035, 0), scale), (0.25, 0, -1), (-1, 0, 0.1),
                    (-0.35, -0.45, 1), mat)
    draw_hand = hand("ArmR", "GloveR", _m((0, 0, 0.0), scale), (-0.1, 0.1, -1), (1, 0.2, 0.1),
                     (0.8, -0.4, 0.6), mat)
    return arms_node("ArmsL", scale, [bow_hand]), arms_node("ArmsR", scale, [draw_hand])
