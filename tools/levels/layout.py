#!/usr/bin/env python3
"""Lays out the levels 01_01 to 05_20 of the tower from rules and draws them.

    python3 tools/levels/layout.py                      # writes data/tower1/levels/SS_NN.json
    python3 tools/levels/layout.py 03_12 05_20          # only these levels
    python3 tools/levels/layout.py --preview OUT [ids]  # one PNG strip per level in OUT

make_tower.py (the tower, the backdrops and the tutorial) calls write_levels(), so running it
regenerates everything. tools/levels/given.json says what each level is given (tuning, cages,
the opening objects that begin its list); this module lays out the rest: rows of wooden, stone
and iron planks, the stage's hazards and pickups, the cages and the checkpoint. Each level has
its own seed (its id with its stage's seed), so a rerun writes the same bytes. Every difficulty
knob is in KNOBS and PALETTES. To retune: change a knob, run this script, rebuild (the build
copies data/ into its resources) and run play_levels.py, which plays each stage with the bot
and prints distance, stars and tries per level.

The preview strip shows the shaft at a quarter of its size: walls grey, wood brown, stone light
grey, iron blue-grey, webs white, gusts light blue and waterfalls blue with their push shown by
a row of dots, magnets red with their field, pendulums violet with their swing, flamethrowers
orange with their fire field, cannons and crossbows dark with their line of fire, cages gold,
potions green, rune pickups purple (where they stand in play), the checkpoint a red line, the
squire's two starts as circles and the edge of the clear start zone as a thin line.

The level frame: x runs across the shaft between the walls' faces at -170 and 800, y grows
downward, the squire starts at about y 860 (1252 on a run start, 672 when the level follows the
previous one), and the checkpoint is the level's top.
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")

SHAFT_LEFT, SHAFT_RIGHT = -170, 800
CENTRE_X = 320
PLANK_W, PLANK_H = 200, 40

# ---------------------------------------------------------------------------------------------
# Difficulty knobs, in one place. "t" is a level's difficulty from 0 to 1, read from its
# dragonSpeed (see difficulty()); a knob given as (easy, hard) is interpolated on t.
KNOBS = {
    # Each stage's seed (a level's own seed is its id with it), chosen by playing the stage.
    "seed": {1: 23, 2: 23, 3: 31, 4: 53, 5: 31},
    # How much of a level's difficulty comes from its rank in its stage (the rest from its
    # dragonSpeed in the whole tower).
    "stage_weight": 1.0,
    # The stages whose levels take their place in the stage from the rank of their dragonSpeed
    # rather than its value: their speeds hold a few far outliers.
    "by_rank": (3, 4, 5),
    # The share of a level's difficulty that comes from its place in its stage's order, per
    # stage (stage 3 ends with two slow dragons between fast ones).
    "by_number": {3: 0.15},
    # Nothing below this y: the squire's first screen (he stands at y 672 to 860).
    "clear_below": -360,
    # The checkpoint: at this y unless an opening object needs it higher, and then at least
    # this far above the highest other object.
    "checkpoint_y": -15000,
    # A stage's fastest dragon (the highest dragonSpeed of the stage, ties taken together)
    # chases up a shaft laid this much harder than the stage's hardest (narrower gaps, more
    # closed rows and traps), per stage, so that the stage ends on its hardest climb. Stage 1's
    # fastest dragon is hard enough on its own.
    "fastest_extra": {1: 0.22, 2: 0.25, 3: 1.2, 4: 0.9, 5: 0.8},
    # The checkpoint of a stage's fastest dragon, per stage, as closely laid as any climb. In
    # stages 2 and 3 a shorter sprint, in which he cannot pull far ahead. In stages 4 and 5 a
    # longer one: every cage and every strike stops the dragon, and it takes the same seconds to
    # get back up to speed whatever its top speed, so on a short climb the fastest dragon never
    # gets going; on a long one it has the time to close in again.
    "fastest_top": {2: -9800, 3: -7000, 4: -16000, 5: -17000},
    # The share of a stage's fastest dragon's climb that holds its cages, from the bottom, per
    # stage (elsewhere they stand at even shares of the whole climb): a cage stops the dragon,
    # and one freed high up hands the squire a lead the dragon has no time to win back; freed
    # early, the dragon has the rest of the climb to close in.
    "fastest_cages_within": {4: 0.4, 5: 0.4},
    "checkpoint_clearance": 300,
    # Room between the highest laid-out object and the checkpoint.
    "top_margin": 360,
    # No hazard, nor a closed or winding row, this near below the checkpoint: a trap there
    # costs the whole climb.
    "calm_top": 1800,
    # Records per level in stages 1 and 2 (easy, hard); stages 3 to 5 follow the given size.
    "records_12": (150, 245),
    "bytes_per_record": 800,
    "records_min": 150,
    "records_max": 250,
    # Vertical room between rows of planks, before the record count adjusts it.
    "row_gap": (520, 380),
    # Gaps in a row: how wide (points) and how often the gap lies on the middle of the shaft.
    "gap_width": (300, 150),
    "gap_on_middle": (0.95, 0.3),
    # The kinds of row and their shares: full rows with gaps, wooden rows from wall to wall,
    # ledges from the walls, and a few steep planks standing alone.
    "row_full": (0.3, 0.8),
    "row_ledges": (0.5, 0.15),
    "row_pillars": (0.2, 0.05),
    "row_closed": (0.0, 0.45),
    "row_switchback": (0.0, 0.25),
    # The middle of the shaft that stone and iron never cross (a way through at every height).
    "hard_corridor": (150, 120),
    # How far from the middle a full row's planks may be stone or iron.
    "hard_reach": (300, 170),
    # Chance that a row's outer planks are stone or iron (per stage, see PALETTES).
    "plank_jitter_deg": (14, 34),
    "row_y_jitter": 40,
    # Webs across the gap of a full row, and the share of them only a breaking boost passes.
    "web_in_gap": (0.0, 0.5),
    "web_strong": (0.0, 0.5),
    # Hazards: the chance of one between two rows, and of a second one.
    "hazard_chance": (0.35, 0.85),
    "second_hazard": (0.0, 0.35),
    # The chance that a web, waterfall or pendulum stands on the middle of the way up.
    "hazard_on_path": (0.1, 0.5),
    # Waterfalls push down: over the middle they close the way for a while.
    "waterfall_on_path": (0.0, 0.1),
    # Stone or iron this far above a gust blowing upward: the gust is left out.
    "gust_headroom": 300,
    # A sideways gust with a waterfall this near above its top and beyond its far edge: the
    # gust blows up instead.
    "gust_to_waterfall": 120,
    # The fewest points of climb between two waterfalls over the middle of the shaft.
    "waterfall_middle_apart": 2500,
    # Potions: one every this many rows.
    "potion_every": (3, 7),
    # Swinging hazards: swing time (ms) and arm length.
    "swing_ms": (2600, 1500),
    "swing_arm": (150, 210),
    # Levels with a rune pickup: one in this many.
    "rune_every": 3,
}

# Each stage's palette: the hazards it holds with their weights, the share of rows whose outer
# planks are stone or iron, the span of difficulty its levels cover (the faster the dragon, the
# more room the layout must leave) and how much of the winding iron rows it takes; stage 1, where
# a beginner starts, also keeps stone and iron farther from the middle ("corridor", easy and
# hard), lays no winding row below a difficulty ("switchback_from") and tilts its stone and iron
# toward the gaps ("funnel"); its first levels ("beginner") close no row and keep every gap
# on the middle, the way the tutorial teaches, and it lays the potion by a closed row below it.
PALETTES = {
    1: {"hazards": {"web": 3}, "iron": 0.4, "stone": 0.0, "difficulty": (0.2, 0.9),
        "switchback": 1.0, "corridor": (260, 120), "switchback_from": 0.6, "funnel": True,
        "beginner": 5, "potion_below_closed": True},
    2: {"hazards": {"web": 2, "axe": 2, "xbow": 2, "gust": 2}, "iron": 0.25, "stone": 0.1,
        "difficulty": (0.15, 0.95), "switchback": 0.5},
    3: {"hazards": {"web": 1, "axe": 1, "xbow": 1, "gust": 1, "fire": 3, "cannon": 2,
                    "magnet": 2}, "iron": 0.25, "stone": 0.2, "difficulty": (0.05, 1.0),
        "switchback": 0.3},
    4: {"hazards": {"web": 3, "waterfall": 3, "magnet": 2, "swingmagnet": 2, "gust": 1,
                    "fire": 1}, "iron": 0.3, "stone": 0.2, "difficulty": (0.05, 0.85),
        "switchback": 0.2},
    5: {"hazards": {"web": 2, "gust": 2, "waterfall": 2, "magnet": 2, "swingmagnet": 2,
                    "axe": 2, "fire": 2, "cannon": 2, "xbow": 2}, "iron": 0.3, "stone": 0.25,
        "difficulty": (0.0, 0.85), "switchback": 0.2},
}

RUNES = ["breakboost", "boost", "accel", "overdrive", "teleport", "slowmo", "blast"]


def difficulty(level_id, levels):
    """A level's difficulty from 0 to 1: mostly where its dragonSpeed stands among its stage's,
    partly where it stands in the whole tower."""
    speed = levels[level_id]["dragonSpeed"]
    stage = [e["dragonSpeed"] for k, e in levels.items() if k[:2] == level_id[:2]]
    lo, hi = min(stage), max(stage)
    in_stage = (speed - lo) / (hi - lo) if hi > lo else 0.5
    if int(level_id[:2]) in KNOBS["by_rank"] and len(stage) > 1:
        # Its rank among the stage's speeds (ties share theirs): one far faster or slower
        # level does not squeeze the others' difficulty together.
        below = sum(1 for v in stage if v < speed)
        same = sum(1 for v in stage if v == speed)
        in_stage = (below + (same - 1) / 2.0) / (len(stage) - 1)
    in_tower = (speed - 0.75) / (3.0 - 0.75)
    w = KNOBS["stage_weight"]
    t = max(0.0, min(1.0, w * in_stage + (1 - w) * in_tower))
    # Partly where it stands in the stage's order, so that a slow dragon late in a stage
    # still meets a climb of the stage's end.
    nw = KNOBS["by_number"].get(int(level_id[:2]), 0.0)
    t = (1 - nw) * t + nw * (int(level_id[3:]) - 1) / 19.0
    lo, hi = PALETTES[int(level_id[:2])]["difficulty"]
    return lo + (hi - lo) * t


def knob(name, t):
    v = KNOBS[name]
    if isinstance(v, tuple):
        return v[0] + (v[1] - v[0]) * t
    return v


def even(v):
    return int(round(v / 2.0)) * 2


# ---------------------------------------------------------------------------------------------
# Record forms.

DISPLAY = {"xScale": 1, "yScale": 1, "alpha": 1, "rotation": 0, "blendMode": "normal",
           "isVisible": True}
PLANK_PHYSICS = {"bodyType": "static", "angularDamping": 1, "linearDamping": 0.5,
                 "body": {"density": 1e-07, "friction": 0, "bounce": 0.5,
                          "filter": {"categoryBits": 2, "maskBits": 5}}}


def bhvrs(*pairs):
    return [{"type": t, "key": k} for t, k in pairs]


def placed(name, x, y, rotation=0, layer=4, **fields):
    rec = dict(DISPLAY, name=name)
    rec.update(fields)
    rec.update(start_x=x, start_y=y, rotation=rotation, layer=layer, scroll_factor=1)
    return rec


def plank(name, x, y, rotation, layer=4):
    return dict(DISPLAY, name=name, img="art/platforms/wood_1.png",
                bhvrs=bhvrs(("physics", "conditional_breaker"), ("destroyable", "woodplank")),
                con_break_breaker="player", con_break_mat=1, physics=PLANK_PHYSICS,
                start_x=x, start_y=y, rotation=rotation, layer=layer, scroll_factor=1)


def stone(name, x, y, rotation, layer=4):
    return dict(plank(name, x, y, rotation, layer), img="art/platforms/stone_1.png",
                con_break_mat=2,
                bhvrs=bhvrs(("physics", "conditional_breaker"), ("destroyable", "stoneplank")))


def iron(name, x, y, rotation):
    return dict(plank(name, x, y, rotation, layer=6), img="art/platforms/iron_1.png",
                con_break_mat=3,
                bhvrs=bhvrs(("physics", "conditional_breaker"), ("destroyable", "disappear")))


def checkpoint(y):
    return dict(DISPLAY, name="checkpoint_0", bhvrs=bhvrs(("newSensors", "checkpoint")),
                start_x=320, start_y=y, layer=1, scroll_factor=1, cp_target="player", cp_time=1,
                cp_multiplier=1, cp_onFinished="nothing")


PICKUP_PHYSICS = {"bodyType": "static", "isSensor": True,
                  "body": {"density": 1, "filter": {"categoryBits": 1, "maskBits": 4}}}


def cage(name, x, y):
    return dict(DISPLAY, name=name, img="art/obstacles/cage.png", start_x=x, start_y=y,
                layer=2, scroll_factor=1, physics=PICKUP_PHYSICS,
                bhvrs=bhvrs(("obstacles", "bonusObject")))


def potion(name, x, y):
    return dict(DISPLAY, name=name, sprite="art/obstacles/Mana_Sprite_Sheet",
                default_anim="Mana", start_x=x, start_y=y, layer=3, scroll_factor=1,
                physics=PICKUP_PHYSICS,
                bhvrs=bhvrs(("obstacles", "magicRefill"), ("animation", "sprite")))


# A rune pickup stands 2000 points right of its record's x, so the record carries x - 2000.
RUNE_PICKUP_SHIFT = 2000


def rune_pickup(name, x, y, rune):
    return placed(name, x - RUNE_PICKUP_SHIFT, y, layer=3, rune_type=rune,
                  sprite="art/runes/rune_glow_sprite_sheet", default_anim="Rune-Glow_V2",
                  physics={"bodyType": "static", "isSensor": True,
                           "body": {"radius": 30,
                                    "filter": {"categoryBits": 1, "maskBits": 4}}},
                  bhvrs=bhvrs(("obstacles", "runePickup")))


def area(w, h):
    return {"type": "rect", "width": w, "height": h, "fill_color": [0, 0, 0, 0],
            "stroke_color": [0, 0, 0, 0], "stroke_width": 1}


SENSOR = {"bodyType": "static", "isSensor": True,
          "body": {"filter": {"categoryBits": 2, "maskBits": 4}}}


def web(name, x, y, w=200, h=120, mat=1):
    return placed(name, x, y, layer=3, sprite="art/obstacles/square_web_sprite_sheet",
                  default_anim="Web_default", con_break_mat=mat, shape=area(w, h),
                  physics=SENSOR, bhvrs=bhvrs(("animation", "sprite"), ("obstacles", "web")))


def gust(name, x, y, rotation, w, h):
    return placed(name, x, y, rotation, layer=3, shape=area(w, h), physics=SENSOR,
                  bhvrs=bhvrs(("obstacles", "directional")))


def waterfall(name, x, y, w, h):
    return placed(name, x, y, 180, layer=3, shape=area(w, h), physics=SENSOR,
                  bhvrs=bhvrs(("obstacles", "waterfall")))


def magnet(name, x, y, mag_type):
    return placed(name, x, y, layer=2, img="art/obstacles/magnet.png", mag_type=mag_type,
                  physics={"bodyType": "static", "angularDamping": 1, "linearDamping": 0.5,
                           "body": dict(PLANK_PHYSICS["body"], radius=30)},
                  bhvrs=bhvrs(("destroyable", "fall"), ("obstacles", "magnet")))


PIVOT_SHAPE = {"type": "circle", "radius": 8, "fill_color": [60, 60, 60],
               "stroke_color": [0, 0, 0], "stroke_width": 1}


def pendulum(name, x, y, key, start, end, init, arm, ms, **fields):
    return placed(name, x, y, layer=2, shape=PIVOT_SHAPE, swing_start_angle=start,
                  swing_end_angle=end, swing_init_angle=init, swing_arm_length=arm,
                  swing_duration=ms, swing_rotate=True, destroywith_names=[], con_break_mat=1,
                  con_break_breaker="player", bhvrs=bhvrs(("obstacles", key)), **fields)


def flamethrower(name, x, y, rotation, mount):
    return dict(DISPLAY, name=name, img="art/obstacles/flamethrower.png", imgWidth=80,
                shape={"type": "rect", "width": 80, "height": 30, "fill_color": [200, 0, 0, 0]},
                layer=2, scroll_factor=1, start_x=x, start_y=y, rotation=rotation,
                physics=PLANK_PHYSICS,
                bhvrs=bhvrs(("physics", "conditional_breaker"), ("obstacles", "firedisp"),
                            ("destroyable", "fall"), ("destroyable", "destroywith")),
                con_break_mat=1, con_break_breaker="player", firefield_width=100,
                firefield_height=60, destroywith_names=[mount])


def cannon(name, x, y, rotation):
    return placed(name, x, y, rotation, layer=2, destroywith_names=[], shape=area(20, 20),
                  bhvrs=bhvrs(("obstacles", "cannon")))


def xbow(name, x, y, rotation):
    return placed(name, x, y, rotation, layer=2, img="art/obstacles/crossbow_shattered.png",
                  destroywith_names=[], bhvrs=bhvrs(("obstacles", "xbow")))


# ---------------------------------------------------------------------------------------------
# Geometry.

def corners(x, y, w, h, rotation):
    """The four corners of a w x h rectangle centred at (x, y), turned clockwise on screen."""
    c, s = math.cos(math.radians(rotation)), math.sin(math.radians(rotation))
    return [(x + dx * c - dy * s, y + dx * s + dy * c)
            for dx, dy in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2))]


def span_at(poly, y):
    """The x interval a convex polygon covers on the line at height y, or None."""
    xs = []
    n = len(poly)
    for i in range(n):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n]
        if (y1 <= y <= y2) or (y2 <= y <= y1):
            if y1 == y2:
                xs += [x1, x2]
            else:
                xs.append(x1 + (x2 - x1) * (y - y1) / (y2 - y1))
    return (min(xs), max(xs)) if xs else None


def widest_opening(polys, y):
    """The widest open stretch of the shaft at height y between the given polygons."""
    spans = sorted(s for s in (span_at(p, y) for p in polys) if s)
    best, edge = 0.0, SHAFT_LEFT
    for a, b in spans:
        if a > edge:
            best = max(best, min(a, SHAFT_RIGHT) - edge)
        edge = max(edge, b)
        if edge >= SHAFT_RIGHT:
            break
    if edge < SHAFT_RIGHT:
        best = max(best, SHAFT_RIGHT - edge)
    return best


MIN_WAY_THROUGH = 110
# The narrowest gap a row leaves between its planks.
MIN_GAP = 140
# Holes between a row's stone and iron planks narrower than this are no way up.
HOLE_PASSABLE = 170


def hard_polys(records):
    return [corners(r["start_x"], r["start_y"], PLANK_W, PLANK_H, r["rotation"])
            for r in records if r.get("con_break_mat", 0) >= 2 and "img" in r
            and r["img"].startswith("art/platforms/")]


def narrowest_way(records):
    """The narrowest opening, over every height, that the stone and iron planks leave."""
    polys = hard_polys(records)
    if not polys:
        return SHAFT_RIGHT - SHAFT_LEFT, None
    ys, bands = set(), {}
    for p in polys:
        lo, hi = min(v[1] for v in p), max(v[1] for v in p)
        ys.update(range(int(math.floor(lo)), int(math.ceil(hi)) + 1, 2))
        ys.update(v[1] for v in p)
        for band in range(int(lo // 100), int(hi // 100) + 1):
            bands.setdefault(band, []).append(p)
    worst, at = SHAFT_RIGHT - SHAFT_LEFT, None
    for y in sorted(ys):
        w = widest_opening(bands.get(int(y // 100), []), y)
        if w < worst:
            worst, at = w, y
    return worst, at


def openings(covered):
    """The open stretches of the shaft between the x intervals a row's planks cover."""
    ways, edge = [], SHAFT_LEFT
    for a, b in sorted(covered):
        if a > edge:
            ways.append((edge, min(a, SHAFT_RIGHT)))
        edge = max(edge, b)
    if edge < SHAFT_RIGHT:
        ways.append((edge, SHAFT_RIGHT))
    return [w for w in ways if w[1] - w[0] > 0]


# Footprints: a box around each object that later objects keep clear of.
SIZES = {"plank": (PLANK_W, PLANK_H), "fire": (80, 48), "cage": (80, 100), "potion": (60, 60),
         "rune": (70, 70), "web": (200, 120), "magnet": (100, 100), "cannon": (100, 60),
         "xbow": (60, 60)}


def box(x, y, w, h, rotation=0, margin=0):
    pts = corners(x, y, w, h, rotation)
    return (min(p[0] for p in pts) - margin, min(p[1] for p in pts) - margin,
            max(p[0] for p in pts) + margin, max(p[1] for p in pts) + margin)


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


# ---------------------------------------------------------------------------------------------
# The layout of one level.

def given():
    with open(os.path.join(HERE, "given.json"), encoding="utf-8") as f:
        return json.load(f)["levels"]


class Level:
    def __init__(self, level_id, levels):
        self.id = level_id
        self.stage = int(level_id[:2])
        self.number = int(level_id[3:])
        self.entry = entry = levels[level_id]
        self.t = difficulty(level_id, levels)
        top = max(e["dragonSpeed"] for k, e in levels.items() if k[:2] == level_id[:2])
        self.fastest = entry["dragonSpeed"] == top
        if self.fastest:
            self.t += KNOBS["fastest_extra"].get(self.stage, 0.0)
        self.palette = PALETTES[self.stage]
        self.seed = KNOBS["seed"][self.stage]
        self.rng = random.Random("%s:%d" % (level_id, self.seed))
        self.objects = []
        self.boxes = []
        self.unplanked = []
        self.names = set()
        self.counters = {}
        self.opening = []
        for o in entry["opening"]:
            self.names.add(o["name"])

    def k(self, name):
        return knob(name, self.t)

    def name(self, stem):
        """A fresh name stem_N, clear of the given names."""
        n = self.counters.get(stem, 0)
        while True:
            n += 1
            candidate = "%s_%d" % (stem, n)
            if candidate not in self.names:
                self.counters[stem] = n
                self.names.add(candidate)
                return candidate

    def free(self, b, boxes=None):
        return not any(overlaps(b, o) for o in (self.boxes if boxes is None else boxes))

    def add(self, rec, b):
        self.objects.append(rec)
        self.boxes.append(b)
        if kind_of(rec) not in ("wood", "stone", "iron"):
            self.unplanked.append(b)
        return rec

    # -- opening objects --

    def lay_opening(self):
        mounts = {}
        for o in self.entry["opening"]:
            kind = o["kind"]
            if kind == "checkpoint":
                rec = checkpoint(o["y"])
                self.checkpoint_given = True
            elif kind == "plank":
                rec = plank(o["name"], o["x"], o["y"], o["rotation"], o.get("layer", 4))
                self.boxes.append(box(o["x"], o["y"], PLANK_W, PLANK_H, o["rotation"], 30))
            else:
                rec = flamethrower(o["name"], o["x"], o["y"], o["rotation"], o["mount"])
                self.boxes.append(box(o["x"], o["y"], 80, 48, o["rotation"], 60))
                self.unplanked.append(self.boxes[-1])
                mounts[o["mount"]] = o
            self.objects.append(rec)
        # The objects the given flamethrowers are mounted on, right under each of them.
        for mount, f in mounts.items():
            self.names.add(mount)
            x, y, r = self.mount_spot(f["x"], f["y"], f["rotation"])
            maker = stone if mount.startswith("stone") else plank
            rec = maker(mount, x, y, r)
            self.objects.append(rec)
            self.boxes.append(box(x, y, PLANK_W, PLANK_H, r, 30))

    @staticmethod
    def mount_spot(x, y, rotation):
        """Where the plank that carries a flamethrower lies: along its back, under it."""
        a = math.radians(rotation)
        nx, ny = -math.sin(a), math.cos(a)  # the flamethrower's own "down"
        if ny < 0:
            nx, ny = -nx, -ny
        bx, by = -math.cos(a), -math.sin(a)  # toward its back
        d, back = 24 + PLANK_H / 2, 40
        return even(x + nx * d + bx * back), even(y + ny * d + by * back), even(rotation)

    # -- the checkpoint --

    def checkpoint_y(self):
        top = min((o["y"] for o in self.entry["opening"] if o["kind"] != "checkpoint"),
                  default=0)
        y = KNOBS["checkpoint_y"]
        if self.fastest:
            y = KNOBS["fastest_top"].get(self.stage, y)
        clearance = KNOBS["checkpoint_clearance"]
        if top - y < clearance:
            y = int(math.floor((top - clearance) / 100.0)) * 100
        for o in self.entry["opening"]:
            if o["kind"] == "checkpoint":
                y = o["y"]
        return y

    # -- rows of planks --

    def row(self, y, calm=False):
        """A row of planks across the shaft at about y: a full row with one or two gaps, ledges
        from the walls that leave the middle open, or a few steep planks standing alone. In the
        calm stretch below the checkpoint no row is closed or winds to a wall: the last of the
        climb is a dash for the top."""
        rng = self.rng
        # Beyond the hardest (a stage's fastest dragon) a kind's share can fall below nothing.
        kinds = {k: max(0.0, self.k("row_" + k)) for k in ("full", "closed", "ledges", "pillars")}
        kinds["switchback"] = self.k("row_switchback") * self.palette["switchback"]
        if self.t < self.palette.get("switchback_from", 0.0):
            kinds["switchback"] = 0.0  # a beginner's climb never winds to a wall
        beginner = self.number <= self.palette.get("beginner", 0)
        if beginner:  # nor is it closed across
            kinds["closed"] = 0.0
        kind = rng.choices(list(kinds), list(kinds.values()))[0]
        if calm and kind in ("closed", "switchback"):
            kind = "full"
        if kind == "closed":  # wood from wall to wall: a swipe breaks through
            gaps = []
        elif kind == "switchback":
            # Iron from wall to wall but for a gap by one wall, the other wall's from the last
            # such row: the way up winds from side to side.
            # The gap reaches the wall: no stub of plank by the wall narrows it.
            self.side = -self.side
            gap_w = rng.uniform(190, 240)
            gaps = [(SHAFT_LEFT - 60, SHAFT_LEFT + gap_w) if self.side < 0 else
                    (SHAFT_RIGHT - gap_w, SHAFT_RIGHT + 60)]
        elif kind == "full":
            gap_w = max(MIN_GAP, self.k("gap_width") * rng.uniform(0.85, 1.25))
            if rng.random() < self.k("gap_on_middle") or beginner:
                centre = CENTRE_X + rng.uniform(-50, 50)
            else:
                centre = rng.choice([rng.uniform(-40, 160), rng.uniform(480, 680)])
            gaps = [(centre - gap_w / 2, centre + gap_w / 2)]
            if rng.random() < 0.35:
                c2 = rng.uniform(-60, 700)
                w2 = self.k("gap_width") * rng.uniform(0.7, 1.0)
                if all(abs(c2 - (a + b) / 2) > (b - a) / 2 + w2 / 2 + 200 for a, b in gaps):
                    gaps.append((c2 - w2 / 2, c2 + w2 / 2))
            gaps.sort()
            if "web" in self.palette["hazards"] and rng.random() < self.k("web_in_gap"):
                # A web across the gap: it holds back whoever flies through, unless a boost
                # strong enough for its material carries him.
                a, b = gaps[0]
                w, cx = even(min(b - a + 40, 300)), even((a + b) / 2)
                mat = 2 if rng.random() < self.k("web_strong") else 1
                self.webs_in_gaps.append((cx, even(y), w, mat))
        elif kind == "ledges":
            middle = rng.uniform(280, 520)
            centre = CENTRE_X + rng.uniform(-90, 90)
            gaps = [(centre - middle / 2, centre + middle / 2)]
            if rng.random() < 0.3:  # only one ledge
                gaps = [(SHAFT_LEFT - 60, centre + middle / 2)] if rng.random() < 0.5 else \
                    [(centre - middle / 2, SHAFT_RIGHT + 60)]
        else:
            for _ in range(rng.randint(1, 3)):
                x = even(rng.uniform(-80, 720))
                rot = even(rng.choice([-1, 1]) * rng.uniform(56, 90))
                cy = even(y + rng.uniform(-60, 60))
                b = box(x, cy, PLANK_W, PLANK_H, rot, 8)
                if self.free(b):
                    self.add(plank(self.name(rng.choice(["wood", "wood_np"])), x, cy, rot), b)
            return kind
        # The covered stretches between the walls (planks may reach into them) and the gaps.
        edges = [SHAFT_LEFT - 60] + [v for g in gaps for v in g] + [SHAFT_RIGHT + 60]
        material = "wood"
        roll = rng.random()
        if kind == "closed":
            pass
        elif kind == "switchback":
            material = "stone" if roll < self.palette["stone"] else "iron"
        elif roll < self.palette["iron"]:
            material = "iron"
        elif roll < self.palette["iron"] + self.palette["stone"]:
            material = "stone"
        corridor = self.k("hard_corridor")
        if "corridor" in self.palette:  # a wider way through the middle for a beginner
            lo, hi = self.palette["corridor"]
            corridor = lo + (hi - lo) * self.t
        jitter = self.k("plank_jitter_deg")
        laid = []
        for a, b in zip(edges[0::2], edges[1::2]):
            length = b - a
            if length < 60:
                continue
            count = max(1, int(math.ceil(length / 190.0)))
            step = length / count
            for i in range(count):
                # Planks may reach into the walls, their centres stay in the shaft.
                cx = min(SHAFT_RIGHT - 2, max(SHAFT_LEFT + 2, a + step * (i + 0.5)))
                rot = rng.uniform(-jitter, jitter)
                if length < 150:
                    rot = rng.choice([-1, 1]) * rng.uniform(20, 50)
                cy = y + rng.uniform(-1, 1) * KNOBS["row_y_jitter"]
                near_wall = abs(cx - CENTRE_X) > self.k("hard_reach")
                hard = material if material != "wood" and (
                    near_wall or kind in ("ledges", "switchback")) else "wood"
                laid.append([hard, even(cx), even(cy), even(rot)])
        for plank_ in laid:
            hard, cx, cy, rot = plank_
            if hard != "wood" and kind != "switchback":
                # Stone and iron keep out of the middle of the shaft.
                poly = corners(cx, cy, PLANK_W, PLANK_H, rot)
                xs = [p[0] for p in poly]
                if max(xs) > CENTRE_X - corridor and min(xs) < CENTRE_X + corridor:
                    plank_[0] = "wood"
        if self.palette.get("funnel") and gaps:
            # Stone and iron rise toward the nearest gap: pressed up under them he slides into
            # the way through, never into a peak between two of them or a corner by the wall.
            for plank_ in laid:
                if plank_[0] != "wood":
                    near = min(gaps, key=lambda g: abs((g[0] + g[1]) / 2 - plank_[1]))
                    side = -1 if plank_[1] < (near[0] + near[1]) / 2 else 1
                    plank_[3] = side * abs(plank_[3])
        # A row's planks keep clear of what the level holds already, not of one another: they
        # join end to end, so the row is closed but for its gaps.
        before = list(self.boxes)
        softened = self.soften_narrow_holes(laid, before)
        covered = []
        for i, (hard, cx, cy, rot) in enumerate(laid):
            b = box(cx, cy, PLANK_W, PLANK_H, rot, 8)
            if not self.free(b, before):
                continue
            covered.append((b[0] + 8, b[2] - 8))
            if i in softened:
                self.add(plank(self.name("wood"), cx, cy, rot), b)
                continue
            if hard == "iron":
                rec = iron(self.name("iron"), cx, cy, rot)
            else:
                layer = 3 if hard == "wood" and rng.random() < 0.15 else 4
                maker, stem = (stone, "stone") if hard == "stone" else \
                    (plank, rng.choice(["wood", "wood_np"]))
                rec = maker(self.name(stem), cx, cy, rot, layer)
            self.add(rec, b)
        for cx, wy, w, mat in self.webs_in_gaps:
            # The web spans its gap from plank to plank.
            b = box(cx, wy, w, 120, 0, 0)
            if self.free(b, before):
                self.add(web(self.name("web"), cx, wy, w, 120, mat), b)
        self.webs_in_gaps = []
        self.rows.append((y, openings(covered)))
        return kind

    def soften_narrow_holes(self, laid, before):
        """A plank of a row that meets something laid before it is left out, which leaves a hole
        in the row. Between stone and iron a hole narrower than HOLE_PASSABLE looks like a way
        up and stops the squire whatever he does; the stone or iron either side of one is made
        wood, which a boost breaks. The places of the planks that are made wood."""
        kept = [i for i, (hard, cx, cy, rot) in enumerate(laid)
                if not any(overlaps(box(cx, cy, PLANK_W, PLANK_H, rot, 8), o) for o in before)]
        soft = set()
        for i, j in zip(kept, kept[1:]):
            a, b = laid[i], laid[j]
            if a[0] == "wood" or b[0] == "wood":
                continue
            if 0 < b[1] - a[1] - PLANK_W < HOLE_PASSABLE:
                soft.update((i, j))
        return soft

    # -- hazards --

    def hazard(self, kind, y, room):
        """One hazard of the kind in the room above y (room points high); False when none fits."""
        rng = self.rng
        t = self.t
        if kind == "web":
            x = even(self.hazard_x(100))
            w, h = rng.choice([(200, 120), (240, 140), (160, 120)])
            b = box(x, y, w, h, 0, 10)
            if not self.free(b):
                return False
            self.add(web(self.name("web"), x, even(y), w, h), b)
        elif kind == "gust":
            w, h = even(rng.uniform(260, 420)), even(rng.uniform(140, min(260, room)))
            x = even(rng.uniform(SHAFT_LEFT + w / 2, SHAFT_RIGHT - w / 2))
            # Sideways mostly; now and then up with the climb, or slantwise.
            rot = rng.choice([90, -90, 90, -90, 0, 60, -60])
            # A gust blows toward the middle of the shaft, never toward the nearer wall, where
            # it would pin him under the planks by the wall whatever he does.
            if (x - CENTRE_X) * rot > 0:
                rot = -rot
            b = box(x, y, w, h, 0, 0)
            self.add(gust(self.name("gust"), x, even(y), rot, w, h), b)
        elif kind == "waterfall":
            w, h = even(rng.uniform(140, 220)), even(rng.uniform(260, max(262, room - 40)))
            x = self.hazard_x(w / 2, self.k("waterfall_on_path"))
            middle = abs(x - CENTRE_X) < w / 2 + 130
            if middle and self.middle_waterfall_y - y < KNOBS["waterfall_middle_apart"]:
                # Over the way up it throws him down whatever he does: one such stretch at a
                # time, with room to climb back between; else it stands by the nearer wall.
                x = SHAFT_LEFT + w / 2 + 10 if x < CENTRE_X else SHAFT_RIGHT - w / 2 - 10
                middle = False
            x = even(x)
            # It falls over the planks, never on another hazard or a pickup: shorter where it
            # would meet one, left out where even the shortest would.
            while True:
                b = box(x, y, w, h, 0, 0)
                if self.free(b, self.unplanked):
                    break
                if h <= 260:
                    return False
                h = max(260, even(h - 60))
            if middle:
                self.middle_waterfall_y = y
            self.add(waterfall(self.name("waterfall"), x, even(y), w, h), b)
        elif kind == "magnet":
            left = rng.random() < 0.5
            x = even(rng.uniform(-120, -40) if left else rng.uniform(680, 760))
            b = box(x, y, 100, 100, 0, 20)
            if not self.free(b):
                return False
            kind_ = "pull" if rng.random() < 0.5 + 0.3 * t else "push"
            self.add(magnet(self.name("magnet"), x, even(y), kind_), b)
        elif kind in ("axe", "swingmagnet"):
            arm = even(self.k("swing_arm") * rng.uniform(0.9, 1.1))
            if room < arm + 160:
                return False
            x = even(self.hazard_x(arm + 60))
            py = y - room / 2 + 20  # the pivot hangs near the top of the room
            b = box(x, py + arm / 2, 2 * arm + 120, arm + 140, 0, 0)
            if not self.free(b):
                return False
            spread = rng.uniform(40, 70)
            start, end = even(-90 - spread), even(-90 + spread)
            init = even(rng.uniform(start, end))
            ms = even(self.k("swing_ms") * rng.uniform(0.9, 1.1))
            if kind == "axe":
                rec = pendulum(self.name("axe"), x, even(py), "axe", start, end, init, arm, ms,
                               axe_head_width=100, axe_head_height=40)
            else:
                rec = pendulum(self.name("swing_magnet"), x, even(py), "magnet_swinging",
                               start, end, init, arm, ms,
                               mag_type="pull" if rng.random() < 0.6 else "push")
            self.add(rec, b)
        elif kind == "fire":
            left = rng.random() < 0.5
            reach = rng.uniform(0, 1) * (0.4 + 0.6 * t)
            x = -110 + 200 * reach if left else 730 - 200 * reach
            rot = rng.uniform(-10, 30) if left else 180 - rng.uniform(-10, 30)
            x, rot = even(x), even(rot)
            mx, my, mr = self.mount_spot(x, y, rot)
            fb = box(x, y, 80, 48, rot, 10)
            mb = box(mx, my, PLANK_W, PLANK_H, mr, 8)
            # the fire field in front of it
            fx, fy = x + 90 * math.cos(math.radians(rot)), y + 90 * math.sin(math.radians(rot))
            ffb = box(fx, fy, 100, 60, rot, 10)
            if not (self.free(fb) and self.free(mb) and self.free(ffb)):
                return False
            mount = self.name(rng.choice(["wood", "wood_np"]))
            self.add(plank(mount, mx, my, mr), mb)
            self.add(flamethrower(self.name("fire_disperser"), x, even(y), rot, mount), fb)
            self.boxes.append(ffb)
            self.unplanked.append(ffb)
        elif kind == "cannon":
            left = rng.random() < 0.5
            x = -130 if left else 760
            rot = even((90 if left else -90) + rng.uniform(-30, 20) * (1 if left else -1))
            b = box(x, y, 100, 60, rot, 20)
            if not self.free(b):
                return False
            self.add(cannon(self.name("cannon"), x, even(y), rot), b)
        elif kind == "xbow":
            left = rng.random() < 0.5
            x = -130 if left else 760
            rot = even((0 if left else 180) + rng.uniform(-20, 20))
            b = box(x, y, 60, 60, rot, 20)
            if not self.free(b):
                return False
            self.add(xbow(self.name("xbow"), x, even(y), rot), b)
        return True

    def hazard_x(self, half, on_path=None):
        """Where a hazard half points wide stands across the shaft: on the middle of the way up
        now and then (more often in harder levels), else toward one of the walls."""
        rng = self.rng
        if rng.random() < (self.k("hazard_on_path") if on_path is None else on_path):
            return CENTRE_X + rng.uniform(-100, 100)
        left = rng.random() < 0.5
        inner = CENTRE_X - 130 - half if left else CENTRE_X + 130 + half
        outer = SHAFT_LEFT + half if left else SHAFT_RIGHT - half
        lo, hi = sorted((inner, outer))
        return rng.uniform(lo, hi) if lo < hi else outer

    def pickup(self, maker, stem, y, size, *args):
        for _ in range(12):
            x = even(self.rng.uniform(160, 480))
            b = box(x, y, size[0], size[1], 0, 20)
            if self.free(b):
                self.add(maker(self.name(stem), x, even(y), *args), b)
                return True
        return False

    # -- the whole level --

    def lay(self, target):
        self.objects, self.boxes, self.unplanked = [], [], []
        self.names = {o["name"] for o in self.entry["opening"]}
        self.counters = {}
        self.checkpoint_given = False
        self.webs_in_gaps = []
        self.rows = []
        self.middle_waterfall_y = 1e9
        self.side = 1
        self.lay_opening()
        cp_y = self.checkpoint_y()
        top = cp_y + KNOBS["top_margin"]
        bottom = KNOBS["clear_below"]
        rng = self.rng
        # Cages at even shares of the climb, laid first so that rows leave them room.
        cages = self.entry["cages"]
        within = KNOBS["fastest_cages_within"].get(self.stage, 1.0) if self.fastest else 1.0
        for c in range(cages):
            share = within * (c + 1) / (cages + 1) + rng.uniform(-0.06, 0.06)
            cy = bottom + (top - bottom) * share
            for step in range(30):
                yy = even(cy - step * 60)
                x = even(rng.uniform(200, 440))
                b = box(x, yy, 80, 100, 0, 60)
                if self.free(b):
                    name = "bonus_cage_%d" % (c + 1)
                    self.names.add(name)
                    self.add(cage(name, x, yy), b)
                    break
            else:
                raise SystemExit("%s: no room for cage %d" % (self.id, c + 1))
        if self.number % KNOBS["rune_every"] == self.stage % KNOBS["rune_every"]:
            ry = bottom + (top - bottom) * rng.uniform(0.2, 0.8)
            self.pickup(rune_pickup, "rune_stone", ry, SIZES["rune"], rng.choice(RUNES))

        gap = self.row_gap
        y = bottom - gap * 0.5
        rows = 0
        hazards = list(self.palette["hazards"].items())
        while y > top:
            # Breaking through a closed row costs a boost: a potion waits by each one, above it
            # (for the climb on) or, in a beginner's stage, below it (for the boost through).
            closed = self.row(y, y - cp_y < KNOBS["calm_top"]) == "closed"
            below = self.palette.get("potion_below_closed", False)
            if closed and below:
                self.pickup(potion, "potion", y + gap * 0.4, SIZES["potion"])
            rows += 1
            nxt = y - gap * rng.uniform(0.85, 1.15)
            kind = None
            if rng.random() < self.k("hazard_chance"):
                kind = rng.choices([h for h, _ in hazards], [w for _, w in hazards])[0]
                if kind in ("axe", "swingmagnet"):
                    # A pendulum gets the room of its whole swing before the next row.
                    nxt = min(nxt, y - (self.k("swing_arm") * 1.1 + 260))
            mid, room = (y + nxt) / 2, (y - nxt) - 80
            if nxt > top:
                placed_one = False
                if kind and mid - cp_y < KNOBS["calm_top"]:
                    kind = None  # the last stretch to the checkpoint holds no trap
                if kind:
                    placed_one = self.hazard(kind, mid, room)
                    if placed_one and rng.random() < self.k("second_hazard"):
                        kind = rng.choices([h for h, _ in hazards], [w for _, w in hazards])[0]
                        self.hazard(kind, mid + rng.uniform(-room / 4, room / 4), room / 2)
                if (closed and not below) or \
                        rows % max(1, int(round(self.k("potion_every")))) == 0:
                    self.pickup(potion, "potion", mid + rng.uniform(-40, 40), SIZES["potion"])
            y = nxt
        self.drop_gusts_into_hard()
        self.drop_waterfalls_over_ways()
        self.turn_gusts_toward_ways()
        self.turn_gusts_from_waterfalls()
        if not self.checkpoint_given:
            self.objects.append(checkpoint(cp_y))
        return len(self.objects)

    def drop_waterfalls_over_ways(self):
        """No waterfall stands over every way through the row above it or below it: he would
        have to rise through the water to get on, and it throws him down whatever he does.
        Rows of wood from wall to wall are broken through anywhere and count as open."""
        def clear(way, lo, hi):
            a, b = way
            return max(min(b, lo) - a, b - max(a, hi)) >= MIN_WAY_THROUGH

        keep = []
        for o in self.objects:
            if kind_of(o) == "waterfall":
                x, y, w = o["start_x"], o["start_y"], o["shape"]["width"]
                lo, hi = x - w / 2 - 20, x + w / 2 + 20
                above = [r for r in self.rows if r[0] <= y]
                below = [r for r in self.rows if r[0] > y]
                near = ([max(above)] if above else []) + ([min(below)] if below else [])
                if any(ways and not any(clear(way, lo, hi) for way in ways)
                       for _, ways in near):
                    continue
            keep.append(o)
        self.objects = keep

    def turn_gusts_toward_ways(self):
        """A sideways or slanted gust never blows him away from the ways through the row above
        it, where it would hold him under the planks whatever he does. Under a way it blows up
        through it (or is left out where stone or iron lies above it); where every way lies
        the other side of it (a row that winds to one wall) it blows the other way across."""
        keep = []
        for o in self.objects:
            if kind_of(o) == "gust" and o["rotation"] != 0:
                x, y, half = o["start_x"], o["start_y"], o["shape"]["width"] / 2
                above = [r for r in self.rows if r[0] <= y]
                ways = [w for w in (max(above)[1] if above else [])
                        if w[1] - w[0] >= MIN_WAY_THROUGH]
                side = 1 if o["rotation"] > 0 else -1
                if any(min(b, x + half) - max(a, x - half) >= MIN_WAY_THROUGH for a, b in ways):
                    if self.hard_above(dict(o, rotation=0)):
                        continue
                    o["rotation"] = 0
                elif ways and all(((a + b) / 2 - x) * side < 0 for a, b in ways):
                    o["rotation"] = -o["rotation"]
            keep.append(o)
        self.objects = keep

    def drop_gusts_into_hard(self):
        """No gust blows up into stone or iron: it would pin him under it whatever he does."""
        keep = []
        for o in self.objects:
            if kind_of(o) == "gust" and abs(o["rotation"]) < 90 and self.hard_above(o):
                continue
            keep.append(o)
        self.objects = keep

    def hard_above(self, gust_):
        """Whether stone or iron lies within the headroom above a gust."""
        top = gust_["start_y"] - gust_["shape"]["height"] / 2
        half = gust_["shape"]["width"] / 2 + PLANK_W / 2
        return any(o.get("con_break_mat", 0) >= 2 and o.get("img", "").startswith(
            "art/platforms/") and top - KNOBS["gust_headroom"] <= o["start_y"] <= top and
            abs(o["start_x"] - gust_["start_x"]) < half for o in self.objects)

    def turn_gusts_from_waterfalls(self):
        """No gust blows him sideways under a waterfall just above and beside it: the gust
        carries him under the water as he rises and the water throws him down whatever he does.
        Such a gust blows up with the climb instead, or the other way across where stone or
        iron lies above it (the record count stays, so the rest of the level stays as it is)."""
        falls = [o for o in self.objects if kind_of(o) == "waterfall"]
        reach = KNOBS["gust_to_waterfall"]
        for o in self.objects:
            if kind_of(o) != "gust" or o["rotation"] == 0:
                continue
            gx, gy = o["start_x"], o["start_y"]
            gw, gh = o["shape"]["width"], o["shape"]["height"]
            top, bottom = gy - gh / 2, gy + gh / 2
            side = 1 if o["rotation"] > 0 else -1  # the way it blows across the shaft
            if any((f["start_x"] - gx) * side > 0 and
                   top - reach <= f["start_y"] + f["shape"]["height"] / 2 and
                   f["start_y"] - f["shape"]["height"] / 2 <= bottom and
                   abs(f["start_x"] - gx) - f["shape"]["width"] / 2 - gw / 2 < reach
                   for f in falls):
                turned = dict(o, rotation=0)
                o["rotation"] = -o["rotation"] if self.hard_above(turned) else 0

    def build(self):
        n = len(self.entry["opening"])
        if self.stage <= 2:
            within = (self.number - 1) / 19.0
            lo, hi = KNOBS["records_12"]
            target = lo + (hi - lo) * within
        else:
            target = n + self.entry["restBytes"] / KNOBS["bytes_per_record"]
        if self.fastest:  # a shorter climb holds as many records to the point
            target *= (860.0 - self.checkpoint_y()) / (860.0 - KNOBS["checkpoint_y"])
        target = max(KNOBS["records_min"] + 8, min(KNOBS["records_max"] - 8, target))
        # The gap between rows that brings the record count to the target.
        gap, best, tried = self.k("row_gap"), None, set()
        for _ in range(40):
            # The count is not smooth in the gap: where the search comes back to a gap it has
            # tried, it tries the next one instead.
            while int(gap) in tried:
                gap += 3
            tried.add(int(gap))
            self.row_gap = gap
            self.rng.seed("%s:%d:%d" % (self.id, self.seed, int(gap)))
            count = self.lay(target)
            if best is None or abs(count - target) < abs(best[1] - target):
                best = (gap, count)
            if abs(count - target) <= 6:
                break
            gap *= (count / target) ** 0.7
        if best[1] != count:
            self.row_gap = best[0]
            self.rng.seed("%s:%d:%d" % (self.id, self.seed, int(best[0])))
            count = self.lay(target)
        if not KNOBS["records_min"] <= count <= KNOBS["records_max"]:
            raise SystemExit("%s: %d records, outside %d..%d" % (
                self.id, count, KNOBS["records_min"], KNOBS["records_max"]))
        worst, at = narrowest_way(self.objects)
        if worst < MIN_WAY_THROUGH:
            raise SystemExit("%s: stone and iron leave only %d points at y %s" % (
                self.id, worst, at))
        return {"id": self.id, "dragonSpeed": self.entry["dragonSpeed"],
                "levelMultiplier": self.entry["levelMultiplier"], "objects": self.objects}


def level_record(level_id):
    return Level(level_id, given()).build()


def write_level(record):
    path = os.path.join(ROOT, "data", "tower1", "levels", record["id"] + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(record, f, indent=1, ensure_ascii=False)
        f.write("\n")


def write_levels(ids=None):
    levels = given()
    for level_id in ids or sorted(levels):
        write_level(Level(level_id, levels).build())


# ---------------------------------------------------------------------------------------------
# Preview strips: the shaft drawn at a quarter of its size, y upward, one PNG per level.

SCALE = 0.25
COLOURS = {"wood": (176, 122, 64), "stone": (150, 150, 160), "iron": (70, 80, 100),
           "web": (235, 235, 235), "gust": (120, 200, 255), "waterfall": (40, 110, 230),
           "magnet": (220, 40, 40), "swing": (200, 60, 200), "fire": (255, 120, 0),
           "firefield": (255, 200, 40), "cannon": (30, 30, 30), "xbow": (120, 60, 20),
           "cage": (255, 215, 0), "potion": (60, 220, 140), "rune": (170, 90, 255),
           "wall": (60, 54, 66), "shaft": (26, 24, 32), "checkpoint": (255, 40, 80),
           "start": (255, 255, 255)}


def kind_of(rec):
    keys = [b["key"] for b in rec.get("bhvrs", [])]
    for key, kind in (("checkpoint", "checkpoint"), ("woodplank", "wood"),
                      ("stoneplank", "stone"), ("web", "web"), ("directional", "gust"),
                      ("waterfall", "waterfall"), ("magnet", "magnet"), ("axe", "swing"),
                      ("magnet_swinging", "swing"), ("firedisp", "fire"), ("cannon", "cannon"),
                      ("xbow", "xbow"), ("bonusObject", "cage"), ("magicRefill", "potion"),
                      ("runePickup", "rune")):
        if key in keys:
            return kind
    if rec.get("img", "").endswith("iron_1.png"):
        return "iron"
    return "other"


class Canvas:
    """A cairo picture in preview pixels."""

    def __init__(self, w, h, colour):
        try:
            import cairo
        except ImportError:
            raise SystemExit("layout.py: the previews are drawn with python3-cairo "
                             "(scripts/setup installs it for /usr/bin/python3)")
        self.surface = cairo.ImageSurface(cairo.FORMAT_RGB24, w, h)
        self.cr = cairo.Context(self.surface)
        self.rect(0, 0, w, h, colour)

    def _paint(self, colour, alpha, outline):
        self.cr.set_source_rgba(*(c / 255.0 for c in colour), alpha)
        if outline:
            self.cr.set_line_width(1)
            self.cr.stroke()
        else:
            self.cr.fill()

    def rect(self, x, y, w, h, colour, alpha=1.0):
        self.cr.rectangle(x, y, w, h)
        self._paint(colour, alpha, False)

    def polygon(self, pts, colour, alpha=1.0, outline=False):
        self.cr.move_to(*pts[0])
        for p in pts[1:]:
            self.cr.line_to(*p)
        self.cr.close_path()
        self._paint(colour, alpha, outline)

    def circle(self, cx, cy, r, colour, alpha=1.0, outline=False):
        self.cr.new_sub_path()
        self.cr.arc(cx, cy, r, 0, 2 * math.pi)
        self._paint(colour, alpha, outline)

    def arc(self, cx, cy, r, a0, a1, colour):
        self.cr.new_sub_path()
        self.cr.arc(cx, cy, r, a0, a1)
        self._paint(colour, 1.0, True)

    def line(self, x0, y0, x1, y1, colour, dotted=False):
        self.cr.move_to(x0, y0)
        self.cr.line_to(x1, y1)
        if dotted:
            self.cr.set_dash([1.0, 1.5])
        self._paint(colour, 1.0, True)
        self.cr.set_dash([])

    def hline(self, y, colour, x0=0, x1=None):
        self.rect(x0, y, (self.surface.get_width() if x1 is None else x1) - x0, 1, colour)

    def png(self, path):
        self.surface.write_to_png(path)


def preview(record, path):
    objs = record["objects"]
    cp = next(o for o in objs if kind_of(o) == "checkpoint")
    y_top, y_bottom = cp["start_y"] - 300, 1300
    x_left, x_right = SHAFT_LEFT - 120, SHAFT_RIGHT + 120
    W = int((x_right - x_left) * SCALE)
    H = int((y_bottom - y_top) * SCALE)
    cv = Canvas(W, H, COLOURS["shaft"])
    X = lambda x: (x - x_left) * SCALE
    Y = lambda y: (y - y_top) * SCALE
    # walls
    cv.rect(0, 0, int(X(SHAFT_LEFT)), H, COLOURS["wall"])
    cv.rect(int(X(SHAFT_RIGHT)), 0, W - int(X(SHAFT_RIGHT)), H, COLOURS["wall"])
    # a tick every 1000 points on the left wall
    for yy in range(int(math.ceil(y_top / 1000.0)) * 1000, y_bottom, 1000):
        cv.hline(int(Y(yy)), (140, 140, 150), 0, 12)
    for o in objs:
        kind = kind_of(o)
        x, y, r = o["start_x"], o["start_y"], o.get("rotation", 0)
        col = COLOURS.get(kind, (255, 0, 255))
        scaled = lambda pts: [(X(px), Y(py)) for px, py in pts]
        if kind in ("wood", "stone", "iron"):
            cv.polygon(scaled(corners(x, y, PLANK_W, PLANK_H, r)), col)
        elif kind in ("web", "gust", "waterfall"):
            sh = o["shape"]
            pts = scaled(corners(x, y, sh["width"], sh["height"], r if kind != "web" else 0))
            cv.polygon(pts, col, 0.35)
            cv.polygon(pts, col, 1.0, outline=True)
            if kind in ("gust", "waterfall"):
                a = math.radians(r - 90)
                for i in range(6):
                    cv.circle(X(x + math.cos(a) * i * 12), Y(y + math.sin(a) * i * 12),
                              1.5 + i * 0.3, (255, 255, 255))
        elif kind == "magnet":
            cv.circle(X(x), Y(y), 180 * SCALE, col, 1.0, outline=True)
            cv.circle(X(x), Y(y), 30 * SCALE, col)
        elif kind == "swing":
            L = o["swing_arm_length"]
            # the angles count anticlockwise with y up: on the picture they turn the other way
            cv.arc(X(x), Y(y), L * SCALE, -math.radians(o["swing_end_angle"]),
                   -math.radians(o["swing_start_angle"]), col)
            a = math.radians(o["swing_init_angle"])
            hx, hy = x + math.cos(a) * L, y - math.sin(a) * L
            cv.line(X(x), Y(y), X(hx), Y(hy), col)
            cv.circle(X(hx), Y(hy), 40 * SCALE, col)
            cv.circle(X(x), Y(y), 2, (255, 255, 255))
        elif kind == "fire":
            cv.polygon(scaled(corners(x, y, 80, 48, r)), col)
            a = math.radians(r)
            cv.polygon(scaled(corners(x + 90 * math.cos(a), y + 90 * math.sin(a), 100, 60, r)),
                       COLOURS["firefield"], 0.5)
        elif kind in ("cannon", "xbow"):
            cv.polygon(scaled(corners(x, y, 60, 40, r)), col)
            a = math.radians(r - 90 if kind == "cannon" else r)
            cv.line(X(x), Y(y), X(x + math.cos(a) * 390), Y(y + math.sin(a) * 390),
                    (255, 80, 80), dotted=True)
        elif kind == "cage":
            cv.polygon(scaled(corners(x, y, 80, 100, 0)), col, 1.0, outline=True)
            cv.polygon(scaled(corners(x, y, 40, 60, 0)), col)
        elif kind == "potion":
            cv.circle(X(x), Y(y), 22 * SCALE, col)
        elif kind == "rune":
            cv.circle(X(x + RUNE_PICKUP_SHIFT), Y(y), 30 * SCALE, col)
        elif kind == "checkpoint":
            cv.rect(int(X(SHAFT_LEFT)), int(Y(y)) - 2, int(X(SHAFT_RIGHT)) - int(X(SHAFT_LEFT)), 5,
                    col)
    # the squire's start: 860 in the record, 672 when the level follows another
    for sy in (860, 672):
        cv.circle(X(320), Y(sy), 32 * SCALE, COLOURS["start"], 1.0, outline=True)
    cv.hline(int(Y(KNOBS["clear_below"])), (90, 90, 90), int(X(SHAFT_LEFT)),
             int(X(SHAFT_RIGHT)))
    cv.png(path)


USAGE = "usage: layout.py [level ids] | layout.py --preview OUTDIR [level ids]"


def main(argv):
    if argv and argv[0] in ("-h", "--help"):
        print(USAGE)
        return
    ids = argv[2:] if argv and argv[0] == "--preview" else argv
    unknown = [a for a in ids if a not in given()]
    if unknown or (argv and argv[0].startswith("-") and argv[0] != "--preview"):
        raise SystemExit("layout.py: no level %s\n%s" % (", ".join(unknown or argv[:1]), USAGE))
    if argv and argv[0] == "--preview":
        if len(argv) < 2:
            raise SystemExit(USAGE)
        out = argv[1]
        os.makedirs(out, exist_ok=True)
        ids = argv[2:] or sorted(given())
        for level_id in ids:
            path = os.path.join(ROOT, "data", "tower1", "levels", level_id + ".json")
            with open(path, encoding="utf-8") as f:
                record = json.load(f)
            preview(record, os.path.join(out, level_id + ".png"))
            print("preview", os.path.join(out, level_id + ".png"))
        return
    write_levels(argv or None)


if __name__ == "__main__":
    main(sys.argv[1:])
