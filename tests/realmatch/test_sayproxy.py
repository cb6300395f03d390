"""The say proxy: its judgement of say texts, and the relay itself between
pretend players and a pretend server (bytes unchanged both ways, the player
named from its init, say items and own hear items counted, players let
through one at a time as the server takes each in, the record written on
SIGINT and SIGTERM)."""
import json
import os
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import sayproxy

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "realmatch", "sayproxy.py")


def frame(text):
    return struct.pack(">I", len(text)) + text


def read_frame(sock):
    head = b""
    while len(head) < 4:
        chunk = sock.recv(4 - len(head))
        if not chunk:
            return None
        head += chunk
    (n,) = struct.unpack(">I", head)
    body = b""
    while len(body) < n:
        chunk = sock.recv(n - len(body))
        if not chunk:
            return None
        body += chunk
    return body


class Rules(unittest.TestCase):
    def test_say_texts(self):
        cases = [
            ("#1l!abc~}{", None),
            ("a" * 20, None),
            ("", "empty"),
            ("a" * 21, "longer than 20"),
            ("ab cd", "blank or non-printing"),
            ("ab\tcd", "blank or non-printing"),
            ("ab\xe9", "blank or non-printing"),
            ('ab"cd', "quote"),
            ("ab'cd", "quote"),
            ("abc\\", "backslash"),
            ("a(b", "parenthesis"),
        ]
        for text, why in cases:
            with self.subTest(text=text):
                self.assertEqual(sayproxy.say_refusal(text), why)

    def test_say_items_of_a_command(self):
        cases = [
            (b"(he1 0.1)(he2 0)(syn)", []),
            (b"(he1 0.1)(say #1labc)(syn)", ["#1labc"]),
            (b"(say a)(lae1 0)(say b c)", ["a", "b c"]),
            (b"(he1 0)(say abc\\)(syn)", ["abc\\"]),
            (b"(he1 0)(say abc", ["abc"]),
        ]
        for command, texts in cases:
            with self.subTest(command=command):
                self.assertEqual(sayproxy.say_items(command), texts)

    def test_balanced(self):
        cases = [(b"(a 1)(b (c 2))", True), (b"(a 1))(", False), (b"(a (b 1)", False), (b"", True)]
        for command, ok in cases:
            with self.subTest(command=command):
                self.assertEqual(sayproxy.balanced(command), ok)

    def test_frames_split_across_reads(self):
        f = sayproxy.Frames()
        data = frame(b"(a)") + frame(b"(bb)") + frame(b"(ccc)")
        got = []
        for k in range(0, len(data), 3):
            got += f.feed(data[k:k + 3])
        self.assertEqual(got, [b"(a)", b"(bb)", b"(ccc)"])


class Relay(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="sayproxy-test-")
        self.server = socket.socket()
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(4)
        self.server.settimeout(10)
        port = self.server.getsockname()[1]
        self.port_file = os.path.join(self.dir, "port")
        self.out = os.path.join(self.dir, "say.json")
        self.proxy = subprocess.Popen([sys.executable, SCRIPT, "--server=127.0.0.1:%d" % port,
                                       "--port-file=" + self.port_file, "--out=" + self.out],
                                      stdout=subprocess.PIPE, text=True)
        for _ in range(100):
            if os.path.exists(self.port_file):
                break
            time.sleep(0.05)
        with open(self.port_file) as fh:
            self.proxy_port = int(fh.read())

    def tearDown(self):
        if self.proxy.poll() is None:
            self.proxy.kill()
            self.proxy.wait()
        self.proxy.stdout.close()
        self.server.close()

    def test_relays_and_counts(self):
        commands = [b"(scene rsg/agent/nao/nao.rsg)", b"(init (unum 3)(teamname Ours))",
                    b"(he1 0.5)(say #3labc)(syn)", b"(he1 0)(say ab\"c)(syn)", b"(he1 0)(say abc\\)(syn)",
                    b"(he1 0)(he2 1))(syn)", b"(he1 0)(syn)"]
        percepts = [b"(time (now 1.0))(GS (t 0.0) (pm BeforeKickOff))",
                    b"(time (now 1.02))(hear 0.0 self #3labc)(hear 0.0 -30.5 other)",
                    b"(time (now 1.04))(hear 0.02 12.0 self-ish)"]
        player = socket.create_connection(("127.0.0.1", self.proxy_port), timeout=10)
        peer, _ = self.server.accept()
        peer.settimeout(10)
        # The player's commands arrive unchanged, in two pieces each.
        for c in commands:
            data = frame(c)
            player.sendall(data[:5])
            time.sleep(0.01)
            player.sendall(data[5:])
            self.assertEqual(read_frame(peer), c)
        for p in percepts:
            peer.sendall(frame(p))
            self.assertEqual(read_frame(player), p)
        player.close()
        self.assertEqual(peer.recv(10), b"")   # the relay passes the close on
        peer.close()
        time.sleep(0.2)
        self.proxy.send_signal(signal.SIGINT)
        self.assertEqual(self.proxy.wait(10), 0)
        with open(self.out) as fh:
            record = json.load(fh)
        self.assertEqual(len(record["players"]), 1)
        p = record["players"][0]
        self.assertEqual((p["team"], p["unum"], p["commands"], p["say"], p["refused"], p["heard_self"],
                          p["malformed"]), ("Ours", 3, 7, 3, 2, 1, 1))
        self.assertEqual(p["reasons"], {"quote": 1, "backslash": 1})
        self.assertEqual(p["refused_texts"], ["ab\"c", "abc\\"])

    def test_players_are_let_through_one_at_a_time(self):
        def join(unum):
            s = socket.create_connection(("127.0.0.1", self.proxy_port), timeout=10)
            s.sendall(frame(b"(init (unum %d)(teamname Ours))" % unum))
            return s

        def accept(seconds):
            self.server.settimeout(seconds)
            peer, _ = self.server.accept()
            peer.settimeout(10)
            return peer

        first = join(1)
        peer1 = accept(10)
        self.assertEqual(read_frame(peer1), b"(init (unum 1)(teamname Ours))")
        second = join(2)
        # The second waits while the server has not taken the first in ...
        with self.assertRaises(socket.timeout):
            accept(1.0)
        identity = b"(time (now 1.0))(GS (unum 1) (team left) (t 0.00) (pm BeforeKickOff))"
        peer1.sendall(frame(identity))
        self.assertEqual(read_frame(first), identity)
        # ... and is let through once it has.
        peer2 = accept(10)
        self.assertEqual(read_frame(peer2), b"(init (unum 2)(teamname Ours))")
        # A player that leaves before it was taken in lets the next one through.
        third = join(3)
        with self.assertRaises(socket.timeout):
            accept(1.0)
        second.close()
        peer3 = accept(10)
        self.assertEqual(read_frame(peer3), b"(init (unum 3)(teamname Ours))")
        for k in range(20):
            for s in (first, third):
                s.sendall(frame(b"(he1 0)(say x%d)(syn)" % k))
        for peer in (peer1, peer3):
            for k in range(20):
                self.assertEqual(read_frame(peer)[-6:], b")(syn)")
        for s in (first, third, peer1, peer2, peer3):
            s.close()
        time.sleep(0.2)
        self.proxy.send_signal(signal.SIGTERM)
        self.assertEqual(self.proxy.wait(10), 0)
        self.assertRegex(self.proxy.stdout.read(), r"^taken in: Ours 1 \(left, [0-9.]+ s after it was let through\)\n$")
        with open(self.out) as fh:
            got = [(p["unum"], p["taken_in"], p["side"], p["commands"], p["say"]) for p in json.load(fh)["players"]]
        self.assertEqual(got, [(1, True, "left", 21, 20), (2, False, None, 1, 0), (3, False, None, 21, 20)])

if __name__ == "__main__":
    unittest.main()
