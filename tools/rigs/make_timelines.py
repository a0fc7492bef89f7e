#!/usr/bin/env python3
"""Writes the squire's cut-out timelines (idle rig, attack rig) and the rune trigger as JSON.

The poses of the first frames are the animators' recorded ones; the rest of each motion is
drawn from a few key poses with eased curves. Run from the repository root:
    python3 tools/rigs/make_timelines.py
"""
import json
import math

ORDER_IDLE = ["Right_Arm", "Body", "Right_Shoulder", "Head", "Left_arm", "Left_Shoulder", "Legs",
              "Right_Hand", "Weapon", "Left_hand", "Shield"]
ORDER_ATTACK = ["Right_Arm", "Body", "Right_Shoulder", "Head", "Right_Hand", "Legs", "Left_arm",
                "Left_Shoulder", "Shield", "Weapon", "Left_hand"]

IDLE_REST = {
    "Right_Arm": (0, 0, 0), "Body": (-30.5, -0.9, 0), "Right_Shoulder": (-5.45, -6.2, 0),
    "Head": (-39.15, -48.85, 0), "Right_Hand": (8.65, 12.1, 0), "Legs": (-40.05, 15.95, 0),
    "Left_arm": (-45.75, 2.3, 0), "Left_Shoulder": (-40.8, -7.5, 3.24),
    "Shield": (-69.65, 28.75, 0), "Weapon": (-56.4, 12.7, 0.69), "Left_hand": (-59.8, 9.4, 0),
}
ATTACK_REST = {
    "Right_Arm": (0.15, 0.3, 0), "Body": (-30.35, -0.6, 0), "Right_Shoulder": (-5.3, -5.9, 0),
    "Head": (-38.25, -48.9, 0.74), "Right_Hand": (10.3, 12.2, 0), "Legs": (-39.9, 16.25, 0),
    "Left_arm": (-22.65, 26.4, -107.18), "Left_Shoulder": (-42.65, 2.2, -26.72),
    "Shield": (-69.5, 29.05, 0), "Weapon": (-16.05, 17.1, -12.5),
    "Left_hand": (-20.35, 29.8, -67.62),
}


def pos(v):
    return round(round(v / 0.05) * 0.05, 2)


def pose(name, x, y, rot, alpha=1.0, scale=1.0):
    return {"name": name, "x": pos(x), "y": pos(y), "rot": round(rot, 2), "alpha": alpha,
            "xScale": scale, "yScale": scale}


# --- idle: the whole squire bobs on his ride while his chest and head lift a little ---

# How far the body hangs below its rest pose in each frame: 1.2 points at frame 2, a slow
# settle to 5.4 and back up, one breath of 30 frames.
BOB = [0, 1.2, 2.25, 3.15, 3.9, 4.5, 4.95, 5.25, 5.4, 5.4, 5.3, 5.1, 4.85, 4.55, 4.2, 3.85, 3.45,
       3.05, 2.65, 2.25, 1.9, 1.55, 1.25, 0.95, 0.7, 0.5, 0.3, 0.15, 0.05, 0]
BREATHING = {"Head": 0.8, "Left_Shoulder": 0.5, "Right_Shoulder": 0.5, "Left_arm": 0.3,
             "Left_hand": 0.3, "Weapon": 0.3, "Right_Arm": 0.3, "Right_Hand": 0.3}


def idle():
    frames = []
    n = len(BOB)
    for k in range(n):
        # The chest fills as the body settles: nothing in the first two frames.
        inhale = math.sin(math.pi * (k - 1) / (n - 2)) if 1 < k < n - 1 else 0
        frame = []
        for name in ORDER_IDLE:
            x, y, rot = IDLE_REST[name]
            lift = BREATHING.get(name, 0) * inhale
            turn = 0.6 * inhale if name == "Head" else 0
            frame.append(pose(name, x, y + BOB[k] - lift, rot + turn))
        frames.append(frame)
    return frames


# --- attack: wind-up (frames 1 to 8), the swing (8 to 12), follow-through and recovery ---

# Key poses (frame, x, y, rot) of the parts that move; the rest keep their frame 1 pose.
SWING_KEYS = {
    "Head": [(1, -38.25, -48.9, 0.74), (2, -39.55, -48.15, -0.71), (6, -40.2, -47.6, -2.5),
             (8, -40.3, -47.5, -2.8), (12, -36.5, -49.5, 3.5), (14, -36.3, -49.6, 3.8),
             (18, -38.25, -48.9, 0.74)],
    "Left_arm": [(1, -22.65, 26.4, -107.18), (2, -13, 23.45, -133.39), (6, -7.5, 18, -162),
                 (8, -7, 17.5, -166), (12, -35, 31, -38), (14, -37, 32, -28),
                 (18, -22.65, 26.4, -107.18)],
    "Left_hand": [(1, -20.35, 29.8, -67.62), (2, -7.4, 23.05, -92.35), (6, 0.5, 10, -124),
                  (8, 1, 9, -128), (12, -52, 44, 2), (14, -55, 44.5, 12),
                  (18, -20.35, 29.8, -67.62)],
    "Weapon": [(1, -16.05, 17.1, -12.5), (2, -6.25, 0.4, -3.82), (6, 1, -16, 6), (8, 1.5, -17, 8),
               (12, -46, 34, 96), (14, -49, 35, 104), (18, -16.05, 17.1, -12.5)],
    "Left_Shoulder": [(1, -42.65, 2.2, -26.72), (2, -42.65, 2.2, -26.72), (6, -42.2, 1.4, -36),
                      (8, -42.1, 1.3, -37), (12, -43.6, 3.2, -9), (14, -43.6, 3.3, -7),
                      (18, -42.65, 2.2, -26.72)],
}
ATTACK_FRAMES = 18


def ease(segment_start, t):
    # The swing into the hit (from frame 8) speeds up all the way; every other stretch eases in
    # and out.
    if segment_start == 8:
        return t * t
    return (1 - math.cos(math.pi * t)) / 2


def key_pose(keys, f):
    for (f0, *a), (f1, *b) in zip(keys, keys[1:]):
        if f0 <= f <= f1:
            t = ease(f0, (f - f0) / (f1 - f0))
            return [u + (v - u) * t for u, v in zip(a, b)]
    return keys[-1][1:]


def attack():
    frames = []
    for f in range(1, ATTACK_FRAMES + 1):
        frame = []
        for name in ORDER_ATTACK:
            x, y, rot = key_pose(SWING_KEYS[name], f) if name in SWING_KEYS else ATTACK_REST[name]
            frame.append(pose(name, x, y, rot))
        frames.append(frame)
    return frames


# --- rune trigger: three glows that fade in and collapse into one point ---

RUNE_KEYS = {  # frame: (x, y, rot, alpha in 256ths, scale)
    "aura": {1: (0.35, 0, 0, 0, 1), 4: (20.75, 20.35, 0, 109, 0.8408),
             7: (61.6, 61.3, 0, 202, 0.5214), 10: (90.05, 89.7, 0, 242, 0.2995),
             13: (105.85, 105.5, 0, 254, 0.1756), 15: (113.3, 112.95, 0, 256, 0.1178)},
    "inner": {1: (-32.2, -30.2, 0, 0, 1.2543), 4: (-0.8, 10.2, -2.05, 50, 0.9741),
              7: (7, 45.4, -10.01, 167, 0.8184), 10: (24.05, 94.7, -26.09, 229, 0.6089),
              13: (89.15, 138.5, -56.68, 252, 0.2213), 15: (124.35, 134.35, -90, 256, 0.0312)},
    "outer": {1: (-30.2, -30.2, 0, 0, 1.2464), 4: (-20.3, -31.15, 2.01, 18, 1.2120),
              7: (17.5, -32.2, 10.3, 188, 1.0853), 10: (100.5, -13.9, 33.61, 240, 0.8067),
              13: (164.8, 84.75, 83.47, 254, 0.3149),
              15: (138.65, 123.95, 104.99, 256, 0.0593)},
}


def pchip(xs, ys, x):
    """Monotone cubic through the points: no overshoot between the recorded frames."""
    n = len(xs)
    h = [xs[i + 1] - xs[i] for i in range(n - 1)]
    d = [(ys[i + 1] - ys[i]) / h[i] for i in range(n - 1)]
    m = [d[0]] + [0.0] * (n - 2) + [d[-1]]
    for i in range(1, n - 1):
        if d[i - 1] * d[i] > 0:
            w1, w2 = 2 * h[i] + h[i - 1], h[i] + 2 * h[i - 1]
            m[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i])
    for i in range(n - 1):
        if xs[i] <= x <= xs[i + 1]:
            t = (x - xs[i]) / h[i]
            h00, h10 = 2 * t**3 - 3 * t**2 + 1, t**3 - 2 * t**2 + t
            h01, h11 = -2 * t**3 + 3 * t**2, t**3 - t**2
            return h00 * ys[i] + h10 * h[i] * m[i] + h01 * ys[i + 1] + h11 * h[i] * m[i + 1]
    return ys[-1]


def rune_trigger():
    frames = []
    for f in range(1, 16):
        frame = []
        for name in ["aura", "inner", "outer"]:
            keys = RUNE_KEYS[name]
            xs = sorted(keys)
            x, y, rot, a, s = (pchip(xs, [keys[k][i] for k in xs], f) for i in range(5))
            alpha = min(round(a), 256) / 256
            frame.append(pose(name, x, y, rot, alpha, round(s, 4)))
        frames.append(frame)
    frames.append([])  # the glows hold their last pose one more frame
    return frames


def write(path, frames):
    with open(path, "w") as f:
        f.write("[\n")
        f.write(",\n".join(" " + json.dumps(frame) for frame in frames))
        f.write("\n]\n")


if __name__ == "__main__":
    write("art/player/player_rigging.json", idle())
    write("art/player/player_attack_rigging.json", attack())
    write("art/player/rune_trigger_prog.json", rune_trigger())
