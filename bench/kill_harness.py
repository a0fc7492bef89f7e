#!/usr/bin/env python3
"""Kills the game again and again while the bot plays, and checks that no finished level and no
record is ever lost.

Each run is `quillmoor --headless --fixed-step --start 1:1:N --bot --levels 3` (N from 2 to 4:
level 01_01, 01_02 or 01_03 first) on one documents folder, kept
from run to run. A run is ended by SIGKILL: most kills land right after a "finished" line (the
moment a player would close the game), the others at a random moment of the run. After every
kill the record must decode, nothing may have been set aside as ".bad", and every level the game
has ever reported finished must be in its progress with at least the distance reported. A run
that plays its three levels to the end starts the next one on a fresh folder.

With --load N, N busy loops per core of the CPU list run beside the game (the game and the loops
share the cores given by --cores, so "every core busy" holds without taking the whole machine).

Usage: bench/kill_harness.py BINARY [--kills 150] [--load 2] [--cores 0-3] [--seed 1]
Exits 1 when a level or a record was lost.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

FINISHED = re.compile(r"bot: level (\d+)_(\d+) finished: distance (\d+) m")


def cpu_list(text):
    cpus = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            cpus.extend(range(int(a), int(b) + 1))
        elif part:
            cpus.append(int(part))
    return cpus


def start_load(cpus, per_core):
    loops = []
    for cpu in cpus:
        for _ in range(per_core):
            p = subprocess.Popen([sys.executable, "-c", "while True: pass"])
            os.sched_setaffinity(p.pid, {cpu})
            loops.append(p)
    return loops


def best_of(record, stage, level):
    """The saved best distance of tower 1, stage, level (None when there is none). The first
    stage's first entry is the tutorial: its level 01_01 is entry 2."""
    entry_number = level + 1 if stage == 1 else level
    try:
        entry = record["progress"][0][stage - 1][entry_number - 1]
    except (KeyError, IndexError, TypeError):
        return None
    if not isinstance(entry, dict):
        return None
    best = entry.get("bestScore")
    return best if isinstance(best, (int, float)) else None


def check(docs, finished):
    """Problems with the folder: a broken or set-aside record, or a finished level missing."""
    problems = []
    for name in os.listdir(docs):
        if ".bad" in name:
            problems.append("record set aside: " + name)
    path = os.path.join(docs, "player_data.txt")
    record = None
    if os.path.exists(path):
        try:
            with open(path, encoding="utf-8") as f:
                record = json.load(f)
        except (ValueError, UnicodeDecodeError) as e:
            problems.append("record broken: %s" % e)
    lost = 0
    for (stage, level), distance in finished.items():
        best = best_of(record, stage, level) if isinstance(record, dict) else None
        if best is None or best < distance:
            lost += 1
            problems.append("level %02d_%02d lost (reported %d m, saved %s)" %
                            (stage, level, distance, best))
    return problems, lost


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--kills", type=int, default=150)
    ap.add_argument("--load", type=int, default=0, help="busy loops per core")
    ap.add_argument("--cores", default="", help="CPU list for the game and the load, e.g. 0-3")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--after-finished", type=float, default=0.7,
                    help="share of kills made right after a finished line")
    args = ap.parse_args()

    rnd = random.Random(args.seed)
    cpus = cpu_list(args.cores) if args.cores else sorted(os.sched_getaffinity(0))
    os.sched_setaffinity(0, set(cpus))  # the game inherits it
    loops = start_load(cpus, args.load) if args.load else []
    work = tempfile.mkdtemp(prefix="quillmoor-kills-")
    env = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "cache"))
    if os.environ.get("QUILL_GAME_PRELOAD"):  # a sanitizer build's runtime, for the game only
        env["LD_PRELOAD"] = os.environ["QUILL_GAME_PRELOAD"]
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    kills = after_finished = lost = broken = runs = folders = 0
    run_seconds = 2.0  # a guess at a run's length, learnt from the runs that end by themselves
    failures = []
    try:
        docs = None
        finished = {}
        while kills < args.kills:
            if docs is None:
                folders += 1
                docs = os.path.join(work, "docs%d" % folders)
                os.makedirs(docs)
                finished = {}
            runs += 1
            # Right after the next finished line, or at a random moment of the run.
            at_finish = rnd.random() < args.after_finished
            deadline = time.monotonic() + rnd.uniform(0.05, run_seconds)
            started = time.monotonic()
            # From level 01_01, 01_02 or 01_03: the saves of several levels are at stake.
            start = "1:1:%d" % rnd.randint(2, 4)
            game = subprocess.Popen(
                [args.binary, "--headless", "--fixed-step", "--start", start, "--bot",
                 "--levels", "3", "--documents", docs],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                env=env, bufsize=0)
            os.set_blocking(game.stdout.fileno(), False)
            pending = b""
            killed = False
            while game.poll() is None:
                try:
                    chunk = game.stdout.read(65536)
                except BlockingIOError:
                    chunk = None
                if chunk:
                    pending += chunk
                    *lines, pending = pending.split(b"\n")
                    for line in lines:
                        m = FINISHED.search(line.decode("utf-8", "replace"))
                        if m:
                            key = (int(m.group(1)), int(m.group(2)))
                            finished[key] = max(finished.get(key, 0), int(m.group(3)))
                            if at_finish:
                                game.send_signal(signal.SIGKILL)
                                killed = True
                                after_finished += 1
                                break
                    if killed:
                        break
                if not at_finish and time.monotonic() >= deadline:
                    game.send_signal(signal.SIGKILL)
                    killed = True
                    break
                if not chunk:
                    time.sleep(0.001)
            game.wait()
            # Whatever the game printed before it died counts too: every "finished" it said.
            os.set_blocking(game.stdout.fileno(), True)
            pending += game.stdout.read()
            for line in pending.split(b"\n"):
                m = FINISHED.search(line.decode("utf-8", "replace"))
                if m:
                    key = (int(m.group(1)), int(m.group(2)))
                    finished[key] = max(finished.get(key, 0), int(m.group(3)))
            game.stdout.close()
            if killed:
                kills += 1
            else:
                run_seconds = max(run_seconds * 0.5 + (time.monotonic() - started) * 0.5, 1.0)
            problems, n_lost = check(docs, finished)
            lost += n_lost
            broken += sum(1 for p in problems if p.startswith("record"))
            for p in problems:
                failures.append("run %d: %s" % (runs, p))
            if problems or not killed:
                docs = None  # a whole run played out (or a fault found): a fresh folder
    finally:
        for p in loops:
            p.kill()
            p.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("kills %d (%d right after a finished line), runs %d, folders %d, "
          "levels lost %d, records broken %d, load %d per core on %d cores" %
          (kills, after_finished, runs, folders, lost, broken, args.load, len(cpus)))
    for f in failures[:20]:
        print(f)
    return 1 if lost or broken else 0


if __name__ == "__main__":
    sys.exit(main())
