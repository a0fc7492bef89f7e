#!/usr/bin/env python3
"""Writes the flamethrower's flame (art/obstacles/flame.json) frame by frame.

The first two frames are the animators' recorded poses of the first five fire balls. From then
on every ball is drawn from a few numbers: when it leaves the nozzle, how far it travels, how it
wobbles. Each ball leaves from the origin, rushes off along negative x, slowing as it goes,
swells and fades out; the thirteen balls leave one after another so that the jet stays full
while the loop plays, and every ball is gone before the loop comes round again.
Run from the repository root:
    python3 tools/effects/make_flame.py
"""
import json
import math

FRAMES = 30
TRAVEL = 112.0  # points a ball covers over its life

# The recorded frames: (x, y, rotation) of the first five balls.
FRAME_1 = {"fire_Ball": (0.0, 0.0), "fire_Ball_5": (0.3, -1.5), "fire_Ball_7": (0.15, 1.15),
           "fire_Ball_9": (0.25, -0.6), "fire_Ball_12": (0.1, 0.5)}
FRAME_2 = {"fire_Ball": (-6.5, -0.8, -0.8), "fire_Ball_5": (-7.3, 2.2, 1.8),
           "fire_Ball_7": (-8.6, 0.4, 0.6), "fire_Ball_9": (-7.9, 1.3, -0.3),
           "fire_Ball_12": (-0.65, -1.8, 1.2)}
FIRST = ["fire_Ball", "fire_Ball_5", "fire_Ball_7", "fire_Ball_9", "fire_Ball_12"]

# Flights that start at the nozzle: (ball, frame it leaves, frames it lives, wobble, phase).
# Some balls fly twice in one loop; every flight ends by the loop's last frame.
FLIGHTS = [
    ("fire_Ball_2", 3, 11, 5.0, 0.3), ("fire_Ball_3", 4, 11, 6.5, 1.9),
    ("fire_Ball_4", 6, 11, 4.5, 3.1), ("fire_Ball_6", 7, 11, 7.0, 0.8),
    ("fire_Ball_8", 9, 11, 5.5, 2.4), ("fire_Ball_10", 10, 11, 6.0, 4.0),
    ("fire_Ball_11", 12, 11, 5.0, 1.2), ("fire_Ball_13", 13, 11, 6.5, 2.9),
    ("fire_Ball", 16, 11, 4.0, 0.7), ("fire_Ball_5", 17, 11, 6.0, 1.7),
    ("fire_Ball_7", 18, 11, 5.0, 2.6), ("fire_Ball_9", 19, 11, 6.5, 3.4),
    ("fire_Ball_12", 20, 11, 4.5, 4.4), ("fire_Ball_2", 15, 11, 5.5, 1.1),
    ("fire_Ball_3", 17, 11, 6.0, 2.2), ("fire_Ball_4", 19, 11, 5.0, 0.4),
    ("fire_Ball_6", 20, 11, 6.5, 3.7),
]
# The first five go on from their recorded frame 2: last frame, wobble, phase.
FIRST_LIFE = {"fire_Ball": (13, 4.0, 0.0), "fire_Ball_5": (12, 6.0, 1.0),
              "fire_Ball_7": (14, 5.0, 2.0), "fire_Ball_9": (13, 6.5, 3.0),
              "fire_Ball_12": (15, 4.5, 4.0)}

ORDER = ["fire_Ball"] + ["fire_Ball_%d" % i for i in range(2, 14)]


def step(v, unit):
    # Multiples of 1/256 are exact as they are; positions are rounded to their 0.05 steps.
    n = round(v / unit)
    return n / 256 if unit == 1 / 256 else round(n * unit, 4)


def pose(name, x, y, rot, alpha, scale):
    return {"name": name, "x": step(x, 0.05), "y": step(y, 0.05), "rot": round(rot, 2),
            "alpha": step(max(0.0, min(1.0, alpha)), 1 / 256), "xScale": round(scale, 4),
            "yScale": round(scale, 4), "tintRed": 1, "tintGreen": 1, "tintBlue": 1}


def ease_out(t):
    return 1 - (1 - t) ** 2


def flight(name, t, wobble, phase, x0=0.0, y0=0.0, rot0=0.0, a0=1.0):
    """A ball t of the way (0..1) through its life."""
    x = x0 + (-TRAVEL - x0) * ease_out(t)
    y = y0 + wobble * t * math.sin(phase + t * 2 * math.pi)
    rot = rot0 + 40 * t * math.sin(phase)
    scale = 1 + 0.9 * t
    alpha = a0 * (1 - t ** 1.6)
    return pose(name, x, y, rot, alpha, scale)


def build():
    frames = [[] for _ in range(FRAMES)]
    for name in FIRST:
        x, y = FRAME_1[name]
        frames[0].append(pose(name, x, y, -0.08, 1, 1))
        x2, y2, r2 = FRAME_2[name]
        frames[1].append(pose(name, x2, y2, r2, 228 / 256, 1))
    for f in range(3, FRAMES + 1):
        for name in ORDER:
            if name in FIRST and f <= FIRST_LIFE[name][0]:
                last, wobble, phase = FIRST_LIFE[name]
                x2, y2, r2 = FRAME_2[name]
                t = (f - 2) / (last - 2)
                frames[f - 1].append(flight(name, t, wobble, phase, x2, y2, r2, 228 / 256))
            for ball, born, life, wobble, phase in FLIGHTS:
                if ball == name and born <= f < born + life:
                    frames[f - 1].append(flight(name, (f - born) / (life - 1), wobble, phase))
    return frames


if __name__ == "__main__":
    with open("art/obstacles/flame.json", "w") as out:
        json.dump(build(), out, indent=1)
        out.write("\n")
