"""The summary printed after a real match: goals, one line of figures per
player of our team (all from the server's truth), what the server's log
complains about, and how each process ended."""
import os
import re
import statistics

import truth

# Lines every run of this server prints; they are not complaints.
_NORMAL = (
    "OpenGLServer not found",
    "cannot find TextureServer",
    "FPSController",
    "recv returned error on a client socket 'Success'",
    "SimulationServer not found",
)
_COMPLAINT = re.compile(r"error|warning|invalid|refus|illegal|can't|cannot|unknown|fail", re.I)


def server_complaints(text):
    """[(line, count)] of the server log's complaint lines, in order of first
    appearance, with numbers folded so repeats are counted together."""
    counts = {}
    for line in text.splitlines():
        line = line.strip()
        if not line or not _COMPLAINT.search(line) or any(n in line for n in _NORMAL):
            continue
        key = re.sub(r"\d+(\.\d+)?", "N", line)[:160]
        counts[key] = counts.get(key, 0) + 1
    return list(counts.items())


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as fh:
            return fh.read()
    except OSError:
        return None


def player_ending(team_dir, unum):
    """How player unum of a team folder ended: (status text, goodbye seen)."""
    status = read_text(os.path.join(team_dir, "player%d.status" % unum))
    log = read_text(os.path.join(team_dir, "player%d.log" % unum)) or ""
    if status is None:
        text = "still running" if os.path.exists(os.path.join(team_dir, "player%d.pid" % unum)) else "no status"
    else:
        text = "exit " + status.strip()
    return text, " Bye Bye!" in log


def _pct(v):
    return "   -  " if v is None else "%5.1f %%" % (100 * v)


def _metres(v):
    return "    -  " if v is None else "%6.2f m" % v


def render(frames, ours, opponent, header, server_log, processes):
    """The summary text. ours / opponent: (side, team name, team folder or
    None); processes: [(name, ending text)] of the other processes."""
    out = [header]
    if frames:
        last = frames[-1]
        out.append("Truth: %d monitor frames, game time %.2f to %.2f s, last play mode %s"
                   % (len(frames), frames[0]["time"], last["time"], last.get("pm")))
    else:
        out.append("Truth: no monitor frames")
    score, goal_events = truth.goals(frames)
    names = {ours[0]: ours[1], opponent[0]: opponent[1]}
    out.append("Goals: %s (left) %d, %s (right) %d%s"
               % (names.get("left", "left"), score[0], names.get("right", "right"), score[1],
                  "".join("; %s scored at %.1f s" % (names.get(s, s), t) for t, s in goal_events)))
    all_kicks = truth.kicks(frames)
    side, team, team_dir = ours
    out.append("")
    out.append("%s, from the server's truth (upright: share of play time; walked: torso path while upright):"
               % team)
    out.append(" unum  upright  falls  get-ups   walked  closest ball  kicks  ended")
    shares = []
    for unum in range(1, 12):
        f = truth.player_figures(frames, side, unum, all_kicks)
        ending = ""
        if team_dir:
            status, bye = player_ending(team_dir, unum)
            ending = status + (", Bye Bye! seen" if bye else ", no Bye Bye!")
        if not f["seen"]:
            out.append(" %4d  never seen by the monitor  %s" % (unum, ending))
            continue
        if unum != 1 and f["upright_share"] is not None:
            shares.append(f["upright_share"])
        out.append(" %4d  %s  %5d  %7d  %s      %s  %5d  %s"
                   % (unum, _pct(f["upright_share"]), f["falls"], f["getups"], _metres(f["walked"]),
                      _metres(f["closest_ball"]), f["kicks"], ending))
    if shares:
        out.append("Field players upright: median %s, lowest %s, highest %s"
                   % (_pct(statistics.median(shares)).strip(), _pct(min(shares)).strip(),
                      _pct(max(shares)).strip()))
    theirs = [k for k in all_kicks if k[1] != side]
    out.append("Kicks by %s: %d" % (opponent[1], len(theirs)))
    if opponent[2]:
        falls = sum(truth.falls_and_getups(frames, opponent[0], u)[0] for u in range(1, 12))
        out.append("Falls of %s: %d" % (opponent[1], falls))
    out.append("")
    if server_log is None:
        out.append("Server log: not found")
    else:
        complaints = server_complaints(server_log)
        if complaints:
            out.append("Server log, complaints (numbers folded to N):")
            for line, count in complaints:
                out.append("  %4d x %s" % (count, line))
        else:
            out.append("Server log: no refusals or errors")
        out.append("  (this server drops an illegal say item without a word, so none can show here)")
    out.append("")
    out.append("Processes:")
    if opponent[2]:
        for unum in range(1, 12):
            status, bye = player_ending(opponent[2], unum)
            processes = processes + [("%s %d" % (opponent[1], unum),
                                      status + (", Bye Bye! seen" if bye else ", no Bye Bye!"))]
    for name, ending in processes:
        out.append("  %s: %s" % (name, ending))
    return "\n".join(out) + "\n"
