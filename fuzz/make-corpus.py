#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Each seed is a small, hand-chosen input: well-formed game files of each kind,
damaged ones (cut short, line feeds alone, odd numbers), winners files and
number texts. The output is the same on every run.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tools"))

from game_file_writer import CRLF, file_bytes, game_lines  # noqa: E402

SEPARATOR = b"\x1e"  # cuts the run target's input into its files


def game_file(code, slots, commands=1, owners=None, armies=None, eol=CRLF):
    """The bytes of a game file. `slots` holds six (name, vote, last turn,
    commendations) tuples, or None for an empty slot; `owners` and `armies`
    the 42 countries' owner slots and armies."""
    owners = owners or [1 + k % 6 for k in range(42)]
    armies = armies or [3 + k % 5 for k in range(42)]
    return file_bytes(game_lines(code, slots, commands, list(zip(armies, owners))), eol)


SIX = [("Zorro", "F", 15140.25, (1, 0, 2)), ("Anna Bell", "T", 15139.5, (0, 0, 0)),
       ("Kestrel", "F", 15141, (3, 1, 0)), ("Otto Kranz", "F", 15100, (0, 0, 1)),
       ("Raven", "T", 15140.9, (0, 2, 0)), ("Tundra", "F", 15138, (1, 1, 1))]
THREE = SIX[:3] + [None, None, None]

ACTIVE = game_file(1, SIX, commands=3)
NEEDS = game_file(26, THREE, commands=0, owners=[0] * 40 + [1, 2])
HIDDEN_TEAM = game_file(1104, SIX, commands=2)
FINISHED = game_file(2, SIX, owners=[2] * 42)
TEAM_WON = game_file(5, SIX, owners=[1, 2] * 21)


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def game_seeds():
    lines = ACTIVE.split(CRLF)
    yield "active", ACTIVE
    yield "needs-players", NEEDS
    yield "hidden-team-forts", HIDDEN_TEAM
    yield "finished", FINISHED
    yield "team-won", TEAM_WON
    yield "cut-at-60-lines", CRLF.join(lines[:60]) + CRLF
    yield "cut-mid-line", ACTIVE[:1500]
    yield "line-feeds-only", ACTIVE.replace(CRLF, b"\n")
    yield "carriage-returns-only", ACTIVE.replace(CRLF, b"\r")
    yield "empty-lines", CRLF * 123
    yield "extra-lines", ACTIVE + b"more\r\nlines\r\n"
    yield "owner-7", game_file(1, SIX, owners=[7] + [1] * 41)
    yield "owner-half", game_file(1, SIX, owners=["6.5", "0.5", "-0.4"] + [1] * 39)
    odd = ["1e999", "-1e999", "nan", "1D3", "  4 2 ", ".5", "5.", "1e", "\x00", "1e40"]
    yield "odd-numbers", game_file(
        4, [("N\x00ame", "T", "1e999", ("1e999", "-1e40", "3d2"))] * 6,
        commands="1e999", armies=[odd[k % len(odd)] for k in range(42)])
    yield "long-name", game_file(1, [("X" * 3000, "F", 15140, (1, 1, 1))] + SIX[1:])


def winners_seeds():
    yield "pairs", b"3\r\nZorro\r\n2\r\nAnna Bell\r\n1\r\nKestrel\r\n"
    yield "duplicates", b"5\r\nZorro\r\n9\r\nZorro\r\n"
    yield "unpaired-last", b"4\r\nRaven\r\n7\r\n"
    yield "line-feeds", b"1\nZorro\n2\nRaven\n"
    yield "blanks-and-case", b"  12\r\nzorro\r\n1e1\r\nZorro \r\nx\r\nZorro\r\n"
    yield "empty", b""
    yield "no-line-end", b"8\r\nTundra"


def text_value_seeds():
    texts = ["0", "12", " 1 2 ", "-.5", "5.", "+7", "1e40", "1E-50", "3d2", "2D+3", "1e",
             "1e+", "-", ".", "E5", "nan", "inf", "1e999", "-1e999", "0x1p3",
             "340282356779733661637539395458142568448", "1.17549435e-38", "1\t0\n0",
             "6.5", "0.1", "16777217", "-0", "1.00000005960464477539"]
    for i, text in enumerate(texts):
        yield "t%02d" % i, text.encode("latin-1")


def run_seeds():
    winners = b"3\r\nZorro\r\n2\r\nAnna Bell\r\n"
    yield "three-games", SEPARATOR.join([ACTIVE, NEEDS, HIDDEN_TEAM, winners])
    yield "detailed", SEPARATOR.join([TEAM_WON, FINISHED, HIDDEN_TEAM, winners, b"DETAILED"])
    yield "one-game", ACTIVE
    yield "one-bad-game", SEPARATOR.join([ACTIVE, ACTIVE[:900], NEEDS])
    yield "empty-files", SEPARATOR * 3
    odd = dict(game_seeds())["odd-numbers"]
    yield "odd-numbers", SEPARATOR.join([odd, odd, ACTIVE, b"1e999\r\nZorro\r\n"])


def history_seeds():
    import json
    game = [1, True, "active", [[1, "Zorro", "leading"], [2, None, "dead"]]]
    moved = ["2026-12-24T03:00:00+01:00", "player moved", None, False, None, "Zorro", [], False,
             2, 1, 2.5, 2.5]
    finished = ["2026-12-24T03:00:00+01:00", "game finished", 1, True, None, None, ["Zorro"],
                False, None, None, None, None]
    history = {"format": "OF-STATS history", "version": 1,
               "started": "2026-12-23T03:00:00+01:00",
               "runs": ["2026-12-23T03:00:00+01:00", "2026-12-24T03:00:00+01:00"],
               "games": [game],
               "series": [["Zorro", "2 1", "- 2.5"], ["Anna Bell", "- 2", "- 1e+30"]],
               "changes": [moved, finished]}
    yield "two-runs", json.dumps(history, indent=1).encode()
    yield "first-run", json.dumps(dict(history, runs=history["runs"][:1], changes=[],
                                       series=[["Zorro", "1", "2.5"]])).encode()
    yield "cut-short", json.dumps(history).encode()[:300]
    yield "other-program", b'{"games": [], "players": []}'
    # Today's format: an identity, a directory, numbered runs and the news
    # of the runs that saw a change.
    told = ["game finished", 1, True, None, None, ["Zorro"], False, None, None, None, None]
    climb = ["biggest climb", None, False, None, "Zorro", [], False, 2, 1, None, None]
    today = {"format": "OF-STATS history", "version": 2,
             "identity": "6f9619ff-8b86-4011-b42d-00c04fc964ff", "directory": "/srv/orbis",
             "started": "2026-12-23T03:00:00+01:00", "lastRun": 8,
             "runs": [[7, "2026-12-23T03:00:00+01:00"], [8, "2026-12-22T03:00:00+01:00"]],
             "games": [game],
             "series": [["Zorro", "2 1", "- 2.5"], ["Anna Bell", "1 -", "3 -"]],
             "news": [[8, "2026-12-22T03:00:00+01:00", "2026-12-23T03:00:00+01:00", None,
                       [told, climb]],
                      [0, "2026-12-20T03:00:00+01:00", None, "tag:x", [moved[1:]]]]}
    yield "today", json.dumps(today, indent=1).encode()


def main():
    for target, seeds in [("game_file_reader_fuzzer", game_seeds()),
                          ("winners_file_fuzzer", winners_seeds()),
                          ("text_value_fuzzer", text_value_seeds()),
                          ("run_fuzzer", run_seeds()),
                          ("history_fuzzer", history_seeds())]:
        for name, data in seeds:
            write(target, name, data)


if __name__ == "__main__":
    main()
