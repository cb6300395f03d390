#!/usr/bin/env python3
"""A relay between our players and the real server that counts their say
items, since the server drops an illegal one without a word (and the
speaker does not even hear it back).

  sayproxy.py --server=HOST:PORT --port-file=F --out=JSON

Listens on a free loopback port (written to F once it listens) and relays
every connection to the server byte for byte, both ways. On the way to the
server it reads each command frame: the player's number and team from its
init, and every say item, judged by the rules below. On the way back it
counts the speaker's own hear items ("(hear T self ...)"), which the server
sends only for a say it took, and notes when the server has taken the
player in (its identity, "(GS (unum N) (team ...", which comes once, after
the init). The record, one entry per connection, is rewritten to JSON every
2 s, at once when a player is taken in, and once more on SIGINT/SIGTERM,
when the relay ends with status 0.

Players are let through to the server one at a time: a new robot appears
on the server's spawn point and stays there until its init is processed,
so robots that join together pile up and the physics step takes seconds.
A connection is relayed once the one before has been taken in (and JOIN_GAP
seconds have passed), has ended, or has waited JOIN_WAIT seconds; until
then the player waits for its first message. The record keeps, per
player, the seconds it waited here (queued_s) and the seconds the server
took to take it in (taken_in_s); each take-in is also a line on stdout,
"taken in: TEAM N (SIDE, S s after it was let through)".

A say text is refused when it is empty, longer than 20 characters, holds a
character outside "!" to "~" (blank, control or non-ASCII), a parenthesis,
a quote (" or ', which the server's reader drops), or a backslash (at the
end it escapes the closing parenthesis, and the rest of the command with
it). A command whose parentheses do not balance is counted as malformed.
"""
import argparse
import json
import os
import re
import signal
import socket
import struct
import sys
import threading
import time

MAX_SAY = 20
_INIT = re.compile(rb"\(init\s*\(unum\s+(\d+)\)\s*\(teamname\s+([^()\s]+)\)")
_HEAR_SELF = re.compile(rb"\(hear\s+[^()\s]+\s+self\s")
_IDENTITY = re.compile(rb"\(GS\s*\(unum\s+\d+\)\s*\(team\s+(left|right)\)")
JOIN_GAP = 0.3
JOIN_WAIT = 15.0


def say_refusal(text):
    """Why the server would refuse the say text (a str), or None when it
    takes it."""
    if not text:
        return "empty"
    if len(text) > MAX_SAY:
        return "longer than %d" % MAX_SAY
    for c in text:
        if c in "()":
            return "parenthesis"
        if c in "\"'":
            return "quote"
        if c == "\\":
            return "backslash"
        if not "!" <= c <= "~":
            return "blank or non-printing"
    return None


def say_items(command):
    """The texts of the say items of one command (bytes), in order; an item
    without its closing parenthesis runs to the end of the command."""
    texts = []
    at = command.find(b"(say")
    while at >= 0:
        start = at + 4
        if command[start:start + 1] == b" ":
            start += 1
        end = command.find(b")", start)
        stop = len(command) if end < 0 else end
        texts.append(command[start:stop].decode("latin-1"))
        at = command.find(b"(say", stop)
    return texts


def balanced(command):
    depth = 0
    for b in command:
        if b == 0x28:
            depth += 1
        elif b == 0x29:
            depth -= 1
            if depth < 0:
                return False
    return depth == 0


class Frames:
    """Splits a byte stream into frames of a 4-byte big-endian length and
    the text."""

    def __init__(self):
        self.pending = b""

    def feed(self, data):
        self.pending += data
        out = []
        while len(self.pending) >= 4:
            (n,) = struct.unpack(">I", self.pending[:4])
            if len(self.pending) < 4 + n:
                break
            out.append(self.pending[4:4 + n])
            self.pending = self.pending[4 + n:]
        return out


class Record:
    """What one connection's player said."""

    def __init__(self, number, taken_in_event, queued):
        self.lock = threading.Lock()
        self.taken_in_event = taken_in_event
        self.since = time.monotonic()
        self.taken_in_at = None   # monotonic time the server took the player in
        self.closed = False
        self.data = {"connection": number, "team": None, "unum": None, "side": None, "taken_in": False,
                     "queued_s": round(self.since - queued, 3), "taken_in_s": None,
                     "commands": 0, "say": 0, "refused": 0, "reasons": {}, "refused_texts": [],
                     "heard_self": 0, "malformed": 0}

    def command(self, frame):
        with self.lock:
            d = self.data
            if d["unum"] is None:
                m = _INIT.search(frame)
                if m:
                    d["unum"] = int(m.group(1))
                    d["team"] = m.group(2).decode("latin-1")
            d["commands"] += 1
            if not balanced(frame):
                d["malformed"] += 1
            for text in say_items(frame):
                d["say"] += 1
                why = say_refusal(text)
                if why is not None:
                    d["refused"] += 1
                    d["reasons"][why] = d["reasons"].get(why, 0) + 1
                    if len(d["refused_texts"]) < 5:
                        d["refused_texts"].append(text)

    def percept(self, frame):
        n = len(_HEAR_SELF.findall(frame))
        if n:
            with self.lock:
                self.data["heard_self"] += n
        if self.taken_in_at is None:
            m = _IDENTITY.search(frame)
            if m:
                with self.lock:
                    self.data["taken_in"] = True
                    self.data["side"] = m.group(1).decode()
                    self.taken_in_at = time.monotonic()
                    self.data["taken_in_s"] = round(self.taken_in_at - self.since, 3)
                    line = "taken in: %s %s (%s, %.2f s after it was let through)\n" % (
                        self.data["team"], self.data["unum"], self.data["side"], self.data["taken_in_s"])
                sys.stdout.write(line)
                sys.stdout.flush()
                self.taken_in_event.set()

    def end(self):
        self.closed = True
        self.taken_in_event.set()

    def copy(self):
        with self.lock:
            return json.loads(json.dumps(self.data))


def relay(src, dst, frames, on_frame, on_end):
    """Copies src to dst until either side ends, handing each whole frame to
    on_frame; then shuts both down and calls on_end."""
    try:
        while True:
            data = src.recv(65536)
            if not data:
                break
            dst.sendall(data)
            for f in frames.feed(data):
                on_frame(f)
    except OSError:
        pass
    for s in (src, dst):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
    on_end()


def write_record(path, records):
    players = [r.copy() for r in records]
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        json.dump({"players": players}, fh, indent=1)
        fh.write("\n")
    os.replace(tmp, path)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--server", required=True, help="HOST:PORT of the server's agent port")
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args(argv)
    host, _, port = a.server.rpartition(":")
    target = (host or "127.0.0.1", int(port))

    stop = threading.Event()
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    signal.signal(signal.SIGTERM, lambda *_: stop.set())

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(32)
    listener.settimeout(0.2)
    with open(a.port_file + ".tmp", "w") as fh:
        fh.write("%d\n" % listener.getsockname()[1])
    os.replace(a.port_file + ".tmp", a.port_file)

    records = []
    waiting = []       # accepted players not yet let through
    joining = None     # the record of the last player let through
    taken_in = threading.Event()
    written = time.monotonic()
    write_record(a.out, records)
    while not stop.is_set():
        try:
            client, _ = listener.accept()
            client.settimeout(None)
            waiting.append((client, time.monotonic()))
        except (socket.timeout, OSError):
            pass
        now = time.monotonic()
        while waiting and (joining is None or joining.closed or now - joining.since >= JOIN_WAIT
                           or (joining.taken_in_at is not None and now - joining.taken_in_at >= JOIN_GAP)):
            client, queued = waiting.pop(0)
            try:
                server = socket.create_connection(target)
            except OSError as e:
                print("sayproxy: no server at %s:%d: %s" % (target[0], target[1], e), file=sys.stderr, flush=True)
                client.close()
                continue
            for s in (client, server):
                s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            record = Record(len(records) + 1, taken_in, queued)
            records.append(record)
            joining = record
            threading.Thread(target=relay, args=(client, server, Frames(), record.command, record.end),
                             daemon=True).start()
            threading.Thread(target=relay, args=(server, client, Frames(), record.percept, record.end),
                             daemon=True).start()
        if taken_in.is_set() or now - written >= 2.0:
            taken_in.clear()
            write_record(a.out, records)
            written = time.monotonic()
    write_record(a.out, records)
    return 0


if __name__ == "__main__":
    sys.exit(main())
