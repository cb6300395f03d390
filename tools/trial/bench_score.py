#!/usr/bin/env python3
"""Scoring benchmark against the real server: the player program itself (its
own decision code, not a trial) as attacker on an empty field, each run on a
fresh synchronised server, judged from the server's monitor stream.

  bench_score.py [--build=DIR] [--port=N] [--runs=N] [--unum=9] [--wait=60]
                 [--keep=DIR]

Each run: the player joins (team TAVORI, left), beams and stands in
BeforeKickOff; the trainer moves the robot about 2 m behind the ball on the
centre line facing the opponent goal (the offsets vary a little per run),
puts the ball on the centre spot, and sets PlayOn once the robot stands
still there. A run succeeds
when the left side scores within --wait seconds of game time. One JSON line
per run (time to goal, falls and their game times, the ball's closest approach to the goal line
and where it ended), then a summary line.
"""
import argparse
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

from bench_kick import follow, frame, robot, start_server, stop_run

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# robot placement (x, y, facing in degrees); the ball lies at (0, 0)
STARTS = [(-2.0, 0.0, 0), (-2.0, 0.1, -3), (-2.0, -0.1, 3), (-1.9, 0.0, 5),
          (-2.1, 0.0, -5), (-2.0, 0.2, 0), (-2.0, -0.2, 0), (-1.95, 0.05, 2),
          (-2.05, -0.05, -2), (-2.0, 0.0, 8)]


def wait_still(lines, unum, deadline, where, why, each_frame=None):
    """Reads monitor frames until the robot has stood upright and still for
    20 frames at a place where() accepts; None then, else the error record.
    each_frame(n) is called before the n-th frame is judged."""
    still, last, frames = 0, None, 0
    for rec in lines:
        if time.time() > deadline:
            return {"error": why}
        if each_frame:
            each_frame(frames)
        frames += 1
        me = robot(rec, unum)
        if not me or me["up"][2] < 0.95 or not where(me["pos"]):
            still = 0
            continue
        still = still + 1 if last and abs(me["pos"][0] - last[0]) + abs(me["pos"][1] - last[1]) < 1e-3 else 0
        last = me["pos"]
        if still > 20:
            return None
    return {"error": "monitor ended"}


def run(args, case, workdir, index):
    port, mport = args.port, args.port + 1
    out = os.path.join(workdir, "run%02d" % index)
    x, y, ang = case
    server, trainer = start_server(port, mport, out + ".server.log")
    monitor = agent = None
    try:
        if trainer is None:
            return {"error": "no server"}
        mfile = out + ".monitor.jsonl"
        monitor = subprocess.Popen([os.path.join(args.build, "tools", "realmonitor", "realmonitor"),
                                    "--port=%d" % mport, "--out=" + mfile], start_new_session=True)
        env = dict(os.environ, AGENT_SYNC="1")
        agent = subprocess.Popen([os.path.join(args.build, "player"), "--port=%d" % port,
                                  "--unum=%d" % args.unum, "--teamname=TAVORI"],
                                 stdout=open(out + ".agent.log", "w"),
                                 stderr=open(out + ".agent.err", "w"), env=env)
        lines = follow(mfile, lambda: agent.poll() is None)
        # the robot has beamed and stands still in BeforeKickOff
        deadline = time.time() + 120
        err = wait_still(lines, args.unum, deadline, lambda p: p[0] <= -0.5, "robot never stood after its beam")
        if err:
            return err
        # placed before the game starts, so that it lands standing still;
        # play starts once it stands at its new place
        # (the player's own second beam may come after the move and take the
        # robot back: it is then moved again, every 200 frames)
        def place(frames):
            if frames % 200 == 0:
                trainer.sendall(frame("(agent (unum %d)(team Left)(move %.3f %.3f 0.4 %.1f))"
                                      % (args.unum, x, y, ang - 90)))
                trainer.sendall(frame("(ball (pos 0 0 0.042)(vel 0 0 0))"))
        err = wait_still(lines, args.unum, deadline, lambda p: abs(p[0] - x) + abs(p[1] - y) <= 0.3,
                         "robot never stood where it was put", place)
        if err:
            return err
        trainer.sendall(frame("(playMode PlayOn)"))
        t0, fell, fall_times, goal_at, nearest, ball, kicks = None, False, [], None, 99.0, None, 0
        for rec in lines:
            t = rec.get("time", 0.0)
            if t0 is None:
                if rec.get("pm") != "PlayOn":
                    continue
                t0 = t
            me = robot(rec, args.unum)
            if me:
                down = me["up"][2] < 0.5
                if down and not fell:
                    fall_times.append(round(t - t0, 1))
                fell = down
            if rec.get("ball"):
                ball = rec["ball"]
                nearest = min(nearest, 10.5 - ball[0])
            if rec.get("score") and rec["score"][0] > 0 or rec.get("pm") == "Goal_Left":
                goal_at = t - t0
                break
            if t - t0 > args.wait:
                break
        with open(out + ".agent.log", errors="replace") as f:
            kicks = f.read().count("---------------------KICK\n")
        result = {"run": index, "start": [x, y, ang], "goal": goal_at is not None,
                  "seconds": round(goal_at, 1) if goal_at is not None else None,
                  "falls": len(fall_times), "fell_at": fall_times, "kick_lines": kicks, "ball_to_goal_line": round(nearest, 2),
                  "ball_end": [round(ball[0], 2), round(ball[1], 2)] if ball else None}
        return result
    finally:
        stop_run(agent, signal.SIGINT, monitor, server)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--port", type=int, default=4550, help="agent port; the monitor uses the next one")
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--unum", type=int, default=9)
    ap.add_argument("--wait", type=float, default=60.0, help="game seconds allowed per run")
    ap.add_argument("--keep", default="", help="folder for the logs (default: a temporary one)")
    args = ap.parse_args()
    workdir = args.keep or tempfile.mkdtemp(prefix="bench_score.")
    os.makedirs(workdir, exist_ok=True)
    results = []
    for i in range(args.runs):
        for attempt in range(3):
            r = run(args, STARTS[i % len(STARTS)], workdir, i + 1)
            if "error" not in r:
                break
            print(json.dumps(dict(r, run=i + 1, attempt=attempt + 1)), flush=True)
        results.append(r)
        print(json.dumps(r), flush=True)
    goals = [r for r in results if r.get("goal")]
    times = sorted(r["seconds"] for r in goals)
    print("score: %d of %d runs scored within %g s, time to goal median %s s (%s), falls %d, logs in %s"
          % (len(goals), len(results), args.wait, times[len(times) // 2] if times else "-",
             ", ".join("%.1f" % s for s in times) or "-", sum(r.get("falls", 0) for r in results), workdir))
    return 0


if __name__ == "__main__":
    sys.exit(main())
