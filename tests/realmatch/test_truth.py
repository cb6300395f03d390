"""The real-match figures from a hand-made truth sequence whose answers are
known: falls with and without get-ups, a stumble too short to count, walking
with sway and a jump, kicks near and far from robots and a placement, a goal."""
import json
import unittest

import truth

# Frames 0-4: BeforeKickOff, clock stopped at 0; from frame 5 on one frame
# every 0.1 s (times 0.0 to 9.9): the kick-off (5-9), play with a free kick
# (40-49), and GameOver from frame 100.
N = 105


def mode(k):
    if k < 5:
        return "BeforeKickOff"
    if k < 10:
        return "KickOff_Left"
    if 40 <= k < 50:
        return "free_kick_right"
    return "PlayOn" if k < 100 else "GameOver"


def clock(k):
    return 0.0 if k < 5 else round(0.1 * (k - 5), 6)


def walker(k):
    """Left 7: walks 2 m (frames 5-25), sways on the spot (26-34), falls
    (35-44), gets up (45-49), is carried off to (-5, 0) at frame 50, stumbles
    for two frames (65-66) and falls for good at frame 80."""
    if k <= 5:
        pos = [-3.0, 0.0]
    elif k <= 25:
        pos = [-3.0 + 0.1 * (k - 5), 0.0]
    elif k <= 34:
        pos = [-1.0, 0.01 if k % 2 else -0.01]
    elif k < 50:
        pos = [-0.7, 0.0]
    else:
        pos = [-5.0, 0.0]
    down = 35 <= k <= 44 or 65 <= k <= 66 or k >= 80
    return {"side": "left", "unum": 7, "pos": pos + [0.4 if not down else 0.1],
            "up": [0, 0, 1] if not down else [1, 0, 0], "upright": not down}


def ball(k):
    if k < 60:
        return [0.6, 0.0, 0.042]
    rolling = {60: 0.8, 61: 1.0, 62: 1.15, 63: 1.25}
    if k in rolling:
        return [rolling[k], 0.0, 0.042]
    if k < 90:
        return [1.3, 0.0, 0.042]
    if k <= 91:
        return [2.9, 0.4, 0.042]   # put there by the trainer (16 m/s: not a kick)
    if k == 92:
        return [3.2, 0.4, 0.042]   # kicked by right 3, 0.2 m away
    if k <= 97:
        return [3.5, 0.4, 0.042]
    return [4.0, 0.4, 0.042]       # 5 m/s with nobody within reach: not a kick


def frame(k):
    robots = [
        walker(k),
        # Left 2 lies down before the kick-off, then stands all along.
        {"side": "left", "unum": 2, "pos": [-7.0, 0.0, 0.4 if k >= 5 else 0.1],
         "up": [0, 0, 1], "upright": k >= 5},
        {"side": "left", "unum": 9, "pos": [0.3, 0.0, 0.4], "up": [0, 0, 1], "upright": True},
        {"side": "right", "unum": 3, "pos": [2.7, 0.4, 0.4], "up": [0, 0, 1], "upright": True},
    ]
    return {"wall": 100 + k * 0.05, "time": clock(k), "half": 1,
            "pm": mode(k),
            "score": [1, 0] if k >= 70 else [0, 0], "teams": ["Ours", "Them"],
            "ball": ball(k), "robots": robots}


def lines():
    return [json.dumps(frame(k)) for k in range(N)]


class TruthFigures(unittest.TestCase):
    def setUp(self):
        self.frames = truth.read_truth(lines())
        self.assertEqual(len(self.frames), N)

    def test_falls_and_getups(self):
        cases = [  # (unum, falls, get-ups)
            (7, 2, 1),   # the two-frame stumble is neither
            (2, 0, 0),   # rising before the kick-off is no get-up: it never fell
            (9, 0, 0),
        ]
        for unum, falls, getups in cases:
            with self.subTest(unum=unum):
                self.assertEqual(truth.falls_and_getups(self.frames, "left", unum), (falls, getups))

    def test_upright_share_counts_play_time_only(self):
        # 95 intervals of 0.1 s from the kick-off to GameOver (frames 5-99);
        # left 7 is down in 32 of them (frames 35-44, 65-66, 80-99).
        cases = [(7, 6.3, 9.5), (2, 9.5, 9.5), (9, 9.5, 9.5)]
        for unum, up, total in cases:
            with self.subTest(unum=unum):
                got_up, got_total = truth.upright_share(self.frames, "left", unum)
                self.assertAlmostEqual(got_up, up, places=6)
                self.assertAlmostEqual(got_total, total, places=6)

    def test_distance_leaves_out_sway_falls_and_jumps(self):
        self.assertAlmostEqual(truth.distance_walked(self.frames, "left", 7), 2.0, places=6)
        self.assertAlmostEqual(truth.distance_walked(self.frames, "left", 9), 0.0, places=6)

    def test_closest_approach_from_the_kick_off(self):
        cases = [(7, 1.3), (9, 0.3), (2, 7.6)]
        for unum, closest in cases:
            with self.subTest(unum=unum):
                self.assertAlmostEqual(truth.closest_to_ball(self.frames, "left", unum), closest, places=6)

    def test_kicks_are_speed_jumps_near_a_robot(self):
        found = [(round(t, 6), side, unum) for t, side, unum, _, _ in truth.kicks(self.frames)]
        self.assertEqual(found, [(5.5, "left", 9), (8.7, "right", 3)])

    def test_goals_from_the_score(self):
        self.assertEqual(truth.goals(self.frames), ([1, 0], [(6.5, "left")]))

    def test_player_figures_together(self):
        f = truth.player_figures(self.frames, "left", 9)
        self.assertEqual((f["seen"], f["falls"], f["getups"], f["kicks"]), (True, 0, 0, 1))
        self.assertAlmostEqual(f["upright_share"], 1.0)
        self.assertFalse(truth.player_figures(self.frames, "left", 5)["seen"])

    def test_sitting_up_in_a_get_up_is_not_standing(self):
        # Stands (0-19), lies on its back (20-29), sits up with the torso
        # upright but low (30-39), folds forward over its feet (40-44) and
        # stands (45-59): one fall and one get-up, down for 25 of 59 intervals.
        def robot(k):
            if k < 20 or k >= 45:
                z, up = 0.33, True
            elif k < 30:
                z, up = 0.07, False
            elif k < 40:
                z, up = 0.15, True
            else:
                z, up = 0.2, False
            return {"side": "left", "unum": 4, "pos": [-2.0, 1.0, z], "up": [0, 0, 1], "upright": up}
        frames = truth.read_truth(json.dumps({"time": 0.1 * k, "pm": "PlayOn", "ball": [0, 0, 0.04],
                                              "robots": [robot(k)]}) for k in range(60))
        self.assertEqual(truth.falls_and_getups(frames, "left", 4), (1, 1))
        up, total = truth.upright_share(frames, "left", 4)
        self.assertAlmostEqual(total, 5.9, places=6)
        self.assertAlmostEqual(up, 3.4, places=6)

    def test_broken_lines_are_skipped(self):
        text = lines()[:3] + ["", "{not json", '{"time": "x"}', "[1,2]", lines()[3][:40],
                              '{"time": 1.0, "ball": [1, 2], "robots": [{"side": "up", "unum": 1}]}']
        frames = truth.read_truth(text)
        self.assertEqual(len(frames), 4)
        self.assertIsNone(frames[3]["ball"])
        self.assertEqual(frames[3]["robots"], [])


if __name__ == "__main__":
    unittest.main()
