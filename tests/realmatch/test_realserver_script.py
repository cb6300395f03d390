"""tools/realserver/realserver.sh with a stand-in for the server script: it
finds the script named by REALSERVER, starts it on two free ports of the
range, returns once both listen, and stops it by its id (SIGINT, then
SIGKILL after 2 s)."""
import os
import socket
import stat
import subprocess
import tempfile
import time
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "realserver",
                      "realserver.sh")

# Listens on the ports of --agent-port/--monitor-port like the server; with
# "stubborn" in its name it ignores SIGINT.
FAKE = r'''#!/usr/bin/python3
import signal, socket, sys, time
ports = [int(a.split("=", 1)[1]) for a in sys.argv[1:] if a.startswith(("--agent-port=", "--monitor-port="))]
# A background job starts with SIGINT ignored; the server sets its own handler.
signal.signal(signal.SIGINT, signal.SIG_IGN if "stubborn" in sys.argv[0] else signal.default_int_handler)
socks = []
for p in ports:
    s = socket.socket()
    s.bind(("127.0.0.1", p))
    s.listen(1)
    socks.append(s)
print("fake server", " ".join(sys.argv[1:]), flush=True)
while True:
    time.sleep(0.05)
'''


def listening(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


def gone(pid):
    try:
        with open("/proc/%d/stat" % pid) as fh:
            return fh.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


class RealServerScript(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="realserver-test-")
        self.env = dict(os.environ, REALSERVER_PORTS="4200-4299")

    def fake(self, name):
        path = os.path.join(self.dir, name)
        with open(path, "w") as fh:
            fh.write(FAKE)
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        self.env["REALSERVER"] = path
        return path

    def run_script(self, *args):
        return subprocess.run(["bash", SCRIPT] + list(args), env=self.env, capture_output=True, text=True,
                              timeout=60)

    def start(self):
        r = self.run_script("start", "--log=" + os.path.join(self.dir, "server.log"), "--half=7", "--sync")
        self.assertEqual(r.returncode, 0, r.stderr)
        fields = dict(kv.split("=") for kv in r.stdout.split())
        return int(fields["pid"]), int(fields["agent_port"]), int(fields["monitor_port"])

    def test_find_takes_realserver_and_fails_on_a_missing_one(self):
        path = self.fake("server.sh")
        self.assertEqual(self.run_script("find").stdout.strip(), path)
        self.env["REALSERVER"] = os.path.join(self.dir, "missing.sh")
        self.assertEqual(self.run_script("find").returncode, 1)
        self.assertEqual(self.run_script("start", "--log=" + os.path.join(self.dir, "x.log")).returncode, 1)

    def test_start_on_free_ports_then_stop_by_interrupt(self):
        self.fake("server.sh")
        pid, agent, monitor = self.start()
        for port in (agent, monitor):
            self.assertTrue(4200 <= port <= 4299)
            self.assertTrue(listening(port))
        self.assertNotEqual(agent, monitor)
        with open(os.path.join(self.dir, "server.log")) as fh:
            self.assertIn("--agent-port=%d --monitor-port=%d --half=7 --sync" % (agent, monitor), fh.read())
        t = time.time()
        self.assertEqual(self.run_script("stop", str(pid)).returncode, 0)
        self.assertLess(time.time() - t, 2.0)
        self.assertTrue(gone(pid))

    def test_a_server_deaf_to_the_interrupt_is_killed_after_two_seconds(self):
        self.fake("stubborn.sh")
        pid, _, _ = self.start()
        t = time.time()
        self.assertEqual(self.run_script("stop", str(pid)).returncode, 1)
        self.assertGreaterEqual(time.time() - t, 2.0)
        time.sleep(0.2)
        self.assertTrue(gone(pid))


if __name__ == "__main__":
    unittest.main()
