"""A hand-made two-half match whose events are known, as truth frames (one
every 0.2 s of game time, 0 to 150 s):

- 0-1 s KickOff_Left: left 9 walks from (-1, 0) up to the ball on the centre
  spot (within 0.3 m from 0.8 s) and kicks it at 1.0 s; it rolls 2 m/s to
  (8, 0) and stops at 5 s. Left 9 follows, stops 0.2 m behind it and kicks it
  into the right goal at 10 s (3 m/s): goal 1 at 11 s, Goal_Left to 14 s.
- 14-20 s KickOff_Right: right 3 waits 0.35 m from the ball (not reaching
  it); left 9 stands 0.71 m from it. 20 s PlayOn; at 22 s right 3 kicks the
  ball into its own goal (5 m/s): goal 2 at 25 s, no left robot touched it.
- 28-29 s KickOff_Right: right 4 0.25 m from the ball; PlayOn to 30 s.
- Half 2 from 30 s: BeforeKickOff (clock stopped), KickOff_Right 30-30.4 s,
  PlayOn. At 40 s right 4 kicks the ball over the side line at (3, 7.2):
  KickIn_Left 45-50 s, ball put on (3, 7); left 7 walks from (3, 5) to 0.25 m
  from it (within 0.3 m from 48 s); right 2 stands 1.92 m from it. PlayOn
  50-150 s with the ball still. GameOver at 150 s.

Robots that matter for stuck: left 1 (goalie) never moves; left 2 stands
at its goal-mouth place (-9.6, 1.1) all match, left 3 at (-7, -1.2), away
from its place (-9.5, -1.2); left 5 stands
at (-6, 3) all match; left 6 stands at (-8, -4) until 60 s, then at (-7, -4);
left 9 is beamed to (-4, -5) at the start of half 2 and stays; left 10 walks
a circle of 1 m radius round (-8, 2) every 20 s; left 7 stands at (3, 5)
until the kick-in (the ball passes within 3 m of it at about 42 s).
"""
import json
import math

DT = 0.2
END = 150.0


def times():
    """(game time, half, play mode) of every frame."""
    out = [(0.0, 1, "BeforeKickOff")] * 3
    k = 0
    while True:
        t = round(k * DT, 6)
        if t > END:
            break
        if t == 30.0:
            out += [(30.0, 2, "BeforeKickOff")] * 3
        out.append((t, 1 if t < 30.0 else 2, mode(t)))
        k += 1
    out += [(END, 2, "GameOver")] * 2
    return out


def mode(t):
    for start, end, name in [(0.0, 1.0, "KickOff_Left"), (11.0, 14.0, "Goal_Left"), (14.0, 20.0, "KickOff_Right"),
                             (25.0, 28.0, "Goal_Left"), (28.0, 29.0, "KickOff_Right"),
                             (30.0, 30.4, "KickOff_Right"), (45.0, 50.0, "KickIn_Left")]:
        if start <= t < end - 1e-9:
            return name
    return "GameOver" if t >= END else "PlayOn"


def ball(t):
    if t < 1.0:
        return [0.0, 0.0]
    if t < 5.0:
        return [2.0 * (t - 1.0), 0.0]
    if t < 10.0:
        return [8.0, 0.0]
    if t < 14.0:
        return [min(10.8, 8.0 + 3.0 * (t - 10.0)), 0.0]
    if t < 22.0:
        return [0.0, 0.0]
    if t < 28.0:
        return [min(10.8, 5.0 * (t - 22.0)), 0.0]
    if t < 40.0:
        return [0.0, 0.0]
    if t < 45.0:
        return [0.6 * (t - 40.0), 1.44 * (t - 40.0)]
    return [3.0, 7.0]


def robots(t, half):
    left9 = ([-1.0 + min(t, 0.8), 0.0] if t <= 1.0 else
             [-0.2 + 8.0 * (t - 1.0) / 9.0, 0.0] if t < 10.0 else
             [7.8, 0.0] if t < 14.0 else
             [-0.5, 0.5] if half == 1 else [-4.0, -5.0])
    left7 = [3.0, 5.0] if t < 45.0 else [3.0, 5.0 + 1.75 * min(t - 45.0, 3.0) / 3.0]
    a = 2 * math.pi * t / 20.0
    places = {
        ("left", 1): [-10.0, 0.0],
        ("left", 2): [-9.6, 1.1],
        ("left", 3): [-7.0, -1.2],
        ("left", 5): [-6.0, 3.0],
        ("left", 6): [-8.0, -4.0] if t < 60.0 else [-7.0, -4.0],
        ("left", 7): left7,
        ("left", 9): left9,
        ("left", 10): [-8.0 + math.cos(a), 2.0 + math.sin(a)],
        ("right", 1): [10.2, 2.0],
        ("right", 2): [4.5, 5.8],
        ("right", 3): [5.0, -3.0] if t < 14.0 else [-0.35, 0.0] if t < 25.0 else [-0.35, 3.0],
        ("right", 4): [2.5, 1.5] if t < 28.0 else [0.25, 0.0],
    }
    return [{"side": side, "unum": unum, "pos": p + [0.4], "up": [0, 0, 1], "upright": True}
            for (side, unum), p in places.items()]


def frames_json():
    out = []
    for k, (t, half, pm) in enumerate(times()):
        score = [0, 0] if t < 11.0 else [1, 0] if t < 25.0 else [2, 0]
        out.append(json.dumps({"wall": 1000 + 0.1 * k, "time": t, "half": half, "pm": pm, "score": score,
                               "teams": ["Ours", "Them"], "ball": ball(t) + [0.042],
                               "robots": robots(t, half)}))
    return out
