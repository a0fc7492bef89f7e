#!/usr/bin/env python3
"""The game reaches no host but loopback: the title (whose games wall asks for the icons of the
shipped list), the games wall opened by touches, and a level played by the bot, each run under
`strace -f -e trace=network`. Any socket address that is not loopback fails the test, and so does
any DNS query (a datagram or connection to port 53, whatever its address) or a use of the name
service cache.

Usage: loopback_only_test.py BINARY
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Touches on the title: the More button, then the games-wall button of the menu it slides out.
TITLE_SCRIPT = """\
60 touch began 1 95 797
61 touch ended 1 95 797
130 touch began 1 95 298
131 touch ended 1 95 298
"""

ADDRESS = re.compile(r'inet_(?:addr|pton)\((?:AF_INET6?, )?"([^"]+)"')
PORT = re.compile(r"sin6?_port=htons\((\d+)\)")


def loopback(address):
    return address.startswith("127.") or address in ("::1", "::ffff:127.0.0.1", "0.0.0.0", "::")


def problems_in(trace):
    found = []
    for line in trace.splitlines():
        if "nscd" in line:
            found.append("name service cache: " + line.strip())
        if not re.search(r"\b(connect|sendto|sendmsg|sendmmsg|bind)\(", line):
            continue
        for address in ADDRESS.findall(line):
            if not loopback(address):
                found.append("non-loopback address %s: %s" % (address, line.strip()))
        for port in PORT.findall(line):
            if port == "53":
                found.append("a DNS query: " + line.strip())
    return found


def main():
    binary = sys.argv[1]
    if not shutil.which("strace"):
        print("strace is missing (scripts/setup installs it)")
        return 1
    work = tempfile.mkdtemp(prefix="quill-loopback-")
    failures = []
    try:
        script = os.path.join(work, "title.txt")
        with open(script, "w") as f:
            f.write(TITLE_SCRIPT)
        # The leak check of a sanitizer build cannot run under strace (it is checked elsewhere).
        env = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "cache"),
                   SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                   ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
        cmd_env = ["env"]
        if os.environ.get("QUILL_GAME_PRELOAD"):  # a sanitizer build's runtime, for the game only
            cmd_env.append("LD_PRELOAD=" + os.environ["QUILL_GAME_PRELOAD"])
        runs = {
            "title and games wall": ["--frames", "400", "--input", script, "--dump-state",
                                     os.path.join(work, "wall.json")],
            "a level": ["--start", "1:1:2", "--bot", "--frames", "900"],
        }
        for name, args in runs.items():
            docs = os.path.join(work, "docs-" + name.replace(" ", "_"))
            os.makedirs(docs)
            trace = os.path.join(work, "trace.txt")
            cmd = (["strace", "-f", "-qq", "-e", "trace=network", "-o", trace] + cmd_env +
                   [binary, "--headless", "--fixed-step", "--documents", docs] + args)
            run = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 timeout=300)
            out = run.stdout.decode("utf-8", "replace")
            if run.returncode != 0:
                failures.append("%s: exit %d\n%s" % (name, run.returncode, out[-2000:]))
            with open(trace) as f:
                text = f.read()
            for p in problems_in(text):
                failures.append("%s: %s" % (name, p))
            calls = sum(1 for line in text.splitlines() if "connect(" in line)
            print("%s: %d connect calls, console %d lines" % (name, calls, len(out.splitlines())))
            if name == "title and games wall":
                try:
                    with open(os.path.join(work, "wall.json")) as f:
                        screen = json.load(f).get("screen")
                except (OSError, ValueError):
                    screen = None
                if screen != "games_wall":
                    failures.append("the games wall did not open (screen %s)" % screen)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
