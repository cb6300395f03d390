#!/usr/bin/env python3
"""Judges one get-up trial from the server's truth (monitor JSON lines).

    judge_getup.py TRUTH.jsonl [--within=8] [--steady=2]

The robot is the only one on the field; frames before the game clock runs
(time 0: the beam and settling) are left out. It has fallen at the first frame
whose torso up axis is more than 60 degrees from vertical (up z < 0.5). It
stands again at the first later frame from which, for --steady seconds of
game time, the torso stays within about 25 degrees of vertical (up z >= 0.9)
and at standing height (z >= 0.25 m). The trial passes when it stands again
within --within seconds of game time after the fall. Prints one line:
"pass|fail fell=T up=T took=S again=N" and exits 0 on pass, 1 on fail;
again= counts the falls after it stood (a robot that stands, then tips over
a second later, passes all the same: the bench counts these runs apart).
"""
import json
import sys


def falls_after(frames):
    """Falls (up z below 0.5 after having been at 0.9 or more) in frames."""
    falls, up = 0, True
    for _, upz, _ in frames:
        if up and upz < 0.5:
            falls, up = falls + 1, False
        elif upz >= 0.9:
            up = True
    return falls


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    opts = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--") and "=" in a)
    within = float(opts.get("within", 8))
    steady = float(opts.get("steady", 2))
    frames = []
    with open(args[0]) as f:
        for line in f:
            try:
                r = json.loads(line)
            except ValueError:
                continue
            if not r.get("robots"):
                continue
            t = float(r["time"])
            if t <= 0:  # before play runs (BeforeKickOff): the beam and settling
                continue
            b = r["robots"][0]
            frames.append((t, b["up"][2], b["pos"][2]))
    fell = next((t for t, upz, _ in frames if upz < 0.5), None)
    if fell is None:
        print("fail fell=none up=none took=none")
        return 1
    after = [fr for fr in frames if fr[0] >= fell]
    for i, (t, _, _) in enumerate(after):
        window = [fr for fr in after[i:] if fr[0] <= t + steady]
        if after[-1][0] < t + steady:
            break
        if all(upz >= 0.9 and z >= 0.25 for _, upz, z in window):
            took = t - fell
            ok = took <= within
            print("%s fell=%.2f up=%.2f took=%.2f again=%d"
                  % ("pass" if ok else "fail", fell, t, took, falls_after(after[i:])))
            return 0 if ok else 1
    print("fail fell=%.2f up=none took=none" % fell)
    return 1


if __name__ == "__main__":
    sys.exit(main())
