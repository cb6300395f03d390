#!/usr/bin/env python3
"""Soak test: two full teams against the practice server for a long match.

usage: tools/soak/soak.py [--minutes=10] [--build=DIR] [--out=DIR]

Starts the practice server (synchronised) from DIR (default build/) with a
match of MINUTES simulated minutes that moves the ball around and passes
through kick-ins, corners, goal kicks and goals, then teams Alpha and Beta
(players 1 to 11 each, with tools/launch/start.sh). While it runs, it samples
every player's resident memory together with the server's cycle. At the end
it checks that
  - every player answered in every cycle of the match (no late answer),
  - no player crashed (an exit status of 128 or more, or a sanitizer report),
  - each player's resident memory grew by less than 1 MB from the first
    simulated minute to the end,
prints one line per player and a summary, and exits with status 1 when any
check failed. Everything stays in OUT (default logs/soak/).
"""
import argparse
import json
import os
import random
import re
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CYCLES_PER_MINUTE = 3000
GROWTH_LIMIT_KB = 1024


def timeline(minutes):
    """Play modes lasting `minutes` simulated minutes in all, then GameOver."""
    pattern = [("PlayOn", 40), ("KickIn_Left", 3), ("PlayOn", 30), ("corner_kick_right", 3),
               ("PlayOn", 30), ("goal_kick_left", 3), ("PlayOn", 20), ("Goal_Left", 3),
               ("KickOff_Right", 2), ("PlayOn", 30), ("KickIn_Right", 3), ("PlayOn", 20),
               ("Goal_Right", 3), ("KickOff_Left", 2)]
    left = minutes * 60.0 - 3
    modes = [("BeforeKickOff", 2), ("KickOff_Left", 1)]
    while left > 0:
        for mode, seconds in pattern:
            if left <= 0:
                break
            modes.append((mode, min(seconds, left)))
            left -= seconds
    return ",".join("%s:%g" % m for m in modes) + ",GameOver:2"


def ball_moves(minutes):
    rnd = random.Random(7)
    return ["--ball=%.1f,%.1f@%d" % (rnd.uniform(-9, 9), rnd.uniform(-6, 6), t)
            for t in range(0, minutes * 60, 15)]


def rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def last_cycle(record):
    """The cycle of the last whole line of the record file."""
    try:
        with open(record, "rb") as f:
            f.seek(0, os.SEEK_END)
            size = f.tell()
            f.seek(max(0, size - 4096))
            lines = f.read().split(b"\n")
        for line in reversed(lines[:-1]):
            m = re.match(rb'\{"cycle":(\d+)', line)
            if m:
                return int(m.group(1))
    except OSError:
        pass
    return 0


def player_pids(team_dir):
    pids = {}
    for unum in range(1, 12):
        try:
            with open(os.path.join(team_dir, "player%d.pid" % unum)) as f:
                pids[unum] = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return pids


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--minutes", type=int, default=10)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--out", default=os.path.join(ROOT, "logs", "soak"))
    args = ap.parse_args()

    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        if name in ("server.log", "record.jsonl", "memory.tsv"):
            os.remove(os.path.join(out, name))
    server_bin = os.path.join(args.build, "tools", "server", "practice_server")
    player_bin = os.path.join(args.build, "player")
    for path in (server_bin, player_bin):
        if not os.access(path, os.X_OK):
            sys.exit("soak: %s is missing; build first (./test.sh or ./play.sh)" % path)
    record = os.path.join(out, "record.jsonl")
    server_log = open(os.path.join(out, "server.log"), "w")
    server = subprocess.Popen(
        [server_bin, "--port=0", "--players=22", "--timeline=" + timeline(args.minutes),
         "--record=" + record, "--wall-limit=%d" % (args.minutes * 60 * 20)] + ball_moves(args.minutes),
        stdout=server_log, stderr=subprocess.STDOUT)
    port = None
    for _ in range(500):
        m = re.search(r"listening on [0-9.]+:(\d+)", open(server_log.name).read())
        if m:
            port = m.group(1)
            break
        time.sleep(0.02)
    if port is None:
        server.kill()
        sys.exit("soak: the practice server did not start; see %s" % server_log.name)

    teams = {}
    for team in ("Alpha", "Beta"):
        team_dir = os.path.join(out, team)
        env = dict(os.environ, LOG_DIR=team_dir, PLAYER=player_bin)
        subprocess.run([os.path.join(ROOT, "tools", "launch", "start.sh"), "127.0.0.1", port, team],
                       env=env, check=True, stdout=subprocess.DEVNULL)
        teams[team] = team_dir
        if team == "Alpha":  # the first team to join plays on the left
            while "joined at" not in open(server_log.name).read():
                time.sleep(0.05)

    # Samples: (cycle, {(team, unum): rss in kB}).
    pids = {(t, u): p for t, d in teams.items() for u, p in player_pids(d).items()}
    samples = []
    started = time.time()
    memory = open(os.path.join(out, "memory.tsv"), "w")
    memory.write("cycle\t" + "\t".join("%s%d" % k for k in sorted(pids)) + "\n")
    while server.poll() is None:
        cycle = last_cycle(record)
        rss = {k: rss_kb(p) for k, p in pids.items()}
        samples.append((cycle, rss))
        memory.write("%d\t%s\n" % (cycle, "\t".join(str(rss[k]) for k in sorted(pids))))
        memory.flush()
        time.sleep(1)
    wall = time.time() - started
    # Players leave after GameOver (or when the server goes); give them time.
    deadline = time.time() + 10
    while time.time() < deadline and any(os.path.exists(os.path.join(d, "player%d.pid" % u))
                                         for d in teams.values() for u in range(1, 12)):
        time.sleep(0.2)
    subprocess.run([os.path.join(ROOT, "tools", "launch", "kill.sh"), "Alpha"],
                   env=dict(os.environ, LOG_DIR=teams["Alpha"]), stdout=subprocess.DEVNULL)
    subprocess.run([os.path.join(ROOT, "tools", "launch", "kill.sh"), "Beta"],
                   env=dict(os.environ, LOG_DIR=teams["Beta"]), stdout=subprocess.DEVNULL)

    # The record: the match runs from the first change of play mode to GameOver.
    first = last = None
    answered = {}
    late = 0
    complaints = {}
    sides = {"left": "Alpha", "right": "Beta"}
    with open(record) as f:
        for line in f:
            e = json.loads(line)
            ev = e.get("event")
            if ev == "playmode":
                if first is None:
                    first = e["cycle"]
                if e["mode"] == "GameOver":
                    last = e["cycle"]
            elif ev == "recv" and not e["msg"].startswith("(beam "):
                answered.setdefault((sides.get(e["side"]), e["unum"]), set()).add(e["cycle"])
            elif ev in ("timeout", "unparsed", "refused", "say_refused"):
                complaints[ev] = complaints.get(ev, 0) + 1
                late += ev == "timeout"
    if first is None or last is None:
        print("soak: the match did not run to GameOver; see %s" % server_log.name)
        return 1
    cycles = set(range(first, last))

    ok = True
    print("%-8s %5s %9s %10s %10s %9s %6s" % ("player", "status", "missed", "rss@1min", "rss max", "growth", "check"))
    start_cycle = first + CYCLES_PER_MINUTE
    for key in sorted(pids):
        team, unum = key
        try:
            status = int(open(os.path.join(teams[team], "player%d.status" % unum)).read())
        except (OSError, ValueError):
            status = -1
        missed = len(cycles - answered.get(key, set()))
        after = [s[1][key] for s in samples if s[0] >= start_cycle and s[1][key] is not None]
        base = after[0] if after else None
        peak = max(after) if after else None
        growth = peak - base if after else None
        log = open(os.path.join(teams[team], "player%d.log" % unum), errors="replace").read()
        crashed = status < 0 or status >= 128 or "runtime error" in log or "Sanitizer" in log
        good = not crashed and missed == 0 and growth is not None and growth < GROWTH_LIMIT_KB
        ok = ok and good
        print("%-8s %5d %9d %10s %10s %9s %6s" % ("%s%d" % key, status, missed, base, peak, growth,
                                                 "ok" if good else "FAIL"))
    sim = (last - first) * 0.02
    print("match: %d cycles (%.0f simulated s) in %.0f wall s, %.1f simulated s per wall s"
          % (last - first, sim, wall, sim / wall if wall > 0 else 0))
    print("server complaints: %s" % (complaints or "none"))
    print("soak: %s (logs in %s)" % ("passed" if ok and not complaints else "FAILED", out))
    return 0 if ok and not complaints else 1


if __name__ == "__main__":
    sys.exit(main())
