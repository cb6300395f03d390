#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from captured server messages.

usage: make_seeds.py FIXTURES_DIR [RECORDING ...]

FIXTURES_DIR holds perceptor texts, one message per file (*.txt). Each
RECORDING is a file written by record_seeds.py: the texts one player received,
one per line, the first line being "unum SIDE". Seeds go to corpus/<target>/
next to this script; existing seeds of the same name are replaced.
"""
import hashlib
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROLE_BYTE = {1: 0, 3: 1, 7: 2, 0: 3}  # uniform -> byte 0 of a cycle seed (left side)


def write(target, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    name = hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def frame(text):
    return struct.pack(">I", len(text)) + text


def cycle_seed(unum, left, texts):
    head = ROLE_BYTE[unum] + (0 if left else 4)
    return bytes([head]) + b"\0".join(texts)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    fixtures = sorted(
        os.path.join(sys.argv[1], n) for n in os.listdir(sys.argv[1]) if n.endswith(".txt"))
    texts = []
    for path in fixtures:
        with open(path, "rb") as f:
            texts.append(f.read().rstrip(b"\r\n"))

    # Frame reader: single frames, all of them in one stream, an empty frame,
    # a text with a zero byte, an over-long frame followed by a normal one.
    for t in texts:
        write("frames", frame(t))
    write("frames", b"".join(frame(t) for t in texts))
    write("frames", frame(b"") + frame(b"(a)\0(b)") + frame(texts[0])[:7])
    write("frames", struct.pack(">I", 16380) + b"x" * 16380 + frame(texts[-1]))

    # Agent cycle: every role on every message, and the messages in the
    # order a match shows them.
    order = [n for n in ("before-init", "identity-unum7-left", "kickoff-left", "no-vision",
                         "vision-facing-plus-x", "sees-opponent", "playon", "vision-facing-minus-x")]
    by_name = {os.path.basename(p)[:-4]: t for p, t in zip(fixtures, texts)}
    sequence = [by_name[n] for n in order if n in by_name]
    for unum in (1, 3, 7, 0):
        write("cycle", cycle_seed(unum, True, sequence))
        write("cycle", cycle_seed(unum, False, [by_name.get("right-team-sees-opponent", texts[0])] * 3))
    for t in texts:
        write("cycle", cycle_seed(7, True, [t]))

    # Hear path: messages with hear items of team-mates and opponents.
    hears = [b"(hear 12.30 self aiai1l+123-045)", b"(hear 12.30 -45.20 BetaSays_hello)",
             b"(hear 12.30 120.5 aiai2l0100)(hear 12.30 10.0 abcdefghijklmnopqrstu)",
             b"(hear 1.0 self #1lABCDEFGHIJKLMNOP)(hear 1.0 30 zz)"]
    for i, t in enumerate(texts):
        write("hear", bytes([i % 8]) + t + hears[i % len(hears)])

    for path in sys.argv[2:]:
        with open(path, "rb") as f:
            lines = f.read().split(b"\n")
        unum, side = lines[0].split()
        msgs = [l for l in lines[1:] if l]
        left = side == b"left"
        # Short slices of the recording (three vision cycles each), spread
        # over its play modes; the first one includes the identity message.
        # Uniforms other than 1, 3 and 7 take their identity from the
        # recording's own identity message, put at the head of every slice.
        unum = int(unum)
        identity = [m for m in msgs if b"(unum " in m][:1]
        role = unum if unum in ROLE_BYTE else 0
        for start in range(0, len(msgs), 100):
            head = identity if role == 0 and start > 0 else []
            write("cycle", cycle_seed(role, left, head + msgs[start:start + 9]))
        for m in [m for m in msgs if b"hear" in m][::120]:
            write("hear", bytes([0 if left else 1]) + m)


if __name__ == "__main__":
    main()
