"""What the server's truth says about a match: per robot, how long it stood,
how often it fell and got up, how far it walked, how close it came to the
ball and how often it kicked it; the goals.

The truth is the monitor client's JSON lines, one per monitor frame:
{"wall":..,"time":..,"half":1,"pm":"PlayOn","score":[0,0],"teams":["A","B"],
 "ball":[x,y,z],"robots":[{"side":"left","unum":7,"pos":[x,y,z],
 "up":[ux,uy,uz],"upright":true}]}
"""
import json
import math

# A change between upright and down counts once it has held for this many
# consecutive frames (the monitor sends a frame about every third cycle, so
# about 0.3 s): a stumble that recovers at once is neither a fall nor a get-up.
HOLD_FRAMES = 5
# Torso moves smaller than this are sway, not steps.
STEP_MIN = 0.05
# Moves larger than this between two frames are beams or the referee's
# placements, not walking.
JUMP_MAX = 0.5
# A kick: the ball's speed grows by at least KICK_DV (m/s) from one frame to
# the next, to at most KICK_VMAX (faster is a placement), while a robot's
# torso is within KICK_REACH (m, on the ground plane) of the ball; one robot's
# kick is counted once within KICK_GAP seconds.
KICK_DV = 0.5
KICK_VMAX = 15.0
KICK_REACH = 0.6
KICK_GAP = 0.3
# Modes in which the ball is not in play.
DEAD_MODES = ("BeforeKickOff", "GameOver", "Goal_Left", "Goal_Right")


def read_truth(lines):
    """The frames of an iterable of JSON lines; lines that are not whole
    frames (a line cut by a killed writer, noise) are skipped."""
    frames = []
    for line in lines:
        line = line.strip()
        if not line:
            continue
        try:
            f = json.loads(line)
        except ValueError:
            continue
        if not isinstance(f, dict) or not _number(f.get("time")):
            continue
        if not _triple(f.get("ball")):
            f["ball"] = None
        robots = []
        for r in f.get("robots") or []:
            if (isinstance(r, dict) and r.get("side") in ("left", "right")
                    and isinstance(r.get("unum"), int) and _triple(r.get("pos"))):
                robots.append(r)
        f["robots"] = robots
        frames.append(f)
    return frames


def read_truth_file(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as fh:
            return read_truth(fh)
    except OSError:
        return []


def _number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def _triple(v):
    return isinstance(v, list) and len(v) == 3 and all(_number(x) for x in v)


def _planar(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def robot_of(frame, side, unum):
    for r in frame["robots"]:
        if r["side"] == side and r["unum"] == unum:
            return r
    return None


def robots_in(frames):
    """Every (side, unum) seen, in order."""
    seen = set()
    for f in frames:
        for r in f["robots"]:
            seen.add((r["side"], r["unum"]))
    return sorted(seen, key=lambda k: (k[0] != "left", k[1]))


def _kicked_off(frames):
    """Index of the first frame past BeforeKickOff (0 when there is none)."""
    for i, f in enumerate(frames):
        if f.get("pm") not in (None, "BeforeKickOff"):
            return i
    return 0


def upright_share(frames, side, unum):
    """(seconds upright, seconds present) over the play time: the frames from
    the kick-off on while the game clock runs (set plays included), each
    frame standing for the game time until the next one."""
    up = total = 0.0
    for f, g in zip(frames, frames[1:]):
        if f.get("pm") in ("BeforeKickOff", "GameOver"):
            continue
        dt = g["time"] - f["time"]
        if not 0 < dt <= 1.0:
            continue
        r = robot_of(f, side, unum)
        if r is None:
            continue
        total += dt
        if r.get("upright"):
            up += dt
    return up, total


def falls_and_getups(frames, side, unum):
    """(falls, get-ups): confirmed changes from upright to down, and back up
    after a counted fall."""
    state = None
    candidate, held = None, 0
    falls = getups = 0
    for f in frames:
        r = robot_of(f, side, unum)
        if r is None:
            continue
        now = bool(r.get("upright"))
        if state is None:
            state = now
            continue
        if now == state:
            candidate, held = None, 0
            continue
        if candidate != now:
            candidate, held = now, 0
        held += 1
        if held >= HOLD_FRAMES:
            if state and not now:
                falls += 1
            elif now and falls > getups:
                getups += 1
            state, candidate, held = now, None, 0
    return falls, getups


def distance_walked(frames, side, unum):
    """Length of the torso's ground path while upright, counted in moves of
    at least STEP_MIN, leaving out jumps (beams, placements)."""
    total = 0.0
    anchor = None
    for f in frames:
        r = robot_of(f, side, unum)
        if r is None or not r.get("upright"):
            anchor = None
            continue
        p = r["pos"]
        if anchor is None:
            anchor = p
            continue
        d = _planar(anchor, p)
        if d > JUMP_MAX:
            anchor = p
        elif d >= STEP_MIN:
            total += d
            anchor = p
    return total


def closest_to_ball(frames, side, unum):
    """Smallest ground distance between torso and ball from the kick-off on;
    None when never both seen."""
    best = None
    for f in frames[_kicked_off(frames):]:
        r = robot_of(f, side, unum)
        if r is None or f["ball"] is None:
            continue
        d = _planar(r["pos"], f["ball"])
        if best is None or d < best:
            best = d
    return best


def kicks(frames):
    """Every kick as (game time, side, unum, speed before, speed after)."""
    found = []
    last_kick = {}
    prev_speed = None
    for i in range(1, len(frames)):
        f, g = frames[i - 1], frames[i]
        dt = g["time"] - f["time"]
        if f["ball"] is None or g["ball"] is None or not 0 < dt <= 1.0:
            prev_speed = None
            continue
        speed = _planar(g["ball"], f["ball"]) / dt
        if speed > KICK_VMAX or g.get("pm") in DEAD_MODES:
            prev_speed = None
            continue
        before = prev_speed if prev_speed is not None else 0.0
        prev_speed = speed
        if speed - before < KICK_DV:
            continue
        near, near_d = None, None
        for r in f["robots"]:
            d = _planar(r["pos"], f["ball"])
            if d <= KICK_REACH and (near_d is None or d < near_d):
                near, near_d = r, d
        if near is None:
            continue
        key = (near["side"], near["unum"])
        if key in last_kick and g["time"] - last_kick[key] < KICK_GAP:
            continue
        last_kick[key] = g["time"]
        found.append((g["time"], near["side"], near["unum"], before, speed))
    return found


def goals(frames):
    """(final score [left, right], [(game time, side) for each goal])."""
    score = [0, 0]
    events = []
    for f in frames:
        s = f.get("score")
        if not (isinstance(s, list) and len(s) == 2 and all(isinstance(x, int) for x in s)):
            continue
        for k, side in ((0, "left"), (1, "right")):
            for _ in range(max(0, s[k] - score[k])):
                events.append((f["time"], side))
        score = list(s)
    return score, events


def player_figures(frames, side, unum, all_kicks=None):
    """Every per-player figure of the summary, as a dict; all_kicks is
    kicks(frames) when already worked out."""
    if all_kicks is None:
        all_kicks = kicks(frames)
    up, total = upright_share(frames, side, unum)
    falls, getups = falls_and_getups(frames, side, unum)
    return {
        "seen": any(robot_of(f, side, unum) for f in frames),
        "upright_s": up,
        "play_s": total,
        "upright_share": up / total if total > 0 else None,
        "falls": falls,
        "getups": getups,
        "walked": distance_walked(frames, side, unum),
        "closest_ball": closest_to_ball(frames, side, unum),
        "kicks": sum(1 for k in all_kicks if k[1] == side and k[2] == unum),
    }
