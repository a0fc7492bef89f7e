#!/usr/bin/env python3
"""Checks level files against what the game needs of them.

    check_levels.py [--given tools/levels/given.json] [--tower data/tower1/towerData.json]
                    [--all] [--min-records N] FILE...

Prints one line per violation, "<file>: <rule>: <detail>", and exits 1 when there is any; else
prints a one-line summary and exits 0. --all also checks every level entry of the tower record
(and reports the entries whose file is missing). A level's id is its "id" field; the given data
(tuning, cages, opening objects) comes from given.json, and the tutorial ("tutorial_01"), which has
none there, gets only the rules that fit it.

Rules: json, given, checkpoint, cages, names, refs, complete, pendulum, shaft, even, way, density,
missing.
"""
import argparse
import json
import math
import os
import re
import sys
from collections import Counter

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# A rune pickup stands 2000 points right of its start_x once it starts.
RUNE_PICKUP_SHIFT = 2000
SHAFT_LEFT, SHAFT_RIGHT = -170, 800  # the walls' inner faces
WAY_WIDTH = 110  # the squire (32-point radius) needs this much room between barriers
CHECKPOINT_X = 320
CHECKPOINT_MARGIN = 300  # the barrier line stands this far above every object of the level
# Where the squire stands in level coordinates when a level follows another (the camera holds
# him at 0.7 of the 960-point view); a run start puts him lower still, at 1252.
SQUIRE_START_Y = 672
MIN_RECORDS, MAX_RECORDS = 150, 250
LEVEL_ID = re.compile(r"0[1-5]_(0[1-9]|1[0-9]|20)")
TUTORIAL_ID = "tutorial_01"
LEVEL_FIELDS = {"id", "dragonSpeed", "levelMultiplier", "objects"}

# The tutorial's four opening barriers stand where the tutorial puts them: two iron bars beside
# the squire's start at x 928 and 660, y 1500, and a plank at x 806 near the top.
TUTORIAL_GIVEN = {"iron_26", "iron_25", "wood_np_0", "iron_24"}

# Names the game gives the objects it spawns: each stem followed by a running number, and the
# checkpoint's two fixed parts. The level check's test holds these lists to the sources.
SPAWNED_STEMS = [
    "Object_", "axearm", "axehead", "blast", "bonus_cage", "cannon_animation", "cball",
    "cbarrel", "cbase", "checkpointShard", "cpChain", "cpChest", "cpCoinPile", "cpCrown", "cpEnd",
    "cpHelm", "cpMoneybags", "cpStrut", "cpTreasure", "cpTreasureChild", "cpVase", "firefield",
    "mag_field", "mag_field_ring", "magarm", "maghead", "magic_refill", "rune_", "smoke_ani",
    "stone_chunk", "waterfallBackground", "waterfallBottom", "waterfallTop", "waterfallWave",
    "weapon_", "wood_chunk", "xbowarrow", "xbowbarrel",
]
SPAWNED_NAMES = ["cpCenter", "cpSensor"]
SPAWNED = re.compile("(%s)[0-9]+" % "|".join(map(re.escape, SPAWNED_STEMS)))


# --- record forms of the given objects ---

DISPLAY = {"xScale": 1, "yScale": 1, "alpha": 1, "blendMode": "normal", "isVisible": True,
           "scroll_factor": 1}
BARRIER_PHYSICS = {"bodyType": "static", "angularDamping": 1, "linearDamping": 0.5,
                   "body": {"density": 1e-07, "friction": 0, "bounce": 0.5,
                            "filter": {"categoryBits": 2, "maskBits": 5}}}


def bhvrs(*pairs):
    return [{"type": t, "key": k} for t, k in pairs]


def placed(o, layer):
    return dict(DISPLAY, name=o["name"], start_x=o["x"], start_y=o["y"],
                rotation=o["rotation"], layer=o.get("layer", layer))


def plank_form(o):
    return dict(placed(o, 4), img="art/platforms/wood_1.png",
                bhvrs=bhvrs(("physics", "conditional_breaker"), ("destroyable", "woodplank")),
                con_break_breaker="player", con_break_mat=1, physics=BARRIER_PHYSICS)


def flamethrower_form(o):
    return dict(placed(o, 2), img="art/obstacles/flamethrower.png", imgWidth=80,
                shape={"type": "rect", "width": 80, "height": 30, "fill_color": [200, 0, 0, 0]},
                bhvrs=bhvrs(("physics", "conditional_breaker"), ("obstacles", "firedisp"),
                            ("destroyable", "fall"), ("destroyable", "destroywith")),
                con_break_mat=1, con_break_breaker="player", physics=BARRIER_PHYSICS,
                firefield_width=100, firefield_height=60, destroywith_names=[o["mount"]])


def checkpoint_form(o):
    return dict(placed(o, 1), bhvrs=bhvrs(("newSensors", "checkpoint")), cp_target="player",
                cp_time=1, cp_multiplier=1, cp_onFinished="nothing")


FORMS = {"plank": plank_form, "flamethrower": flamethrower_form, "checkpoint": checkpoint_form}


# --- value checks ---

def is_num(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def same(a, b):
    """Equal as JSON values: 1 and 1.0 are the same number, true is not 1."""
    if is_num(a) or is_num(b):
        return is_num(a) and is_num(b) and a == b
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return type(a) is type(b) and a == b


def differences(expected, actual, path=""):
    out = []
    for k in sorted(set(expected) | set(actual)):
        where = path + k
        if k not in actual:
            out.append("lacks %s" % where)
        elif k not in expected:
            out.append("has %s, which its form has not" % where)
        elif isinstance(expected[k], dict) and isinstance(actual[k], dict):
            out += differences(expected[k], actual[k], where + ".")
        elif not same(expected[k], actual[k]):
            out.append("%s is %s, not %s" % (where, json.dumps(actual[k]), json.dumps(expected[k])))
    return out


def text(v):
    return None if isinstance(v, str) and v else "a text"


def num(v):
    return None if is_num(v) else "a number"


def flag(v):
    return None if isinstance(v, bool) else "true or false"


def table(v):
    return None if isinstance(v, dict) else "a table"


def names_list(v):
    return None if isinstance(v, list) and all(isinstance(n, str) for n in v) else "a list of names"


def one_name(v):
    return None if isinstance(v, list) and len(v) == 1 and isinstance(v[0], str) else "one name"


def area(v):
    ok = isinstance(v, dict) and (
        (v.get("type") == "rect" and is_num(v.get("width")) and is_num(v.get("height")))
        or (v.get("type") == "circle" and is_num(v.get("radius"))))
    return None if ok else "a rect or circle shape"


def sensor(v):
    return None if isinstance(v, dict) and v.get("isSensor") is True else "a sensor body"


def pickup_body(v):
    """A static sensor that only the squire touches."""
    body = v.get("body") if isinstance(v, dict) else None
    flt = body.get("filter") if isinstance(body, dict) else None
    ok = (isinstance(flt, dict) and v.get("bodyType") == "static" and v.get("isSensor") is True
          and same(flt.get("categoryBits"), 1) and same(flt.get("maskBits"), 4))
    return None if ok else "a static sensor body of category 1, mask 4"


PIVOT = {"swing_start_angle": num, "swing_end_angle": num, "swing_init_angle": num,
         "swing_arm_length": num, "swing_duration": num, "swing_rotate": flag,
         "destroywith_names": names_list, "con_break_mat": num, "con_break_breaker": text}
GUST = {"rotation": num, "shape": area, "physics": sensor}

# Every behaviour a level may place, with the fields its record must carry.
BEHAVIOURS = {
    ("newSensors", "checkpoint"): {},
    ("physics", "conditional_breaker"): {"con_break_mat": num, "con_break_breaker": text,
                                         "physics": table},
    ("destroyable", "woodplank"): {"rotation": num},
    ("destroyable", "stoneplank"): {"rotation": num},
    ("destroyable", "disappear"): {},
    ("destroyable", "fall"): {},
    ("destroyable", "destroywith"): {"destroywith_names": names_list},
    ("obstacles", "web"): {"con_break_mat": num, "sprite": text, "physics": sensor},
    ("obstacles", "directional"): GUST,
    ("obstacles", "waterfall"): GUST,
    ("obstacles", "magnet"): {"mag_type": text},
    ("obstacles", "magnet_swinging"): dict(PIVOT, mag_type=text),
    ("obstacles", "axe"): dict(PIVOT, axe_head_width=num, axe_head_height=num),
    ("obstacles", "firedisp"): {"imgWidth": num, "firefield_width": num, "firefield_height": num,
                                "con_break_mat": num, "destroywith_names": one_name},
    ("obstacles", "cannon"): {"destroywith_names": names_list},
    ("obstacles", "xbow"): {"destroywith_names": names_list},
    ("obstacles", "bonusObject"): {},
    ("obstacles", "magicRefill"): {"sprite": text, "physics": pickup_body},
    ("obstacles", "runePickup"): {"rune_type": text, "sprite": text, "default_anim": text,
                                  "physics": pickup_body},
    ("animation", "sprite"): {"sprite": text},
    ("tutorial", "generic"): {"tutorialID": text, "physics": sensor},
    ("tutorial", "dragon"): {"tutorialID": text, "physics": sensor},
}
PIVOTS = {("obstacles", "magnet_swinging"), ("obstacles", "axe")}
CAGE = ("obstacles", "bonusObject")
CHECKPOINT = ("newSensors", "checkpoint")

# Fields that are numbers wherever a record carries them.
NUMBERS = ["start_x", "start_y", "rotation", "layer", "scroll_factor", "xScale", "yScale",
           "alpha", "img_w", "img_h", "disappear_delay", "fade_duration", "cp_time",
           "cp_multiplier"]
# Fields naming another object of the level (or the squire or the dragon).
REF_FIELDS = ["mag_object_name", "firedisp_name", "con_break_breaker", "cp_target"]


def refs_of(o):
    listed = o.get("bhvrs")
    return [b for b in listed if isinstance(b, dict)] if isinstance(listed, list) else []


def kinds(o):
    return [(b.get("type"), b.get("key")) for b in refs_of(o)]


def first_kind(o):
    k = kinds(o)
    return k[0] if k else None


def label(o, i):
    name = o.get("name")
    return name if isinstance(name, str) and name else "object %d" % (i + 1)


# --- the way between barriers ---

def corners(o, w, h):
    t = math.radians(o.get("rotation", 0))
    c, s = math.cos(t), math.sin(t)
    w *= abs(o.get("xScale", 1))
    h *= abs(o.get("yScale", 1))
    x, y = o["start_x"], o["start_y"]
    return [(x + dx * c - dy * s, y + dx * s + dy * c)
            for dx, dy in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2))]


def span_at(poly, y0):
    xs = []
    for (ax, ay), (bx, by) in zip(poly, poly[1:] + poly[:1]):
        if min(ay, by) <= y0 <= max(ay, by):
            xs += [ax, bx] if ay == by else [ax + (y0 - ay) * (bx - ax) / (by - ay)]
    return (min(xs), max(xs)) if xs else None


def widest_gap(spans):
    best, cur = 0, SHAFT_LEFT
    for a, b in sorted(spans):
        best = max(best, min(a, SHAFT_RIGHT) - cur)
        cur = max(cur, b)
    return max(best, SHAFT_RIGHT - cur)


def top(barrier):
    return min(y for _, y in barrier[1])


def bottom(barrier):
    return max(y for _, y in barrier[1])


def blocked_bands(barriers):
    """Heights at which the barriers leave less than WAY_WIDTH open, as (y1, y2, gap, names);
    barriers are (name, corners). Barriers whose heights overlap are looked at together."""
    bands, cluster, low = [], [], None
    for b in sorted(barriers, key=top):
        if cluster and top(b) > low:
            bands += cluster_bands(cluster)
            cluster = []
        low = bottom(b) if not cluster else max(low, bottom(b))
        cluster.append(b)
    return bands + cluster_bands(cluster) if cluster else bands


def cluster_bands(cluster):
    ys = set()
    for b in cluster:
        ys |= {y for _, y in b[1]} | set(range(math.ceil(top(b)), math.floor(bottom(b)) + 1, 2))
    bands, run = [], None
    for y0 in sorted(ys):
        hits = [(name, span_at(poly, y0)) for name, poly in cluster]
        hits = [(n, s) for n, s in hits if s]
        gap = widest_gap([s for _, s in hits])
        if gap < WAY_WIDTH:
            names = {n for n, _ in hits}
            if run:
                run = (run[0], y0, min(run[2], gap), run[3] | names)
            else:
                run = (y0, y0, gap, names)
        elif run:
            bands.append(run)
            run = None
    if run:
        bands.append(run)
    return bands


# --- the checker ---

class Checker:
    def __init__(self, given, tower, manifest, min_records):
        self.given = given
        self.min_records = min_records
        self.sizes = {i["path"]: (i["width"], i["height"]) for i in manifest.get("images", [])}
        self.tower_names = {"player", "dragon"} | {
            o.get("name") for o in tower.get("objects", []) if isinstance(o, dict)}
        self.backdrop_names = set()
        self.entries = {}  # level file -> its level entry
        for stage in tower.get("stages", []):
            src = module_path(stage.get("src", ""))
            if os.path.exists(src):
                with open(src, encoding="utf-8") as f:
                    self.backdrop_names |= {o.get("name") for o in json.load(f).get("objects", [])}
            for entry in stage.get("levels", []):
                self.entries[os.path.realpath(module_path(entry.get("src", "")))] = entry
        self.problems = []
        self.records = 0

    def report(self, path, rule, detail):
        self.problems.append("%s: %s: %s" % (path, rule, detail))

    def check_file(self, path):
        try:
            with open(path, encoding="utf-8") as f:
                level = json.load(f)
        except (OSError, ValueError) as e:
            return self.report(path, "json", str(e))
        if not isinstance(level, dict) or not isinstance(level.get("objects"), list) or not all(
                isinstance(o, dict) for o in level["objects"]):
            return self.report(path, "json", "not a level record with a list of object records")
        self.records += len(level["objects"])
        Level(self, path, level).check()


class Level:
    def __init__(self, checker, path, level):
        self.c = checker
        self.path = path
        self.level = level
        self.objects = level["objects"]
        self.id = level.get("id")
        self.given = checker.given.get(self.id) if isinstance(self.id, str) else None
        self.tutorial = self.id == TUTORIAL_ID
        self.numbered = isinstance(self.id, str) and LEVEL_ID.fullmatch(self.id) is not None
        self.entry = checker.entries.get(os.path.realpath(path))
        # Objects that stand where their level's given data puts them.
        self.exempt = set(range(len(self.given["opening"]))) if self.given else set()
        if self.tutorial:
            self.exempt |= {i for i, o in enumerate(self.objects)
                            if o.get("name") in TUTORIAL_GIVEN}

    def report(self, rule, detail):
        self.c.report(self.path, rule, detail)

    def check(self):
        for rule in (self.check_given, self.check_checkpoint, self.check_cages, self.check_names,
                     self.check_refs, self.check_complete, self.check_pendulum, self.check_shaft,
                     self.check_even, self.check_way, self.check_density):
            rule()

    def check_given(self):
        fields = set(self.level)
        if fields != LEVEL_FIELDS:
            self.report("given", "the level record has the fields %s, not exactly %s"
                        % (", ".join(sorted(fields)), ", ".join(sorted(LEVEL_FIELDS))))
        module = (self.entry or {}).get("src", "").split(".")[-1]
        if LEVEL_ID.fullmatch(module) and self.id != module:
            self.report("given", "the id is %s, but the tower's level entry names the file %s"
                        % (json.dumps(self.id), module))
        if self.tutorial:
            return
        if not self.given:
            return self.report("given", "no given data for the level id %s" % json.dumps(self.id))
        for key in ("dragonSpeed", "levelMultiplier"):
            if not same(self.level.get(key), self.given[key]):
                self.report("given", "%s is %s, not %s" % (key, json.dumps(self.level.get(key)),
                                                           json.dumps(self.given[key])))
        for i, o in enumerate(self.given["opening"]):
            if i >= len(self.objects):
                self.report("given", "object %d should be %s; the list ends first" % (i + 1,
                                                                                       o["name"]))
                continue
            if self.objects[i].get("name") != o["name"]:
                self.report("given", "object %d is %s, not %s" % (
                    i + 1, json.dumps(self.objects[i].get("name")), o["name"]))
                continue
            for d in differences(FORMS[o["kind"]](o), self.objects[i]):
                self.report("given", "object %d (%s) %s" % (i + 1, o["name"], d))

    def check_checkpoint(self):
        anchors = [(i, o) for i, o in enumerate(self.objects) if first_kind(o) == CHECKPOINT]
        if len(anchors) != 1:
            return self.report("checkpoint", "%d checkpoint records, not exactly one"
                               % len(anchors))
        i, cp = anchors[0]
        x, y = cp.get("start_x"), cp.get("start_y")
        if not same(x, CHECKPOINT_X):
            self.report("checkpoint", "x is %s, not %d" % (json.dumps(x), CHECKPOINT_X))
        if not is_num(y):
            return self.report("checkpoint", "its start_y is not a number")
        if y >= SQUIRE_START_Y:
            self.report("checkpoint", "y %s is not above the squire's start (%d)"
                        % (y, SQUIRE_START_Y))
        others = [(o["start_y"], label(o, j)) for j, o in enumerate(self.objects)
                  if j != i and is_num(o.get("start_y"))]
        if others:
            top, name = min(others)
            if y > top - CHECKPOINT_MARGIN:
                self.report("checkpoint", "y %s is only %s above %s (y %s); it must stand %d "
                            "above every object" % (y, top - y, name, top, CHECKPOINT_MARGIN))

    def check_cages(self):
        cages = [(i, o) for i, o in enumerate(self.objects) if CAGE in kinds(o)]
        want = self.given["cages"] if self.given else (self.entry or {}).get("cages")
        if want is not None and len(cages) != want:
            self.report("cages", "%d cages, not the level entry's %d" % (len(cages), want))
        digits = Counter()
        for i, o in cages:
            name = label(o, i)
            digit = re.search("[0-9]", name) if isinstance(o.get("name"), str) else None
            if not digit:
                self.report("cages", "%s has no digit in its name" % name)
            else:
                digits[digit.group()] += 1
            if o.get("img") != "art/obstacles/cage.png" or not same(o.get("layer"), 2):
                self.report("cages", "%s is not drawn as the empty cage (art/obstacles/cage.png, "
                            "layer 2)" % name)
            if pickup_body(o.get("physics")):
                self.report("cages", "%s needs %s" % (name, pickup_body(None)))
        for d, n in sorted(digits.items()):
            if n > 1:
                self.report("cages", "%d cages share the first digit %s" % (n, d))

    def check_names(self):
        names = [o.get("name") for o in self.objects if "name" in o]
        for n, count in sorted(Counter(n for n in names if isinstance(n, str)).items()):
            if count > 1:
                self.report("names", "%s is the name of %d objects" % (n, count))
        taken = self.c.tower_names | self.c.backdrop_names | {"checkpoint"} | set(SPAWNED_NAMES)
        for n in names:
            if not isinstance(n, str) or not n:
                self.report("names", "%s is not a name" % json.dumps(n))
            elif n in taken:
                self.report("names", "%s is a name the game already uses" % n)
            elif SPAWNED.fullmatch(n):
                self.report("names", "%s is the name of an object the game spawns" % n)

    def check_refs(self):
        present = {o["name"] for o in self.objects if isinstance(o.get("name"), str)}
        present |= self.c.tower_names
        if any(first_kind(o) == CHECKPOINT for o in self.objects):
            present.add("checkpoint")
        for i, o in enumerate(self.objects):
            wanted = [o.get(f) for f in REF_FIELDS if isinstance(o.get(f), str)]
            if isinstance(o.get("destroywith_names"), list):
                wanted += [n for n in o["destroywith_names"] if isinstance(n, str)]
            for n in wanted:
                if n not in present:
                    self.report("refs", "%s names %s, which is not in the level" % (label(o, i), n))

    def check_complete(self):
        for i, o in enumerate(self.objects):
            name = label(o, i)
            if not isinstance(o.get("bhvrs"), list) or not o["bhvrs"]:
                self.report("complete", "%s has no behaviours" % name)
            for b in o["bhvrs"] if isinstance(o.get("bhvrs"), list) else []:
                kind = (b.get("type"), b.get("key")) if isinstance(b, dict) else None
                if kind not in BEHAVIOURS:
                    self.report("complete", "%s has the behaviour %s, which a level does not "
                                "place" % (name, json.dumps(b)))
                    continue
                for field, check in BEHAVIOURS[kind].items():
                    wrong = check(o.get(field))
                    if wrong:
                        self.report("complete", "%s (%s %s) needs %s as %s"
                                    % (name, kind[0], kind[1], field, wrong))
            for field in ("start_x", "start_y"):
                if field not in o:
                    self.report("complete", "%s has no %s" % (name, field))
            for field in NUMBERS:
                if field in o and not is_num(o[field]):
                    self.report("complete", "%s: %s is %s, not a number"
                                % (name, field, json.dumps(o[field])))
            sf = o.get("scroll_factor")
            tenfold = sf * 10 if is_num(sf) else None
            if tenfold is None or abs(tenfold - round(tenfold)) > 1e-9 or not 1 <= tenfold <= 10:
                self.report("complete", "%s: scroll_factor %s is not one of 0.1, 0.2 .. 1"
                            % (name, json.dumps(sf)))

    def check_pendulum(self):
        for i, o in enumerate(self.objects):
            if PIVOTS & set(kinds(o)) and is_num(o.get("swing_start_angle")) and same(
                    o.get("swing_start_angle"), o.get("swing_end_angle")):
                self.report("pendulum", "%s swings from %s to the same angle"
                            % (label(o, i), o["swing_start_angle"]))

    def check_shaft(self):
        for i, o in enumerate(self.objects):
            x = o.get("start_x")
            if not is_num(x) or i in self.exempt:
                continue
            if ("obstacles", "runePickup") in kinds(o):
                x += RUNE_PICKUP_SHIFT
            if not SHAFT_LEFT <= x <= SHAFT_RIGHT:
                self.report("shaft", "%s stands at x %s, outside the shaft (%d to %d)"
                            % (label(o, i), x, SHAFT_LEFT, SHAFT_RIGHT))

    def check_even(self):
        if not self.numbered:
            return
        for i, o in enumerate(self.objects):
            if i in self.exempt:
                continue
            for field in ("start_x", "start_y", "rotation"):
                v = o.get(field)
                if is_num(v) and (v != int(v) or int(v) % 2):
                    self.report("even", "%s: %s %s is not a whole even number"
                                % (label(o, i), field, v))

    def check_way(self):
        barriers = []
        for i, o in enumerate(self.objects):
            if ("physics", "conditional_breaker") not in kinds(o):
                continue
            mat, phys = o.get("con_break_mat"), o.get("physics")
            if not is_num(mat) or mat < 2 or (isinstance(phys, dict) and phys.get("isSensor")):
                continue
            if not all(is_num(o.get(f, 0)) for f in ("start_x", "start_y", "rotation", "xScale",
                                                     "yScale")):
                continue  # reported by complete
            size = self.size_of(o)
            if not size:
                self.report("way", "%s: no size for its body (%s is not in art/manifest.json)"
                            % (label(o, i), o.get("img")))
                continue
            barriers.append((label(o, i), corners(o, *size)))
        for y1, y2, gap, names in blocked_bands(barriers):
            at = "at y %g" % y1 if y1 == y2 else "between y %g and %g" % (y1, y2)
            self.report("way", "no way of %d points %s (widest gap %d, between %s)"
                        % (WAY_WIDTH, at, gap, ", ".join(sorted(names))))

    def size_of(self, o):
        if is_num(o.get("img_w")) and is_num(o.get("img_h")):
            return o["img_w"], o["img_h"]
        if isinstance(o.get("img"), str) and o["img"] in self.c.sizes:
            return self.c.sizes[o["img"]]
        shape = o.get("shape")
        if isinstance(shape, dict) and is_num(shape.get("width")) and is_num(shape.get("height")):
            return shape["width"], shape["height"]
        return None

    def check_density(self):
        n = len(self.objects)
        if self.numbered and not self.c.min_records <= n <= MAX_RECORDS:
            self.report("density", "%d records, not %d to %d" % (n, self.c.min_records,
                                                                 MAX_RECORDS))


def module_path(src):
    """The file of a module named with dots (data.tower1.levels.01_01)."""
    return os.path.join(ROOT, *src.split(".")) + ".json"


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--given", default=os.path.join(ROOT, "tools/levels/given.json"))
    ap.add_argument("--tower", default=os.path.join(ROOT, "data/tower1/towerData.json"))
    ap.add_argument("--all", action="store_true", help="also check every level of the tower")
    ap.add_argument("--min-records", type=int, default=MIN_RECORDS,
                    help="fewest records a level of stages 1 to 5 may hold (default %(default)s)")
    ap.add_argument("files", nargs="*", metavar="FILE")
    args = ap.parse_args(argv)
    tower = load(args.tower)
    manifest = load(os.path.join(ROOT, "art", "manifest.json"))
    checker = Checker(load(args.given)["levels"], tower, manifest, args.min_records)
    files = list(args.files)
    if args.all:
        seen = {os.path.realpath(f) for f in files}
        for s, stage in enumerate(tower.get("stages", []), 1):
            for e, entry in enumerate(stage.get("levels", []), 1):
                path = module_path(entry.get("src", ""))
                if not os.path.exists(path):
                    checker.report(os.path.relpath(path), "missing", "no file for entry %d of "
                                   "stage %d (%s)" % (e, s, entry.get("src")))
                elif os.path.realpath(path) not in seen:
                    seen.add(os.path.realpath(path))
                    files.append(os.path.relpath(path))
    for path in files:
        checker.check_file(path)
    for line in checker.problems:
        print(line)
    if checker.problems:
        return 1
    print("check_levels: %d files, %d records, no violations" % (len(files), checker.records))
    return 0


if __name__ == "__main__":
    sys.exit(main())
