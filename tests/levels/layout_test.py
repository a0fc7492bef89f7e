#!/usr/bin/env python3
"""The level tool: the committed level files are exactly what it writes (so nobody edits a
layout by hand and the tool stays deterministic), and its preview strips come out as PNGs."""
import json
import os
import struct
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))
import layout  # noqa: E402

failures = []
for level_id in sorted(layout.given()):
    path = os.path.join(ROOT, "data", "tower1", "levels", level_id + ".json")
    with open(path, encoding="utf-8") as f:
        committed = f.read()
    made = json.dumps(layout.level_record(level_id), indent=1, ensure_ascii=False) + "\n"
    if made != committed:
        failures.append("%s: the level tool writes other bytes than the committed file" % level_id)

with tempfile.TemporaryDirectory() as out:
    layout.main(["--preview", out, "01_01", "03_13"])
    for level_id in ("01_01", "03_13"):
        with open(os.path.join(out, level_id + ".png"), "rb") as f:
            head = f.read(24)
        if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
            failures.append("%s: the preview is not a PNG" % level_id)
            continue
        width, height = struct.unpack(">II", head[16:24])
        if not (width > 200 and height > 10 * width):
            failures.append("%s: the preview is %d x %d, not one tall strip" % (level_id, width,
                                                                              height))

for line in failures:
    print(line)
print("layout_test.py: %d failures" % len(failures))
sys.exit(1 if failures else 0)
