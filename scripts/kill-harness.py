#!/usr/bin/env python3
"""Kills the game at every durable write of each action that pays, restarts it, and checks that
the restart finds all of the action or none of it.

For each action the game runs headless on a prepared data folder under strace: once to list the
main thread's durable writes (pwrite64, fsync, fdatasync, rename*), once up to just before the
action and once through it (the two states a restart may find). Then, for each write the action
makes, the game runs again with strace killing it (SIGKILL) as it enters that write, is started
again at the main menu (which finishes what a stopped run left), and the store (every entry),
the game logs and the store's health are compared with the two allowed states. Anything else is
an inconsistency: coins paid with nothing recorded, an item taken without its price, a prize
that could be paid again, a counted game without its log, a damaged store.

  scripts/kill-harness.py --build build/default              # every write of every action
  scripts/kill-harness.py --build build/default --quick      # three writes an action
  scripts/kill-harness.py --build build/default --actions calendar,chest -v
  RUMMY_KILL_HARNESS=1 ctest --test-dir build/default -L kill   # the same, as ctest label kill

Prints one line per action (kill points tried, inconsistencies) and exits 1 on any
inconsistency, 2 when the harness itself cannot run (no strace, a reference run failed).
"""
import argparse
import os
import re
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time

DURABLE = ["pwrite64", "fsync", "fdatasync", "rename", "renameat", "renameat2"]
NOW = "2026-12-24 10:00:00+05:30"
SEED = "6"

# name: (what it does, extra environment, options of the run, preparing script, the script up
# to the action, the action). Every run starts on a folder the preparing script left.
ACTIONS = {
    "calendar": (
        "claim of the calendar's day 1",
        {},
        ["--scene", "MainMenu"],
        "set-pref language English",
        """wait-until MainMenu/Top/Calendar shown 5
wait 1
tap MainMenu/Top/Calendar
wait-until MainMenu/Calendar/Panel/Claim shown 3
wait 0.3""",
        """tap MainMenu/Calendar/Panel/Claim
wait-until MainMenu/Calendar/Prize/Panel shown 1
expect-pref LastReward 1
wait 0.5""",
    ),
    "shop": (
        "purchase of a card face from the shop's popup",
        {},
        ["--scene", "MainMenu"],
        "set-pref language English\nset-pref coin 2500",
        """wait-until MainMenu/Top/Shop shown 5
wait 2
tap MainMenu/Top/Shop
wait-until MainMenu/Shop/Panel/Row0/Item2/PriceTag shown 5
tap MainMenu/Shop/Panel/Row0/Item2
wait-until MainMenu/Shop/BuyItemPopup shown 2
wait 0.3""",
        """tap MainMenu/Shop/BuyItemPopup/Panel/PurchaseItem
wait-until MainMenu/Shop/BuyItemPopup hidden 2
expect-pref card_Face 2
wait 0.5""",
    ),
    "game": (
        "end of a two-seat game played by the autopilot",
        {},
        ["--players", "2", "--stake", "10", "--autopilot"],
        "set-pref language English",
        "wait 0.5",
        """wait-until Game/ScoreBoard shown 900
wait 1""",
    ),
    "chest": (
        "collection of the chest's first stage",
        {},
        ["--scene", "MainMenu"],
        "set-pref language English",
        """wait-until MainMenu/MagicChest/ChestButton/TimerButon shown 5
wait-until MainMenu/MagicChest/ChestButton/CollectButton shown 65
wait 0.5
tap MainMenu/MagicChest/ChestButton
wait-until MainMenu/MagicChest/ChestWindow/Panel/Collect shown 2
wait 0.2""",
        """tap MainMenu/MagicChest/ChestWindow/Panel/Collect
wait 0.3
expect-pref lastTimerCollect 1
wait 0.5""",
    ),
    "goal": (
        "claim of a done achievement",
        {},
        ["--scene", "MainMenu"],
        'set-pref language English\nset-pref welcome {"progress":"1","isClaimed":"False"}',
        """wait-until MainMenu/Top/Achievements shown 5
wait 0.5
tap MainMenu/Top/Achievements
wait-until MainMenu/Achievements/Panel shown 1
wait 0.3""",
        """tap MainMenu/Achievements/Panel/Rows/1/Claim
expect-pref welcome {"progress":"1","isClaimed":"True"}
wait 0.5""",
    ),
    "wheel": (
        "spin of the wheel to its prize",
        {},
        ["--scene", "MainMenu"],
        "set-pref language English\nset-pref isSpinAvailable 1",
        """wait-until MainMenu/FortuneWheel/WheelButton shown 5
wait 2
tap MainMenu/FortuneWheel/WheelButton
wait-until MainMenu/FortuneWheel/WheelWindow/Panel/Spin shown 1
wait 0.3""",
        """tap MainMenu/FortuneWheel/WheelWindow/Panel/Spin
expect-pref isSpinAvailable 0
wait 5""",
    ),
    "video": (
        "reward video of the profile watched to its end",
        {"RUMMY_ADS_ENABLED": "1", "RUMMY_AD_VIDEO_SECONDS": "3"},
        ["--scene", "MainMenu"],
        "set-pref language English",
        """wait-until MainMenu/Top/Avatar shown 5
wait 2
tap MainMenu/Top/Avatar
wait 0.5
tap MainMenu/Profile/Panel/Video
wait-until Advertising/FullScreen shown 2
wait 3.5""",
        """tap Advertising/FullScreen/Close
wait-until Advertising/FullScreen hidden 1
wait 0.5
expect-pref coin 10500
wait 0.5""",
    ),
}

RESTART = "wait 1\nquit\n"


class HarnessError(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Runner:
    def __init__(self, build, work, verbose):
        self.game = os.path.join(build, "rummy")
        self.server = os.path.join(build, "tools", "test_server", "rummy-test-server")
        self.work = work
        self.verbose = verbose
        self.port = None
        self.server_proc = None

    def start_probe(self):
        # The ad manager asks for videos only when its connectivity probe is answered.
        if self.server_proc or not os.path.exists(self.server):
            return
        self.port = free_port()
        self.server_proc = subprocess.Popen(
            [self.server, "--port", str(self.port), "--reply", "/generate_204", "204", ""],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            try:
                socket.create_connection(("127.0.0.1", self.port), 0.2).close()
                return
            except OSError:
                time.sleep(0.1)

    def stop_probe(self):
        if self.server_proc:
            self.server_proc.terminate()
            self.server_proc.wait()

    def env(self, extra):
        e = dict(os.environ)
        e.update({"RUMMY_ADS_ENABLED": "0", "RUMMY_CALENDAR_OPENS": "0", "RUMMY_NETWORK": "off",
                  "SDL_AUDIODRIVER": "dummy", "TMPDIR": self.work})
        if self.port:
            url = "http://127.0.0.1:%d/generate_204" % self.port
            e.update({"RUMMY_PROBE_HTTP_URL": url, "RUMMY_PROBE_HTTPS_URL": url})
        e.update(extra)
        return e

    def script(self, name, text):
        path = os.path.join(self.work, name)
        with open(path, "w") as f:
            f.write(text.rstrip("\n") + "\nquit\n")
        return path

    def run(self, data, options, script, extra, strace=None, timeout=600):
        cmd = [self.game, "--headless", "--seed", SEED, "--now", NOW, "--data-dir", data,
               "--script", script] + options
        if strace:
            cmd = ["strace", "-o", strace[0]] + strace[1:] + ["--"] + cmd
        p = subprocess.run(cmd, env=self.env(extra), stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=timeout)
        return p.returncode, p.stdout.decode(errors="replace")


MARKER = "kill-marker"


def durable_writes(trace_file):
    """The main thread's durable writes in order, as (syscall, its ordinal among its kind), and
    how many came before the marker (the screenshot the script takes as the action starts)."""
    seen = {}
    out = []
    before = None
    pattern = re.compile(r"^(%s)\(" % "|".join(DURABLE))
    with open(trace_file, errors="replace") as f:
        for line in f:
            if MARKER in line:
                if before is None:
                    before = len(out)
            m = pattern.match(line)
            if not m:
                continue
            name = m.group(1)
            seen[name] = seen.get(name, 0) + 1
            out.append((name, seen[name]))
    return out, before


def store_state(data):
    """Every entry of the store, the files of the game logs' folder, and the store's health."""
    state = {}
    damaged = [n for n in os.listdir(data) if ".damaged-" in n]
    if damaged:
        state["!damaged"] = ",".join(sorted(damaged))
    path = os.path.join(data, "prefs.sqlite")
    try:
        db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
        check = db.execute("PRAGMA quick_check").fetchone()[0]
        if check != "ok":
            state["!quick_check"] = check
        for key, kind, value in db.execute("SELECT key, typeof(value), value FROM prefs"):
            state[key] = "%s:%r" % (kind, value)
        db.close()
    except sqlite3.Error as e:
        state["!store"] = str(e)
    games = os.path.join(data, "games")
    if os.path.isdir(games):
        for n in sorted(os.listdir(games)):
            state["file " + n] = ""
    return state


def differences(a, b):
    keys = sorted(set(a) | set(b))
    return "; ".join("%s: %s -> %s" % (k, a.get(k, "(none)"), b.get(k, "(none)"))
                     for k in keys if a.get(k) != b.get(k))


def pick(points, quick):
    if not quick or len(points) <= 3:
        return list(range(len(points)))
    return sorted({0, len(points) // 2, len(points) - 1})


def run_action(runner, name, quick):
    what, extra, options, prepare, before, action = ACTIONS[name]
    home = os.path.join(runner.work, name)
    os.makedirs(home)
    template = os.path.join(home, "template")
    os.makedirs(template)
    status, out = runner.run(template, ["--scene", "MainMenu"],
                             runner.script(name + "-prepare.txt", prepare), extra)
    if status != 0:
        raise HarnessError("%s: preparing failed (%d)\n%s" % (name, status, out))
    before_script = runner.script(name + "-before.txt", before)
    marker = os.path.join(home, MARKER + ".png")
    full_script = runner.script(name + "-full.txt",
                                before + "\nscreenshot " + marker + "\n" + action)
    restart_script = runner.script(name + "-restart.txt", RESTART)

    def fresh(tag):
        d = os.path.join(home, tag)
        shutil.copytree(template, d)
        return d

    def restart(d):
        status, out = runner.run(d, ["--scene", "MainMenu"], restart_script, extra)
        if status != 0:
            raise HarnessError("%s: the restart failed (%d)\n%s" % (name, status, out))
        return store_state(d)

    trace = os.path.join(home, "trace")
    refs = {}
    for tag, script in (("before", before_script), ("after", full_script)):
        d = fresh(tag)
        status, out = runner.run(
            d, options, script, extra,
            strace=[trace, "-e", "trace=openat," + ",".join(DURABLE)] if tag == "after" else None)
        if status != 0:
            raise HarnessError("%s: the %s run failed (%d)\n%s" % (name, tag, status, out))
        refs[tag] = restart(d)
    if refs["before"] == refs["after"]:
        raise HarnessError("%s: the action changed nothing the store shows" % name)
    writes, start = durable_writes(trace)
    if start is None:
        raise HarnessError("%s: the marker of the action's start is not in the trace" % name)
    points = writes[start:]
    tried, faults = 0, []
    for i in pick(points, quick):
        call, nth = points[i]
        d = fresh("kill-%d" % i)
        status, out = runner.run(
            d, options, full_script, extra,
            strace=["/dev/null", "-e", "trace=" + call,
                    "-e", "inject=%s:signal=KILL:when=%d" % (call, nth)])
        tried += 1
        state = restart(d)
        if state == refs["before"]:
            verdict = "none of it"
        elif state == refs["after"]:
            verdict = "all of it"
        else:
            verdict = "HALF: " + differences(refs["before"], state)
            faults.append("write %d (%s #%d): %s" % (i + 1, call, nth, verdict))
        if runner.verbose:
            print("  %s: kill at write %d/%d (%s #%d, exit %d): %s"
                  % (name, i + 1, len(points), call, nth, status, verdict), flush=True)
        shutil.rmtree(d)
    return what, len(points), tried, faults


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default="build/default", help="the build folder with rummy")
    ap.add_argument("--actions", default=",".join(ACTIONS), help="comma-separated: " +
                    ", ".join(ACTIONS))
    ap.add_argument("--quick", action="store_true", help="three kill points an action")
    ap.add_argument("--keep", action="store_true", help="keep the work folder")
    ap.add_argument("-v", "--verbose", action="store_true", help="a line per kill")
    ap.add_argument("--when-asked", action="store_true",
                    help="run only when RUMMY_KILL_HARNESS=1 is set, else exit 77 (skipped)")
    a = ap.parse_args()
    if a.when_asked and os.environ.get("RUMMY_KILL_HARNESS") != "1":
        print("kill-harness: skipped; set RUMMY_KILL_HARNESS=1 to run it")
        return 77
    if not shutil.which("strace"):
        print("kill-harness: strace is needed (scripts/install-deps.sh installs it)")
        return 2
    names = [n for n in a.actions.split(",") if n]
    for n in names:
        if n not in ACTIONS:
            print("kill-harness: no action %r (%s)" % (n, ", ".join(ACTIONS)))
            return 2
    work = tempfile.mkdtemp(prefix="rummy-kill-")
    runner = Runner(a.build, work, a.verbose)
    total_faults = 0
    try:
        if any(ACTIONS[n][1].get("RUMMY_ADS_ENABLED") == "1" for n in names):
            runner.start_probe()
        print("%-9s %6s %6s %16s  %s" % ("action", "writes", "killed", "inconsistencies", ""))
        for n in names:
            started = time.time()
            what, writes, tried, faults = run_action(runner, n, a.quick)
            total_faults += len(faults)
            print("%-9s %6d %6d %16d  %s (%.0f s)"
                  % (n, writes, tried, len(faults), what, time.time() - started), flush=True)
            for f in faults[:5]:
                print("    " + f)
    except HarnessError as e:
        print("kill-harness: %s" % e)
        return 2
    finally:
        runner.stop_probe()
        if a.keep:
            print("work folder kept: " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if total_faults else 0


if __name__ == "__main__":
    sys.exit(main())
