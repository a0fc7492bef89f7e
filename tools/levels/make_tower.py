#!/usr/bin/env python3
"""Writes everything under data/ that the tower is made of: the tower registry, the tower record,
the five stage backdrops, the tutorial, and (through layout.py) the levels 01_01 to 05_20 from
tools/levels/given.json. One command regenerates it all, and a rerun writes the same bytes:

    python3 tools/levels/make_tower.py            # from the repository root or anywhere

layout.py alone rewrites the levels or draws their preview strips (see its docstring);
play_levels.py plays them all with the bot. The output is committed.
"""
import json
import os
import sys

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

# What keeps the squire in the shaft: a wall body along each face, unseen (the backdrop's wall
# columns are scenery), as tall as the twenty-one levels of a stage can climb from a run's start.
SHAFT_WALL_HEIGHT = 800000


def shaft_wall(name, face, side):
    width = 400
    return dict(DISPLAY, name=name, alpha=0, layer=1, scroll_factor=1,
                start_x=face + side * width / 2, start_y=2000 - SHAFT_WALL_HEIGHT / 2,
                shape={"type": "rect", "width": width, "height": SHAFT_WALL_HEIGHT,
                       "fill_color": [0, 0, 0, 0]},
                physics={"bodyType": "static",
                         "body": {"density": 1, "friction": 0, "bounce": 0.2,
                                  "filter": {"categoryBits": 2, "maskBits": 5}}})


write("game_data/towers", [{"name": "Tower 1", "src": "data.tower1.towerData"}])
write("tower1/towerData", {
    "id": "Tower 1",
    "tower_min_x": -500, "tower_max_x": 500, "tower_min_y": "infinite", "tower_max_y": 0,
    "physics": True, "physics_debug": "normal", "gravity": {"x": 0, "y": 10},
    "stages": [{"src": "data.tower1.stages.stg_1-%d" % (i + 1), "name": name,
                "levels": level_entries(i + 1)} for i, (name, _) in enumerate(STAGES)],
    "objects": [SQUIRE, DRAGON, shaft_wall("shaft_wall_left", -170, -1),
                shaft_wall("shaft_wall_right", 800, 1)],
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

# --- the levels 01_01 to 05_20 ---

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout  # noqa: E402

plank, checkpoint, cage, potion, iron = (layout.plank, layout.checkpoint, layout.cage,
                                         layout.potion, layout.iron)
layout.write_levels()


# --- the tutorial (stage 1, entry 1) ---

# The shaft between the walls' inner faces, which every zone spans.
SHAFT_LEFT, SHAFT_RIGHT = -170, 800


def zone(key, tutorial_id, y, height=160):
    """A trigger zone across the shaft: an unseen sensor that only the squire touches."""
    return dict(DISPLAY, alpha=0, name="tutorial_%s" % tutorial_id,
                shape={"type": "rect", "width": SHAFT_RIGHT - SHAFT_LEFT, "height": height,
                       "fill_color": [255, 255, 255]},
                start_x=(SHAFT_LEFT + SHAFT_RIGHT) // 2, start_y=y, layer=1, scroll_factor=1,
                tutorialID=tutorial_id,
                physics={"bodyType": "static", "isSensor": True,
                         "body": {"density": 1, "filter": {"categoryBits": 1, "maskBits": 4}}},
                bhvrs=[{"type": "tutorial", "key": key}])


def tutorial_potion(name, x, y):
    """The potion the "magic" card circles: its sprite starts on the sheet's first sequence, the
    full bottle, so the record names no default_anim."""
    record = potion(name, x, y)
    del record["default_anim"]
    return record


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
        tutorial_potion("magic_refill_0", 320, -5050),
        iron("iron_1", -100, -5600, 30),
        iron("iron_2", 740, -5800, -30),
        # Entered at its foot, left at its head: the dragon comes up as he leaves it.
        zone("dragon", "dragon", -6600, 400),
        zone("generic", "bonus_cage", -8300),
        cage("bonus_cage_0", 320, -8650),
        plank("wood_3", 40, -9400, 20),
        plank("wood_4", 600, -9800, -20),
        zone("generic", "escape", -10300),
        iron("iron_3", -110, -11600, 35),
        iron("iron_4", 750, -12400, -35),
        plank("wood_5", 100, -13200, 0),
        plank("wood_6", 540, -14000, 0),
        checkpoint(-15720),
    ]
    write("tower1/levels/tutorial", {"id": "tutorial_01", "dragonSpeed": 0.9,
                                     "levelMultiplier": 1, "objects": objects})


tutorial()
