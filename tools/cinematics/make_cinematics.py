#!/usr/bin/env python3
"""Writes the three cut-scene timelines (the intro, the stage transition and the outro) as JSON.

The first frames of each are the recorded poses. The rest is authored here as key poses per part
and channel (position, scale, rotation, opacity, grey tint) and expanded to one pose per part per
frame (a frame every 33 ms) with eased curves. Key poses are written in screen points: the tool
knows where the cut-scene scene puts each animation and how the animator centres its parts, from
the images' sizes in art/manifest.json. Run from the repository root:
    python3 tools/cinematics/make_cinematics.py
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT_W, CONTENT_H = 640, 960


def sizes():
    with open(os.path.join(ROOT, "art", "manifest.json")) as f:
        manifest = json.load(f)
    return {i["path"]: (i["width"], i["height"]) for i in manifest["images"]}


SIZES = sizes()


def origin(folder, files, dx, dy):
    """Where a part's (0, 0) lands on screen: the animation stands at the content centre moved by
    (dx, dy), and its part group is centred on the union of the parts as made (all at 0, 0)."""
    w = max(SIZES[f"art/cinematics/{folder}/{name}"][0] for name in files)
    h = max(SIZES[f"art/cinematics/{folder}/{name}"][1] for name in files)
    return CONTENT_W / 2 + dx - w / 2, CONTENT_H / 2 + dy - h / 2


def pos(v):
    return round(round(v * 20) / 20, 2)


def step256(v):
    return round(max(0.0, min(1.0, v)) * 256) / 256


EASES = {
    "lin": lambda t: t,
    "io": lambda t: 0.5 - 0.5 * math.cos(math.pi * t),
    "out": lambda t: 1 - (1 - t) * (1 - t),
    "in": lambda t: t * t,
}


class Track:
    """One part's motion: per channel a list of (frame, value, ease into it)."""

    def __init__(self, name, **start):
        self.name = name
        self.ch = {}
        self.first = None
        self.last = None
        if start:
            self.key(start.pop("f"), **start)

    def key(self, f, ease="io", **values):
        for c, v in values.items():
            self.ch.setdefault(c, []).append((f, v, ease))
            self.ch[c].sort(key=lambda k: k[0])
        self.first = f if self.first is None else min(self.first, f)
        self.last = f if self.last is None else max(self.last, f)
        return self

    def at(self, c, f, default):
        keys = self.ch.get(c)
        if not keys:
            return default
        if f <= keys[0][0]:
            return keys[0][1]
        for (f0, v0, _), (f1, v1, e) in zip(keys, keys[1:]):
            if f <= f1:
                t = (f - f0) / (f1 - f0) if f1 > f0 else 1
                return v0 + (v1 - v0) * EASES[e](t)
        return keys[-1][1]

    def fade(self, f0, f1, a0, a1, ease="lin"):
        self.key(f0, ease=ease, alpha=a0)
        return self.key(f1, ease=ease, alpha=a1)

    def pulse(self, f0, f1, period, amount, channel="s", base=1.0):
        """A gentle beat of a channel between two frames (flames, glints, a heaving chest)."""
        for f in range(f0, f1 + 1, max(1, period // 2)):
            up = ((f - f0) // max(1, period // 2)) % 2 == 1
            self.key(f, ease="io", **{channel: base + (amount if up else 0)})
        return self


def pose(track, f, offsets, ox, oy):
    s = track.at("s", f, 1.0)
    p = {
        "name": track.name,
        "x": pos(track.at("x", f, 0) - ox),
        "y": pos(track.at("y", f, 0) - oy),
        "rot": round(track.at("rot", f, 0), 2),
        "alpha": step256(track.at("alpha", f, 1)),
        "xScale": round(track.at("sx", f, s), 4),
        "yScale": round(track.at("sy", f, s), 4),
    }
    tint = step256(track.at("tint", f, 1))
    p.update({"tintRed": tint, "tintGreen": tint, "tintBlue": tint})
    if offsets:
        p.update({"offsetRed": 0, "offsetGreen": 0, "offsetBlue": 0})
    return p


def expand(given, tracks, offsets, ox, oy):
    """The given frames as recorded, then every track's pose in each frame it spans, in the
    order the tracks were made (the first at the back)."""
    frames = [list(fr) for fr in given]
    end = max(t.last for t in tracks)
    for f in range(len(given) + 1, end + 1):
        frames.append([pose(t, f, offsets, ox, oy) for t in tracks if t.first <= f <= t.last])
    return frames


def recorded(name, x, y, xs=1, ys=1, tint=1.0, offsets=True):
    p = {"name": name, "x": x, "y": y, "rot": 0, "alpha": 1, "xScale": xs, "yScale": ys,
         "tintRed": tint, "tintGreen": tint, "tintBlue": tint}
    if offsets:
        p.update({"offsetRed": 0, "offsetGreen": 0, "offsetBlue": 0})
    return p


def scene_still(name, f0, f1, x, y, dx=0, dy=0, fade=10, s=1.0, ds=0.0, stretch=1.0):
    """A picture that fades in at f0, drifts by (dx, dy) and grows by ds until f1, and has faded
    out by f1; stretch makes it taller than wide."""
    t = Track(name)
    t.key(f0, ease="lin", x=x, y=y, sx=s, sy=s * stretch)
    t.key(f1, ease="lin", x=x + dx, y=y + dy, sx=s + ds, sy=(s + ds) * stretch)
    t.fade(f0, f0 + fade, 0, 1)
    t.fade(f1 - fade, f1, 1, 0)
    return t


def popup(name, f0, f1, x, y):
    """A speech pop-up: springs up from half size, holds, and fades away. (x, y) is where its
    top-left corner stands at full size; it grows about its middle."""
    w, h = 300, 160
    t = Track(name)
    for f, s in ((f0, 0.5), (f0 + 5, 1.08), (f0 + 8, 1.0)):
        t.key(f, ease="out", s=s, x=x + w * (1 - s) / 2, y=y + h * (1 - s) / 2)
    t.key(f1, ease="lin", x=x, y=y - 6)
    t.fade(f0, f0 + 4, 0, 1)
    t.fade(f1 - 6, f1, 1, 0)
    return t


# --- the intro: the knight sends his squire up the tower for its gold, and the dragon wakes ---

INTRO_FILES = ["S_1_Bkg.png", "S_1_Knight.png", "S_1_Squire.png", "S_1_Foreground.png",
               "PopUp_1.png", "S_2_Bkg.png", "S_2_Knight.png", "S_2_Squire.png",
               "S_2_Shadow_Container.png", "PopUp_2.png", "S_3_Bkg.png", "PopUp_3.png",
               "S_3_Gold.png", "PopUp_4.png", "S_4_Bkg.png", "S_4_Characters.png", "PopUp_5.png",
               "S_5_Characters.png", "PopUp_6.png", "S_6_Bkg.png", "S_6_Squire.png",
               "PopUp_7.png", "S_7_Bkg.png", "S_7_Squire.png", "PopUp_8.png", "S_7a_Squire.png",
               "PopUp_9.png", "S_8_Bkg.png", "DragonHead.png", "S_8_Squire.png", "S_8_Wind.png",
               "PopUp_10.png", "S_8a_Face.png", "PopUp_11.png", "S_9_Squire.png"]


def intro():
    ox, oy = origin("intro", INTRO_FILES, 61, -141)
    given = [
        [recorded("Scene_1_Bkg", -0.4, 0), recorded("Scene_1_Knight", 206.65, 478.75, 0.9411, 0.8834),
         recorded("Scene_1_Squire", 486.3, 892.3), recorded("Scene_1_Foreground", -20.9, 747.65),
         recorded("Pop_Up_1", 196.4, 299.75)],
        [recorded("Scene_1_Bkg", -0.4, 0.05), recorded("Scene_1_Knight", 206.65, 478.65, 0.9411, 0.8834),
         recorded("Scene_1_Squire", 486.3, 892.15), recorded("Scene_1_Foreground", -20.9, 748),
         recorded("Pop_Up_1", 196.4, 299.75)],
    ]
    S = lambda x, y: (x + ox, y + oy)  # a recorded part position on screen
    T = []

    # Scene 1 (to frame 100): the knight at home, his squire climbing up beside him. The
    # background and foreground drift down, knight and squire up, as the first frames began.
    def carry(name, x, y, vy, f_end, **extra):
        sx, sy = S(x, y)
        t = Track(name)
        t.key(2, ease="lin", x=sx, y=sy + vy)
        t.key(f_end, ease="lin", x=sx, y=sy + vy * (f_end - 1))
        for c, v in extra.items():
            t.key(2, **{c: v})
        return t

    bkg = carry("Scene_1_Bkg", -0.4, 0, 0.05, 100)
    knight = carry("Scene_1_Knight", 206.65, 478.75, -0.1, 100, sx=0.9411, sy=0.8834)
    squire = Track("Scene_1_Squire").key(2, ease="lin", x=S(486.3, 0)[0], y=S(0, 892.15)[1])
    squire.key(4, ease="in", y=S(0, 891.7)[1]).key(60, ease="out", x=420, y=640)
    squire.key(100, ease="lin", x=410, y=628)
    fore = carry("Scene_1_Foreground", -20.9, 747.65, 0.35, 100)
    for t in (bkg, knight, squire, fore):
        t.fade(90, 100, 1, 0)
    pop1 = Track("Pop_Up_1").key(2, x=S(196.4, 0)[0], y=S(0, 299.75)[1]).key(80, y=S(0, 299.75)[1])
    pop1.fade(74, 80, 1, 0)
    T += [bkg, knight, squire, fore, pop1]

    # Scene 2 (95-190): at the foot of the tower; a great shadow crosses them.
    T.append(scene_still("Scene_2_Bkg", 95, 190, 0, 0, dy=-12, s=1.0, ds=0.04))
    T.append(scene_still("Scene_2_Knight", 100, 190, 90, 520, dx=20))
    T.append(scene_still("Scene_2_Squire", 100, 190, 330, 560, dx=-10, dy=-8))
    shadow = Track("Scene_2_Shadow_Container").key(120, ease="lin", x=-260, y=470, s=1.3)
    shadow.key(185, ease="lin", x=660, y=430, s=1.6).fade(120, 126, 0, 0.85).fade(178, 185, 0.85, 0)
    shadow.key(120, tint=0.2)
    T.append(shadow)
    T.append(popup("Pop_Up_2", 140, 186, 170, 300))

    # Scene 3 (185-270): high on the tower the gold glitters; the knight wants it.
    T.append(scene_still("Scene_3_Bkg", 185, 270, 0, 0, dx=-6, s=1.0, ds=0.03))
    gold = Track("Scene_3_Gold").key(192, ease="out", x=200, y=640, s=0.6).key(215, x=200, y=560, s=1.0)
    gold.pulse(215, 262, 12, 0.06).fade(192, 200, 0, 1).fade(262, 270, 1, 0)
    gold.key(215, ease="lin", rot=-4).key(262, ease="lin", rot=4)
    T.append(gold)
    T.append(popup("Pop_Up_3", 200, 232, 40, 300))
    T.append(popup("Pop_Up_4", 232, 266, 300, 320))

    # Scene 4 (265-350): the knight points his squire at the tower.
    T.append(scene_still("Scene_4_bkg", 265, 420, 0, 0, dy=-10, ds=0.05))
    chars4 = scene_still("Scene_4_Characters", 270, 350, 120, 560, dx=40)
    chars4.key(300, rot=0).key(310, rot=-6).key(320, rot=0)
    T.append(chars4)
    T.append(popup("Pop_Up_5", 290, 344, 300, 330))

    # Scene 5 (345-420): the squire would rather not.
    chars5 = scene_still("Scene_5_Characters", 345, 420, 300, 560, dx=-30)
    chars5.pulse(360, 410, 8, 0.04)
    T.append(chars5)
    T.append(popup("Pop_Up_6", 360, 414, 40, 330))

    # Scene 6 (415-500): he climbs the tower wall.
    T.append(scene_still("Scene_6_bkg", 415, 500, 0, -30, dy=30))
    climb = Track("Scene_6_Squire").key(420, ease="io", x=200, y=720).key(495, x=240, y=500)
    for f in range(430, 495, 10):
        climb.key(f, rot=-5 if (f // 10) % 2 else 5)
    climb.fade(420, 428, 0, 1).fade(492, 500, 1, 0)
    T.append(climb)
    T.append(popup("Pop_Up_7", 440, 490, 300, 320))

    # Scene 7 (495-600): at a window, and then the close-up of the squire looking down.
    T.append(scene_still("Scene_7_Bkg", 495, 600, 0, 0, dx=-10, ds=0.04))
    T.append(scene_still("Scene_7_Squire", 500, 560, 260, 580, dy=-20))
    T.append(popup("Pop_Up_8", 510, 552, 40, 340))
    close = Track("Scene_7a_Squire").key(548, ease="out", x=260, y=600, s=0.5).key(566, x=160, y=520, s=1.4)
    close.key(598, ease="lin", x=150, y=512, s=1.45).fade(548, 556, 0, 1).fade(592, 600, 1, 0)
    T.append(close)
    T.append(popup("Pop_Up_9", 560, 596, 320, 300))

    # Scene 8 (595-700): the dragon rises behind him; the wind magic lifts him away.
    T.append(scene_still("Scene_8_Bkg", 595, 700, 0, -8, dy=8, ds=0.05))
    head = Track("Dragon_Head").key(600, ease="out", x=360, y=980, s=1.1).key(630, x=360, y=560, s=1.3)
    head.key(650, ease="io", x=350, y=540, s=1.35).key(698, ease="in", x=340, y=500, s=1.5)
    head.fade(600, 606, 0, 1).fade(692, 700, 1, 0).key(600, tint=0.8)
    T.append(head)
    sq8 = Track("Scene_8_Squire").key(602, ease="out", x=80, y=640).key(640, x=100, y=620)
    sq8.key(670, ease="in", x=120, y=420).key(698, ease="lin", x=130, y=300)
    sq8.fade(602, 608, 0, 1).fade(690, 698, 1, 0)
    T.append(sq8)
    wind = Track("Scene_8_wind").key(640, ease="lin", x=60, y=700, rot=0, s=0.6)
    wind.key(698, ease="lin", x=90, y=420, rot=-140, s=1.3).fade(640, 648, 0, 0.9).fade(690, 698, 0.9, 0)
    T.append(wind)
    T.append(popup("Pop_Up_10", 612, 646, 300, 300))
    face = Track("Scene_8a_Face").key(652, ease="out", x=380, y=260, s=0.4).key(664, x=380, y=220, s=1.0)
    face.pulse(664, 690, 6, 0.05).fade(652, 658, 0, 1).fade(690, 698, 1, 0)
    T.append(face)
    T.append(popup("Pop_Up_11", 660, 696, 40, 240))

    # Scene 9 (695-780): up he goes, out of sight above the tower.
    fly = Track("Scene_9_Squire").key(696, ease="io", x=200, y=760, s=1.2, rot=0)
    fly.key(740, ease="io", x=230, y=420, s=0.9, rot=-12).key(778, ease="in", x=260, y=-120, s=0.5, rot=-30)
    fly.fade(696, 704, 0, 1).fade(770, 778, 1, 0)
    T.append(fly)
    return expand(given, T, True, ox, oy)


# --- the stage transition: the squire reaches the top of a stage, and the next one burns ---

TRANSITION_FILES = ["Divider.png", "Page_One_Bottom_BKG.png", "Page_One_Bottom_Squire.png",
                    "Page_One_Top_Squire.png", "Page_One_Top_Tower.png", "Page_Two_BKG_2.png",
                    "Page_Two_Fire.png", "Page_Two_Smoke.png", "cover.png"]


def transition():
    ox, oy = origin("transition", TRANSITION_FILES, 0, 0)
    given = [
        [recorded("Page_One_Top_Tower", -0.35, -0.35), recorded("Page_One_Top_Squire", 156.15, 121.2),
         recorded("cover", 24, 468.55), recorded("Divider", 21.65, 436.75)],
        [recorded("Page_One_Top_Tower", -0.35, -0.35, tint=254 / 256),
         recorded("Page_One_Top_Squire", 156.5, 121.05), recorded("cover", 24, 468.55),
         recorded("Divider", 21.65, 436.75)],
        [recorded("Page_One_Top_Tower", -0.35, -0.35, tint=253 / 256),
         recorded("Page_One_Top_Squire", 156.8, 120.9), recorded("cover", 24, 468.55),
         recorded("Divider", 21.65, 436.75)],
    ]
    S = lambda x, y: (x + ox, y + oy)
    T = []
    # Page one, top (to frame 110): the squire rises along the tower, which darkens.
    tower = Track("Page_One_Top_Tower").key(3, ease="lin", x=S(-0.35, 0)[0], y=S(0, -0.35)[1], tint=253 / 256)
    tower.key(60, ease="lin", tint=197 / 256).key(110, ease="lin", tint=160 / 256).fade(100, 110, 1, 0)
    rise = Track("Page_One_Top_Squire").key(3, ease="lin", x=S(156.8, 0)[0], y=S(0, 120.9)[1])
    rise.key(30, ease="lin", x=S(156.8 + 0.3 * 27, 0)[0], y=S(0, 120.9 - 0.15 * 27)[1])
    rise.key(70, ease="in", x=260, y=-60, s=0.8).fade(60, 70, 1, 0)
    # Page one, bottom (35-110): he lands on the stage's top and looks back down.
    # Scaled a little so that it fills the page down to the bottom bar.
    bottom = Track("Page_One_Bottom_BKG").key(35, ease="lin", x=0, y=460, sy=1.04).key(110, x=0, y=456)
    bottom.fade(100, 110, 1, 0)
    lands = Track("Page_One_bottom_Squire").key(40, ease="out", x=380, y=480, s=0.9)
    lands.key(62, ease="out", x=300, y=640, s=1.0).key(72, ease="io", x=300, y=630).key(80, x=300, y=640)
    lands.key(108, ease="lin", x=310, y=640).fade(40, 46, 0, 1).fade(100, 110, 1, 0)
    # The cover also closes the strip its recorded place leaves at the left edge.
    cover = Track("cover").key(3, ease="lin", x=24, y=468.55).key(20, ease="io", x=0).key(110, ease="lin", x=0, y=468.55)
    cover.key(34, alpha=1).key(48, ease="lin", alpha=0).key(100, alpha=0).key(110, ease="lin", alpha=1)
    cover.key(100, tint=1).key(110, ease="lin", tint=0)
    divider = Track("Divider").key(3, ease="lin", x=21.65, y=436.75).key(20, ease="io", x=0).key(110, ease="lin", x=0, y=436.75)
    divider.fade(100, 110, 1, 0)
    # Page two (105-190): the next stage, its fire and smoke below.
    page = Track("Page_Two_BKG").key(105, ease="lin", x=-160, y=0, s=1.5).key(190, ease="lin", x=-176, y=-10, s=1.55)
    page.fade(105, 118, 0, 1).fade(180, 190, 1, 0)
    fire = Track("Page_Two_Fire").key(112, ease="out", x=200, y=900, s=0.8).key(130, x=200, y=600, s=1.2)
    fire.pulse(130, 182, 6, 0.1).fade(112, 120, 0, 1).fade(180, 190, 1, 0)
    for f in range(130, 183, 4):
        fire.key(f, rot=3 if (f // 4) % 2 else -3)
    smoke = Track("Page_Two_Smoke").key(120, ease="lin", x=180, y=560, s=0.9).key(190, x=150, y=200, s=1.6)
    smoke.fade(120, 132, 0, 0.8).fade(170, 190, 0.8, 0)
    T += [tower, rise, bottom, lands, cover, divider, page, fire, smoke]
    return expand(given, T, True, ox, oy)


# --- the outro: the dragon falls with the tower, is chained, swallowed by a black hole, and
# the knight is left with a tail and a question ---

OUTRO_PARTS = ["Divider", "Page_Four_Bottom_Bkg", "Page_Four_Bottom_sky", "Page_Four_Top_BKG",
               "Page_Four_Top_Knight", "Page_Four_Top_Knight_2", "Page_Four_Top_Tail",
               "Page_One_Bottom_Debris", "Page_One_Bottom_Fire", "Page_One_Bottom_Tower",
               "Page_One_Top_Dragon", "Page_One_Top_Squire", "Page_One_Top_Tower",
               "Page_Three_Bottom_Dragon", "Page_Three_Top_BKG", "Page_Three_Top_Beam",
               "Page_Three_Top_BlackHole", "Page_Three_Top_Squire", "Page_Three_Top_Tower",
               "Page_Two_Bottom_Chain", "Page_Two_Bottom_Dragon", "Page_Two_Bottom_Foot",
               "Page_Two_Top_Tower", "Page_two_Bottm_Bkg", "Page_two_Bottom_Text",
               "Page_two_Top_Smoke", "The_End", "cover", "question_marks"]


def outro():
    ox, oy = origin("outro", [p + ".png" for p in OUTRO_PARTS], 85, -160)
    o = lambda **k: recorded(offsets=False, **k)
    given = [
        [o(name="Page_One_Top_Tower", x=-0.1, y=-0.2),
         o(name="Page_One_Top_Dragon", x=161.75, y=344.8, xs=1.0949, ys=1.0949),
         o(name="Page_One_Top_Squire", x=310.05, y=140.75), o(name="cover", x=71, y=547.55),
         o(name="Divider", x=68.65, y=515.75)],
        [o(name="Page_One_Top_Tower", x=-0.1, y=-0.2, tint=255 / 256),
         o(name="Page_One_Top_Dragon", x=161.7, y=345.1, xs=1.0937, ys=1.0937, tint=255 / 256),
         o(name="Page_One_Top_Squire", x=310.3, y=140.65), o(name="cover", x=71, y=547.55),
         o(name="Divider", x=68.65, y=515.75)],
        [o(name="Page_One_Top_Tower", x=-0.1, y=-0.2, tint=254 / 256),
         o(name="Page_One_Top_Dragon", x=161.65, y=345.25, xs=1.0926, ys=1.0926, tint=254 / 256),
         o(name="Page_One_Top_Squire", x=310.55, y=140.55), o(name="cover", x=71, y=547.55),
         o(name="Divider", x=68.65, y=515.75)],
    ]
    S = lambda x, y: (x + ox, y + oy)
    # The recorded page stands 85 points right and 160 up of the screen's frame; over frames 4
    # to 40 the view settles on it, so every page-one part glides by this much.
    pan = (-ox, -oy)
    # Once settled, the divider runs from 516 to 540: the top pages are stretched down to it
    # and the bottom pages start below it.
    TOP = 1.08
    BOTTOM_Y = 540
    T = []

    def settle(name, x, y, s=1.0, tint=1.0):
        sx, sy = S(x, y)
        t = Track(name).key(3, ease="lin", x=sx, y=sy, s=s, tint=tint)
        t.key(40, ease="io", x=sx + pan[0], y=sy + pan[1])
        return t

    # Page one (to frame 160): the squire flies clear as the dragon falls with the tower top.
    tower = settle("Page_One_Top_Tower", -0.1, -0.2, tint=254 / 256)
    tower.key(40, sy=TOP).key(60, ease="lin", tint=200 / 256).fade(150, 160, 1, 0)
    dragon = settle("Page_One_Top_Dragon", 161.65, 345.25, s=1.0926, tint=254 / 256)
    dragon.key(40, ease="lin", s=1.05).key(90, ease="in", y=S(0, 345.25)[1] + pan[1] + 140, s=0.8, rot=25, tint=150 / 256)
    dragon.fade(84, 92, 1, 0)
    squire = settle("Page_One_Top_Squire", 310.55, 140.55)
    squire.key(80, ease="io", x=470, y=40, rot=10).key(150, ease="lin", x=480, y=30).fade(150, 160, 1, 0)
    bottom = Track("Page_One_Bottom_Tower").key(60, ease="lin", x=0, y=BOTTOM_Y - 8).key(160, x=0, y=BOTTOM_Y)
    bottom.fade(150, 160, 1, 0)
    firebits = Track("Page_One_Bottom_Fire").key(70, ease="out", x=200, y=760, s=0.7).key(90, x=200, y=680, s=1.2)
    firebits.pulse(90, 150, 6, 0.1).fade(70, 78, 0, 1).fade(150, 160, 1, 0)
    debris = Track("Page_One_Bottom_Debris").key(64, ease="in", x=400, y=500, rot=0, s=0.6).key(120, x=420, y=760, rot=90)
    debris.key(158, ease="lin", x=424, y=780, rot=95).fade(64, 70, 0, 1).fade(150, 158, 1, 0)
    T += [tower, dragon, squire, bottom, firebits, debris]

    # The cover over each page's lower half; it lifts once the top has been seen, and falls
    # again between pages. The divider stays.
    # It also closes the strip its recorded place leaves at the left edge.
    cover = Track("cover").key(3, ease="lin", x=S(71, 0)[0], y=S(0, 547.55)[1])
    cover.key(40, ease="io", x=0, y=S(0, 547.55)[1] + pan[1]).key(611, ease="lin", x=0)
    for f0 in (1, 160, 320, 470):
        lift = f0 + 50
        cover.key(max(f0, 4), alpha=1).key(lift, ease="lin", alpha=1).key(lift + 12, ease="lin", alpha=0)
    for f_end in (160, 320, 470):
        cover.key(f_end - 10, alpha=0).key(f_end, ease="lin", alpha=1)
    cover.key(470, tint=1).key(600, ease="lin", tint=1)
    divider = Track("Divider").key(3, ease="lin", x=S(68.65, 0)[0], y=S(0, 515.75)[1])
    divider.key(40, ease="io", x=0, y=S(0, 515.75)[1] + pan[1]).key(690, ease="lin", x=0)
    divider.fade(600, 612, 1, 0)

    # Page two (155-320): the tower stump smokes; below, the fallen dragon's foot is chained.
    T.append(scene_still("Page_Two_Top_Tower", 155, 320, 0, 0, dy=-6, ds=0.03, stretch=TOP))
    smoke = Track("Page_two_Top_Smoke").key(170, ease="lin", x=220, y=300, s=0.8).key(316, x=180, y=40, s=1.8)
    smoke.fade(170, 184, 0, 0.9).fade(300, 316, 0.9, 0)
    T.append(smoke)
    T.append(scene_still("Page_two_Bottm_Bkg", 200, 320, 0, BOTTOM_Y, dx=-8))
    T.append(scene_still("Page_Two_Bottom_Dragon", 210, 320, 40, 600, dx=10))
    foot = scene_still("Page_Two_Bottom_Foot", 222, 320, 330, 660)
    foot.key(240, rot=0).key(246, rot=-8).key(252, rot=0)
    T.append(foot)
    chain = Track("Page_Two_Bottom_Chain").key(236, ease="out", x=330, y=520, s=1.4).key(250, x=340, y=660, s=1.0)
    chain.key(318, ease="lin", x=340, y=660).fade(236, 242, 0, 1).fade(310, 318, 1, 0)
    T.append(chain)
    text = Track("Page_two_Bottom_Text").key(262, ease="out", x=40, y=620, s=0.6).key(272, x=40, y=580, s=1.0)
    text.key(318, ease="lin", x=40, y=576).fade(262, 268, 0, 1).fade(310, 318, 1, 0)
    T.append(text)

    # Page three (315-470): the squire's beam opens a black hole that swallows the dragon.
    T.append(scene_still("Page_Three_Top_BKG", 315, 470, 0, 0, ds=0.04, stretch=TOP))
    T.append(scene_still("Page_Three_Top_Tower", 320, 470, 0, 10, dy=-6, stretch=TOP))
    T.append(scene_still("Page_Three_Top_Squire", 326, 470, 360, 120, dx=-10, dy=-16))
    beam = Track("Page_Three_Top_Beam").key(340, ease="out", x=0, y=0, sx=0.1, sy=TOP).key(360, sx=1, sy=TOP)
    beam.fade(340, 346, 0, 0.85).key(400, alpha=0.85).key(420, ease="lin", alpha=0).key(470, alpha=0)
    T.append(beam)
    hole = Track("Page_Three_Top_BlackHole").key(356, ease="out", x=320, y=240, s=0.05, rot=0)
    hole.key(390, ease="out", x=0, y=0, s=1.0, rot=-180).key(466, ease="lin", x=0, y=0, s=1.0, rot=-520)
    hole.fade(356, 362, 0, 1).fade(460, 468, 1, 0)
    T.append(hole)
    sucked = Track("Page_Three_Bottom_Dragon").key(372, ease="lin", x=200, y=660, s=1.2, rot=0)
    sucked.key(410, ease="in", x=240, y=600, s=1.0, rot=-60).key(450, ease="in", x=300, y=500, s=0.05, rot=-400)
    sucked.fade(372, 380, 0, 1).fade(444, 450, 1, 0)
    T.append(sucked)

    # Page four (465-690): the knight at home, a tail that should not be there, and the end.
    T.append(scene_still("Page_Four_Top_BKG", 465, 620, 0, 0, dy=-8, stretch=TOP))
    knight = scene_still("Page_Four_Top_Knight", 470, 540, 120, 180, dx=30)
    T.append(knight)
    knight2 = scene_still("Page_Four_Top_Knight_2", 534, 620, 150, 180, dx=4)
    knight2.key(560, rot=0).key(568, rot=-6).key(576, rot=0)
    T.append(knight2)
    tail = Track("Page_Four_Top_Tail").key(544, ease="out", x=660, y=220).key(566, x=430, y=220)
    tail.pulse(566, 612, 10, -10, channel="x", base=430).fade(544, 548, 0, 1).fade(612, 620, 1, 0)
    T.append(tail)
    T.append(scene_still("Page_Four_Bottom_sky", 520, 620, 0, BOTTOM_Y, dy=-10))
    T.append(scene_still("Page_Four_Bottom_Bkg", 524, 620, 0, BOTTOM_Y))
    marks = Track("question_marks").key(576, ease="out", x=200, y=640, s=0.4).key(588, x=200, y=620, s=1.0)
    marks.pulse(588, 614, 8, 0.06).fade(576, 580, 0, 1).fade(612, 620, 1, 0)
    T.append(marks)
    # The cover closes over the whole screen and the end title stands on it.
    cover.key(600, alpha=0).key(612, ease="lin", alpha=1)
    cover.key(611, ease="lin", y=S(0, 547.55)[1] + pan[1]).key(612, ease="lin", y=0).key(690, y=0)
    cover.key(612, tint=1).key(626, ease="lin", tint=0)
    T.append(cover)
    T.append(divider)
    end = Track("The_End").key(626, ease="out", x=120, y=420, s=0.8).key(646, x=120, y=400, s=1.0)
    end.key(690, ease="lin", x=120, y=400).fade(626, 640, 0, 1)
    T.append(end)
    return expand(given, T, False, ox, oy)


def write(path, frames):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write("[\n")
        for i, fr in enumerate(frames):
            f.write(json.dumps(fr, separators=(",", ":")))
            f.write(",\n" if i + 1 < len(frames) else "\n")
        f.write("]\n")
    poses = sum(len(fr) for fr in frames)
    print(f"{path}: {len(frames)} frames, {poses} poses")


if __name__ == "__main__":
    write("art/cinematics/intro/intro.json", intro())
    write("art/cinematics/transition/transition.json", transition())
    write("art/cinematics/outro/outro.json", outro())
