#!/usr/bin/env python3
"""Writes the cannon's two effect timelines, art/animations/cannon_explosion.json and
art/animations/cannon_smoke.json, frame by frame.

The explosion is one part, cannon_explosion, over 10 frames: it swells from scale 1 to 1.829 while
its top-left corner moves from (0.5, 0.9) to (-12.35, -11.1), and it fades from opacity 1 to 0,
fastest at first. The smoke is one part, Cannon_Smoke, over 30 frames: it rises 163 points,
drifts 51 to the right, turns to 30 degrees and swells to scale 1.698, slowing as it goes, and
fades from 1 to 0, gone in its last two frames. Opacities come in steps of 1/256, positions in
steps of 0.05 points, as in the other timelines. Run from the repository root:
    python3 tools/effects/make_cannon.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def position(v):
    return round(round(v / 0.05) * 0.05, 2)


def opacity(v):
    return round(max(0.0, min(1.0, v)) * 256) / 256


def pose(name, x, y, rot, alpha, scale):
    return {"name": name, "x": position(x), "y": position(y), "rot": round(rot, 2),
            "alpha": opacity(alpha), "xScale": round(scale, 4), "yScale": round(scale, 4)}


def ease_out(t):
    return 1 - (1 - t) ** 2


def explosion():
    frames = []
    for f in range(1, 11):
        t = (f - 1) / 9
        frames.append([pose("cannon_explosion", 0.5 + (-12.35 - 0.5) * t, 0.9 + (-11.1 - 0.9) * t,
                            0, (1 - t) ** 2, 1 + 0.829 * t)])
    return frames


def smoke():
    frames = []
    for f in range(1, 31):
        t = ease_out((f - 1) / 29)
        # Clear from frame 29 on.
        alpha = 1 - (f - 1) / 28
        frames.append([pose("Cannon_Smoke", 51 * t, -163 * t, 30 * t, alpha, 1 + 0.698 * t)])
    return frames


def write(rel, frames):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        json.dump(frames, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    write("art/animations/cannon_explosion.json", explosion())
    write("art/animations/cannon_smoke.json", smoke())
