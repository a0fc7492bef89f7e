#!/usr/bin/env python3
"""Writes the tower registry, the tower record, the five stage backdrops and the opening part of
the levels of stages 1 and 2 (their tuning, opening planks, checkpoint anchor and cages) under
data/. Run from the repository root; the output is committed."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")


def write(rel, record):
    path = os.path.join(ROOT, "data", rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(record, f, indent=1, ensure_ascii=False)
        f.write("\n")


DISPLAY = {"xScale": 1, "yScale": 1, "alpha": 1, "rotation": 0, "blendMode": "normal",
           "isVisible": True}

# --- tower registry and record ---

STAGES = [
    ("Stage 1: Dungeon", "t1s1"),
    ("Stage 2: Royal Hall", "t1s2"),
    ("Stage 3: Library", "t1s3"),
    ("Stage 4: Overgrown Greenhouse", "t1s4"),
    ("Stage 5: Dilapidated Observatory", "t1s5"),
]
# Stage 3's forty cages: the first five levels hold one, the last five three, the rest two.
STAGE3_CAGES = [1] * 5 + [2] * 10 + [3] * 5


def level_entries(stage):
    if stage == 1:
        entries = [{"src": "data.tower1.levels.tutorial", "cinematic": "t1s1", "cages": 1}]
        entries += [{"src": "data.tower1.levels.01_%02d" % n, "cages": 1} for n in range(1, 21)]
        return entries
    entries = []
    for n in range(1, 21):
        if stage == 2:
            cages = 1 if n <= 13 else 2
        elif stage == 3:
            cages = STAGE3_CAGES[n - 1]
        else:
            cages = 3
        e = {"src": "data.tower1.levels.%02d_%02d" % (stage, n)}
        if n == 1:
            e["cinematic"] = STAGES[stage - 1][1]
        e["cages"] = cages
        entries.append(e)
    return entries


SQUIRE = dict({
    "name": "player",
    "start_x": 320, "start_y": 860,
    "layer": 2, "scroll_factor": 1,
    "physics": {
        "bodyType": "dynamic", "isFixedRotation": True, "angularDamping": 500, "linearDamping": 1,
        "body": {"radius": 32, "density": 10, "friction": 0.5, "bounce": 0.5,
                 "filter": {"categoryBits": 4, "maskBits": 3}},
    },
    "shape": {"type": "circle", "radius": 32, "fill_color": [255, 255, 255],
              "stroke_width": 5, "stroke_color": [0, 0, 0]},
    "wind_force": 400,
    "wind_mana_start": 100,
    "player_speed_multiplier": 1,
    "player_tapForce_multiplier": 1,
    "player_effect_multiplier": 1,
    "bhvrs": [
        {"type": "basic", "key": "camera_follow"},
        {"type": "controls", "key": "wind_rune"},
        {"type": "equip", "key": "weapon"},
        {"type": "equip", "key": "ride"},
        {"type": "equip", "key": "armor"},
        {"type": "player", "key": "general"},
        {"type": "player", "key": "mana"},
        {"type": "player", "key": "obstacles"},
    ],
}, **DISPLAY)

# The dragon's body: a sensor of category 2 that meets only the squire (mask 4), so planks never
# stop it and it never shoves the squire; density 1 and gravity scale 1 let its impulse ramp
# shape the chase.
DRAGON = dict({
    "name": "dragon",
    "start_x": 1200, "start_y": 400,
    "layer": 3, "scroll_factor": 1,
    "shape": {"type": "rect", "width": 960, "height": 20, "fill_color": [255, 255, 255],
              "stroke_width": 2, "stroke_color": [255, 255, 255]},
    "physics": {
        "bodyType": "dynamic", "isSensor": True, "isFixedRotation": True, "gravityScale": 1,
        "linearDamping": 0.5, "angularDamping": 1,
        "body": {"density": 1, "friction": 0.5, "bounce": 0.5,
                 "filter": {"categoryBits": 2, "maskBits": 4}},
    },
    "bhvrs": [{"type": "dragon", "key": "general"}, {"type": "dragon", "key": "movement"}],
}, **DISPLAY)

write("game_data/towers", [{"name": "Tower 1", "src": "data.tower1.towerData"}])
write("tower1/towerData", {
    "id": "Tower 1",
    "tower_min_x": -500, "tower_max_x": 500, "tower_min_y": "infinite", "tower_max_y": 0,
    "physics": True, "physics_debug": "normal", "gravity": {"x": 0, "y": 10},
    "stages": [{"src": "data.tower1.stages.stg_1-%d" % (i + 1), "name": name,
                "levels": level_entries(i + 1)} for i, (name, _) in enumerate(STAGES)],
    "objects": [SQUIRE, DRAGON],
})

# --- stage backdrops ---

BACKDROPS = {
    1: ("dungeon", 6, [("dungeon_catacomb", 127, 81), ("dungeon_door", 78, 128),
                      ("dungeon_eyes1", 53, 52), ("dungeon_eyes2", 46, 61),
                      ("dungeon_eyes3", 57, 54), ("dungeon_eyes4", 36, 33),
                      ("dungeon_eyes5", 63, 81), ("dungeon_lichen", 41, 43),
                      ("dungeon_shackles", 62, 66), ("dungeon_shrooms", 26, 48),
                      ("dungeon_shrooms2", 61, 67), ("dungeon_wheel", 122, 124),
                      ("skeleton_warrior", 63, 128), ("drain_pipe", 99, 128)]),
    2: ("royal", 5, [("royal_armor", 140, 202), ("royal_banners", 228, 169),
                    ("royal_barrels", 113, 73), ("royal_door", 140, 199),
                    ("royal_hearth", 158, 127), ("royal_shield", 83, 74),
                    ("royal_staircase", 512, 512)]),
    3: ("library", 6, [("library_cauldron", 128, 128), ("library_door", 204, 255),
                      ("library_maps", 256, 173), ("library_science", 185, 133)]),
    4: ("greenhouse", 5, [("greenhouse_01", 51, 92), ("greenhouse_02", 79, 82),
                         ("greenhouse_03", 106, 116), ("greenhouse_04", 125, 186),
                         ("greenhouse_05", 85, 87), ("greenhouse_07", 166, 209),
                         ("greenhouse_08", 172, 122), ("greenhouse_09", 168, 101),
                         ("greenhouse_10", 69, 126), ("greenhouse_11", 53, 78),
                         ("greenhouse_12", 191, 242)]),
    5: ("tower", 5, [("tower_birdcage", 47, 111), ("tower_birds", 256, 155),
                    ("tower_door", 222, 255), ("tower_gargoyles", 156, 177),
                    ("tower_pulley", 181, 255), ("tower_singlebird", 66, 80),
                    ("tower_wheel_spikes", 124, 125)]),
}


def wall(name, x, x_scale):
    rec = dict(DISPLAY, name=name, start_x=x, start_y=500, layer=100, scroll_factor=1,
               tile_img="art/backgrounds/wall1.jpg", tile_img_w=512, tile_img_h=512,
               bhvrs=[{"type": "basic", "key": "tile_object"}])
    rec["xScale"] = x_scale
    return rec


for stage, (prefix, last_tile, decorations) in BACKDROPS.items():
    folder = "t1s%d" % stage
    bg = "art/backgrounds/%s/" % folder
    tile = lambda n: bg + "%s_tile_%d.png" % (prefix, n)
    scroll = {"start_x": 320, "start_y": 480, "layer": 1, "tile_img_w": 512, "tile_img_h": 512,
              "bhvrs": [{"type": "basic", "key": "tile_scroll"}]}
    write("tower1/stages/stg_1-%d" % stage, {
        "id": "stg_1-%d" % stage,
        "objects": [
            wall("wall_1a", -426, 1),
            wall("wall_2a", 1056, -1),
            dict(DISPLAY, name="bg_1_1", scroll_factor=0.5, tile_img=tile(1),
                 tile_specials=[tile(n) for n in range(2, last_tile + 1)],
                 tile_decorations=[{"src": "art/background_accents/%s/%s.png" % (folder, d),
                                    "w": w, "h": h} for d, w, h in decorations], **scroll),
            dict(DISPLAY, name="bg_clouds", scroll_factor=0.3,
                 tile_img=bg + "%s_sky.png" % prefix, **scroll),
        ],
    })

# --- levels of stages 1 and 2: tuning, opening objects, checkpoint and cages ---

TUNING_1 = [(1, 1), (0.75, 1.1), (0.8, 1.1), (0.8, 1.1), (1.05, 1.1), (0.85, 1.1), (0.85, 1.1),
            (1.05, 1.1), (1.1, 1.2), (1, 1.2), (1.15, 1.3), (1.15, 1.3), (1.2, 1.4), (1.2, 1.4),
            (1.25, 1.5), (1.25, 1.5), (1.3, 1.6), (1.3, 1.6), (1.4, 1.8), (1.3, 1.6)]
TUNING_2 = [(1.3, 1.6), (1.3, 1.6), (1.35, 1.7), (1.35, 1.7), (1.35, 1.7), (1.35, 1.7),
            (1.35, 1.7), (1.35, 1.7), (1.4, 1.8), (1.4, 1.8), (1.45, 1.9), (1.5, 2), (1.55, 2.1),
            (1.55, 2.1), (1.6, 2.2), (1.65, 2.3), (1.7, 2.4), (1.75, 2.5), (1.85, 2.7), (2, 3)]

# name, x, y, rotation[, layer]
OPENING_1 = [
    [("wood_39", -12, -8796, 90), ("wood_37", -100, -8708, 6), ("wood_38", -84, -8940, 34)],
    [("wood_np_60", 300, -8992, -58), ("wood_np_61", 346, -9064, -58),
     ("wood_np_62", 392, -9010, -58), ("wood_37", 210, -8958, 52)],
    [("wood_39", -88, -12668, -18), ("wood_37", 444, -12066, 16), ("wood_38", 582, -11946, 62),
     ("wood_35", 230, -11332, -16)],
    [("wood_np_60", 28, -2614, -118), ("wood_np_61", 62, -2746, -26),
     ("wood_np_62", 112, -2650, 64, 3), ("wood_39", 264, -13122, -222)],
    [("wood_37", 574, -13008, 42), ("wood_38", -90, -3282, 0), ("wood_35", -104, -11394, -28),
     ("wood_36", 758, -12914, 14)],
    [("wood_np_60", 256, -10568, 124), ("wood_np_61", 236, -10692, 22),
     ("wood_np_62", 188, -10626, 0, 3), ("wood_39", 82, -13260, -48)],
    [("wood_np_60", 224, -12670, 48), ("wood_np_61", 132, -12652, -70),
     ("wood_np_62", 784, -13162, -44), ("wood_39", 104, -11446, -18)],
    [("wood_np_60", 732, -9204, -10), ("wood_np_61", 564, -9108, -56),
     ("wood_np_62", 520, -9188, 0), ("wood_np_63", 362, -9110, -56)],
    [("wood_np_60", -156, -11662, 34), ("wood_np_62", -62, -14456, -70),
     ("wood_np_63", 88, -3116, -12), ("wood_33", 508, -12856, 24)],
    [("wood_np_60", 102, -6024, 74), ("wood_np_61", 76, -6020, -4),
     ("wood_np_62", -102, -5932, -50), ("wood_np_67", 304, -7176, 76)],
    [("wood_np_60", 480, -11812, -36), ("wood_np_61", -140, -13220, 28),
     ("wood_np_62", 6, -13332, 20), ("wood_39", 662, -13804, 14)],
    [("wood_np_60", 536, -8314, -38), ("wood_np_61", 732, -8354, 20),
     ("wood_np_62", 628, -8296, -90, 3), ("wood_39", -84, -12670, -24)],
    [("wood_np_60", 722, -8816, -8), ("wood_np_61", 684, -8732, 44),
     ("wood_np_62", 376, -9336, -16), ("wood_39", 422, -14460, 12)],
    [("wood_np_60", -68, -8544, 0), ("wood_np_61", -22, -8602, -26, 3),
     ("wood_np_62", -52, -8492, 32, 3), ("wood_39", 222, -11528, -12)],
    [("wood_np_60", -136, -3816, 22), ("wood_np_61", 14, -3912, 22),
     ("wood_np_62", -166, -3982, 20), ("wood_np_67", 134, -6160, -86)],
    [("wood_np_60", 800, -9166, 70), ("wood_np_61", 800, -9348, -64),
     ("wood_np_62", 778, -10640, -36), ("wood_np_67", 164, -11084, 56)],
    [("wood_np_60", 822, -3634, 0), ("wood_np_62", -162, -3840, -60),
     ("wood_39", 810, -12568, -22), ("wood_37", 714, -11316, -10)],
    [("wood_np_60", 736, -5096, -40), ("wood_np_61", 148, -5996, 60),
     ("wood_np_62", 8, -6050, -24), ("wood_39", -98, -13350, -34)],
    [("wood_np_61", 220, -6824, -68), ("wood_np_62", 368, -6896, 8),
     ("wood_37", -86, -13968, -22), ("wood_np_67", -132, -7480, -4)],
    [("wood_np_60", -74, -13602, -52), ("wood_np_61", 602, -13792, -30),
     ("wood_np_62", 788, -13820, 14), ("wood_39", 750, -8680, 38)],
]
OPENING_2 = [
    [("wood_np_60", 734, -1616, -44), ("wood_np_61", -88, -3450, -26),
     ("wood_np_62", 784, -3752, 2), ("wood_39", 736, -12070, 30)],
    [("wood_np_60", 178, -8820, 10), ("wood_np_61", 604, -9460, -26),
     ("wood_np_62", 850, -10140, -16), ("wood_np_67", -146, -9466, 62)],
    [("wood_np_60", 798, -7460, 34), ("wood_np_61", 796, -7958, 46),
     ("wood_np_62", 114, -10858, -66), ("wood_39", 808, -8028, 0)],
    [("wood_37", 716, -1574, 0), ("wood_38", 100, -14590, -28), ("wood_np_68", 616, -7444, -46),
     ("wood_35", -80, -14498, -24)],
    [("wood_np_60", 502, -6200, -54), ("wood_np_61", 598, -6184, 66),
     ("wood_np_62", 374, -6572, 50), ("wood_39", 220, -11504, -20)],
    [("wood_np_60", -56, -5920, -64), ("wood_np_62", -92, -6002, 84, 3),
     ("wood_39", 734, -12858, 22), ("wood_37", 442, -11736, 20)],
    [("wood_np_1", 436, -1142, 95), ("wood_np_2", 210, -1132, -95),
     ("wood_np_7", 776, -2276, -45), ("wood_np_8", 310, -2854, -20)],
    [("wood_np_60", 644, -8630, -48), ("wood_np_61", 758, -8774, -58),
     ("wood_np_62", 618, -8490, -106, 3), ("wood_np_67", 160, -9126, -58)],
    [("wood_np_60", -160, -6400, 56), ("wood_np_61", -6, -5888, 64),
     ("wood_np_62", -128, -5898, -56), ("wood_37", 454, -14152, 26)],
    [("wood_np_60", 670, -8096, 78), ("wood_np_61", 818, -7960, 6),
     ("wood_np_62", 414, -8176, -44), ("wood_np_67", 58, -8978, 66)],
    [("wood_np_60", -140, -6952, -50), ("wood_np_61", 308, -6408, -30),
     ("wood_np_62", 304, -6172, 34), ("wood_39", 550, -13700, -12)],
    [("wood_np_60", 52, -9494, 0), ("wood_np_61", -74, -9492, 0), ("wood_np_62", 16, -9280, 72),
     ("wood_39", 598, -12362, -42)],
    [("wood_np_148", 274, -14506, 78), ("wood_np_149", 362, -14554, 26),
     ("wood_np_146", 370, -14464, -24), ("wood_np_147", 178, -14536, -44)],
    [("wood_np_60", -108, -7734, -146), ("wood_np_61", -98, -7618, -38),
     ("wood_np_62", -76, -7478, 0), ("wood_np_67", 432, -8664, -78)],
    [("wood_np_148", 378, -4550, -22), ("wood_np_149", 290, -4212, -14),
     ("wood_np_146", 370, -4344, 82), ("wood_np_147", 478, -4484, 84)],
    [("wood_np_149", 64, -1336, -82), ("wood_np_146", 8, -1500, 50),
     ("wood_np_147", -80, -1480, -80), ("wood_np_140", 386, -3396, -84)],
    [("wood_np_149", -122, -14926, 44), ("wood_np_146", 844, -14892, 22),
     ("wood_np_147", 754, -14776, -14), ("wood_np_140", -152, -13354, 56)],
    [("wood_np_148", 674, -12932, 68), ("wood_np_149", 754, -13014, 12),
     ("wood_np_146", 500, -12914, 58), ("wood_np_147", 548, -13016, -10)],
    [("wood_np_60", 414, -6836, -78), ("wood_np_61", 522, -6952, -16),
     ("wood_np_62", 496, -6864, -52, 3), ("wood_np_67", 740, -7886, 38)],
    [("wood_np_1", 588, -9346, 0), ("wood_np_2", 650, -9414, 58), ("wood_np_7", 432, -8234, 28),
     ("wood_np_8", 738, -7438, -26)],
]


def plank(name, x, y, rotation, layer=4):
    return dict(DISPLAY, name=name, img="art/platforms/wood_1.png",
                bhvrs=[{"type": "physics", "key": "conditional_breaker"},
                       {"type": "destroyable", "key": "woodplank"}],
                con_break_breaker="player", con_break_mat=1,
                physics={"bodyType": "static", "angularDamping": 1, "linearDamping": 0.5,
                         "body": {"density": 1e-07, "friction": 0, "bounce": 0.5,
                                  "filter": {"categoryBits": 2, "maskBits": 5}}},
                start_x=x, start_y=y, rotation=rotation, layer=layer, scroll_factor=1)


def checkpoint(y):
    return dict(DISPLAY, name="checkpoint_0", bhvrs=[{"type": "newSensors", "key": "checkpoint"}],
                start_x=320, start_y=y, layer=1, scroll_factor=1, cp_target="player", cp_time=1,
                cp_multiplier=1, cp_onFinished="nothing")


def cage(number, x, y):
    return dict(DISPLAY, name="bonus_cage_%d" % number, img="art/obstacles/cage.png",
                start_x=x, start_y=y, layer=2, scroll_factor=1,
                physics={"bodyType": "static", "isSensor": True,
                         "body": {"density": 1, "filter": {"categoryBits": 1, "maskBits": 4}}},
                bhvrs=[{"type": "obstacles", "key": "bonusObject"}])


CHECKPOINT_Y = -15000
# 02_17's highest plank reaches -14926 and would touch a barrier at -15000.
CHECKPOINT_Y_FOR = {"02_17": -15200}
CAGE_X = [320, 200, 440, 260, 380]


def cage_spot(planks, y, turn):
    """A cage position near y, at least 250 points from every opening plank."""
    for step in range(40):
        for dx in range(len(CAGE_X)):
            x = CAGE_X[(turn + dx) % len(CAGE_X)]
            cy = y - step * 100
            if all((x - p[1]) ** 2 + (cy - p[2]) ** 2 >= 250 ** 2 for p in planks):
                return x, cy
    raise SystemExit("no room for a cage near %d" % y)


def level(stage, number, tuning, opening, cages):
    level_id = "%02d_%02d" % (stage, number)
    objects = []
    if level_id == "01_01":
        objects.append(checkpoint(CHECKPOINT_Y))
    objects += [plank(*p) for p in opening]
    if level_id != "01_01":
        objects.append(checkpoint(CHECKPOINT_Y_FOR.get(level_id, CHECKPOINT_Y)))
    for c in range(cages):
        x, y = cage_spot(opening, -5200 - 4800 * c, number + c)
        objects.append(cage(c + 1, x, y))
    write("tower1/levels/" + level_id, {"id": level_id, "dragonSpeed": tuning[0],
                                        "levelMultiplier": tuning[1], "objects": objects})


for n in range(20):
    level(1, n + 1, TUNING_1[n], OPENING_1[n], 1)
    level(2, n + 1, TUNING_2[n], OPENING_2[n], 1 if n < 13 else 2)


# --- the tutorial (stage 1, entry 1) ---

def iron(name, x, y, rotation):
    return dict(plank(name, x, y, rotation, layer=6), img="art/platforms/iron_1.png",
                con_break_mat=3, bhvrs=[{"type": "physics", "key": "conditional_breaker"},
                                        {"type": "destroyable", "key": "disappear"}])


# The shaft between the walls' inner faces, which every zone spans.
SHAFT_LEFT, SHAFT_RIGHT = -170, 800


def zone(key, tutorial_id, y, height=160):
    """A trigger zone across the shaft: an unseen sensor that only the squire touches."""
    return dict(DISPLAY, alpha=0, name="tutorial_%s" % tutorial_id,
                shape={"type": "rect", "width": SHAFT_RIGHT - SHAFT_LEFT, "height": height,
                       "fill_color": [255, 255, 255]},
                start_x=(SHAFT_LEFT + SHAFT_RIGHT) / 2, start_y=y, layer=1, scroll_factor=1,
                tutorialID=tutorial_id,
                physics={"bodyType": "static", "isSensor": True,
                         "body": {"density": 1, "filter": {"categoryBits": 1, "maskBits": 4}}},
                bhvrs=[{"type": "tutorial", "key": key}])


def potion(name, x, y):
    return dict(DISPLAY, name=name, sprite="art/obstacles/Mana_Sprite_Sheet",
                default_anim="Mana", start_x=x, start_y=y, layer=3, scroll_factor=1,
                physics={"bodyType": "static", "isSensor": True,
                         "body": {"density": 1, "filter": {"categoryBits": 1, "maskBits": 4}}},
                bhvrs=[{"type": "obstacles", "key": "magicRefill"},
                       {"type": "animation", "key": "sprite"}])


def tutorial():
    """The lessons come in the order of the cards, each zone a stretch of climb after the last
    so that the squire has tried the previous lesson before the next one stops him. The squire
    starts inside the first zone (his record stands him at y 860)."""
    objects = [
        iron("iron_26", -138, -15316, -46),
        iron("iron_25", 928, 1500, 0),
        dict(plank("wood_np_0", 806, -15404, -60), layer=4),
        iron("iron_24", 660, 1500, 0),
    ]
    objects += [
        zone("generic", "move", 860, 240),
        zone("generic", "moveLt", -300),
        zone("generic", "moveRt", -1300),
        zone("generic", "race", -2300),
        zone("generic", "swipe", -3300),
        # Planks to break with the first boosts, beside the way up.
        plank("wood_1", 80, -3900, 10),
        plank("wood_2", 560, -4100, -10),
        zone("generic", "magic", -4700),
        potion("magic_refill_0", 320, -5050),
        iron("iron_1", -100, -5600, 30),
        iron("iron_2", 740, -5800, -30),
        # Entered at its foot, left at its head: the dragon comes up as he leaves it.
        zone("dragon", "dragon", -6600, 400),
        zone("generic", "bonus_cage", -8300),
        cage(0, 320, -8650),
        plank("wood_3", 40, -9400, 20),
        plank("wood_4", 600, -9800, -20),
        zone("generic", "escape", -10300),
        iron("iron_3", -110, -11600, 35),
        iron("iron_4", 750, -12400, -35),
        plank("wood_5", 100, -13200, 0),
        plank("wood_6", 540, -14000, 0),
        checkpoint(-15700),
    ]
    write("tower1/levels/tutorial", {"id": "tutorial_01", "dragonSpeed": 0.9,
                                     "levelMultiplier": 1, "objects": objects})


tutorial()
