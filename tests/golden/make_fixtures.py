#!/usr/bin/env python3
"""Writes the input folder of the "crowded" golden case.

    python3 tests/golden/make_fixtures.py

writes tests/golden/crowded/input/ (relative to the repository root): ORB.EXE,
35 game files and WINNERS.ORB. The output is the same bytes on every run; the
folder is checked in, and the expected report beside it is made by the golden
test (OF_STATS_UPDATE_GOLDEN=1).

The games are meant to be read on 12-23-2026 (day 15331): a last turn on day
d, a whole number, is then 15332 - d days ago.

What the folder holds, game by game, is listed in GAMES below. Beyond the
hand-made games, filler games bring the roster to well over a hundred
distinct players. Every line ends with CR LF except where a game says
otherwise.
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT_DIR = os.path.join(ROOT, "tests", "golden", "crowded", "input")
sys.path.insert(0, os.path.join(ROOT, "tools"))

from game_file_writer import COUNTRY_COUNT, Lcg, file_bytes, write_file  # noqa: E402
from game_file_writer import game_lines as game_file_lines  # noqa: E402

TODAY = 15331


def slot(name, days_ago, armies=0, countries=0, vote="F", medals=(1, 0, 2)):
    """An occupied slot: its name, the age of its last turn in days (a day
    number is written, so a negative age is a turn dated in the future), its
    armies spread over its countries, its vote and its three commendation
    numbers."""
    assert (armies == 0) == (countries == 0), name
    return {"name": name, "day": TODAY + 1 - days_ago, "armies": armies,
            "countries": countries, "vote": vote, "medals": medals}


def day_text(day):
    return str(day) if day == int(day) else repr(day)


EMPTY = None

# (game number, game code text, command sets turned in, six slots, extras)
# extras: "unowned" armies on each country no slot owns; "file" a file name
# other than ORBnn.DAT; "tail" lines after line 123; "no_last_eol".
GAMES = [
    # Active, known: a Losing text replaced by the Dead list of slot 5.
    (1, "1", 3, [
        slot("Zorro", 2, 120, 20, medals=(3, 2, 1)),
        slot("Anna Bell", 3, 40, 10),
        slot("Kestrel", 1, 30, 8),
        slot("Otto Kranz", 4, 5, 2),
        slot("Raven", 6),
        slot("Tundra", 2, 5, 2),
    ], {"unowned": 2}),
    # Needs players, 2/6, known: votes in slot order, one empty vote line.
    (2, "26", 0, [
        slot("Mia Dunn", 1, 9, 3, vote="T"),
        slot("Zorro", 1, vote="F"),
        EMPTY,
        slot("Sable", 0, vote=""),
        EMPTY, EMPTY,
    ], {}),
    # Needs players, hidden, forts U, 2/6: P-labels, the votes text is lost.
    (3, "1126", 0, [
        slot("Big Red Machine", 0, vote="T"),
        EMPTY,
        slot("Zorro", 0, vote="T"),
        slot("Kestrel", 0, vote="F"),
        EMPTY, EMPTY,
    ], {}),
    # Hidden active team game, decided: slots 1, 2, 5 and 6 dead, the
    # leader in slot 4, so the team line of slots 3 and 4 is shown.
    (5, "104", 1, [
        slot("Ivy Hart", 3),
        slot("Ed Frost", 3),
        slot("Mongoose", 1, 23, 20, medals=(5, 5, 5)),
        slot("Anna Bell Cole", 2, 30, 19),
        slot("Lu Chen", 5),
        slot("Zorro", 4),
    ], {"unowned": 1}),
    # Known active team game with four dead, one of them with three
    # initials: the Dead list is 19 characters and the game is not decided.
    (6, "4", 2, [
        slot("Grey Wolf", 2),
        slot("Duke Ellis", 2, 50, 25),
        slot("Mary Kate Flynn", 3),
        slot("Hammerhead", 2, 20, 10),
        slot("Pilgrim", 3),
        slot("[Pirate]", 3),
    ], {"unowned": 3}),
    # Known finished team game, decided for team 3.
    (7, "5", 0, [
        slot("Bo Lind", 20),
        slot("Tom Reyes", 21),
        slot("Raj Patel", 22),
        slot("Sam Oakes", 23),
        slot("Old Man Winter", 20, 30, 22),
        slot("Zorro", 20, 12, 20),
    ], {}),
    # Needs players, 3/3, known.
    (8, "0", 0, [
        slot("Vortex", 1, vote="T"),
        slot("Ivy Hart", 2, vote="X"),
        EMPTY,
        slot("none", 1, vote="F"),
        EMPTY,
        slot("NONE ", 1, vote="T"),
    ], {}),
    # Active, forts U: a leader of exactly 20 characters, 21 of 40 armies
    # (52.5 % in extended precision gives 52).
    (10, "1001", 4, [
        slot("Twenty Char Champion", 2, 21, 21, medals=(9, 9, 9)),
        slot("Medal Magnet", 2, 10, 11, medals=(9, 9, 9)),
        slot("Kestrel", 3, 9, 10),
        EMPTY, EMPTY, EMPTY,
    ], {"unowned": 5}),
    # Active: a leader of 27 characters, 23 of 40 armies (57.5 % gives 58).
    (11, "1", 12, [
        slot("Alexandra Montgomery-Smythe", 1, 23, 20),
        slot("Medal Magnet", 1, 17, 22, medals=(9, 8, 9)),
        EMPTY, EMPTY, EMPTY, EMPTY,
    ], {}),
    # Finished, known: 199 of 200 armies (99.5 % gives 100, shown as 99)
    # and 41 countries (97.6 % gives 98).
    (12, "2", 0, [
        slot("Captain Nemo", 10, 199, 41),
        slot("Kai Novak", 11, 1, 1),
        slot("Zorro", 12),
        EMPTY, EMPTY, EMPTY,
    ], {}),
    # Hidden active game: the leader below 99 % shows as its slot label,
    # the losing player as "Player" and its slot number.
    (14, "101", 5, [
        slot("Grey Wolf", 1, 30, 12),
        slot("Ed Frost", 2, 10, 5),
        slot("Hammerhead", 3, 60, 19),
        slot("Raven", 1, 20, 5),
        slot("Jos\x82 M\x81ller", 2, 5, 1),
        EMPTY,
    ], {}),
    # Hidden finished game whose leader holds every country: full name.
    (16, "102", 0, [
        slot("Captain Nemo", 30, 300, 42),
        slot("Old Man Winter", 30),
        EMPTY, EMPTY, EMPTY, EMPTY,
    ], {}),
    # Team game that needs players.
    (18, "3", 0, [
        slot("Raj Patel", 0, vote="T"),
        slot("Sam Oakes", 0, vote="T"),
        slot("Zorro", 0, vote="F"),
        EMPTY, EMPTY, EMPTY,
    ], {}),
    # A code in no class: a leader and a Dead list, no Losing text, and new
    # roster entries without any count.
    (19, "7", 1, [
        slot("Odd Duck", 5, 10, 5),
        slot("Strange Loop", 5),
        EMPTY, EMPTY, EMPTY, EMPTY,
    ], {}),
    # Needs players 3/6 with an empty name line and a name with a blank in
    # front.
    (20, "36", 0, [
        slot("", 1, vote="T"),
        slot(" Bob", 1, vote="F"),
        slot("raven", 1, vote="T"),
        EMPTY, EMPTY, EMPTY,
    ], {}),
    # Active: shares on exact halves, 53 of 200 armies (26.5 % gives 26).
    (22, "1", 7, [
        slot("Kestrel ", 4, 53, 12),
        slot("Duke Ellis", 4, 50, 11),
        slot("Pilgrim", 5, 49, 10),
        slot("Tundra", 6, 48, 9),
        EMPTY, EMPTY,
    ], {}),
    # Active: a last turn dated two days in the future, and one 124 days
    # ago (shown by its last two digits).
    (23, "1", 2, [
        slot("Time Traveler", -2, 29, 15),
        slot("Old Timer", 124, 20, 15),
        slot("Zorro", 3, 11, 12),
        EMPTY, EMPTY, EMPTY,
    ], {"file": "orb23.dat"}),
    # Finished: the first appearance of a player, 300 days ago.
    (25, "2", 0, [
        slot("Late Bloomer", 300, 12, 20),
        slot("Mia Dunn", 299, 10, 22),
        EMPTY, EMPTY, EMPTY, EMPTY,
    ], {}),
    # Active: the same player 2 days ago lowers the age; a player seen
    # first here with 5 days keeps it when a later game needs players.
    (26, "1", 1, [
        slot("Late Bloomer", 2, 15, 20),
        slot("First Five", 5, 14, 22),
        EMPTY, EMPTY, EMPTY, EMPTY,
    ], {"tail": ["extra line", "ignored"]}),
    (27, "36", 0, [
        slot("First Five", 1, vote="T"),
        slot("Zorro", 1, vote="T"),
        slot("Medal Magnet", 1, vote="F"),
        EMPTY, EMPTY, EMPTY,
    ], {"no_last_eol": True}),
    # Finished: Zorro eliminated, the five survivors all win.
    (29, "2", 0, [
        slot("Zorro", 8),
        slot("Blackjack", 8, 10, 8),
        slot("Sable", 8, 10, 8),
        slot("Vortex", 8, 10, 8),
        slot("Nightshade", 8, 10, 8),
        slot("Iron Duke", 8, 10, 10),
    ], {}),
]

# Filler games: six players each, nearly all of them seen nowhere else.
FIRST = ["Ada", "Bram", "Cleo", "Dov", "Esme", "Finn", "Gus", "Hana", "Ike",
         "Juno", "Kit", "Lena", "Milo", "Nell", "Oren", "Pia", "Quin", "Rosa",
         "Saul", "Tess", "Ugo", "Vera", "Wade", "Xena", "Yuri", "Zada"]
LAST = ["Abbot", "Birch", "Crane", "Drake", "Ember", "Flint", "Grove",
        "Heath", "Irwin", "Joyce", "Knox", "Lyle", "Marsh", "North", "Oakes",
        "Pryce", "Quill", "Reed", "Stone", "Thorn"]
FILLER_GAMES = [31, 32, 34, 35, 36, 38, 40, 42, 43, 45, 47, 48, 49, 50]
FILLER_CODES = ["1", "2", "4", "101", "1001", "5", "1", "26", "104", "1",
                "2", "4", "45", "1"]


def filler_games():
    rng = Lcg(20261223)
    games = []
    used = 0
    for number, code in zip(FILLER_GAMES, FILLER_CODES):
        slots = []
        waiting = code in ("26", "45")
        for s in range(6):
            if number == 50 and s == 5:
                # The last filler seat goes to a regular: seven and more
                # appearances for Zorro.
                slots.append(slot("Zorro", 1, 0 if waiting else 40, 0 if waiting else 10))
                continue
            name = "%s %s" % (FIRST[used % len(FIRST)], LAST[(used * 7) % len(LAST)])
            used += 1
            if waiting:
                slots.append(slot(name, 1 + rng.below(3), vote="TF"[rng.below(2)]))
            elif s == 4 and rng.below(2):
                slots.append(slot(name, 2 + rng.below(9)))  # dead
            else:
                countries = 1 + rng.below(5)
                slots.append(slot(name, rng.below(12), countries * (1 + rng.below(9)),
                                  countries, medals=(rng.below(4), rng.below(4), rng.below(4))))
        games.append((number, code, rng.below(6), slots, {"unowned": 1}))
    return games


def game_lines(number, code, commands, slots, extras):
    rng = Lcg(number * 7919)
    countries = []
    for number_of_slot, s in enumerate(slots, start=1):
        if s is None:
            continue
        base, rest = divmod(s["armies"], max(s["countries"], 1))
        for c in range(s["countries"]):
            countries.append((base + (1 if c < rest else 0), number_of_slot))
    assert len(countries) <= COUNTRY_COUNT, "game %d owns too many countries" % number
    while len(countries) < COUNTRY_COUNT:
        countries.append((extras.get("unowned", 0), 0))
    rng.shuffle(countries)
    occupied = [None if s is None else (s["name"], s["vote"], day_text(s["day"]), s["medals"])
                for s in slots]
    lines = game_file_lines(code, occupied, commands, countries, empty_last_turn="15000")
    return lines + extras.get("tail", [])


def write_lines(path, lines, last_eol=True):
    write_file(path, file_bytes(lines, last_eol=last_eol))


# Rank and name pairs: a duplicate (the first counts), a name in another
# letter case and one with a trailing blank (each the rank of a different
# player), a number with blanks in front, a number line beginning with a
# letter, names of no roster player, and an unpaired last line that is a
# roster player's name.
WINNERS = [
    "1", "Zorro",
    "   4", "Anna Bell",
    "2", "Kestrel",
    "7", "Zorro",
    "5", "raven",
    "9", "Medal Magnet",
    "x3", "Old Timer",
    "6", "Old Timer",
    "12", "Twenty Char Champion",
    "8", "Kestrel ",
    "11", "Nobody Here",
    "10", "Jos\x82 M\x81ller",
    "3", "Time Traveler",
    "123", "Alexandra Montgomery-Smythe",
    "Tundra",
]


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for name in os.listdir(OUT_DIR):
        os.remove(os.path.join(OUT_DIR, name))
    write_lines(os.path.join(OUT_DIR, "ORB.EXE"), ["placeholder for the game program"])
    games = GAMES + filler_games()
    assert len(games) == 35 and len({g[0] for g in games}) == 35
    names = set()
    for number, code, commands, slots, extras in games:
        for s in slots:
            if s is not None:
                names.add(s["name"])
        file_name = extras.get("file", "ORB%02d.DAT" % number)
        write_lines(os.path.join(OUT_DIR, file_name),
                    game_lines(number, code, commands, slots, extras),
                    last_eol=not extras.get("no_last_eol"))
    assert len(names) > 100, len(names)
    write_lines(os.path.join(OUT_DIR, "WINNERS.ORB"), WINNERS)
    print("wrote %d games, %d distinct players, to %s" % (len(games), len(names), OUT_DIR))


if __name__ == "__main__":
    main()
