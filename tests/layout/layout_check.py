#!/usr/bin/env python3
"""The layout check: the game itself, run headless through every screen a player meets, in
English and in Chinese, with scripted taps. Each run's state dump lists the texts on screen; a
text fails when it leaves the 640 x 960 content, leaves the picture it is written on, or
overlaps another text (its own shadow or outline excepted). Every screen's last frame is kept
as a PNG in the screens folder, for review.

    layout_check.py --binary BUILD/quillmoor --screens BUILD/screens [--resources BUILD/resources]
                    [--only NAME] [--jobs N]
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

W, H = 640, 960
LANGUAGES = ["en", "zh-Hans"]
SLACK = 1.0  # points a glyph's antialiased edge may stray

# Player records the screens are seen with.
LEVEL_DONE = {"bestScore": 320, "cages": [1, 2]}
LEVEL_ALL = {"bestScore": 320, "cages": [1, 2, 3]}
RECORDS = {
    "fresh": None,
    # Stages 1 and 5 done with their cages, half of stage 2, coins in five digits and the
    # armory's first tiers open: every row kind and count the menus show.
    "progress": {
        "build": "v1.0.4.1",
        "app_rated": 1,
        "money": 12345,
        "progress": [[[LEVEL_DONE] * 21, [LEVEL_DONE] * 10, [], [], [LEVEL_ALL] * 20]],
        "equip": {"weapon": "lil_knife", "armor": "leather", "ride": "boss_shield"},
        "unlock": {"weapon": ["lil_knife"], "armor": ["leather"], "ride": ["boss_shield"],
                   "rune": []},
    },
    # The same progress without a coin: what the armory says to a purchase it cannot make.
    "broke": {
        "build": "v1.0.4.1",
        "app_rated": 1,
        "money": 0,
        "progress": [[[LEVEL_DONE] * 21]],
        "equip": {"weapon": "lil_knife", "armor": "leather", "ride": "boss_shield"},
        "unlock": {"weapon": ["lil_knife"], "armor": ["leather"], "ride": ["boss_shield"],
                   "rune": []},
    },
}

# Where the title's buttons are, with the banner ad's strip kept free at the bottom (the
# simulator shows no ads, and its title buttons stand 90 points lower).
MORE, LEVELS, ARMORY = (95, 800), (545, 680), (545, 800)
MENU_ACHIEVEMENTS, MENU_SETTINGS, MENU_RATE, MENU_GAMES = (95, 700), (95, 500), (95, 400), (95, 300)
CREDITS, CLOSE = (95, 825), (544, 825)
TABS_Y = 155
LEVEL_TABS = [64, 192, 320, 448, 576]
ARMORY_TABS = [80, 240, 400, 560]
PAUSE_QUIT = (155, 905)
CONFIRM_YES = (439, 557)


def tap(frame, point):
    return [(frame, "touch", point)]


def taps(*steps):
    out = []
    for frame, point in steps:
        out += tap(frame, point)
    return out


# name: (record, events, frames, extra arguments). Events are (frame, "touch", (x, y)) or
# (frame, "key", name).
SCREENS = {
    "title": ("fresh", [], 60, []),
    "more_menu": ("fresh", taps((60, MORE)), 90, []),
    "rating_prompt": ("fresh", taps((60, MORE), (90, MENU_RATE)), 120, []),
    "achievements_list": ("fresh", taps((60, MORE), (90, MENU_ACHIEVEMENTS)), 120, []),
    "games_wall": ("fresh", taps((60, MORE), (90, MENU_GAMES)), 300, []),
    "settings": ("fresh", taps((60, MORE), (90, MENU_SETTINGS)), 130, []),
    "settings_no_ads": ("fresh", taps((60, (95, 890)), (90, (95, 590))), 130,
                        ["--environment", "simulator"]),
    "credits_start": ("fresh", taps((60, MORE), (90, MENU_SETTINGS), (140, CREDITS)), 300, []),
    "credits_middle": ("fresh", taps((60, MORE), (90, MENU_SETTINGS), (140, CREDITS)), 1400, []),
    "credits_end": ("fresh", taps((60, MORE), (90, MENU_SETTINGS), (140, CREDITS)), 4000, []),
    "level_select_fresh": ("fresh", taps((60, LEVELS)), 100, []),
}
for stage, x in enumerate(LEVEL_TABS, start=1):
    SCREENS[f"level_select_stage{stage}"] = ("progress", taps((60, LEVELS), (160, (x, TABS_Y))),
                                             200, [])
SCREENS["achievement_banner_level_select"] = ("progress", taps((60, LEVELS)), 90, [])
for tab, x in enumerate(ARMORY_TABS, start=1):
    SCREENS[f"armory_tab{tab}"] = ("progress", taps((60, ARMORY), (90, (x, TABS_Y))), 130, [])
SCREENS.update({
    "armory_open_cell": ("progress", taps((60, ARMORY), (100, (150, 340))), 140, []),
    "armory_buy_confirmation": ("progress", taps((60, ARMORY), (100, (330, 585))), 130, []),
    "armory_oh_no": ("broke", taps((60, ARMORY), (100, (330, 585)), (130, CONFIRM_YES)), 170, []),
    "pause": ("fresh", [(300, "key", "back")], 330, ["--start", "1:1:2"]),
    "pause_quit_popup": ("fresh", [(300, "key", "back")] + tap(340, PAUSE_QUIT), 370,
                         ["--start", "1:1:2"]),
    "defeat_panel": ("fresh", [], 1500, ["--start", "1:1:2"]),
    "score_panel": ("fresh", [], 760, ["--start", "1:1:2", "--bot"]),
    "score_panel_rich": ("progress", [], 760, ["--start", "1:1:2", "--bot"]),
    # The third level, flown farther: a longer distance and coin count.
    "score_panel_far": ("fresh", [], 786, ["--start", "1:1:4", "--bot"]),
    # The same level in the simulator, where the dragon barely climbs: the squire keeps the
    # level's whole height, the longest distance the panel meets. Seen as the total pulses.
    "score_panel_750m": ("fresh", [], 800, ["--start", "1:1:4", "--bot", "--environment",
                                            "simulator"]),
    # The same level paying many times its coins (see LEVELS): a total in five digits.
    "score_panel_five_digit_coins": ("fresh", [], 800, ["--start", "1:1:4", "--bot"]),
    "achievement_banner_play": ("fresh", [], 720, ["--start", "1:1:2", "--bot"]),
    "cut_scene_skip": ("fresh", [], 600, ["--start", "1:1:1"]),
})
# The tutorial's cards as the bot meets them, each while it reads it.
for card, frame in enumerate([2400, 2520, 2640, 2760, 2940, 3060, 3240], start=1):
    SCREENS[f"tutorial_card{card}"] = ("fresh", [], frame, ["--start", "1:1:1", "--bot"])


# Files a screen's documents folder holds besides the record: the game network's kept
# achievements, for its list.
DOCUMENTS = {
    "achievements_list": {"game_network.json": {
        "achievements": [f"QMACH00000000000{n:02d}" for n in range(1, 14)]}},
}


# Levels a screen is played with in place of the build's own: the level file and the members
# changed in it, in a resource folder that is otherwise the build's.
LEVELS = {
    "score_panel_five_digit_coins": ("01_03", {"levelMultiplier": 20}),
}


def distance_kept(texts):
    """The panel's distance from the dragon: its largest figure in metres."""
    metres = [int(m.group(1)) for t in texts for m in [re.fullmatch(r"(\d+)m", t["text"])] if m]
    return max(metres, default=0)


def coins_earned(texts):
    """The panel's coin total: the figure after a plus sign that is not metres."""
    coins = [int(m.group(1)) for t in texts for m in [re.fullmatch(r"\+(\d+)(\D.*)", t["text"])]
             if m and m.group(2) != "m"]
    return max(coins, default=0)


# What a screen must show to be the case it is named for: the words and a test of its texts.
FIGURES = {
    "score_panel_750m": ("a distance of 750 m or more",
                         lambda texts: 750 <= distance_kept(texts) < 1000),
    "score_panel_five_digit_coins": ("a coin total in five digits",
                                     lambda texts: 10000 <= coins_earned(texts) < 100000),
}


def overlay(source, folder, kept):
    """Links every entry of source into folder, except along the path kept, which becomes real
    folders of links without the file it ends in, for that file to be written in its place."""
    os.makedirs(folder)
    for name in os.listdir(source):
        if name == kept[0]:
            if len(kept) > 1:
                overlay(os.path.join(source, name), os.path.join(folder, name), kept[1:])
        else:
            os.symlink(os.path.join(source, name), os.path.join(folder, name))


def level_resources(resources, folder, level, changes):
    """The build's resources under folder, with the level's file changed as given."""
    overlay(resources, folder, ["data", "tower1", "levels", f"{level}.json"])
    path = os.path.join(folder, "data", "tower1", "levels", f"{level}.json")
    with open(os.path.join(resources, "data", "tower1", "levels", f"{level}.json")) as f:
        contents = json.load(f)
    contents.update(changes)
    with open(path, "w") as f:
        json.dump(contents, f)


def script_text(events):
    lines = []
    for frame, kind, what in events:
        if kind == "touch":
            x, y = what
            lines += [f"{frame} touch began 1 {x} {y}", f"{frame + 1} touch ended 1 {x} {y}"]
        else:
            lines += [f"{frame} key {what} down", f"{frame + 1} key {what} up"]
    return "\n".join(lines) + "\n"


def run_screen(binary, resources, screens_dir, name, language, work):
    record, events, frames, extra = SCREENS[name]
    folder = os.path.join(work, f"{name}_{language}")
    docs = os.path.join(folder, "docs")
    os.makedirs(docs)
    if RECORDS[record] is not None:
        with open(os.path.join(docs, "player_data.txt"), "w") as f:
            json.dump(RECORDS[record], f)
    for name_in_docs, contents in DOCUMENTS.get(name, {}).items():
        with open(os.path.join(docs, name_in_docs), "w") as f:
            json.dump(contents, f)
    script = os.path.join(folder, "input.txt")
    with open(script, "w") as f:
        f.write(script_text(events))
    dump = os.path.join(folder, "dump.json")
    shot = os.path.join(screens_dir, f"{name}_{language}.png")
    args = [binary, "--headless", "--fixed-step", "--frames", str(frames), "--documents", docs,
            "--language", language, "--input", script, "--dump-state", dump, "--screenshot",
            shot] + extra
    if name in LEVELS:
        level_resources(resources, os.path.join(folder, "resources"), *LEVELS[name])
        args += ["--resources", os.path.join(folder, "resources")]
    # The game's own cache folder goes inside the run's, so that the run leaves nothing.
    env = dict(os.environ, TMPDIR=folder, XDG_CACHE_HOME=folder)
    if os.environ.get("QUILL_GAME_PRELOAD"):  # a sanitizer build's runtime, for the game only
        env["LD_PRELOAD"] = os.environ["QUILL_GAME_PRELOAD"]
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=180,
                          env=env)
    if done.returncode != 0 or not os.path.exists(dump):
        return [f"{name} ({language}): the run ended with {done.returncode}:\n"
                + done.stdout.decode(errors="replace")[-2000:]]
    with open(dump) as f:
        texts = json.load(f).get("texts", [])
    faults = check(f"{name} ({language})", texts)
    if name in FIGURES and not FIGURES[name][1](texts):
        faults.append(f"{name} ({language}): the screen does not show {FIGURES[name][0]}: "
                      + ", ".join(f"\"{t['text']}\"" for t in texts))
    return faults


def box(t):
    return t["x"], t["y"], t["x"] + t["w"], t["y"] + t["h"]


def inside(inner, outer):
    return (inner[0] >= outer[0] - SLACK and inner[1] >= outer[1] - SLACK
            and inner[2] <= outer[2] + SLACK and inner[3] <= outer[3] + SLACK)


def overlap(a, b):
    return (min(a[2], b[2]) - max(a[0], b[0]) > SLACK
            and min(a[3], b[3]) - max(a[1], b[1]) > SLACK)


def shadow_of(a, b):
    """The same words drawn a few points apart: a text and its shadow or outline."""
    return (a["text"] == b["text"] and abs(a["x"] - b["x"]) <= 8 and abs(a["y"] - b["y"]) <= 8
            and abs(a["w"] - b["w"]) <= 16)


def describe(t):
    return f"\"{t['text']}\" ({t['font']} {t['size']:g} at {t['x']:.0f},{t['y']:.0f} " \
           f"{t['w']:.0f}x{t['h']:.0f})"


def check(screen, texts):
    faults = []
    for t in texts:
        b = box(t)
        # A scrolling list's rows may stand past the top and bottom of the screen.
        content = (0, -1e9, W, 1e9) if t.get("scrolls") else (0, 0, W, H)
        if not inside(b, content):
            faults.append(f"{screen}: {describe(t)} leaves the {W} x {H} content")
        on = t.get("on")
        if on and not (on["w"] >= W and on["h"] >= H):
            p = (on["x"], on["y"], on["x"] + on["w"], on["y"] + on["h"])
            if not inside(b, p):
                faults.append(f"{screen}: {describe(t)} leaves its picture {on['picture']} "
                              f"({on['x']:.0f},{on['y']:.0f} {on['w']:.0f}x{on['h']:.0f})")
        # A list's rows pass under the screen's bars as it scrolls; a panel opened over a
        # screen hides the edges of that screen's texts beside it.
        for p in [] if t.get("scrolls") else t.get("under", []):
            mid = (t["x"] + t["w"] / 2, t["y"] + t["h"] / 2)
            on_mid = p["x"] <= mid[0] <= p["x"] + p["w"] and p["y"] <= mid[1] <= p["y"] + p["h"]
            if on_mid or p["w"] * p["h"] < 4 * t["w"] * t["h"]:
                faults.append(f"{screen}: {describe(t)} is partly under the picture "
                              f"{p['picture']}")
        for p in t.get("touches", []):
            faults.append(f"{screen}: {describe(t)} runs into the picture {p['picture']} "
                          f"({p['x']:.0f},{p['y']:.0f} {p['w']:.0f}x{p['h']:.0f})")
    for i, a in enumerate(texts):
        for b in texts[i + 1:]:
            if overlap(box(a), box(b)) and not shadow_of(a, b):
                faults.append(f"{screen}: {describe(a)} overlaps {describe(b)}")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--screens", required=True)
    # The build's resources stand beside its binary.
    parser.add_argument("--resources")
    parser.add_argument("--only", action="append", default=[])
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    os.makedirs(args.screens, exist_ok=True)
    resources = os.path.abspath(args.resources
                                or os.path.join(os.path.dirname(args.binary), "resources"))
    names = [n for n in SCREENS if not args.only or n in args.only]
    faults = []
    with tempfile.TemporaryDirectory(prefix="quill-layout-") as work:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            runs = [pool.submit(run_screen, args.binary, resources, args.screens, n, lang, work)
                    for n in names for lang in LANGUAGES]
            for r in runs:
                faults += r.result()
    for f in faults:
        print(f)
    print(f"layout check: {len(names)} screens in {len(LANGUAGES)} languages, "
          f"{len(faults)} faults; screens in {args.screens}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
