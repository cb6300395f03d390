#!/usr/bin/env python3
"""Records perceptor messages from the practice server for the fuzz seeds.

usage: record_seeds.py PRACTICE_SERVER OUT_DIR [CYCLES]

Starts the practice server, plays six simple clients on it (uniforms 1, 3 and
7 of team Alpha on the left, 1, 2 and 9 of team Beta on the right) for CYCLES
cycles (default 600) through every play mode, and writes what each client
received to OUT_DIR/<team>-<unum>.txt: a first line "unum SIDE", then one
message per line. The clients turn their heads, beam, and talk (Beta speaks
opponent texts, Alpha's uniform 3 repeats what it hears), so the messages
carry vision of flags, ball and players, and hear items of both teams.
Feed the files to make_seeds.py.
"""
import os
import re
import socket
import struct
import subprocess
import sys
import threading
import time

MODES = ("BeforeKickOff:1,KickOff_Left:0.5,PlayOn:2,KickIn_Left:0.5,KickIn_Right:0.5,"
         "corner_kick_left:0.5,corner_kick_right:0.5,goal_kick_left:0.5,goal_kick_right:0.5,"
         "free_kick_left:0.5,offside_right:0.5,Goal_Left:0.5,KickOff_Right:0.5,PlayOn:2,"
         "Goal_Right:0.5,PlayOn")
CLIENTS = (("Alpha", 1), ("Alpha", 3), ("Alpha", 7), ("Beta", 1), ("Beta", 2), ("Beta", 9))


def send(sock, text):
    data = text.encode()
    sock.sendall(struct.pack(">I", len(data)) + data)


def recv_exact(sock, n):
    buf = b""
    while len(buf) < n:
        part = sock.recv(n - len(buf))
        if not part:
            raise EOFError
        buf += part
    return buf


def recv(sock):
    (n,) = struct.unpack(">I", recv_exact(sock, 4))
    return recv_exact(sock, n)


def client(port, team, unum, cycles, out_dir):
    sock = socket.create_connection(("127.0.0.1", port))
    send(sock, "(scene rsg/agent/nao/nao.rsg)")
    messages = [recv(sock)]
    send(sock, "(init (unum %d)(teamname %s))" % (unum, team))
    side = "left" if team == "Alpha" else "right"
    heard = b"hello"
    try:
        for cycle in range(cycles):
            m = recv(sock)
            messages.append(m)
            found = re.findall(rb"\(hear [^ ]+ [-0-9.]+ ([^ )]+)\)", m)
            if found:
                heard = found[0][:20]
            cmd = "(he1 %d)(he2 %d)" % (40 if (cycle // 50) % 2 else -40, -10)
            if b"BeforeKickOff" in m or b"Goal_" in m:
                send(sock, "(beam %d %d %d)" % (-2 - unum % 5, unum - 5, 30 * unum))
            if team == "Beta" and cycle % 3 == unum % 3:
                cmd += "(say Beta%d_%d)" % (unum, cycle)
            elif team == "Alpha" and unum == 3 and cycle % 7 == 3:
                cmd += "(say %s)" % heard.decode("ascii", "replace")
            send(sock, cmd)
    except EOFError:
        pass
    sock.close()
    with open(os.path.join(out_dir, "%s-%d.txt" % (team, unum)), "wb") as f:
        f.write(b"%d %s\n" % (unum, side.encode()))
        f.write(b"\n".join(messages) + b"\n")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    server, out_dir = sys.argv[1], sys.argv[2]
    cycles = int(sys.argv[3]) if len(sys.argv) > 3 else 600
    os.makedirs(out_dir, exist_ok=True)
    proc = subprocess.Popen([server, "--port=0", "--players=%d" % len(CLIENTS),
                             "--timeline=" + MODES, "--ball=1,0.5"],
                            stdout=subprocess.PIPE, text=True)
    port = None
    for line in proc.stdout:
        match = re.search(r"listening on [0-9.]+:(\d+)", line)
        if match:
            port = int(match.group(1))
            break
    if port is None:
        sys.exit("the practice server did not start")
    threads = [threading.Thread(target=client, args=(port, t, u, cycles, out_dir)) for t, u in CLIENTS]
    for t in threads:
        t.start()
        time.sleep(0.05)  # Alpha connects first and plays on the left
    for t in threads:
        t.join()
    proc.terminate()
    proc.wait()


if __name__ == "__main__":
    main()
