"""Match events from the truth of a hand-made two-half match
(match_story.py): touches, goals with their scorers, how near the ball came
to each goal, stuck players, set plays, and the lines of the summary that
report them."""
import contextlib
import io
import json
import math
import os
import re
import tempfile
import unittest

import match_story
import realmatch
import report
import truth


class Events(unittest.TestCase):
    def setUp(self):
        self.frames = truth.read_truth(match_story.frames_json())

    def test_touches_are_kicks_and_contacts_not_stops_or_placements(self):
        # The ball stopping at (8, 0) with nobody near, the trainer's jumps
        # back to the centre and the referee's placement for the kick-in are
        # no touches; a robot standing 0.2-0.35 m from a still ball is none.
        self.assertEqual(truth.touches(self.frames),
                         [(1.0, "left", 9), (10.0, "left", 9), (22.0, "right", 3), (40.0, "right", 4)])

    def test_touch_by_contact(self):
        cases = [  # (torso distance from a still ball, touched)
            (0.10, True), (0.15, True), (0.16, False), (0.4, False)]
        for d, touched in cases:
            with self.subTest(distance=d):
                frames = [{"time": 0.1 * k, "pm": "PlayOn", "ball": [1.0, 0.0, 0.042],
                           "robots": [{"side": "right", "unum": 6, "pos": [1.0 + d, 0.0, 0.4]}]}
                          for k in range(3)]
                got = truth.touches(frames)
                self.assertEqual(got, [(round(0.1 * k, 6), "right", 6) for k in range(3)] if touched else [])

    def test_goals_name_the_last_of_the_scoring_side_to_touch(self):
        got = [(g["time"], g["side"], g["scorer"], g["scorer_time"], g["last"])
               for g in truth.goal_details(self.frames)]
        self.assertEqual(got, [
            (11.0, "left", 9, 10.0, ("left", 9)),
            (25.0, "left", None, None, ("right", 3)),   # right 3 put it in its own goal
        ])

    def test_ball_path_before_a_goal(self):
        first = truth.goal_details(self.frames)[0]
        path = truth.ball_path(self.frames, first["index"], 2.0)
        # Frames 9.0 to 11.0 s: the ball at (8, 0) until 10 s, then 0.6 m a frame.
        self.assertEqual(len(path), 11)
        self.assertEqual(path[0][:2], [8.0, 0.0])
        self.assertAlmostEqual(path[-1][0], 10.8)

    def test_closest_to_the_goal_each_side_attacks(self):
        cases = [("left", 0.1, 10.8), ("right", 10.5, 0.0)]
        for side, d, t in cases:
            with self.subTest(side=side):
                got_d, got_t = truth.closest_to_goal(self.frames, side)
                self.assertAlmostEqual(got_d, d, places=6)
                self.assertAlmostEqual(got_t, t, places=6)

    def test_stuck_spells(self):
        cases = [  # (unum, spells)
            (1, [(1.0, 150.0, (-10.0, 0.0))]),   # listed here; the summary exempts the goalie
            (5, [(1.0, 150.0, (-6.0, 3.0))]),    # set plays and the half time neither count nor break
            (6, [(60.0, 150.0, (-7.0, -4.0))]),  # 40.6 s before its move: too short
            (7, []),                             # the ball came within 3 m
            (9, [(30.4, 150.0, (-4.0, -5.0))]),  # beamed in half 2, then still
            (10, []),                            # walks a circle: never 0.5 m from a spot for long
        ]
        for unum, spells in cases:
            with self.subTest(unum=unum):
                got = truth.stuck_spells(self.frames, "left", unum)
                self.assertEqual([(round(a, 6), round(b, 6), p) for a, b, p in got], spells)

    def test_defender_posts(self):
        cases = [  # (side, unum, spot, at its post)
            ("left", 2, (-9.6, 1.1), True),
            ("left", 2, (-9.5, 1.75), False),   # 0.55 m off
            ("left", 3, (-9.5, -1.2), True),
            ("left", 3, (-9.5, 1.2), False),    # the other defender's place
            ("right", 2, (9.5, -1.2), True),    # mirrored for the right side
            ("right", 2, (-9.5, 1.2), False),
            ("left", 4, (-9.5, 1.2), False),    # only 2 and 3 hold a place
            ("left", 1, (-10.0, 0.0), False),
        ]
        for side, unum, spot, expected in cases:
            with self.subTest(side=side, unum=unum, spot=spot):
                self.assertIs(truth.at_post(side, unum, spot), expected)

    def test_set_plays(self):
        got = [(p["mode"], p["side"], p["start"], p["end"], p["next"], p["reached"],
                (round(p["closest_other"][0], 3), p["closest_other"][1]), p["outcome"])
               for p in truth.set_plays(self.frames)]
        self.assertEqual(got, [
            ("KickOff_Left", "left", 0.0, 1.0, "PlayOn", (9, 0.8), (round(math.hypot(2.5, 1.5), 3), 4), "taken"),
            ("KickOff_Right", "right", 14.0, 20.0, "PlayOn", None, (round(math.hypot(0.5, 0.5), 3), 9), "taken"),
            ("KickOff_Right", "right", 28.0, 29.0, "PlayOn", (4, 28.0), (round(math.hypot(0.5, 0.5), 3), 9),
             "taken"),
            ("KickOff_Right", "right", 30.0, 30.4, "PlayOn", (4, 30.0), (round(math.hypot(3, 5), 3), 7), "taken"),
            ("KickIn_Left", "left", 45.0, 50.0, "PlayOn", (7, 48.0), (round(math.hypot(1.5, 1.2), 3), 2), "taken"),
        ])

    def test_set_play_closest_other_counts_once_the_ball_lies_still(self):
        # A goal kick for the right side begins with the ball rolling past
        # left 7, 0.3 m away; a second later the referee places the ball at
        # (9.5, 0) and moves 7 off to 4 m.
        def frame(k):
            rolling = k < 5
            ball = [10.4 + 0.05 * k, 2.0, 0.04] if rolling else [9.5, 0.0, 0.04]
            seven = [10.4, 2.3, 0.33] if rolling else [5.5, 0.0, 0.33]
            return json.dumps({"time": 80 + 0.2 * k, "pm": "goal_kick_right" if k < 15 else "PlayOn",
                               "ball": ball, "robots": [{"side": "left", "unum": 7, "pos": seven,
                                                         "up": [0, 0, 1], "upright": True}]})
        plays = truth.set_plays(truth.read_truth(frame(k) for k in range(20)))
        self.assertEqual(len(plays), 1)
        d, unum = plays[0]["closest_other"]
        self.assertEqual(unum, 7)
        self.assertAlmostEqual(d, 4.0, places=6)

    def test_after_a_set_play_the_first_touches_by_others(self):
        plays = truth.set_plays(self.frames)
        touches = truth.touches(self.frames)
        got = [truth.after_set_play(p, touches) for p in plays]
        # The left kick-off: left 9 takes it at 1.0 s and touches it again
        # at 10.0 s before anyone else; right 3 is the next other robot.
        self.assertEqual(got[0], {"mate": None, "other": (22.0, "right", 3), "taker_again": 10.0})
        # Play started without a robot at the ball: nothing is told.
        self.assertEqual(got[1], {"mate": None, "other": None, "taker_again": None})
        cases = [  # (touches after a left kick-off taken by 8, ending at 2.0 s; expected)
            ([(2.2, "left", 8), (30.0, "left", 7)], {"mate": (30.0, 7), "other": (30.0, "left", 7), "taker_again": None}),
            ([(12.0, "right", 4), (15.0, "left", 8), (31.0, "left", 9)],
             {"mate": (31.0, 9), "other": (12.0, "right", 4), "taker_again": None}),
            ([(2.6, "left", 8), (20.0, "left", 10)], {"mate": (20.0, 10), "other": (20.0, "left", 10), "taker_again": 2.6}),
        ]
        play = {"side": "left", "end": 2.0, "reached": (8, 1.5), "outcome": "taken"}
        for later, expected in cases:
            with self.subTest(touches=later):
                self.assertEqual(truth.after_set_play(play, [(1.9, "left", 8)] + later), expected)
        self.assertEqual(truth.after_set_play(dict(play, outcome="dropped"), [(30.0, "left", 7)]),
                         {"mate": None, "other": None, "taker_again": None})

    def test_set_play_outcome(self):
        cases = [  # (length of the mode, next mode, outcome)
            (6.2, "PlayOn", "taken"),
            (14.88, "PlayOn", "taken"),
            (14.92, "PlayOn", "dropped"),     # within a frame of the drop time
            (15.0, "PlayOn", "dropped"),
            (3.0, "free_kick_right", "other"),  # a second touch of the taker
            (2.0, "Goal_Left", "other"),
            (8.0, None, "other"),             # the record ends in the set play
        ]
        for duration, nxt, expected in cases:
            with self.subTest(duration=duration, next=nxt):
                self.assertEqual(truth.set_play_outcome(duration, nxt), expected)

    def test_set_play_names(self):
        cases = [("KickIn_Right", ("kick-in", "right")), ("corner_kick_left", ("corner kick", "left")),
                 ("goal_kick_right", ("goal kick", "right")), ("free_kick_left", ("free kick", "left")),
                 ("direct_free_kick_right", ("direct free kick", "right")), ("PlayOn", None),
                 ("Goal_Left", None), ("offside_left", None), (None, None)]
        for name, expected in cases:
            with self.subTest(mode=name):
                self.assertEqual(truth.set_play_of(name), expected)


class SummaryLines(unittest.TestCase):
    def setUp(self):
        self.frames = truth.read_truth(match_story.frames_json())
        self.text = report.render(self.frames, ("left", "Ours", None), ("right", "Them", None), "A match", "", [],
                                  say=None, pictures=["goal1.svg", "goal2.svg"])

    def test_goal_lines(self):
        self.assertIn("Goals: Ours (left) 2, Them (right) 0\n"
                      "  goal 1 at 11.0 s (half 1): Ours, scored by 9 (its last touch at 10.0 s); picture goal1.svg\n"
                      "  goal 2 at 25.0 s (half 1): Ours, no robot of Ours touched the ball since the previous goal;"
                      " last touch by Them 3; picture goal2.svg\n", self.text)

    def test_goal_approach_verdict(self):
        self.assertIn("  Ours (left): 0.10 m at 10.8 s, 2 goals\n  Them (right): 10.50 m at 0.0 s, 0 goals\n"
                      "Both sides score or come within 2 m of the goal with the ball: no\n", self.text)

    def test_stuck_lines_leave_out_the_goalie_and_the_goal_mouth(self):
        line = [s for s in self.text.splitlines() if s.startswith("  Ours: ")][0]
        self.assertEqual(line, "  Ours: 3 (1.0-150.0 s near (-7.00, -1.20)); 5 (1.0-150.0 s near (-6.00, 3.00));"
                               " 6 (60.0-150.0 s near (-7.00, -4.00)); 9 (30.4-150.0 s near (-4.00, -5.00))")
        held = [s for s in self.text.splitlines() if s.startswith("  Ours holding")]
        self.assertEqual(held, ["  Ours holding the goal mouth: 2 (1.0-150.0 s near (-9.60, 1.10))"])

    def test_set_play_lines_flag_the_other_side_too_near(self):
        lines = [s for s in self.text.splitlines() if "; then " in s]
        self.assertEqual(len(lines), 5)
        self.assertIn("KickOff_Left", lines[0])
        self.assertIn("Ours: reached by 9 at 0.8 s, taken after 1.0 s; Them closest 2.92 m (4); then PlayOn", lines[0])
        self.assertTrue(lines[0].endswith("; after it: taker again at 10.0 s, no team-mate touch"), lines[0])
        self.assertIn("Them: not reached, taken after 6.0 s; Ours closest 0.71 m (9) NEARER THAN 2 m", lines[1])
        self.assertIn("Ours: reached by 7 at 48.0 s, taken after 5.0 s; Them closest 1.92 m (2) NEARER THAN 2 m",
                      lines[4])

    def test_set_play_counts_by_side(self):
        # Ours took and reached both of theirs and came within 0.71 m at one of
        # the other side's three kick-offs; Them reached two of three.
        self.assertIn("  Ours's set plays: 2, taken 2, reached 2, ball dropped 0; at the other side's, nearest 0.71 m\n"
                      "  Them's set plays: 3, taken 3, reached 2, ball dropped 0; at the other side's, nearest 1.92 m\n",
                      self.text)

    def test_say_lines(self):
        say = {"players": [
            {"team": "Ours", "unum": 1, "commands": 500, "say": 500, "refused": 2, "reasons": {"quote": 2},
             "heard_self": 497},
            {"team": "Ours", "unum": 3, "commands": 500, "say": 71, "refused": 0, "heard_self": 71,
             "malformed": 1},
            {"team": "Ours", "unum": 4, "commands": 500, "say": 0, "refused": 0, "heard_self": 0},
        ]}
        text = report.render(self.frames, ("left", "Ours", None), ("right", "Them", None), "A match", "", [],
                             say=say)
        self.assertIn("  Ours 1: 500 commands, 500 say items, 2 refused (quote 2), 497 heard back\n", text)
        self.assertIn("  Ours 3: 500 commands, 71 say items, 0 refused, 71 heard back, 1 malformed commands\n", text)
        self.assertIn("  1 of 3 players said nothing\nsay items refused: 2\nmalformed commands: 1\n", text)
        self.assertIn("Say items: no record of the say proxy", self.text)


class GoalPictures(unittest.TestCase):
    def test_one_picture_per_goal_named_in_the_summary(self):
        folder = tempfile.mkdtemp(prefix="realmatch-goals-")
        path = os.path.join(folder, "truth.jsonl")
        with open(path, "w") as fh:
            fh.write("\n".join(match_story.frames_json()) + "\n")
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = realmatch.main(["summary", "--truth=" + path, "--ours=left:Ours", "--opponent=right:Them",
                                     "--pictures=" + folder])
        self.assertEqual(status, 0)
        self.assertIn("; picture goal1.svg", out.getvalue())
        self.assertIn("; picture goal2.svg", out.getvalue())
        self.assertEqual(sorted(f for f in os.listdir(folder) if f.endswith(".svg")), ["goal1.svg", "goal2.svg"])
        with open(os.path.join(folder, "goal1.svg")) as fh:
            first = fh.read()
        with open(os.path.join(folder, "goal2.svg")) as fh:
            second = fh.read()
        # Goal 1: the ball's path over the 6 s before (frames 5.0 to 11.0 s),
        # from (8, 0) to the net, and the scorer, left 9 at (7.8, 0),
        # ringed; every robot of the frame drawn.
        points = re.search(r'class="ball-path" points="([^"]*)"', first).group(1).split()
        self.assertEqual(len(points), 31)
        self.assertEqual(points[0], "800.0,340.0")      # (8, 0) at 5.0 s
        self.assertEqual(points[-1], "912.0,340.0")     # (10.8, 0) at 11.0 s
        self.assertIn('<circle class="highlight" cx="792.0" cy="340.0"', first)
        self.assertEqual(first.count('class="robot"'), 12)
        self.assertIn("goal 1 at 11.0 s: Ours, scored by 9", first)
        # Goal 2 went in off right 3: no scorer to ring.
        self.assertNotIn('class="highlight"', second)
        self.assertIn("goal 2 at 25.0 s: Ours, no robot of the side touched it", second)


if __name__ == "__main__":
    unittest.main()
