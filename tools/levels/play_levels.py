#!/usr/bin/env python3
"""Plays every stage's twenty levels with the bot, the five stages side by side, and prints a
table per level: distance kept, stars, tries, time, and the heights where the dragon caught him.
Each stage starts from a fresh saved record. For retuning the layouts (tools/levels/layout.py).

    python3 tools/levels/play_levels.py [--binary build/default/quillmoor] [stages...]
"""
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

FINISHED = re.compile(r"bot: level (\S+) finished: distance (-?\d+) m, stars (\d+), coins (\d+), "
                      r"time ([\d.]+) s")
CAUGHT = re.compile(r"bot: level (\S+) caught at (-?\d+) m")


def start_of(stage):
    return "1:1:2" if stage == 1 else "1:%d:1" % stage


def play(binary, stage):
    docs = tempfile.mkdtemp(prefix="quill-play-%d-" % stage)
    began = time.time()
    proc = subprocess.Popen(["timeout", "600", binary, "--headless", "--fixed-step", "--start", start_of(stage),
                             "--bot", "--levels", "20", "--documents", docs],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return proc, began


def main(argv):
    binary = os.path.join(ROOT, "build", "default", "quillmoor")
    if argv[:1] == ["--binary"]:
        binary, argv = argv[1], argv[2:]
    stages = [int(s) for s in argv] or [1, 2, 3, 4, 5]
    runs = {s: play(binary, s) for s in stages}
    failed = False
    for s in stages:
        proc, began = runs[s]
        out, _ = proc.communicate()
        wall = time.time() - began
        caught = {}
        print("stage %d: exit %d, %.1f s wall" % (s, proc.returncode, wall))
        for line in out.splitlines():
            m = CAUGHT.search(line)
            if m:
                caught.setdefault(m.group(1), []).append(m.group(2))
                continue
            m = FINISHED.search(line)
            if m:
                lid, dist, stars, coins, secs = m.groups()
                c = caught.get(lid, [])
                print("  %s  %4s m  %s*  tries %d  %5s s%s" % (
                    lid, dist, stars, len(c) + 1, secs,
                    "  caught at " + ", ".join(x + " m" for x in c) if c else ""))
        for lid, c in caught.items():
            if not any(FINISHED.search(l) and FINISHED.search(l).group(1) == lid
                       for l in out.splitlines()):
                print("  %s  not finished, caught at %s" % (lid, ", ".join(c)))
        failed |= proc.returncode != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
