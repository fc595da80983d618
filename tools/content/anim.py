"""Animation: clips of curves and events, and the animator controllers that play them.

A curve animates one property ("localPosition.y", "color.a", ...) of the object at `path` below the
animated one (or of its `component`); its keys are [time, value] pairs. A controller is layers of
states, each playing a clip, and transitions between them on parameter conditions or at a clip's
end.
"""
from content.files import write


def curve(path, prop, keys, component=None, digits=None):
    """A curve; with digits its times and values are rounded to that many decimals."""
    if digits is None:
        keys = [list(k) for k in keys]
    else:
        keys = [[round(t, digits), round(v, digits)] for t, v in keys]
    c = {"path": path, "property": prop, "keys": keys}
    if component:
        c["component"] = component
    return c


def event(t, function, **argument):
    """A clip event calling function at time t (to the millisecond), with an int or float argument."""
    e = {"time": round(t, 3), "function": function}
    e.update(argument)
    return e


def clip(rel, length, curves, loop=False, events=None):
    """Writes an AnimationClip; returns its name."""
    doc = {"type": "AnimationClip", "length": length, "loop": loop, "curves": curves}
    if events:
        doc["events"] = events
    return write(rel, doc)


def param(name, type_, default=None):
    """A controller parameter: "bool", "int", "float" or "trigger"."""
    p = {"name": name, "type": type_}
    if default is not None:
        p["default"] = default
    return p


def state(name, clip_=None, loop=None, **extra):
    """A state playing clip_ (none: it waits); loop is written when given; extra keys
    ("speedParameter", "behaviours") follow."""
    s = {"name": name}
    if clip_:
        s["clip"] = clip_
    if loop is not None:
        s["loop"] = loop
    s.update(extra)
    return s


def when(parameter, mode=None, value=None):
    """A transition's condition: a trigger fired (no mode), a bool "true" or "false", or an int or
    float "equals", "greater" or "less" than value."""
    c = {"parameter": parameter}
    if mode:
        c["mode"] = mode
    if value is not None:
        c["value"] = value
    return c


def go(frm, to, conditions=None, duration=None, exit=None):
    """A transition from state frm ("any": from every state) to state to: on its conditions, or once
    frm's clip has played to the fraction exit."""
    t = {"from": frm, "to": to}
    if exit is not None:
        t.update(hasExitTime=True, exitTime=exit)
    if conditions is not None:
        t["conditions"] = conditions
    if duration is not None:
        t["duration"] = duration
    return t


def layer(states, transitions=None, default=None, name="Base", **extra):
    """A controller layer starting in the state named default; extra keys ("ik", "lookAtBone")
    follow its name."""
    lay = {"name": name}
    lay.update(extra)
    if default:
        lay["defaultState"] = default
    lay["states"] = states
    if transitions is not None:
        lay["transitions"] = transitions
    return lay


def controller(rel, params, layers):
    """Writes an AnimatorController; returns its name."""
    return write(rel, {"type": "AnimatorController", "parameters": params, "layers": layers})
