"""The summary printed after a real match: goals with their scorers, how
near the ball came to each goal, one line of figures per player (all from
the server's truth), stuck players, set plays, the say items our players
sent, what the server's log complains about, and how each process ended."""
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
# "Within 2 m of the goal with the ball" is judged at this distance of the
# ball from the goal-line centre.
NEAR_GOAL = 2.0
# The distance the rules keep the other side from the ball at a set play.
RULE_DISTANCE = 2.0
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


def _team_table(out, frames, side, team, team_dir, all_kicks):
    """The per-player lines of one team; returns the field players' upright
    shares."""
    out.append("%s (%s), from the server's truth (upright: share of play time on its feet; walked: torso path while upright):"
               % (team, side))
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
    return shares


def _goal_lines(out, frames, names, pictures):
    score, _ = truth.goals(frames)
    out.append("Goals: %s (left) %d, %s (right) %d"
               % (names.get("left", "left"), score[0], names.get("right", "right"), score[1]))
    for n, g in enumerate(truth.goal_details(frames), 1):
        team = names.get(g["side"], g["side"])
        if g["scorer"] is not None:
            who = "scored by %d (its last touch at %.1f s)" % (g["scorer"], g["scorer_time"])
        else:
            who = "no robot of %s touched the ball since the previous goal" % team
        if g["last"] is not None and g["last"][0] != g["side"]:
            who += "; last touch by %s %d" % (names.get(g["last"][0], g["last"][0]), g["last"][1])
        picture_name = pictures[n - 1] if pictures and n <= len(pictures) else None
        out.append("  goal %d at %.1f s (half %s): %s, %s%s"
                   % (n, g["time"], frames[g["index"]].get("half", "?"), team, who,
                      "; picture %s" % picture_name if picture_name else ""))
    return score


def _goal_approach_lines(out, frames, names, score):
    out.append("Ball nearest to the goal each side attacks (goal-line centre; the mark is %.0f m):" % NEAR_GOAL)
    verdict = []
    for k, side in ((0, "left"), (1, "right")):
        d, t = truth.closest_to_goal(frames, side)
        reached = score[k] > 0 or (d is not None and d <= NEAR_GOAL)
        verdict.append(reached)
        where = "no ball seen" if d is None else "%.2f m at %.1f s" % (d, t)
        out.append("  %s (%s): %s, %d goal%s" % (names.get(side, side), side, where, score[k],
                                                 "" if score[k] == 1 else "s"))
    out.append("Both sides score or come within %.0f m of the goal with the ball: %s"
               % (NEAR_GOAL, "yes" if all(verdict) else "no"))


def _stuck_lines(out, frames, teams):
    out.append("Stuck players (within %.1f m of one spot for %.0f s of PlayOn while the ball is over %.0f m away;"
               " the goalie is exempt, and so are defenders 2 and 3 at their goal-mouth places):"
               % (truth.STUCK_RADIUS, truth.STUCK_SECONDS, truth.STUCK_BALL))
    for side, team in teams:
        found = []
        held = []
        for unum in range(2, 12):
            for start, end, (x, y) in truth.stuck_spells(frames, side, unum):
                spell = "%d (%.1f-%.1f s near (%.2f, %.2f))" % (unum, start, end, x, y)
                (held if truth.at_post(side, unum, (x, y)) else found).append(spell)
        out.append("  %s: %s" % (team, "; ".join(found) if found else "none"))
        if held:
            out.append("  %s holding the goal mouth: %s" % (team, "; ".join(held)))


def _set_play_lines(out, frames, names):
    plays = truth.set_plays(frames)
    all_touches = truth.touches(frames)
    out.append("Set plays: %d (reached: a torso of the taker within %.1f m of the ball before the mode ended;"
               " taken: a touch started play before the ball was dropped at %.0f s;"
               " the rules keep the other side %.0f m away)"
               % (len(plays), truth.SET_PLAY_REACH, truth.SET_PLAY_DROP, RULE_DISTANCE))
    for p in plays:
        other = "right" if p["side"] == "left" else "left"
        if p["reached"] is not None:
            reached = "reached by %d at %.1f s" % p["reached"]
        else:
            reached = "not reached"
        if p["outcome"] == "taken":
            reached += ", taken after %.1f s" % (p["end"] - p["start"])
        elif p["outcome"] == "dropped":
            reached += ", ball dropped"
        if p["closest_other"] is not None:
            d, unum = p["closest_other"]
            closest = "%s closest %.2f m (%d)%s" % (names.get(other, other), d, unum,
                                                    " NEARER THAN %.0f m" % RULE_DISTANCE if d < RULE_DISTANCE else "")
        else:
            closest = "%s not seen" % names.get(other, other)
        # Play started by the taker's touch: it must leave the ball to another robot.
        after = ""
        if p["outcome"] == "taken" and p["reached"] is not None:
            a = truth.after_set_play(p, all_touches)
            parts = []
            if a["taker_again"] is not None:
                parts.append("taker again at %.1f s" % a["taker_again"])
            if a["mate"] is not None:
                parts.append("team-mate %d %.1f s later" % (a["mate"][1], a["mate"][0] - p["end"]))
            else:
                parts.append("no team-mate touch")
            after = "; after it: " + ", ".join(parts)
        out.append("  %-20s %6.1f-%6.1f s  %s: %s; %s; then %s%s"
                   % (p["mode"], p["start"], p["end"], names.get(p["side"], p["side"]), reached, closest,
                      p["next"] or "the end", after))
    for side in sorted({p["side"] for p in plays}):
        own = [p for p in plays if p["side"] == side]
        kept = [p for p in plays if p["side"] != side and p["closest_other"] is not None]
        line = "  %s's set plays: %d, taken %d, reached %d, ball dropped %d" % (
            names.get(side, side), len(own), sum(p["outcome"] == "taken" for p in own),
            sum(p["reached"] is not None for p in own), sum(p["outcome"] == "dropped" for p in own))
        if kept:
            line += "; at the other side's, nearest %.2f m" % min(p["closest_other"][0] for p in kept)
        out.append(line)


def _say_lines(out, say):
    if say is None:
        out.append("Say items: no record of the say proxy")
        return
    out.append("Say items, as the say proxy between our players and the server saw them (heard back: the"
               " speaker's own hear item):")
    refused = malformed = 0
    for p in say.get("players", []):
        refused += p.get("refused", 0)
        malformed += p.get("malformed", 0)
        if not p.get("say") and not p.get("refused") and not p.get("malformed"):
            continue
        reasons = ", ".join("%s %d" % kv for kv in sorted(p.get("reasons", {}).items()))
        out.append("  %s %s: %d commands, %d say items, %d refused%s, %d heard back%s"
                   % (p.get("team", "?"), p.get("unum", "?"), p.get("commands", 0), p.get("say", 0),
                      p.get("refused", 0), " (%s)" % reasons if reasons else "", p.get("heard_self", 0),
                      ", %d malformed commands" % p["malformed"] if p.get("malformed") else ""))
    silent = sum(1 for p in say.get("players", []) if not p.get("say"))
    out.append("  %d of %d players said nothing" % (silent, len(say.get("players", []))))
    out.append("say items refused: %d" % refused)
    if malformed:
        out.append("malformed commands: %d" % malformed)


def render(frames, ours, opponent, header, server_log, processes, say=None, pictures=None):
    """The summary text. ours / opponent: (side, team name, team folder or
    None); processes: [(name, ending text)] of the other processes; say: the
    say proxy's record (or None); pictures: the file names of the goal
    pictures, in goal order."""
    out = [header]
    if frames:
        last = frames[-1]
        out.append("Truth: %d monitor frames, game time %.2f to %.2f s, last play mode %s"
                   % (len(frames), frames[0]["time"], last["time"], last.get("pm")))
    else:
        out.append("Truth: no monitor frames")
    names = {ours[0]: ours[1], opponent[0]: opponent[1]}
    score = _goal_lines(out, frames, names, pictures)
    _goal_approach_lines(out, frames, names, score)
    all_kicks = truth.kicks(frames)
    out.append("")
    _team_table(out, frames, ours[0], ours[1], ours[2], all_kicks)
    out.append("")
    if opponent[2]:
        _team_table(out, frames, opponent[0], opponent[1], opponent[2], all_kicks)
    else:
        theirs = [k for k in all_kicks if k[1] == opponent[0]]
        falls = sum(truth.falls_and_getups(frames, opponent[0], u)[0] for u in range(1, 12))
        out.append("%s: %d kicks, %d falls" % (opponent[1], len(theirs), falls))
    out.append("")
    teams = [(ours[0], ours[1])] + ([(opponent[0], opponent[1])] if opponent[2] else [])
    _stuck_lines(out, frames, teams)
    out.append("")
    _set_play_lines(out, frames, names)
    out.append("")
    _say_lines(out, say)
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
