"""What the server's truth says about a match: per robot, how long it stood,
how often it fell and got up, how far it walked, how close it came to the
ball, how often it kicked it and whether it stood stuck far from the ball;
who touched the ball; the goals and their scorers; how near the ball came
to each goal; the set plays, who reached the ball and how near the other
side came.

The truth is the monitor client's JSON lines, one per monitor frame:
{"wall":..,"time":..,"half":1,"pm":"PlayOn","score":[0,0],"teams":["A","B"],
 "ball":[x,y,z],"robots":[{"side":"left","unum":7,"pos":[x,y,z],
 "up":[ux,uy,uz],"upright":true}]}
"""
import json
import math

# A robot stands when the monitor calls its torso upright (tilted less than
# 45 degrees) and the torso is at least this high (m). A standing NAO's torso
# is at 0.32-0.35 m; sitting upright in the face-up get-up it is at about
# 0.15 m, and folding forward from there is part of the get-up, not a fall.
STAND_Z = 0.25
# A change between standing and down counts once it has held for this many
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


def standing(r):
    """Whether a robot's truth shows it on its feet."""
    pos = r.get("pos") or [0.0, 0.0, 0.0]
    return bool(r.get("upright")) and len(pos) > 2 and pos[2] >= STAND_Z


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
        if standing(r):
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
        now = standing(r)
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
        if r is None or not standing(r):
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
    for f in frames:
        s = f.get("score")
        if isinstance(s, list) and len(s) == 2 and all(isinstance(x, int) for x in s):
            score = list(s)
    return score, [(t, side) for _, t, side in goal_index(frames)]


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


# Touches. A robot touches the ball when the ball's velocity (from one frame
# to the next) changes by at least TOUCH_DV m/s at a frame where that robot's
# torso is the nearest to the ball and within TOUCH_REACH m on the ground, or
# when its torso is within TOUCH_NEAR m of the ball (a standing robot's toes
# reach about 0.14 m ahead of its torso, so that close the ball is at its
# feet). Ball jumps faster than KICK_VMAX are the referee's or the trainer's
# placements, and frames of the dead modes count for nobody.
TOUCH_DV = 0.3
TOUCH_REACH = 0.5
TOUCH_NEAR = 0.15


def _velocity(f, g):
    dt = g["time"] - f["time"]
    if f["ball"] is None or g["ball"] is None or not 0 < dt <= 1.0:
        return None
    v = ((g["ball"][0] - f["ball"][0]) / dt, (g["ball"][1] - f["ball"][1]) / dt)
    if math.hypot(*v) > KICK_VMAX:
        return None
    return v


def _nearest(frame, sides=("left", "right")):
    """(robot, ground distance) of the torso nearest to the ball among the
    given sides, or (None, None)."""
    best, best_d = None, None
    if frame["ball"] is None:
        return None, None
    for r in frame["robots"]:
        if r["side"] not in sides:
            continue
        d = _planar(r["pos"], frame["ball"])
        if best_d is None or d < best_d:
            best, best_d = r, d
    return best, best_d


def touches(frames):
    """Every touch as (game time, side, unum), in time order; a robot that
    keeps touching is listed at every frame it does."""
    found = []
    for i, f in enumerate(frames):
        if f.get("pm") in DEAD_MODES or f["ball"] is None:
            continue
        near, d = _nearest(f)
        if near is None:
            continue
        touched = d <= TOUCH_NEAR
        if not touched and d <= TOUCH_REACH and 0 < i < len(frames) - 1:
            v_in = _velocity(frames[i - 1], f)
            v_out = _velocity(f, frames[i + 1])
            if (v_in is not None and v_out is not None and frames[i + 1].get("pm") not in DEAD_MODES
                    and math.hypot(v_out[0] - v_in[0], v_out[1] - v_in[1]) >= TOUCH_DV):
                touched = True
        if touched:
            found.append((f["time"], near["side"], near["unum"]))
    return found


def goal_index(frames):
    """[(frame index, game time, side)] of each goal: the frames at which the
    score of a side grows."""
    score = [0, 0]
    events = []
    for i, f in enumerate(frames):
        s = f.get("score")
        if not (isinstance(s, list) and len(s) == 2 and all(isinstance(x, int) for x in s)):
            continue
        for k, side in ((0, "left"), (1, "right")):
            for _ in range(max(0, s[k] - score[k])):
                events.append((i, f["time"], side))
        score = list(s)
    return events


def goal_details(frames, all_touches=None):
    """One dict per goal: index (of the goal frame), time, side, scorer (the
    unum of the scoring side's robot that touched the ball last since the
    previous goal, or None), scorer_time, last (the (side, unum) of the last
    touch by anyone, or None)."""
    if all_touches is None:
        all_touches = touches(frames)
    out = []
    since = -1.0
    for index, t, side in goal_index(frames):
        window = [k for k in all_touches if since < k[0] <= t]
        ours = [k for k in window if k[1] == side]
        out.append({
            "index": index, "time": t, "side": side,
            "scorer": ours[-1][2] if ours else None,
            "scorer_time": ours[-1][0] if ours else None,
            "last": (window[-1][1], window[-1][2]) if window else None,
        })
        since = t
    return out


def ball_path(frames, end_index, seconds):
    """Ball positions of the frames from `seconds` of game time before frame
    end_index up to it, within the same half."""
    end = frames[end_index]
    path = []
    for f in frames[:end_index + 1]:
        if f.get("half") != end.get("half") or f["ball"] is None:
            continue
        if end["time"] - seconds <= f["time"]:
            path.append(f["ball"])
    return path


# A stuck robot stays within STUCK_RADIUS m of where the stretch began for
# STUCK_SECONDS of PlayOn game time, the ball all the while more than
# STUCK_BALL m away from it.
STUCK_RADIUS = 0.5
STUCK_SECONDS = 60.0
STUCK_BALL = 3.0


def stuck_spells(frames, side, unum):
    """[(from, to, (x, y))]: each longest stretch of PlayOn in which the robot
    was stuck. Frames of other modes neither count nor break a stretch; a
    referee's placement moves the robot and so ends one."""
    spells = []
    anchor = start = last = None
    held = 0.0

    def close():
        if anchor is not None and held >= STUCK_SECONDS:
            spells.append((start, last, (anchor[0], anchor[1])))

    for f, g in zip(frames, frames[1:]):
        if f.get("pm") != "PlayOn" or f["ball"] is None:
            continue
        dt = g["time"] - f["time"]
        r = robot_of(f, side, unum)
        if r is None or not 0 < dt <= 1.0:
            continue
        p = r["pos"]
        if _planar(p, f["ball"]) <= STUCK_BALL:
            close()
            anchor, held = None, 0.0
            continue
        if anchor is None or _planar(p, anchor) > STUCK_RADIUS:
            close()
            anchor, start, held = p, f["time"], 0.0
        held += dt
        last = g["time"]
    close()
    return spells


# The central defenders hold the goal mouth while the ball is far away: their
# role's fixed place, in their own field frame (own goal at x = -10.5). A
# stretch that begins there is not counted as stuck.
DEFENDER_POSTS = {2: (-9.5, 1.2), 3: (-9.5, -1.2)}


def at_post(side, unum, spot):
    """True when (x, y), in field coordinates, lies within STUCK_RADIUS of the
    fixed place that robot `unum` of `side` holds by its role."""
    post = DEFENDER_POSTS.get(unum)
    if post is None:
        return False
    if side == "right":
        post = (-post[0], -post[1])
    return math.hypot(spot[0] - post[0], spot[1] - post[1]) <= STUCK_RADIUS


# The goal a side attacks: the centre of the other side's goal line.
GOAL_LINE_X = 10.5


def closest_to_goal(frames, side):
    """(distance, game time) of the ball's closest ground approach to the
    goal-line centre of the goal `side` attacks, from the kick-off on (a goal
    reaches into the goal); (None, None) without a ball."""
    gx = GOAL_LINE_X if side == "left" else -GOAL_LINE_X
    best = (None, None)
    for f in frames[_kicked_off(frames):]:
        if f.get("pm") in ("BeforeKickOff", "GameOver") or f["ball"] is None:
            continue
        d = math.hypot(f["ball"][0] - gx, f["ball"][1])
        if best[0] is None or d < best[0]:
            best = (d, f["time"])
    return best


# Set plays by play mode name: the kind and the side that takes it.
SET_PLAY_KINDS = (("KickOff", "kick-off"), ("KickIn", "kick-in"), ("corner_kick", "corner kick"),
                  ("goal_kick", "goal kick"), ("direct_free_kick", "direct free kick"),
                  ("free_kick", "free kick"))
# The taker has reached the ball when one of its torsos comes this close.
SET_PLAY_REACH = 0.3
# An untouched set play's ball is dropped this long after the mode began
# (open play then starts without a touch); a touch before it starts play too.
SET_PLAY_DROP = 15.0
# Frames come about every third cycle: a mode that ends this much before the
# drop time ended by a touch.
SET_PLAY_DROP_MARGIN = 0.1


def set_play_outcome(duration, next_mode):
    """How a set play of `duration` seconds ended, going on to `next_mode`:
    "taken" (a touch started open play before the drop time), "dropped"
    (the ball was dropped at the drop time), or "other" (another mode came:
    a goal, a free kick for a second touch, the end of the half)."""
    if next_mode != "PlayOn":
        return "other"
    return "taken" if duration < SET_PLAY_DROP - SET_PLAY_DROP_MARGIN else "dropped"


def set_play_of(mode):
    """(kind, side) of a set play's mode name, or None."""
    if not isinstance(mode, str):
        return None
    low = mode.lower()
    for prefix, kind in SET_PLAY_KINDS:
        for side in ("left", "right"):
            if low == (prefix + "_" + side).lower():
                return kind, side
    return None


# The ball lies still once it moves slower than this (m/s) from one frame to
# the next (a ball rolling out over the goal line at 0.08 m/s moved only
# 3 mm between two frames).
BALL_STILL = 0.02


def set_plays(frames):
    """One dict per set play period: mode, kind, side (the taker), start,
    end (game time of the first frame of the next mode, or of the last frame),
    next (the next mode, or None), reached (None, or (unum, game time) of the
    taker's first robot within SET_PLAY_REACH of the ball, up to and including
    the frame in which the mode ended, as PlayOn starts at the taker's touch),
    outcome (set_play_outcome of its length and the next mode), closest_other ((distance, unum) of the other side's torso that came
    nearest to the ball during the period once the ball lay still, or None).
    A set play can begin with the ball still rolling, and the referee places
    it and moves robots off it a moment later: a robot beside the rolling
    ball is not one that came too near."""
    out = []
    i = 0
    while i < len(frames):
        mode = frames[i].get("pm")
        sp = set_play_of(mode)
        if sp is None:
            i += 1
            continue
        j = i
        while j < len(frames) and frames[j].get("pm") == mode:
            j += 1
        kind, side = sp
        other = "right" if side == "left" else "left"
        reached = None
        closest = None
        still = False
        for k in range(i, min(j + 1, len(frames))):
            f = frames[k]
            if f["ball"] is None:
                continue
            if reached is None:
                r, d = _nearest(f, (side,))
                if r is not None and d <= SET_PLAY_REACH:
                    reached = (r["unum"], f["time"])
            if not still and k > i and frames[k - 1]["ball"] is not None:
                dt = f["time"] - frames[k - 1]["time"]
                still = dt > 0 and _planar(f["ball"], frames[k - 1]["ball"]) < BALL_STILL * dt
            if k < j and still:
                r, d = _nearest(f, (other,))
                if r is not None and (closest is None or d < closest[0]):
                    closest = (d, r["unum"])
        end = frames[j]["time"] if j < len(frames) else frames[j - 1]["time"]
        nxt = frames[j].get("pm") if j < len(frames) else None
        out.append({"mode": mode, "kind": kind, "side": side, "start": frames[i]["time"], "end": end,
                    "next": nxt, "reached": reached, "closest_other": closest,
                    "outcome": set_play_outcome(end - frames[i]["time"], nxt)})
        i = j
    return out


# A taker's touches this long after its set play ended still belong to the
# kick that started play.
KICK_SETTLE = 0.5


def after_set_play(play, all_touches):
    """What followed a set play taken by a touch: mate ((game time, unum) of
    the first touch by another robot of the taking side, or None), other
    ((game time, side, unum) of the first touch by any robot but the taker,
    or None) and taker_again (game time of the taker's first touch after its
    kick and before any other robot's, or None). The taker is the side's
    robot that reached the ball; None when none did or play did not start
    with a touch."""
    out = {"mate": None, "other": None, "taker_again": None}
    if play["outcome"] != "taken" or play["reached"] is None:
        return out
    taker = play["reached"][0]
    for t, side, unum in all_touches:
        if t <= play["end"]:
            continue
        if side == play["side"] and unum == taker:
            if out["other"] is None and out["taker_again"] is None and t > play["end"] + KICK_SETTLE:
                out["taker_again"] = t
            continue
        if out["other"] is None:
            out["other"] = (t, side, unum)
        if side == play["side"] and out["mate"] is None:
            out["mate"] = (t, unum)
            break
    return out

