#!/usr/bin/env python3
"""A bounded fuzzing pass over rummy-tool and the game's script language.

Feeds random, mostly malformed input and checks what comes back:
  - rummy-tool exits 0 with one JSON object on stdout, or 2 with one error line on stderr;
  - the game with --script exits 0, 1 (a failed check) or 2 (a bad script or option), and a
    failure is reported on one line without raw control bytes;
  - nothing dies of a signal, and nothing runs past the time limit (a hang).
Every run is bounded (--frames for the game, a timeout for both), works in a scratch folder,
and the same --seed tries the same cases. Prints the counts and the first few cases of each
kind of fault; exits 1 when there was any.

  scripts/fuzz.py --build build/default --tool-cases 2000 --script-cases 300 --seed 1
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

CARDS = ["2C", "10H", "JK", "AS", "KD", "QS", "5H", "9D", "TC", "7S", "3D", "4S", "5S", "6S"]
ODD = ["", "-", "--", "1H", "ZZ", "4S4S", "10", "X\nQ", "4S\x01", "\x1b[31m", "é", "जोकर",
       "a" * 3000, "'", '"', "\\", "%s%n", "\t", "\r", "4294967297", "-1", "18446744073709551616",
       "9" * 40, "1e9", "0x10", "+5", " ", "0", "1.5", "nan", "inf"]
NUMBERS = ["0", "1", "2", "3", "4", "5", "10", "100", "1000000", "1000001", "2147483647",
           "2147483648", "4294967297", "-1", "-2147483649", "18446744073709551615",
           "18446744073709551616", "1e3", "", "x", "007", "9" * 30]
OPTIONS = ["--wild", "--turn", "--loose", "--seed", "--players", "--stake", "--games",
           "--hand", "--turns", "--current", "--purse", "--steps", "--bogus", "--"]
# "records" talks to a web service: not tried here.
COMMANDS = ["meld", "hand", "deal", "bot-deal", "bot-turn", "simulate", "stake", "nothing", "",
            "--help", "-h"]


def word(rng):
    r = rng.random()
    if r < 0.45:
        return rng.choice(CARDS)
    if r < 0.65:
        return rng.choice(NUMBERS)
    if r < 0.85:
        return rng.choice(OPTIONS)
    return rng.choice(ODD)


def tool_case(rng):
    cmd = rng.choice(COMMANDS)
    words = [word(rng) for _ in range(rng.randint(0, 16))]
    if cmd == "simulate":
        # Keep whole games few: a case is about parsing, not about playing long.
        words = [w if w not in ("1000000", "1000001", "2147483647") else "3" for w in words]
        if "--games" not in words:
            words += ["--games", rng.choice(["1", "2"])]
    if rng.random() < 0.1:
        words.append(" ".join(rng.choice(CARDS) for _ in range(rng.randint(100, 300))))
    return [cmd] + words if cmd else words


PATHS = ["Dev/Button", "Dev/Taps", "Dev", "Nowhere", "Dev/Button/Nothing", "", "/", "//",
         "Message", "Dev/" + "x" * 500]
KEYS = ["coin", "sound", "name", "games_won", "won250", "", "x" * 300, "bg", "language"]
VALUES = ["1", "0", "-5", "abc", "3e38", "2147483648", "99999999999", "1.5", "", "nan",
          "\"quoted\"", "Ravi", "जोकर"]


def script_line(rng, shots):
    ops = ["tap", "drag", "key", "wait", "wait-until", "expect-text", "expect-pref", "set-pref",
           "screenshot", "quit", "#", "advance-clock", "background", "foreground", "expect-clock"]
    # Mostly commands it knows, so most scripts get past parsing and run.
    op = rng.choice(ops) if rng.random() < 0.95 else rng.choice(["bogus", "", "TAP"])
    args = []
    if op in ("tap", "expect-text", "wait-until", "drag"):
        args.append(rng.choice(PATHS))
    if op == "drag":
        args += [rng.choice(PATHS + ["10", "-5", "1e30", "nan"]),
                 rng.choice(["", "20", "x"])]
    if op == "wait":
        args.append(rng.choice(["0", "0.1", "-1", "x", "1e30", "nan", "0.5", ""]))
    if op == "wait-until":
        args += [rng.choice(["shown", "hidden", "maybe"]), rng.choice(["", "0.2", "-1", "x"])]
    if op == "expect-text":
        args.append(rng.choice(['"Taps: 0"', '"unterminated', '"a\\"b"', "word", '""']))
    if op in ("expect-pref", "set-pref"):
        args += [rng.choice(KEYS), rng.choice(VALUES)]
    if op == "screenshot":
        args.append(rng.choice([shots + "/a.png", shots + "/deep/er/b.png", "/dev/full", ""]))
    if op == "key":
        args.append(rng.choice(["back", "home", ""]))
    if op == "advance-clock":
        args.append(rng.choice(["1h", "2d", "-1h", "x", "30m", ""]))
    if op == "expect-clock":
        args.append(rng.choice(["2026-01-01T00:00", "x", ""]))
    if rng.random() < 0.03:
        args.append(rng.choice(ODD))
    line = " ".join([op] + [a for a in args if a is not None])
    if rng.random() < 0.05:
        line = "\t  " + line + "\r"
    return line


def one_line_ok(text):
    return not any(ord(c) < 0x20 and c not in "\n" for c in text)


def run(cmd, timeout, env):
    try:
        p = subprocess.run(cmd, capture_output=True, timeout=timeout, env=env)
        return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        return None, "", ""


STATUSES = {}


def tally(what, code):
    key = (what, "timeout" if code is None else code)
    STATUSES[key] = STATUSES.get(key, 0) + 1


def check_tool(tool, args, timeout, env):
    code, out, err = run([tool] + args, timeout, env)
    tally("rummy-tool", code)
    if code is None:
        return "hang"
    if code < 0 or code >= 128:
        return "crash"
    if code == 0:
        if args and args[0] in ("--help", "-h"):
            return None
        lines = out.splitlines()
        try:
            if len(lines) != 1 or not isinstance(json.loads(lines[0]), dict):
                return "wrong status"
        except ValueError:
            return "wrong status"
        return None
    if code != 2 or out.strip():
        return "wrong status"
    first = err.split("\n", 1)[0]
    if not first.startswith("rummy-tool") or not one_line_ok(first):
        return "bad error line"
    return None


def check_script(game, lines, timeout, work):
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, "s.txt")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(lines) + "\n")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               XDG_DATA_HOME=os.path.join(work, "xdg"))
    cmd = [game, "--headless", "--scene", "Dev", "--frames", "900", "--data-dir",
           os.path.join(work, "data"), "--script", path]
    code, out, err = run(cmd, timeout, env)
    tally("script", code)
    if code is None:
        return "hang"
    if code < 0 or code >= 128:
        return "crash"
    if code not in (0, 1, 2):
        return "wrong status"
    if code != 0:
        said = [l for l in err.split("\n") if l.startswith(path)]
        if not said or not all(one_line_ok(l) for l in said):
            return "bad error line"
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default="build/default")
    ap.add_argument("--tool-cases", type=int, default=2000)
    ap.add_argument("--script-cases", type=int, default=300)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--timeout", type=float, default=30)
    ap.add_argument("--jobs", type=int, default=3)
    a = ap.parse_args()
    tool = os.path.join(a.build, "tools", "rummy-tool")
    game = os.path.join(a.build, "rummy")
    rng = random.Random(a.seed)
    work = tempfile.mkdtemp(prefix="rummy-fuzz-")
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "xdg"))
    faults = {}
    try:
        tool_cases = [tool_case(rng) for _ in range(a.tool_cases)]
        script_cases = []
        for k in range(a.script_cases):
            shots = os.path.join(work, "s%d" % k, "shots")
            script_cases.append([script_line(rng, shots) for _ in range(rng.randint(1, 8))])
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            results = list(pool.map(lambda c: check_tool(tool, c, a.timeout, env), tool_cases))
            for case, kind in zip(tool_cases, results):
                if kind:
                    faults.setdefault(("rummy-tool", kind), []).append(case)
            results = list(pool.map(
                lambda kc: check_script(game, kc[1], a.timeout,
                                        os.path.join(work, "s%d" % kc[0])),
                enumerate(script_cases)))
            for case, kind in zip(script_cases, results):
                if kind:
                    faults.setdefault(("script", kind), []).append(case)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("rummy-tool: %d cases, script language: %d cases (seed %d)" %
          (a.tool_cases, a.script_cases, a.seed))
    for what in ("rummy-tool", "script"):
        print("  %-10s exit statuses: %s" % (what, ", ".join(
            "%s x%d" % (k[1], n) for k, n in sorted(STATUSES.items(), key=str) if k[0] == what)))
        for kind in ("crash", "hang", "wrong status", "bad error line"):
            found = faults.get((what, kind), [])
            print("  %-10s %-15s %d" % (what, kind, len(found)))
            for case in found[:3]:
                print("      " + repr(case)[:300])
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
