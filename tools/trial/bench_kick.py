#!/usr/bin/env python3
"""Kick benchmark against the real server: ten trials of one kind, each on a
fresh synchronised server, judged from the server's monitor stream.

  bench_kick.py --kind=placed|approach [--build=DIR] [--port=N] [--trials=N]
                [--keep=DIR] [--monitor-cmd='CMD {port} {out}'] [--only=N,...]

placed:   the robot stands (beamed), the trainer puts the ball in front of
          one foot (five right, five left, at slightly different places
          where the approach leaves it);
          the robot plays KickRight/KickLeft. Aim: straight ahead.
approach: the robot stands about 1 m behind the ball (offsets vary per
          trial), walks up, runs the approach and kicks at the goal centre.
          Aim: from the ball to (10.5, 0).

A trial succeeds when the ball's largest single movement is at least 3 m and
within 30 degrees of the aim, the robot never fell (torso up-axis z below
0.5) and, in the approach, the kick was played (its console line). One JSON line per trial, then a summary line.
"""
import argparse
import json
import math
import os
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SERVER = os.environ.get("REALSERVER",
                        os.path.join(ROOT, "..", "shared", "realserver", "server.sh"))

# placed: (trial, ball ahead of the torso, ball to the left of the torso),
# metres: within the distances where the approach stops (0.20-0.225 m) and
# around the centre of the kicking foot (0.055 m to its side)
PLACED = [("kick_right", 0.21, -0.055), ("kick_left", 0.21, 0.055),
          ("kick_right", 0.20, -0.035), ("kick_left", 0.20, 0.035),
          ("kick_right", 0.22, -0.075), ("kick_left", 0.22, 0.075),
          ("kick_right", 0.205, -0.045), ("kick_left", 0.215, 0.065),
          ("kick_right", 0.215, -0.065), ("kick_left", 0.205, 0.045)]
# approach: robot beam (x, y, facing in degrees); the ball lies at (-3, 0)
APPROACH = [(-4.0, 0.0, 0), (-4.0, 0.2, -10), (-4.0, -0.2, 10), (-3.9, 0.1, 0),
            (-3.9, -0.1, 0), (-4.0, 0.3, -15), (-4.0, -0.3, 15), (-4.1, 0.0, 5),
            (-4.1, 0.0, -5), (-3.95, 0.15, -5)]
APPROACH_BALL = (-3.0, 0.0)
APPROACH_TARGET = (10.5, 0.0)


def frame(text):
    data = text.encode("ascii")
    return struct.pack("!I", len(data)) + data


def stop(proc, sig=signal.SIGINT):
    if proc is None or proc.poll() is not None:
        return
    proc.send_signal(sig)
    try:
        proc.wait(2)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def follow(path, alive):
    """Yields the monitor's JSON lines as they are written."""
    while not os.path.exists(path):
        if not alive():
            return
        time.sleep(0.05)
    with open(path) as f:
        while True:
            line = f.readline()
            if not line:
                if not alive():
                    return
                time.sleep(0.02)
                continue
            try:
                yield json.loads(line)
            except ValueError:
                pass


def robot(rec, unum=7):
    for r in rec.get("robots", []):
        if r.get("unum") == unum and r.get("side") == "left":
            return r
    return None


def largest_move(track):
    """The longest stretch of ball motion, from the start of a move to rest."""
    segs, cur = [], None
    for (t1, p1), (t2, p2) in zip(track, track[1:]):
        speed = math.hypot(p2[0] - p1[0], p2[1] - p1[1]) / max(t2 - t1, 1e-3)
        if speed > 0.05:
            cur = [p1, p2] if cur is None else [cur[0], p2]
        elif cur is not None and speed < 0.01:
            segs.append(cur)
            cur = None
    if cur is not None:
        segs.append(cur)
    if not segs:
        return None
    return max(segs, key=lambda s: math.hypot(s[1][0] - s[0][0], s[1][1] - s[0][1]))


def stop_run(agent, agent_signal, monitor, server):
    """Ends one run's player, monitor (its own process group) and server."""
    stop(agent, agent_signal)
    if monitor is not None and monitor.poll() is None:
        os.killpg(monitor.pid, signal.SIGTERM)
        monitor.wait()
    stop(server)


def start_server(port, mport, log):
    """A fresh synchronised server, and a trainer connection to its monitor
    port (None when the port never opened within 30 s)."""
    server = subprocess.Popen([SERVER, "--agent-port=%d" % port, "--monitor-port=%d" % mport, "--sync"],
                              stdout=open(log, "w"), stderr=subprocess.STDOUT)
    for _ in range(300):
        try:
            return server, socket.create_connection(("127.0.0.1", mport))
        except OSError:
            time.sleep(0.1)
    return server, None


def run_trial(args, kind, case, workdir, index):
    port = args.port
    mport = port + 1
    out = os.path.join(workdir, "trial%02d" % index)
    if kind == "placed":
        trial, ahead, left = case
        bx_, by_, ang = -3.0, 0.0, 0.0
    else:
        trial = "approach_kick"
        bx_, by_, ang = case
    server, trainer = start_server(port, mport, out + ".server.log")
    monitor = agent = None
    try:
        if trainer is None:
            return {"error": "no server"}
        mfile = out + ".monitor.jsonl"
        monitor = subprocess.Popen(args.monitor_cmd.format(port=mport, out=mfile), shell=True,
                                   start_new_session=True)
        env = dict(os.environ, AGENT_SYNC="1")
        if args.trace:
            env["KICK_TRACE"] = "1"
        agent = subprocess.Popen([os.path.join(args.build, "tools", "trial", "motion_trial"),
                                  "--trial=" + trial, "--port=%d" % port, "--unum=7",
                                  "--beam=%g,%g,%g" % (bx_, by_, ang), "--seconds=600", "--settle=1"],
                                 stdout=open(out + ".agent.log", "w"),
                                 stderr=open(out + ".agent.err", "w"), env=env)
        lines = follow(mfile, lambda: agent.poll() is None)
        # the robot stands still where it was beamed
        still, last, pose = 0, None, None
        deadline = time.time() + 120
        for rec in lines:
            me = robot(rec)
            if time.time() > deadline:
                break
            if not me or me["up"][2] < 0.95 or math.hypot(me["pos"][0] - bx_, me["pos"][1] - by_) > 0.1:
                still = 0
                continue
            if last and math.hypot(me["pos"][0] - last[0], me["pos"][1] - last[1]) < 1e-3:
                still += 1
            else:
                still = 0
            last = me["pos"]
            if still > 20:
                pose = me["pos"]
                break
        if pose is None:
            return {"error": "robot never stood after the beam"}
        heading = math.radians(ang)
        if kind == "placed":
            fx, fy = math.cos(heading), math.sin(heading)
            bx = pose[0] + ahead * fx - left * fy
            by = pose[1] + ahead * fy + left * fx
            aim = ang
        else:
            bx, by = APPROACH_BALL
            aim = math.degrees(math.atan2(APPROACH_TARGET[1] - by, APPROACH_TARGET[0] - bx))
        trainer.sendall(frame("(playMode PlayOn)"))
        time.sleep(0.05)
        trainer.sendall(frame("(ball (pos %.4f %.4f 0.042)(vel 0 0 0))" % (bx, by)))
        t0, fell, fell_at, upmin, track, last_move = None, False, None, 1.0, [], None
        for rec in lines:
            if rec.get("pm") != "PlayOn":
                continue
            t = rec.get("time", 0.0)
            t0 = t if t0 is None else t0
            me = robot(rec)
            if me:
                upmin = min(upmin, me["up"][2])
                if me["up"][2] < 0.5 and not fell:
                    fell, fell_at = True, t
            ball = rec.get("ball")
            if ball and (track or math.hypot(ball[0] - bx, ball[1] - by) < 0.02):
                if track and math.hypot(ball[0] - track[-1][1][0], ball[1] - track[-1][1][1]) > 1e-3:
                    last_move = t
                track.append((t, ball))
            # done: the ball has moved far and has been at rest for 2 s, or time is up
            moved = track and math.hypot(track[-1][1][0] - bx, track[-1][1][1] - by) > 0.5
            if moved and last_move is not None and t - last_move > 2.0:
                break
            if t - t0 > args.wait:
                break
        result = {"trial": index, "motion": trial, "ball": [round(bx, 3), round(by, 3)],
                  "aim": round(aim, 1), "fell": fell, "up_min": round(upmin, 3)}
        if fell:
            result["fell_at"] = round(fell_at, 2)
        move = largest_move(track)
        if move:
            dx, dy = move[1][0] - move[0][0], move[1][1] - move[0][1]
            err = (math.degrees(math.atan2(dy, dx)) - aim + 180) % 360 - 180
            result.update(dist=round(math.hypot(dx, dy), 2), angle=round(err, 1),
                          ball_end=[round(move[1][0], 2), round(move[1][1], 2)])
        else:
            result.update(dist=0.0, angle=None)
        if t0 is not None and track:
            result["seconds"] = round(track[-1][0] - t0, 1)
        # the approach must have played the kick; a ball walked into does not count
        with open(out + ".agent.log", errors="replace") as f:
            result["kicked"] = kind == "placed" or "---------------------KICK" in f.read()
        result["ok"] = (result["dist"] >= 3.0 and result["angle"] is not None
                        and abs(result["angle"]) <= 30 and not fell and result["kicked"])
        return result
    finally:
        stop_run(agent, signal.SIGTERM, monitor, server)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--kind", choices=["placed", "approach"], required=True)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--port", type=int, default=4540, help="agent port; the monitor uses the next one")
    ap.add_argument("--trials", type=int, default=10)
    ap.add_argument("--wait", type=float, default=60.0, help="game seconds allowed per trial")
    ap.add_argument("--trace", action="store_true", help="the trial logs every cycle (KICK_TRACE)")
    ap.add_argument("--only", default="",
                    help="comma-separated trial numbers to run (1-based), to repeat one case")
    ap.add_argument("--keep", default="", help="folder for the logs (default: a temporary one)")
    ap.add_argument("--monitor-cmd", default="",
                    help="monitor client writing JSON lines; {port} and {out} are filled in")
    args = ap.parse_args()
    if not args.monitor_cmd:
        args.monitor_cmd = os.path.join(args.build, "tools", "realmonitor", "realmonitor") + \
            " --port={port} --out={out}"
    workdir = args.keep or tempfile.mkdtemp(prefix="bench_kick.")
    os.makedirs(workdir, exist_ok=True)
    table = PLACED if args.kind == "placed" else APPROACH
    results = []
    picked = [int(n) - 1 for n in args.only.split(",")] if args.only else range(args.trials)
    for i in picked:
        # A trial whose set-up failed (no server, or the robot never stood
        # after its beam) says nothing about the kick: it is run again.
        for attempt in range(3):
            r = run_trial(args, args.kind, table[i % len(table)], workdir, i + 1)
            if "error" not in r:
                break
            print(json.dumps(dict(r, trial=i + 1, attempt=attempt + 1)), flush=True)
        results.append(r)
        print(json.dumps(r), flush=True)
    ok = sum(1 for r in results if r.get("ok"))
    falls = sum(1 for r in results if r.get("fell"))
    dists = [r["dist"] for r in results if "dist" in r]
    print("%s: %d of %d kicks >= 3 m within 30 deg, %d falls, distance median %.2f m, logs in %s"
          % (args.kind, ok, len(results), falls, sorted(dists)[len(dists) // 2] if dists else 0, workdir))
    return 0


if __name__ == "__main__":
    sys.exit(main())
