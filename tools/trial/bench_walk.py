#!/usr/bin/env python3
"""Walking benchmark on the real simulation server.

Runs each walking trial of motion_trial N times, each time against a fresh
synchronised server, reads the truth from the server's monitor stream and
prints per trial: falls, distance walked, speed and the angle turned.

  tools/trial/bench_walk.py [--build=DIR] [--trials=N] [--port=P] [--keep=DIR]
                            [--monitor-cmd='CMD {port} {out}'] [--trace] [--only=I,J]
                            [TRIAL ...]

Without TRIAL names every gait of the decision, the model-based walk, the
walk to a point 4 m ahead and the 180 degree turn are run. The agent port is
P, the monitor port P+1. A run counts as a fall when the torso's up axis
comes within 60 degrees of the ground at any time after the beam. For
walkto4 a run succeeds when the skill reports completion within 20 s, no
fall happened and the robot truly stands within 0.3 m of the point 4 m ahead
of where it was beamed; for turn180 when the skill reports completion, no
fall happened and the robot truly turned by 180 +- 20 degrees.
"""
import argparse
import json
import math
import os
import re
import shlex
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.environ.get("REALSERVER",
                        os.path.join(os.path.dirname(ROOT), "shared", "realserver", "server.sh"))

# trial: (seconds, beam x, y, angle); beams leave room in the own half for
# the way the trial walks.
TRIALS = {
    "walk": (20, -9, 0, 0),
    "walkback": (20, -1.5, 0, 0),
    "walksmall": (20, -9, 0, 0),
    "walkbacksmall": (20, -1.5, 0, 0),
    "turnleft": (20, -6, 0, 0),
    "turnright": (20, -6, 0, 0),
    "turnleftsmall": (20, -6, 0, 0),
    "turnrightsmall": (20, -6, 0, 0),
    "staticwalk": (20, -6, 0, 0),
    "moveleft": (20, -5, -5, 0),
    "moveright": (20, -5, 5, 0),
    "naowalk3": (20, -9, 0, 0),
    "naowalk0": (20, -9, 0, 0),
    "naowalk1": (20, -9, 0, 0),
    "naowalk3left": (20, -5, -3, 0),
    "naowalk3right": (20, -5, 3, 0),
    "walkto4": (25, -7, 0, 0),
    "turn180": (25, -6, 0, 0),
    "markthenwalk": (10, -7, 0, 0),
    "veerright": (12, -7, 2, 0),
    "veerleft": (12, -7, -2, 0),
    "veerback": (12, -7, 2, 0),
    "cutturn": (8, -7, 0, 0),
    "cutsmall": (8, -7, 0, 0),
    "cutback": (8, -7, 0, 0),
    "stopturnleft": (12, -8, 0, 0),
    "stopturnright": (12, -8, 0, 0),
    "walkstop": (10, -8, 0, 0),
    "switchturn": (12, -8, 2, 0),
    "switchon": (12, -8, 0, 0),
    "stophold": (16, -8, 0, 0),
}


def heading(robot):
    """Field direction the torso faces, degrees, or None if the stream has none."""
    if "fwd" in robot:
        return math.degrees(math.atan2(robot["fwd"][1], robot["fwd"][0]))
    if "yaw" in robot:
        return robot["yaw"]
    return None


def analyse(lines, bx, by):
    frames = []
    for line in lines:
        try:
            rec = json.loads(line)
        except ValueError:
            continue
        for rb in rec.get("robots", []):
            if rb.get("side") == "left":
                frames.append(rb)
    start = next((i for i, rb in enumerate(frames)
                  if math.hypot(rb["pos"][0] - bx, rb["pos"][1] - by) < 0.3 and rb["up"][2] > 0.9),
                 None)
    if start is None:
        return None
    run = frames[start:]
    fell = any(rb["up"][2] < 0.5 for rb in run)
    s, e = run[0], run[-1]
    turned = None
    if heading(s) is not None:
        turned, prev = 0.0, heading(s)
        for rb in run:
            if rb["up"][2] < 0.5:
                break
            h = heading(rb)
            turned += (h - prev + 180) % 360 - 180
            prev = h
    return {"fell": fell, "start": s["pos"], "end": e["pos"],
            "dist": math.hypot(e["pos"][0] - s["pos"][0], e["pos"][1] - s["pos"][1]),
            "turned": turned}


def stop(proc, sig=signal.SIGINT, grace=2.0):
    if proc.poll() is not None:
        return
    proc.send_signal(sig)
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def wait_monitor(port, timeout=60):
    t0 = time.time()
    trainer = os.path.join(os.path.dirname(SERVER), "trainer.py")
    while time.time() - t0 < timeout:
        if subprocess.run([sys.executable, trainer, "--port", str(port), "--state"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            return True
        time.sleep(0.2)
    return False


# Physics in synchronised mode repeat themselves exactly for the same
# commands, so runs differ in the facing angle at the beam (degrees added)
# and in the settling time.
ANGLE_OFFSETS = [0, 8, -8, 16, -16, 4, -4, 12, -12, 20]


def port_free(port, timeout=15):
    """Waits until nothing listens on the port any more (the last server is gone)."""
    import socket
    t0 = time.time()
    while time.time() - t0 < timeout:
        with socket.socket() as s:
            if s.connect_ex(("127.0.0.1", port)) != 0:
                return True
        time.sleep(0.3)
    return False


def run_once(args, name, workdir, index):
    seconds, bx, by, ang = TRIALS[name]
    ang += ANGLE_OFFSETS[index % len(ANGLE_OFFSETS)]
    settle = 1.5 + 0.1 * (index % 10)
    ap, mp = args.port, args.port + 1
    out = os.path.join(workdir, "monitor.jsonl")
    if not (port_free(ap) and port_free(mp)):
        return None, "ports still taken"
    log = open(os.path.join(workdir, "server.log"), "w")
    server = subprocess.Popen([SERVER, "--agent-port=%d" % ap, "--monitor-port=%d" % mp, "--sync"],
                              stdout=log, stderr=subprocess.STDOUT)
    try:
        if not wait_monitor(mp):
            return None, "server did not start"
        cmd = args.monitor_cmd.format(port=mp, out=out)
        monitor = subprocess.Popen(shlex.split(cmd), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        for _ in range(100):  # the first frame is in before the robot comes
            if os.path.exists(out) and os.path.getsize(out) > 0:
                break
            time.sleep(0.1)
        env = dict(os.environ, AGENT_SYNC="1")
        if args.trace:
            env["WALK_TRACE"] = os.path.join(workdir, "walk_trace.txt")
        trial = subprocess.run(
            [os.path.join(args.build, "tools", "trial", "motion_trial"), "--trial=" + name,
             "--port=%d" % ap, "--seconds=%g" % seconds, "--settle=%g" % settle,
             "--beam=%g,%g,%g" % (bx, by, ang)],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            timeout=600)
        with open(os.path.join(workdir, "trial.out"), "w") as f:
            f.write(trial.stdout)
        size = -1  # let the monitor catch up with the last frames
        for _ in range(60):
            now = os.path.getsize(out) if os.path.exists(out) else 0
            if now == size:
                break
            size = now
            time.sleep(0.5)
        stop(monitor, signal.SIGTERM)
    finally:
        stop(server)
        log.close()
    with open(out) as f:
        result = analyse(f, bx, by)
    if result is None:
        return None, "robot never seen at its beam place"
    done = re.search(r"done at cycle (\d+)", trial.stdout)
    result["done_s"] = int(done.group(1)) * 0.02 if done else None
    if name == "walkto4":
        target = (bx + 4 * math.cos(math.radians(ang)), by + 4 * math.sin(math.radians(ang)))
        miss = math.hypot(result["end"][0] - target[0], result["end"][1] - target[1])
        result["ok"] = (not result["fell"] and result["done_s"] is not None
                        and result["done_s"] <= 20 and miss <= 0.3)
        result["miss"] = miss
    elif name == "turn180":
        result["ok"] = (not result["fell"] and result["done_s"] is not None
                        and result["turned"] is not None and abs(abs(result["turned"]) - 180) <= 20)
    else:
        result["ok"] = not result["fell"]
    return result, None


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    p.add_argument("--build", default=os.path.join(ROOT, "build"))
    p.add_argument("--trials", type=int, default=10)
    p.add_argument("--port", type=int, default=4400)
    p.add_argument("--keep", default=None, help="keep every run's files in this folder")
    p.add_argument("--monitor-cmd", default=None,
                   help="monitor command, {port} and {out} filled in (default: realmonitor)")
    p.add_argument("--trace", action="store_true",
                   help="write each run's cycle trace (WALK_TRACE) into its folder")
    p.add_argument("--only", default=None,
                   help="comma-separated run numbers (1-based) to run of the N, e.g. to repeat a fall")
    p.add_argument("names", nargs="*")
    args = p.parse_args()
    if args.monitor_cmd is None:
        args.monitor_cmd = os.path.join(args.build, "tools", "realmonitor", "realmonitor") + \
            " --port={port} --out={out}"
    args.only = {int(x) for x in args.only.split(",")} if args.only else None
    names = args.names or list(TRIALS)
    for n in names:
        if n not in TRIALS:
            sys.exit("unknown trial %s (known: %s)" % (n, " ".join(TRIALS)))
    keep = args.keep or tempfile.mkdtemp(prefix="bench_walk.")
    print("trial            ok/runs falls  dist m (mean)  speed m/s  turned deg (mean)  runs kept in",
          keep)
    for name in names:
        results = []
        for i in range(args.trials):
            if args.only and i + 1 not in args.only:
                continue
            workdir = os.path.join(keep, "%s.%02d" % (name, i + 1))
            os.makedirs(workdir, exist_ok=True)
            r, err = run_once(args, name, workdir, i)
            if r is None:
                print("  %s run %d: %s" % (name, i + 1, err), flush=True)
                r = {"ok": False, "fell": False, "dist": 0, "turned": None, "done_s": None}
            results.append(r)
        n = len(results)
        ok = sum(1 for r in results if r["ok"])
        falls = sum(1 for r in results if r["fell"])
        dist = sum(r["dist"] for r in results) / n
        if name == "walkto4":
            times = [r["done_s"] for r in results if r["ok"]]
            speed = (sum(r["dist"] for r in results if r["ok"]) / sum(times)) if times else 0
        else:
            speed = dist / TRIALS[name][0]
        turns = [r["turned"] for r in results if r["turned"] is not None]
        turned = "%.0f" % (sum(turns) / len(turns)) if turns else "n/a"
        print("%-16s %2d/%-4d %5d  %13.2f  %9.2f  %17s" % (name, ok, n, falls, dist, speed, turned),
              flush=True)


if __name__ == "__main__":
    main()
