#!/usr/bin/env python3
"""Runs of-stats with --history, --feed and --news four times on a copy of a
game directory, a game file added or taken away between runs, and reads the
feed with a real feed reader (feedparser): no error, one entry for each run
that saw a change, the latest first, each holding that run's news and keeping
its id from run to run, no id given twice; the bulletin is code page 437 text with CR LF line ends of at most 79
characters.

Usage: check_feed.py OF-STATS-BINARY GAME-DIRECTORY
Exit status 77 (skipped) when OF_STATS_REQUIRE_TOOLS is not set and python3-feedparser is missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile

SYSTEM_PYTHON = "/usr/bin/python3"

try:
    import feedparser
except ImportError:
    # Debian's python3-feedparser belongs to the system's Python; CMake may
    # have found another one first.
    if os.path.exists(SYSTEM_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(
            SYSTEM_PYTHON) and subprocess.run([SYSTEM_PYTHON, "-c", "import feedparser"],
                                              capture_output=True).returncode == 0:
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    print("python3-feedparser is missing: skipped")
    sys.exit(1 if os.environ.get("OF_STATS_REQUIRE_TOOLS") else 77)


def fail(message):
    print(message)
    sys.exit(1)


def run(binary, game):
    subprocess.run([binary, "QUIET", "--history", "runs.json", "--feed", "www/news.atom",
                    "--news", "NEWS.TXT"], check=True, cwd=game)
    with open(os.path.join(game, "www", "news.atom"), "rb") as f:
        feed = feedparser.parse(f.read())
    if feed.bozo:
        fail(f"the feed is not well formed: {feed.bozo_exception}")
    for key in ("id", "title", "updated"):
        if not feed.feed.get(key):
            fail(f"the feed has no {key}")
    for entry in feed.entries:
        for key in ("id", "title", "updated", "content"):
            if not entry.get(key):
                fail(f"an entry has no {key}: {entry}")
    with open(os.path.join(game, "NEWS.TXT"), "rb") as f:
        bulletin = f.read()
    if not bulletin.endswith(b"\r\n") or b"\n" in bulletin.replace(b"\r\n", b""):
        fail("the bulletin's lines do not all end in CR LF")
    for line in bulletin.split(b"\r\n")[:-1]:
        if len(line) > 79:
            fail(f"a bulletin line is longer than 79 characters: {line!r}")
    return feed, bulletin.decode("cp437")


def text_of(entry):
    return entry.content[0].value


def main():
    binary, source = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        game = os.path.join(scratch, "game")
        shutil.copytree(source, game)
        os.mkdir(os.path.join(game, "www"))
        first, bulletin = run(binary, game)
        if first.entries:
            fail(f"the first run has entries: {[e.title for e in first.entries]}")
        if "The history begins with this run" not in bulletin:
            fail(f"the first bulletin:\n{bulletin}")

        # A new game file (its time kept, so that the run need not wait for
        # it to settle) and a game file gone.
        shutil.copy2(os.path.join(game, "ORB01.DAT"), os.path.join(game, "ORB04.DAT"))
        os.remove(os.path.join(game, "ORB50.DAT"))
        second, bulletin = run(binary, game)
        if len(second.entries) != 1:
            fail(f"the second run does not give one entry: {[e.title for e in second.entries]}")
        text = text_of(second.entries[0])
        for expected in ("Game 4 opened.", "The file of game 50 is gone."):
            if expected not in text:
                fail(f"the run's entry does not tell {expected!r}: {text!r}")
            if expected not in bulletin:
                fail(f"the bulletin does not tell {expected!r}:\n{bulletin}")
        if not second.entries[0].title.endswith(": Game 4 opened. Game 4 started. The file of "
                                                "game 50 is gone."):
            fail(f"the entry's title is {second.entries[0].title!r}")

        os.remove(os.path.join(game, "ORB42.DAT"))
        third, _ = run(binary, game)
        if len(third.entries) != 2 or "The file of game 42 is gone." not in text_of(
                third.entries[0]):
            fail(f"the newest entry is not first: {[e.title for e in third.entries]}")
        ids = [e.id for e in third.entries]
        if len(set(ids)) != len(ids):
            fail(f"an id is told twice: {ids}")
        if ids[-len(second.entries):] != [e.id for e in second.entries]:
            fail("an entry of the second run changed its id")

        fourth, bulletin = run(binary, game)
        if [e.id for e in fourth.entries] != ids:
            fail("a run that saw no change changed the entries")
        if "No change." not in bulletin:
            fail(f"the last bulletin:\n{bulletin}")
        print(f"{len(ids)} entries, ids kept over four runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
