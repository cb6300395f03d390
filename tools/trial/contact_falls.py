#!/usr/bin/env python3
"""Falls next to another robot in a monitor truth file: who moved into whom,
and whether the other robot was in the faller's camera view.

  contact_falls.py TRUTH.jsonl [--side=left] [--near=0.45] [--neck=120]

A fall is counted as in fall_causes.py (the torso's up axis comes within 60
degrees of the ground after at least 1 s upright). For each fall with
another robot's torso within --near metres in the 1.5 s before the torso
began to tip (20 degrees off upright), it prints one line: the nearest such
robot, the distance, its bearing from the faller's heading, how fast each
of the two closed in over the 0.5 s before the closest approach (m/s), and
the share of the 2 s before that approach in which the other robot lay
within the camera's 120-degree view, with the neck turned to the ball and
held within --neck degrees (120: where the head turns to follow the ball).

Then a count by kind: "walked into, ahead" (the faller closed in at
>= 0.08 m/s, the other did not, the other within 45 degrees of its
heading), "walked into, aside", "pushed" (only the other closed in), "both"
and "side by side" (neither).
"""
import argparse
import json
import math
from collections import Counter

TIPPING = math.cos(math.radians(20))
HALF_VIEW = 60.0
CLOSING = 0.08


def wrap(a):
    return (a + 180) % 360 - 180


def heading(rb):
    return math.degrees(math.atan2(rb["fwd"][1], rb["fwd"][0]))


def bearing(rb, pos):
    return wrap(math.degrees(math.atan2(pos[1] - rb["pos"][1], pos[0] - rb["pos"][0])) - heading(rb))


def load(path):
    frames = []
    with open(path, errors="replace") as f:
        for line in f:
            try:
                rec = json.loads(line)
            except ValueError:
                continue
            if rec.get("robots"):
                frames.append({"time": rec.get("time", 0.0), "pm": rec.get("pm"), "ball": rec.get("ball"),
                               "robots": {(r["side"], r["unum"]): r for r in rec["robots"]}})
    return frames


def falls(frames, side):
    down, since = {}, {}
    for i, f in enumerate(frames):
        if f["pm"] in ("BeforeKickOff", "GameOver"):
            continue
        for key, rb in f["robots"].items():
            is_down = rb["up"][2] < 0.5
            if not is_down:
                since.setdefault(key, f["time"])
            elif not down.get(key) and key in since and f["time"] - since[key] >= 1.0 and key[0] == side:
                yield i, key
            if is_down:
                since.pop(key, None)
            down[key] = is_down


def back(frames, i, seconds):
    """Indices from i back over `seconds` of game time (within one half)."""
    t = frames[i]["time"]
    j = i
    while j >= 0 and t - seconds <= frames[j]["time"] <= t:
        yield j
        j -= 1


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("truth")
    ap.add_argument("--side", default="left")
    ap.add_argument("--near", type=float, default=0.45)
    ap.add_argument("--neck", type=float, default=120.0)
    args = ap.parse_args()
    frames = load(args.truth)
    kinds = Counter()
    unseen = 0
    for i, me in falls(frames, args.side):
        # Back to where the torso began to tip, at most 1.5 s before the fall
        # (a robot half up from an earlier fall is not followed further).
        tip = i
        while (tip > 0 and me in frames[tip - 1]["robots"] and frames[tip]["robots"][me]["up"][2] < TIPPING
               and frames[i]["time"] - frames[tip - 1]["time"] <= 1.5):
            tip -= 1
        best = None
        for j in back(frames, tip, 1.5):
            rb = frames[j]["robots"][me]
            for key, o in frames[j]["robots"].items():
                if key == me:
                    continue
                d = math.hypot(o["pos"][0] - rb["pos"][0], o["pos"][1] - rb["pos"][1])
                if best is None or d < best[0]:
                    best = (d, key, j)
        if best is None or best[0] >= args.near:
            continue
        d, other, j = best
        j0 = min(back(frames, j, 0.5))
        a1, a0 = frames[j]["robots"][me], frames[j0]["robots"][me]
        o1, o0 = frames[j]["robots"][other], frames[j0]["robots"][other]
        dt = max(frames[j]["time"] - frames[j0]["time"], 1e-3)
        ux, uy = o1["pos"][0] - a1["pos"][0], o1["pos"][1] - a1["pos"][1]
        n = math.hypot(ux, uy) or 1e-3
        ux, uy = ux / n, uy / n
        mine = ((a1["pos"][0] - a0["pos"][0]) * ux + (a1["pos"][1] - a0["pos"][1]) * uy) / dt
        theirs = -((o1["pos"][0] - o0["pos"][0]) * ux + (o1["pos"][1] - o0["pos"][1]) * uy) / dt
        seen = total = 0
        for k in back(frames, j, 2.0):
            rb, ob, ball = frames[k]["robots"].get(me), frames[k]["robots"].get(other), frames[k]["ball"]
            if rb is None or ob is None or ball is None:
                continue
            neck = max(-args.neck, min(args.neck, bearing(rb, ball)))
            total += 1
            seen += abs(wrap(bearing(rb, ob["pos"]) - neck)) < HALF_VIEW
        share = seen / total if total else 0.0
        b = bearing(a1, o1["pos"])
        if mine >= CLOSING and theirs < CLOSING:
            kind = "walked into, ahead" if abs(b) < 45 else "walked into, aside"
        elif theirs >= CLOSING and mine < CLOSING:
            kind = "pushed"
        elif mine >= CLOSING:
            kind = "both"
        else:
            kind = "side by side"
        kinds[kind] += 1
        if kind == "walked into, ahead" and share < 0.3:
            unseen += 1
        print("%6.1f s  %s %2d  near %s %2d  %.2f m  bearing %4.0f  closing %5.2f / %5.2f m/s  in view %3.0f %%  %s" % (
            frames[i]["time"], me[0], me[1], other[0], other[1], d, b, mine, theirs, 100 * share, kind))
    print("%d falls next to a robot: %s" % (sum(kinds.values()), ", ".join("%s %d" % kv for kv in kinds.most_common())))
    print("walked into a robot ahead that was in view less than 30 %% of the 2 s before: %d" % unseen)


if __name__ == "__main__":
    main()
