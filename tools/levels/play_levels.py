#!/usr/bin/env python3
"""Plays the tower's stages with the bot under several seeds (--seed), a few runs at a time, and
prints a table per level over the seeds: the mean distance kept and stars, the mean and worst
tries, and the seeds under which the level was never finished; then per stage the rank
correlation of the mean distance with the levels' dragonSpeed, the first five levels' mean
distance against the last five's, and the levels where the bot keeps fewer than 3 stars under
most seeds. Each run starts from a fresh saved record. A stage run that fails a level goes on
under the same seed from the next level, so that every level is played. For retuning the
layouts (tools/levels/layout.py).

    python3 tools/levels/play_levels.py [--binary B] [--seeds 10] [--jobs 4] [stages...]
    python3 tools/levels/play_levels.py --novice [--seeds 10]   # how far the beginner gets
    python3 tools/levels/play_levels.py --tower [--seeds 3]     # one run through the tower

--seeds N plays seeds 1 to N; --seed-list 4,9 plays those. --novice plays each stage with
`--bot novice` from its start (stage 1 from the tutorial) and prints how many levels he finishes
in a row under each seed. --tower plays `--start 1:1:1 --bot --levels 101` under each seed.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

FINISHED = re.compile(r"bot: level (\S+) finished: distance (-?\d+) m, stars (\d+), coins (\d+), "
                      r"time ([\d.]+) s")
CAUGHT = re.compile(r"bot: level (\S+) caught at (-?\d+) m")
GAVE_UP = re.compile(r"bot: level (\S+) not finished in")


def level_ids(stage):
    return ["%02d_%02d" % (stage, n) for n in range(1, 21)]


def dragon_speeds():
    given = json.load(open(os.path.join(HERE, "given.json")))["levels"]
    return {k: v["dragonSpeed"] for k, v in given.items()}


def run(binary, start, levels, seed, novice=False, timeout=900):
    """One bot run; its levels in order as (id, distance or None, stars, tries, caught heights),
    the exit code and the wall time."""
    docs = tempfile.mkdtemp(prefix="quill-play-")
    began = time.time()
    try:
        proc = subprocess.run(["timeout", str(timeout), binary, "--headless", "--fixed-step",
                               "--start", start, "--bot"] + (["novice"] if novice else []) +
                              ["--levels", str(levels), "--seed", str(seed), "--documents", docs],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    finally:
        shutil.rmtree(docs, ignore_errors=True)
    played, caught = [], {}
    for line in proc.stdout.splitlines():
        m = CAUGHT.search(line)
        if m:
            caught.setdefault(m.group(1), []).append(int(m.group(2)))
            continue
        m = FINISHED.search(line)
        if m:
            lid = m.group(1)
            played.append((lid, int(m.group(2)), int(m.group(3)), len(caught.get(lid, [])) + 1,
                           caught.get(lid, [])))
            continue
        m = GAVE_UP.search(line)
        if m:
            lid = m.group(1)
            played.append((lid, None, 0, len(caught.get(lid, [])), caught.get(lid, [])))
    return played, proc.returncode, time.time() - began


def play_stage(binary, stage, seed):
    """Every level of a stage under one seed, going on after a level that is never finished."""
    ids = level_ids(stage)
    results, first, wall = {}, 0, 0.0
    while first < len(ids):
        start = ("1:1:%d" % (first + 2)) if stage == 1 else "1:%d:%d" % (stage, first + 1)
        played, code, secs = run(binary, start, len(ids) - first, seed)
        wall += secs
        for p in played:
            results[p[0]] = p
        done = [i for i in ids if i in results]
        nxt = max(ids.index(i) for i in done) + 1 if done else first
        if code == 0 or nxt <= first:
            if nxt <= first:  # nothing came of it (a crash or a hang): go past the level
                results[ids[first]] = (ids[first], None, 0, 0, [])
                nxt = first + 1
            if code == 0:
                break
        first = nxt
    return stage, seed, results, wall


def spearman(xs, ys):
    def ranks(v):
        order = sorted(range(len(v)), key=lambda i: v[i])
        r = [0.0] * len(v)
        i = 0
        while i < len(order):
            j = i
            while j + 1 < len(order) and v[order[j + 1]] == v[order[i]]:
                j += 1
            for k in range(i, j + 1):
                r[order[k]] = (i + j) / 2.0 + 1
            i = j + 1
        return r
    rx, ry = ranks(xs), ranks(ys)
    n = len(xs)
    mx, my = sum(rx) / n, sum(ry) / n
    cov = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    sx = sum((a - mx) ** 2 for a in rx) ** 0.5
    sy = sum((b - my) ** 2 for b in ry) ** 0.5
    return cov / (sx * sy) if sx and sy else 0.0


def stage_table(stage, per_seed, speeds):
    """Prints a stage's table; returns whether every level was finished under every seed."""
    ok = True
    means = []
    print("stage %d over %d seeds" % (stage, len(per_seed)))
    print("  level  speed  distance  stars  tries  worst  not finished")
    few_stars = []
    for lid in level_ids(stage):
        rows = [r[lid] for r in per_seed.values() if lid in r]
        done = [r for r in rows if r[1] is not None]
        failed = sorted(seed for seed, r in per_seed.items() if lid not in r or r[lid][1] is None)
        dist = sum(r[1] for r in done) / len(done) if done else 0.0
        stars = sum(r[2] for r in rows) / len(rows) if rows else 0.0
        tries = sum(r[3] for r in rows) / len(rows) if rows else 0.0
        worst = max((r[3] for r in rows), default=0)
        # A level never finished counts as no distance kept.
        mean_all = sum(r[1] if r[1] is not None else 0 for r in rows) / max(len(rows), 1)
        means.append(mean_all)
        if sum(1 for r in rows if r[2] < 3) * 2 > len(rows):
            few_stars.append(lid)
        ok &= not failed
        print("  %s  %5.2f  %6.0f m  %5.2f  %5.2f  %5d  %s" % (
            lid, speeds[lid], dist, stars, tries, worst,
            ", ".join("seed %d" % s for s in failed)))
    rho = spearman([speeds[l] for l in level_ids(stage)], means)
    first5, last5 = sum(means[:5]) / 5, sum(means[-5:]) / 5
    print("  rank correlation of distance with dragonSpeed %.3f; first five %.0f m, last five "
          "%.0f m; fewer than 3 stars mostly: %s" % (rho, first5, last5,
                                                     " ".join(few_stars) or "none"))
    return ok


def novice_reach(binary, stages, seeds, jobs):
    """How many levels of each stage the beginner finishes in a row from its start."""
    jobs_list = []
    for stage in stages:
        start = "1:1:1" if stage == 1 else "1:%d:1" % stage
        count = 21 if stage == 1 else 20
        for seed in seeds:
            jobs_list.append((stage, seed, start, count))
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = {pool.submit(run, binary, start, count, seed, True): (stage, seed)
                   for stage, seed, start, count in jobs_list}
        reach = {}
        for f in concurrent.futures.as_completed(futures):
            stage, seed = futures[f]
            played, _, _ = f.result()
            n = 0
            for p in played:
                if p[1] is None:
                    break
                n += 1
            last = played[-1][0] if played else "-"
            reach[(stage, seed)] = (n, last)
    for stage in stages:
        cells = ["seed %d: %d (%s)" % (seed, *reach[(stage, seed)]) for seed in seeds]
        print("novice stage %d levels finished in a row (%s): %s" % (
            stage, "tutorial included" if stage == 1 else "from its first level",
            "; ".join(cells)))
    return all(reach[(1, s)][0] >= 6 for s in seeds) if 1 in stages else True


def tower_runs(binary, seeds, jobs):
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = {pool.submit(run, binary, "1:1:1", 101, seed, False, 3600): seed
                   for seed in seeds}
        out = {futures[f]: f.result() for f in concurrent.futures.as_completed(futures)}
    ok = True
    for seed in seeds:
        played, code, wall = out[seed]
        finished = sum(1 for p in played if p[1] is not None)
        replays = sum(p[3] - 1 for p in played if p[1] is not None)
        failed = [p[0] for p in played if p[1] is None]
        print("tower run seed %d: exit %d, %d levels finished, %d replays, %.0f s wall%s" % (
            seed, code, finished, replays, wall,
            ", not finished: " + " ".join(failed) if failed else ""))
        ok &= code == 0
    return ok


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "default", "quillmoor"))
    ap.add_argument("--seeds", type=int, default=None)
    ap.add_argument("--seed-list", default=None)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--novice", action="store_true")
    ap.add_argument("--tower", action="store_true")
    ap.add_argument("stages", nargs="*", type=int)
    a = ap.parse_args(argv)
    if a.seed_list:
        seeds = [int(s) for s in a.seed_list.split(",")]
    else:
        seeds = list(range(1, (a.seeds or (3 if a.tower else 10)) + 1))
    stages = a.stages or [1, 2, 3, 4, 5]
    jobs = max(1, min(a.jobs, 4))
    if a.tower:
        return 0 if tower_runs(a.binary, seeds, jobs) else 1
    if a.novice:
        return 0 if novice_reach(a.binary, stages, seeds, jobs) else 1
    speeds = dragon_speeds()
    began = time.time()
    per_stage = {s: {} for s in stages}
    walls = []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = [pool.submit(play_stage, a.binary, s, seed) for s in stages for seed in seeds]
        for f in concurrent.futures.as_completed(futures):
            stage, seed, results, wall = f.result()
            per_stage[stage][seed] = results
            walls.append(wall)
    ok = True
    for s in stages:
        ok &= stage_table(s, per_stage[s], speeds)
    print("%d stage runs, %.0f s each at the most, %.0f s in all" % (
        len(walls), max(walls), time.time() - began))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
