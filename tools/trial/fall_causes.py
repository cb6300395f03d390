#!/usr/bin/env python3
"""Sorts the falls in a monitor truth file by what the robot was doing.

  fall_causes.py TRUTH.jsonl [--side=left] [--unum=N] [--before=1.5] [--list]

For every fall of the side's robots (the torso's up axis comes within 60
degrees of the ground, after at least 1 s upright) it looks at the
--before seconds leading up to it, up to where the torso began to tip
(more than 20 degrees off upright), in the server's truth only:

  contact  a teammate's torso came within 0.45 m
  opponent an opponent's torso came within 0.45 m
  stopped  it walked forward at >= 10 cm/s in the first half, and moved
           backward overall (a forward walk ended, then it toppled back)
  back     the robot moved backward (against its heading) at >= 3 cm/s
  side     it moved sideways faster than forward or backward
  near     the ball was within 0.6 m of the torso (the kick approach)
  turn     it turned at >= 20 deg/s while moving < 3 cm/s
  start    it stood still (< 2 cm/s) in the first half and moved after
  forward  it walked forward at >= 3 cm/s
  still    none of these (standing or marking time)

The first matching class in this order is the fall's class. It also gives
the direction of the fall relative to the heading (forward, backward,
left, right). One line per fall with --list, then a table per class.
"""
import argparse
import json
import math
from collections import defaultdict

# Up axis z under which the torso counts as tipping over (20 degrees off).
TIPPING = math.cos(math.radians(20))


def load(path, side):
    frames = []
    with open(path, errors="replace") as f:
        for line in f:
            try:
                rec = json.loads(line)
            except ValueError:
                continue
            if not rec.get("robots"):
                continue
            frames.append(rec)
    return frames


def heading(rb):
    return math.atan2(rb["fwd"][1], rb["fwd"][0])


def fall_direction(rb_before, rb_down):
    """Where the torso's up axis points on the ground, relative to the
    heading the robot had before it went down."""
    h = heading(rb_before)
    ux, uy = rb_down["up"][0], rb_down["up"][1]
    a = math.degrees(math.atan2(uy, ux) - h)
    a = (a + 180) % 360 - 180
    if -45 <= a <= 45:
        return "forward"
    if a >= 135 or a <= -135:
        return "backward"
    return "left" if a > 0 else "right"


def classify(window, me, others):
    """window: list of (time, robot, ball, others) before the fall."""
    t0, r0 = window[0][0], window[0][1]
    t1, r1 = window[-1][0], window[-1][1]
    dt = max(t1 - t0, 1e-3)
    for _, rb, _, oth in window:
        for side, pos in oth:
            if math.hypot(pos[0] - rb["pos"][0], pos[1] - rb["pos"][1]) < 0.45:
                return "contact" if side == me["side"] else "opponent"
    h = heading(r0)
    dx, dy = r1["pos"][0] - r0["pos"][0], r1["pos"][1] - r0["pos"][1]
    fwd = (dx * math.cos(h) + dy * math.sin(h)) / dt
    lat = (-dx * math.sin(h) + dy * math.cos(h)) / dt
    turned = math.degrees((heading(r1) - h + math.pi) % (2 * math.pi) - math.pi) / dt
    near = any(ball is not None and math.hypot(ball[0] - rb["pos"][0], ball[1] - rb["pos"][1]) < 0.6
               for _, rb, ball, _ in window)
    if fwd <= -0.03:
        # Walking forward in the first half and going backward in the
        # second: the robot stopped a forward walk (and began another
        # motion) and toppled backward, rather than walked backward.
        mid = [w for w in window if w[0] <= t0 + dt / 2]
        if len(mid) >= 2:
            m = mid[-1][1]
            first = ((m["pos"][0] - r0["pos"][0]) * math.cos(h) + (m["pos"][1] - r0["pos"][1]) * math.sin(h)) / max(mid[-1][0] - t0, 1e-3)
            if first >= 0.1:
                return "stopped"
        return "back"
    if abs(lat) > abs(fwd) and abs(lat) >= 0.02:
        return "side"
    if near:
        return "near"
    speed = math.hypot(dx, dy) / dt
    if abs(turned) >= 20 and speed < 0.03:
        return "turn"
    half = [w for w in window if w[0] <= t0 + dt / 2]
    if len(half) >= 2:
        a, b = half[0][1], half[-1][1]
        early = math.hypot(b["pos"][0] - a["pos"][0], b["pos"][1] - a["pos"][1]) / max(half[-1][0] - half[0][0], 1e-3)
        if early < 0.02 and speed >= 0.03:
            return "start"
    if fwd >= 0.03:
        return "forward"
    return "still"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("truth")
    ap.add_argument("--side", default="left")
    ap.add_argument("--unum", type=int, default=0, help="only this robot (0: all)")
    ap.add_argument("--before", type=float, default=1.5)
    ap.add_argument("--list", action="store_true")
    args = ap.parse_args()
    frames = load(args.truth, args.side)
    history = defaultdict(list)  # unum -> [(time, robot, ball, others)]
    down = {}
    up_since = {}
    falls = []
    for rec in frames:
        t = rec.get("time", 0.0)
        if rec.get("pm") in ("BeforeKickOff", "GameOver"):
            continue
        robots = rec["robots"]
        for rb in robots:
            if rb.get("side") != args.side or (args.unum and rb.get("unum") != args.unum):
                continue
            u = rb["unum"]
            others = [(o.get("side"), o["pos"]) for o in robots if o is not rb]
            is_down = rb["up"][2] < 0.5
            h = history[u]
            if h and t < h[-1][0]:
                h.clear()  # a new half
            h.append((t, rb, rec.get("ball"), others))
            while h and h[0][0] < t - args.before:
                h.pop(0)
            if not is_down:
                up_since.setdefault(u, t)
            if is_down and not down.get(u) and u in up_since and t - up_since[u] >= 1.0:
                # What the robot did before it began to tip: the tipping
                # itself moves the torso 0.2-0.4 m toward the fall, which
                # made every backward fall look like walking backward.
                window = list(h)
                while window and window[-1][1]["up"][2] < TIPPING:
                    window.pop()
                if len(window) >= 2:
                    ball = rec.get("ball")
                    bd = math.hypot(ball[0] - rb["pos"][0], ball[1] - rb["pos"][1]) if ball else None
                    falls.append({"unum": u, "time": t, "pm": rec.get("pm"),
                                  "class": classify(window, rb, others),
                                  "dir": fall_direction(window[-1][1], rb), "ball": bd})
            if is_down:
                up_since.pop(u, None)
            down[u] = is_down
    if args.list:
        for f in falls:
            print("%6.1f s  robot %2d  %-8s falls %-8s ball %s  %s" % (
                f["time"], f["unum"], f["class"], f["dir"],
                "%.2f m" % f["ball"] if f["ball"] is not None else "-", f["pm"]))
    by = defaultdict(list)
    for f in falls:
        by[f["class"]].append(f)
    print("%d falls of %s robots" % (len(falls), args.side))
    for c in ("contact", "opponent", "stopped", "back", "side", "near", "turn", "start", "forward", "still"):
        fs = by.get(c, [])
        if not fs:
            continue
        dirs = defaultdict(int)
        for f in fs:
            dirs[f["dir"]] += 1
        print("  %-8s %3d  (%s)" % (c, len(fs), ", ".join("%s %d" % kv for kv in sorted(dirs.items()))))


if __name__ == "__main__":
    main()
