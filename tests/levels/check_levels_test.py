#!/usr/bin/env python3
"""The level check on its fixtures: the valid level passes, each broken level fails with
violations of exactly the rules its case names, a tower entry without a file is reported, and the
checker's list of spawned names still matches the names the sources spawn."""
import glob
import json
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHECKER = os.path.join(ROOT, "tools", "levels", "check_levels.py")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "levels", "check")
sys.path.insert(0, os.path.dirname(CHECKER))
import check_levels  # noqa: E402

failures = []


def check(what, ok, output=""):
    if not ok:
        failures.append("%s\n%s" % (what, output))


def run(*args):
    p = subprocess.run([sys.executable, CHECKER, "--given", os.path.join(FIXTURES, "given.json"),
                        "--min-records", "10", *args], capture_output=True, text=True, cwd=ROOT)
    return p.returncode, p.stdout + p.stderr


def rules_in(output):
    return {line.split(": ")[1] for line in output.splitlines() if line.count(": ") >= 2}


def test_fixtures():
    code, out = run(os.path.join(FIXTURES, "valid.json"))
    check("valid.json passes", code == 0 and "no violations" in out, out)
    with open(os.path.join(FIXTURES, "cases.json"), encoding="utf-8") as f:
        cases = json.load(f)
    for name, rules in sorted(cases.items()):
        code, out = run(os.path.join(FIXTURES, name + ".json"))
        check("%s fails with %s" % (name, " and ".join(rules)),
              code == 1 and rules_in(out) == set(rules), out)
    code, out = run("--all", "--tower", os.path.join(FIXTURES, "tower.json"))
    lines = out.splitlines()
    check("--all reports the entry without a file, and only that",
          code == 1 and len(lines) == 1 and ": missing: " in lines[0] and "absent" in lines[0],
          out)
    # A file the checker cannot read is a violation too, not a crash.
    code, out = run(os.path.join(FIXTURES, "no_such_level.json"))
    check("an unreadable file is reported", code == 1 and rules_in(out) == {"json"}, out)


def spawned_in_sources():
    """The stems the factories and the world number their objects' names with, and the fixed
    names of spawned parts."""
    files = glob.glob(os.path.join(ROOT, "src", "objects", "*.cpp"))
    files += glob.glob(os.path.join(ROOT, "src", "game", "**", "*.cpp"), recursive=True)
    stems, fixed = set(), set()
    for path in files:
        with open(path, encoding="utf-8") as f:
            src = f.read()
        factory = os.sep + "objects" + os.sep in path
        stems |= set(re.findall(r'numbered\(\s*"(\w+)"', src))
        # Helpers that hand one of their text parameters to numbered(): their literal arguments.
        for helper, param in re.findall(r"(\w+)\(const char\* (\w+)[^)]*\)\s*\{", src):
            body = src[src.index(helper + "(const char* " + param):]
            body = body[:body.find("\n}") + 2]
            if re.search(r"numbered\(\s*%s\b" % param, body):
                stems |= set(re.findall(r'\b%s\(\s*"(\w+)"' % helper, src))
        for line in src.splitlines():
            # Every record a factory makes is an object; elsewhere only what is named so.
            if factory or "name" in line:
                stems |= set(re.findall(r'"(\w+)"\s*\+\s*std::to_string\(', line))
        if factory:
            fixed |= set(re.findall(r'\.name\s*=\s*"(\w+)"', src))
            fixed |= set(re.findall(r'\{"name",\s*"(\w+)"\}', src))
    return stems, fixed


def test_spawned_names():
    stems, fixed = spawned_in_sources()
    check("the checker's spawned stems match the sources (missing %s, stale %s)"
          % (sorted(stems - set(check_levels.SPAWNED_STEMS)),
             sorted(set(check_levels.SPAWNED_STEMS) - stems)),
          stems == set(check_levels.SPAWNED_STEMS))
    check("the checker's fixed spawned names match the sources (sources have %s)" % sorted(fixed),
          fixed == set(check_levels.SPAWNED_NAMES))


test_fixtures()
test_spawned_names()
for f in failures:
    print("FAILED:", f)
print("%s: %d failures" % (os.path.basename(__file__), len(failures)))
sys.exit(1 if failures else 0)
