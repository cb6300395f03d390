#!/usr/bin/env python3
"""The real-match runner's figures and pictures, from the server's truth (the
monitor client's JSON lines).

  realmatch.py summary --truth=F --ours=SIDE:NAME[:DIR] --opponent=SIDE:NAME[:DIR]
                       [--header=TEXT] [--server-log=F] [--process=NAME=ENDING ...]
                       [--say=JSON] [--pictures=DIR] [--team=SIDE:DIR ...]
  realmatch.py picture --truth=F --out=SVG [--team=SIDE:DIR ...]
  realmatch.py watch   --truth=F --out=SVG [--every=10] [--team=SIDE:DIR ...]

summary prints the match summary (with --pictures it draws the field at
each goal into DIR/goalN.svg and names them); picture draws the last
frame; watch
follows the truth file while it grows and redraws the picture each time the
game clock passes a multiple of --every seconds, until a GameOver frame or
SIGINT/SIGTERM. DIR is a team's folder (playerN.log, playerN.status): the
players' printed positions are drawn as rings, and their endings reported.
"""
import argparse
import json
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import picture  # noqa: E402
import report  # noqa: E402
import truth  # noqa: E402


def _team_arg(text):
    """SIDE:NAME[:DIR] -> (side, name, dir or None)."""
    parts = text.split(":", 2)
    if len(parts) < 2 or parts[0] not in ("left", "right"):
        raise argparse.ArgumentTypeError("expected SIDE:NAME[:DIR], SIDE left or right: %r" % text)
    return parts[0], parts[1], parts[2] if len(parts) > 2 and parts[2] else None


def _folder_arg(text):
    """SIDE:DIR -> (side, dir)."""
    side, _, folder = text.partition(":")
    if side not in ("left", "right") or not folder:
        raise argparse.ArgumentTypeError("expected SIDE:DIR: %r" % text)
    return side, folder


def beliefs_of(folders):
    found = {}
    for side, folder in folders:
        for unum in range(1, 12):
            path = os.path.join(folder, "player%d.log" % unum)
            if os.path.exists(path):
                found[(side, unum)] = picture.read_belief_file(path)
    return found


def write_picture(frame, folders, out):
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(picture.render_svg(frame, beliefs_of(folders)))
    os.replace(tmp, out)


# A goal's picture shows the ball's path over this many seconds before it.
GOAL_PATH_SECONDS = 6.0


def write_goal_pictures(frames, folders, folder, names):
    """Draws the field at each goal into folder/goalN.svg: every robot and
    the ball at the goal frame, the ball's path over the seconds before,
    the scorer ringed. Returns the file names in goal order."""
    files = []
    for n, g in enumerate(truth.goal_details(frames), 1):
        name = "goal%d.svg" % n
        who = ("scored by %d" % g["scorer"]) if g["scorer"] is not None else "no robot of the side touched it"
        caption = "goal %d at %.1f s: %s, %s" % (n, g["time"], names.get(g["side"], g["side"]), who)
        svg = picture.render_svg(frames[g["index"]], beliefs_of(folders),
                                 ball_path=truth.ball_path(frames, g["index"], GOAL_PATH_SECONDS),
                                 highlight=(g["side"], g["scorer"]) if g["scorer"] is not None else None,
                                 caption=caption)
        with open(os.path.join(folder, name), "w", encoding="utf-8") as fh:
            fh.write(svg)
        files.append(name)
    return files


def read_say(path):
    """The say proxy's record, or None when there is none to read."""
    try:
        with open(path, encoding="utf-8") as fh:
            record = json.load(fh)
    except (OSError, ValueError):
        return None
    return record if isinstance(record, dict) and isinstance(record.get("players"), list) else None


def cmd_summary(a):
    frames = truth.read_truth_file(a.truth)
    names = {a.ours[0]: a.ours[1], a.opponent[0]: a.opponent[1]}
    pictures = write_goal_pictures(frames, a.team, a.pictures, names) if a.pictures else None
    say = read_say(a.say) if a.say else None
    server_log = report.read_text(a.server_log) if a.server_log else None
    processes = []
    for p in a.process:
        name, _, ending = p.partition("=")
        processes.append((name, ending))
    header = a.header or "Real match"
    sys.stdout.write(report.render(frames, a.ours, a.opponent, header, server_log, processes, say=say,
                                   pictures=pictures))
    return 0


def cmd_picture(a):
    frames = truth.read_truth_file(a.truth)
    if not frames:
        print("realmatch.py: no frames in %s" % a.truth, file=sys.stderr)
        return 1
    write_picture(frames[-1], a.team, a.out)
    return 0


def cmd_watch(a):
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    signal.signal(signal.SIGINT, lambda *_: stop.append(1))
    next_time = a.every
    pending = ""
    fh = None
    while not stop:
        if fh is None:
            try:
                fh = open(a.truth, encoding="utf-8", errors="replace")
            except OSError:
                time.sleep(0.2)
                continue
        chunk = fh.read()
        if not chunk:
            time.sleep(0.2)
            continue
        pending += chunk
        lines = pending.split("\n")
        pending = lines.pop()
        for f in truth.read_truth(lines):
            if f["time"] >= next_time:
                write_picture(f, a.team, a.out)
                while next_time <= f["time"]:
                    next_time += a.every
            if f.get("pm") == "GameOver":
                return 0
    return 0


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="cmd", required=True)
    s = sub.add_parser("summary")
    s.add_argument("--truth", required=True)
    s.add_argument("--ours", type=_team_arg, required=True)
    s.add_argument("--opponent", type=_team_arg, required=True)
    s.add_argument("--header", default="")
    s.add_argument("--server-log")
    s.add_argument("--process", action="append", default=[])
    s.add_argument("--say")
    s.add_argument("--pictures")
    s.add_argument("--team", type=_folder_arg, action="append", default=[])
    p = sub.add_parser("picture")
    p.add_argument("--truth", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--team", type=_folder_arg, action="append", default=[])
    w = sub.add_parser("watch")
    w.add_argument("--truth", required=True)
    w.add_argument("--out", required=True)
    w.add_argument("--every", type=float, default=10.0)
    w.add_argument("--team", type=_folder_arg, action="append", default=[])
    a = ap.parse_args(argv)
    return {"summary": cmd_summary, "picture": cmd_picture, "watch": cmd_watch}[a.cmd](a)


if __name__ == "__main__":
    sys.exit(main())
