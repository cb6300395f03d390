"""The summary's text, the server log's complaints, how players ended, and
the picture with its belief rings."""
import os
import re
import tempfile
import unittest

import picture
import report
import truth
from test_truth import frame, lines


class Summary(unittest.TestCase):
    def setUp(self):
        self.frames = truth.read_truth(lines())
        self.dir = tempfile.mkdtemp(prefix="realmatch-test-")
        for unum, status, log in [(7, "0", "m_vSelfPos by see(-1 0 0)\n Bye Bye!\n"),
                                  (9, "137", "m_vSelfPos by see(0.3 0 0)\n")]:
            with open(os.path.join(self.dir, "player%d.status" % unum), "w") as fh:
                fh.write(status + "\n")
            with open(os.path.join(self.dir, "player%d.log" % unum), "w") as fh:
                fh.write(log)

    def test_player_lines_and_goals(self):
        text = report.render(self.frames, ("left", "Ours", self.dir), ("right", "Them", None), "A match",
                             "", [("standin", "exit 0")])
        self.assertIn("Goals: Ours (left) 1, Them (right) 0\n  goal 1 at 6.5 s (half 1): Ours, scored by 9", text)
        rows = {int(m.group(1)): re.split(r"\s{2,}", m.group(0).strip())
                for m in re.finditer(r"^ +(\d+)  .*$", text, re.M)}
        # unum, upright, falls, get-ups, walked, closest ball, kicks, ending
        self.assertEqual(rows[7], ["7", "66.3 %", "2", "1", "2.00 m", "1.30 m", "0", "exit 0, Bye Bye! seen"])
        self.assertEqual(rows[9], ["9", "100.0 %", "0", "0", "0.00 m", "0.30 m", "1", "exit 137, no Bye Bye!"])
        self.assertEqual(rows[5], ["5", "never seen by the monitor", "no status, no Bye Bye!"])
        self.assertIn("Field players upright: median 100.0 %, lowest 66.3 %, highest 100.0 %", text)
        self.assertIn("Them: 1 kicks, 0 falls", text)
        self.assertIn("  standin: exit 0", text)

    def test_server_complaints_are_counted_and_normal_lines_left_out(self):
        log = "\n".join([
            "(Material2DTexture) ERROR: OpenGLServer not found.",
            "(AgentControl) Running in sync mode.",
            "(SoccerRuleAspect) invalid teamname Third",
            "(GameStateAspect) ERROR: can't get correct AgentState for unum 4",
            "(GameStateAspect) ERROR: can't get correct AgentState for unum 11",
        ])
        self.assertEqual(report.server_complaints(log), [
            ("(SoccerRuleAspect) invalid teamname Third", 1),
            ("(GameStateAspect) ERROR: can't get correct AgentState for unum N", 2),
        ])

    def test_endings(self):
        cases = [(7, ("exit 0", True)), (9, ("exit 137", False)), (3, ("no status", False))]
        for unum, ending in cases:
            with self.subTest(unum=unum):
                self.assertEqual(report.player_ending(self.dir, unum), ending)


class Picture(unittest.TestCase):
    def test_beliefs_read_from_the_last_printed_line(self):
        text = ("m_vSelfPos by see(1 2 0)\nnoise (9 9 9)\nvBallPos by see(3 -4 0)\n"
                "m_vSelfPos by error(-1.5 0.25 0)\nm_vSelfPos by see(nan 1 2\n")
        self.assertEqual(picture.read_belief(text), ((-1.5, 0.25, 0.0), (3.0, -4.0, 0.0)))
        self.assertEqual(picture.read_belief("nothing\n"), (None, None))

    def test_true_poses_and_rings(self):
        f = truth.read_truth(lines())[90]
        svg = picture.render_svg(f, {("left", 7): ((-1.0, 0.0, 0.0), None),
                                     ("right", 3): ((-2.7, -0.4, 0.0), (-2.0, 0.0, 0.0))})
        self.assertEqual(svg.count('class="robot"'), 4)
        # Left 7 is down at frame 90: grey; the others in their team colour.
        self.assertIn('data-side="left" data-unum="7" data-upright="false"><circle cx="280.0" cy="340.0" r="9" '
                      'fill="#777777"', svg)
        self.assertIn('data-side="right" data-unum="3" data-upright="true"><circle cx="588.0" cy="324.0" r="9" '
                      'fill="#d02f1f"', svg)
        # Rings: right 3's own frame is turned half round, so its belief
        # (-2.7, -0.4) is its true place (2.7, 0.4) and its ball (2, 0) in the
        # field frame; left 7 believes itself at (-1, 0).
        self.assertEqual(svg.count('class="belief"'), 3)
        self.assertIn('<circle cx="588.0" cy="324.0" r="14.0" fill="none" stroke="yellow"', svg)
        self.assertIn('<circle cx="560.0" cy="340.0" r="8.0" fill="none" stroke="#d02f1f"', svg)
        self.assertIn('<circle cx="440.0" cy="340.0" r="14.0" fill="none" stroke="yellow"', svg)
        self.assertIn("Ours 1 : 0 Them", svg)


if __name__ == "__main__":
    unittest.main()
