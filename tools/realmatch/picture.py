"""An SVG picture of one truth frame, drawn like the practice server's: the
field and goals, every robot where it truly is (filled in its team's colour
while upright, grey when down), the ball, and as rings where the players
last said they and the ball were (their printed "m_vSelfPos by ..." and
"vBallPos by ..." lines, in their team's own frame)."""
import math
import re

FIELD_LENGTH = 21.0
FIELD_WIDTH = 14.0
GOAL_HALF_WIDTH = 1.05
GOAL_DEPTH = 0.6
CENTRE_RADIUS = 2.0
SCALE = 40.0   # pixels per metre
MARGIN = 1.5   # metres around the field

COLOURS = {"left": "#1f5fd0", "right": "#d02f1f"}

_TRIPLE = re.compile(r"\(\s*([-+0-9.eE]+)\s+([-+0-9.eE]+)\s+([-+0-9.eE]+)\s*\)")


def last_position(text, key):
    """The (x, y, z) written after the last line starting with key, or None."""
    found = None
    for line in text.splitlines():
        at = line.find(key)
        if at < 0:
            continue
        m = _TRIPLE.search(line, at + len(key))
        if not m:
            continue
        try:
            v = tuple(float(g) for g in m.groups())
        except ValueError:
            continue
        if all(math.isfinite(x) for x in v):
            found = v
    return found


def read_belief(text):
    """What a player's console last said: (own position, ball position), each
    (x, y, z) in its team's frame or None."""
    return last_position(text, "m_vSelfPos by "), last_position(text, "vBallPos by ")


def read_belief_file(path, tail=65536):
    """read_belief of the last tail bytes of a console log (a player prints
    its position every cycle, so the end holds the latest)."""
    try:
        with open(path, "rb") as fh:
            fh.seek(0, 2)
            size = fh.tell()
            fh.seek(max(0, size - tail))
            return read_belief(fh.read().decode("utf-8", "replace"))
    except OSError:
        return None, None


def to_field(side, p):
    """A point of a team's own frame in the field frame (the right team plays
    towards -x)."""
    if side == "right":
        return -p[0], -p[1]
    return p[0], p[1]


def _px(x):
    return (x + FIELD_LENGTH / 2 + MARGIN) * SCALE


def _py(y):
    return (FIELD_WIDTH / 2 + MARGIN - y) * SCALE


def _n(v):
    return "%.1f" % v


def _escape(s):
    out = []
    for c in str(s):
        if c == "<":
            out.append("&lt;")
        elif c == ">":
            out.append("&gt;")
        elif c == "&":
            out.append("&amp;")
        elif " " <= c <= "~":
            out.append(c)
    return "".join(out)


def _field(o):
    hx, hy = FIELD_LENGTH / 2, FIELD_WIDTH / 2
    o.append('<rect x="0" y="0" width="%s" height="%s" fill="#2e7d32"/>'
             % (_n(_px(hx + MARGIN)), _n(_py(-hy - MARGIN))))
    o.append('<g stroke="white" stroke-width="2" fill="none">')
    o.append('<rect x="%s" y="%s" width="%s" height="%s"/>'
             % (_n(_px(-hx)), _n(_py(hy)), _n(FIELD_LENGTH * SCALE), _n(FIELD_WIDTH * SCALE)))
    o.append('<line x1="%s" y1="%s" x2="%s" y2="%s"/>' % (_n(_px(0)), _n(_py(hy)), _n(_px(0)), _n(_py(-hy))))
    o.append('<circle cx="%s" cy="%s" r="%s"/>' % (_n(_px(0)), _n(_py(0)), _n(CENTRE_RADIUS * SCALE)))
    for sx in (-1, 1):
        x0, x1 = sx * hx, sx * (hx + GOAL_DEPTH)
        o.append('<polyline points="%s,%s %s,%s %s,%s %s,%s"/>'
                 % (_n(_px(x0)), _n(_py(GOAL_HALF_WIDTH)), _n(_px(x1)), _n(_py(GOAL_HALF_WIDTH)),
                    _n(_px(x1)), _n(_py(-GOAL_HALF_WIDTH)), _n(_px(x0)), _n(_py(-GOAL_HALF_WIDTH))))
    o.append("</g>")


def _robot(o, r):
    colour = COLOURS[r["side"]]
    fill = colour if r.get("upright") else "#777777"
    cx, cy = _px(r["pos"][0]), _py(r["pos"][1])
    o.append('<g class="robot" data-side="%s" data-unum="%d" data-upright="%s">'
             '<circle cx="%s" cy="%s" r="9" fill="%s" stroke="%s" stroke-width="2"/>'
             '<text x="%s" y="%s" font-size="11" text-anchor="middle" fill="white">%d</text></g>'
             % (r["side"], r["unum"], "true" if r.get("upright") else "false", _n(cx), _n(cy), fill, colour,
                _n(cx), _n(cy + 4), r["unum"]))


def _belief(o, what, side, unum, own, truth, colour, radius):
    gx, gy = to_field(side, own)
    o.append('<g class="belief" data-what="%s" data-side="%s" data-unum="%d">'
             '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="2" stroke-dasharray="4,3"/>'
             '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="2"/></g>'
             % (what, side, unum, _n(_px(truth[0])), _n(_py(truth[1])), _n(_px(gx)), _n(_py(gy)), colour,
                _n(_px(gx)), _n(_py(gy)), _n(radius), colour))


def render_svg(frame, beliefs, ball_path=None, highlight=None, caption=""):
    """frame: one truth frame; beliefs: {(side, unum): (own, ball)} as
    read_belief gives them; ball_path: ball positions drawn as a line ending
    at the frame's ball (the last seconds before a goal); highlight: (side,
    unum) of a robot ringed in black (the scorer); caption: a line of text
    above the field."""
    w = _px(FIELD_LENGTH / 2 + MARGIN)
    h = _py(-FIELD_WIDTH / 2 - MARGIN) + 24
    o = ['<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
         % (_n(w), _n(h), _n(w), _n(h))]
    _field(o)
    teams = frame.get("teams") or ["", ""]
    score = frame.get("score") or [0, 0]
    o.append('<text x="8" y="%s" font-size="14" font-family="sans-serif">game %.2f  half %s  %s  %s %s : %s %s'
             '  (filled: true pose, grey when down; rings: what players believe, yellow for themselves, '
             'team colour for the ball)</text>'
             % (_n(h - 6), frame["time"], _escape(frame.get("half", "")), _escape(frame.get("pm", "")),
                _escape(teams[0] if len(teams) > 0 else ""), _escape(score[0] if len(score) > 0 else ""),
                _escape(score[1] if len(score) > 1 else ""), _escape(teams[1] if len(teams) > 1 else "")))
    if caption:
        o.append('<text x="8" y="16" font-size="14" font-family="sans-serif" fill="white">%s</text>'
                 % _escape(caption))
    if ball_path and len(ball_path) > 1:
        o.append('<polyline class="ball-path" points="%s" fill="none" stroke="orange" stroke-width="2"/>'
                 % " ".join("%s,%s" % (_n(_px(p[0])), _n(_py(p[1]))) for p in ball_path))
    for r in frame["robots"]:
        _robot(o, r)
        if highlight == (r["side"], r["unum"]):
            o.append('<circle class="highlight" cx="%s" cy="%s" r="14" fill="none" stroke="black" '
                     'stroke-width="3"/>' % (_n(_px(r["pos"][0])), _n(_py(r["pos"][1]))))
    ball = frame.get("ball")
    if ball is not None:
        o.append('<circle class="ball" cx="%s" cy="%s" r="5" fill="orange" stroke="black"/>'
                 % (_n(_px(ball[0])), _n(_py(ball[1]))))
    for (side, unum), (own, seen_ball) in sorted(beliefs.items()):
        truth = None
        for r in frame["robots"]:
            if r["side"] == side and r["unum"] == unum:
                truth = r["pos"]
        if own is not None and truth is not None:
            _belief(o, "self", side, unum, own, truth, "yellow", 14)
        if seen_ball is not None and ball is not None:
            _belief(o, "ball", side, unum, seen_ball, ball, COLOURS[side], 8)
    o.append("</svg>")
    return "\n".join(o) + "\n"
