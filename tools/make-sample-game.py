#!/usr/bin/env python3
"""Build a sample Orbis Feud game directory for trying out the report generator.

Writes into DIRECTORY (by default examples/sample-game/ of the repository):
    ORB.EXE       placeholder that marks the folder as a game directory
    ORBnn.DAT     one file per game (123 lines each)
    WINNERS.ORB   rank / name pairs

Examples:
    python3 tools/make-sample-game.py /tmp/orbis          # the sample's 14 games
    python3 tools/make-sample-game.py --full /tmp/orbis   # all 50 game files
    python3 tools/make-sample-game.py --force             # regenerate the shipped sample

The default output is the shipped sample, byte for byte. Files that already
exist are never overwritten without --force, and the shipped sample is
written only with --force. Output is fully deterministic: the same bytes are
written on every run. All lines end with CR LF.
"""

import argparse
import os
import sys

from game_file_writer import COUNTRY_COUNT as NUM_COUNTRIES
from game_file_writer import SLOT_COUNT as NUM_SLOTS
from game_file_writer import Lcg, file_bytes, game_lines, write_file

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE_DIR = os.path.join(ROOT, "examples", "sample-game")

# Game code building blocks.
HIDDEN = 100
UNLIMITED_FORTS = 1000


# Each slot: (name, vote, countries owned).  None = empty slot.
# "countries" is how many of the 42 countries the slot owns; whatever is
# left over stays unowned (owner 0).
GAMES = [
    # number, code, base day, command sets turned in, slots
    (1, 1, 15318, 3, [
        ("Zorro", "F", 18),          # leader
        ("Anna Bell", "T", 10),
        ("Kestrel", "F", 8),
        ("Otto Kranz", "F", 3),      # losing badly
        ("Raven", "F", 0),           # dead
        ("Tundra", "F", 2),          # losing
    ]),
    (2, 26, 15322, 0, [
        ("Mia Dunn", "T", 3),        # already holds a few countries
        ("Blackjack", "F", 0),
        ("Sable", "T", 0),
        None, None, None,
    ]),
    (3, 2, 15290, 0, [
        ("Zorro", "F", 0),
        ("Kestrel", "T", 40),        # sole survivor
        ("Ivy Hart", "F", 0),
        ("Pilgrim", "F", 0),
        ("Lu Chen", "F", 0),
        ("Vortex", "F", 0),
    ]),
    (5, 4 + HIDDEN, 15316, 2, [
        ("Grey Wolf", "F", 9),
        ("Ed Frost", "F", 7),
        ("Mongoose", "T", 8),
        ("Hammerhead", "F", 6),
        ("Captain Nemo", "F", 12),
        ("Kai Novak", "F", 0),       # dead, partner still fighting
    ]),
    (7, 5, 15284, 0, [
        ("Old Man Winter", "T", 22),
        ("Blackjack", "T", 20),
        ("Raj Patel", "F", 0),
        ("Bo Lind", "F", 0),
        ("Tom Reyes", "F", 0),
        ("Sam Oakes", "F", 0),
    ]),
    (8, 0, 15325, 0, [
        ("Vortex", "T", 0),
        ("Ivy Hart", "F", 0),
        None, None, None, None,
    ]),
    (11, 1 + UNLIMITED_FORTS, 15319, 2, [
        ("Jean Paul Roux", "F", 14),
        ("Nightshade", "F", 11),
        ("Zorro", "T", 9),
        None,                        # seat left empty
        ("Mia Dunn", "F", 5),
        ("Pilgrim", "F", 2),         # losing
    ]),
    (12, 3, 15324, 0, [
        ("Anna Bell Cole", "T", 0),
        ("Iron Duke", "F", 2),       # already holds a couple of countries
        ("Lu Chen", "T", 0),
        ("Raven", "T", 0),
        None, None,
    ]),
    (15, 26 + HIDDEN + UNLIMITED_FORTS, 15323, 0, [
        ("Big Red Machine", "F", 0),
        ("Tundra", "T", 0),
        ("Kestrel", "F", 0),
        ("Otto Kranz", "T", 0),
        None, None,
    ]),
    (20, 1 + HIDDEN, 15317, 4, [
        ("Mary Kate Flynn", "F", 15),  # leader
        ("Hammerhead", "F", 13),
        ("Anna Bell", "T", 6),
        ("Sable", "F", 4),
        ("Grey Wolf", "F", 0),         # dead
        ("Zorro", "F", 4),
    ]),
    (23, 4, 15312, 1, [
        ("Ivy Hart", "F", 0),          # dead
        ("Ed Frost", "F", 0),          # dead
        ("Mongoose", "T", 23),         # surviving team
        ("Anna Bell Cole", "F", 19),   # surviving team
        ("Lu Chen", "F", 0),           # dead
        ("Mia Dunn", "F", 0),          # dead
    ]),
    (31, 36, 15321, 0, [
        ("Raven", "T", 4),             # already holds a few countries
        ("Jean Paul Roux", "F", 0),
        ("Nightshade", "F", 0),
        ("Tom Reyes", "T", 0),
        None, None,
    ]),
    (42, 0 + UNLIMITED_FORTS, 15326, 0, [
        ("Pilgrim", "T", 0),
        ("Sam Oakes", "F", 0),
        None, None, None, None,
    ]),
    (50, 2 + HIDDEN + UNLIMITED_FORTS, 15301, 0, [
        ("Captain Nemo", "T", 25),     # ended by vote, two still standing
        ("Old Man Winter", "F", 12),
        ("Big Red Machine", "F", 0),   # dead
        ("Kai Novak", "F", 0),         # dead
        ("Raj Patel", "T", 5),
        ("Vortex", "F", 0),            # dead
    ]),
]

# Rank table.  The last three never appear in a game file.
WINNERS = [
    (3, "Mongoose"),
    (1, "Zorro"),
    (6, "Anna Bell"),
    (2, "Kestrel"),
    (9, "Mary Kate Flynn"),
    (4, "Old Man Winter"),
    (5, "Captain Nemo"),
    (8, "Jean Paul Roux"),
    (7, "Duke Ellis"),
    (12, "Ginny Moss"),
    (10, "Warlord"),
]


def game_state(code):
    return code % 100


def needs_players(code):
    state = game_state(code)
    return state in (0, 3) or state >= 10


def day_text(rng, base_day, spread):
    """A moment as day number plus a sixteenth-of-a-day fraction, so the
    decimal text is exact (e.g. 15318.6875)."""
    day = base_day - rng.below(spread + 1)
    sixteenths = rng.below(16)
    if sixteenths == 0:
        return str(day)
    frac = ("%.4f" % (sixteenths / 16.0))[1:].rstrip("0")
    return "%d%s" % (day, frac)


def build_game(number, code, base_day, turned_in, slots):
    assert len(slots) == NUM_SLOTS
    rng = Lcg(number * 7919 + code)

    waiting = needs_players(code)
    written = []
    for slot in slots:
        if slot is None:
            written.append(None)
            continue
        name, vote, _ = slot
        assert 0 < len(name) <= 20 and name == name.strip() and name != "NONE"
        last_turn = day_text(rng, base_day, 0 if waiting else 4)
        written.append((name, vote, last_turn, [rng.below(10) for _ in range(3)]))

    owners = []
    for slot_no, slot in enumerate(slots, start=1):
        if slot is not None:
            owners += [slot_no] * slot[2]
    assert len(owners) <= NUM_COUNTRIES, "game %d over-allocated" % number
    owners += [0] * (NUM_COUNTRIES - len(owners))
    rng.shuffle(owners)

    countries = []
    for owner in owners:
        if waiting:
            armies = rng.between(3, 5) if owner else rng.between(1, 2)
        else:
            armies = rng.between(1, 25) if owner else rng.between(1, 4)
        countries.append((armies, owner))

    return game_lines(code, written, turned_in, countries)


# Game codes of the shipped sample's games, each of which the generated
# games may take: players needed (0, 3, 26, 36), active (1, 2, 4, 5), with
# or without the hidden and unlimited-forts parts.
EXTRA_CODES = [0, 1, 2, 3, 4, 5, 26, 36]

# Names for the generated games besides those of the shipped sample.
EXTRA_NAMES = [
    "Duke Ellis", "Ginny Moss", "Warlord", "Ada Quill", "Red Baron",
    "Nova", "Hal Berg", "Sea Witch", "Tex Mahone", "Orca",
    "Uma Lind", "Dr Strange Love", "Pike", "Wren Cole", "Ox",
]


def extra_game(number):
    """A generated game for a number the shipped sample leaves free: a
    well-formed game of the same kinds, its slots drawn from the sample's
    players and a few more."""
    rng = Lcg(number * 104729 + 17)
    pool = sorted({slot[0] for game in GAMES for slot in game[4] if slot}) + EXTRA_NAMES
    code = EXTRA_CODES[rng.below(len(EXTRA_CODES))]
    code += HIDDEN * rng.below(2) + UNLIMITED_FORTS * rng.below(2)
    waiting = needs_players(code)
    joined = rng.between(1, 5) if waiting else rng.between(2, 6)
    rng.shuffle(pool)
    seats = list(range(NUM_SLOTS))
    rng.shuffle(seats)
    seats = sorted(seats[:joined])
    slots = [None] * NUM_SLOTS
    left = 0 if waiting else NUM_COUNTRIES - rng.below(7)
    for place, seat in enumerate(seats):
        countries = 0
        if left and place < len(seats) - 1:
            countries = rng.below(left + 1) if rng.below(4) else 0
        elif left:
            countries = left
        left -= countries
        slots[seat] = (pool[place], "T" if rng.below(3) == 0 else "F", countries)
    turned_in = 0 if waiting else rng.below(joined + 1)
    return (number, code, 15300 + rng.below(27), turned_in, slots)


def games_for(count):
    """The first `count` games: the shipped sample's games, then generated
    ones in the game numbers it leaves free."""
    games = GAMES[:count]
    taken = {game[0] for game in GAMES}
    free = [n for n in range(1, 51) if n not in taken]
    games += [extra_game(n) for n in free[:max(0, count - len(GAMES))]]
    return sorted(games)


def write_lines(path, lines):
    write_file(path, file_bytes(lines, encoding="ascii"))


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        description="Write a sample Orbis Feud game directory (game files, ORB.EXE and "
        "WINNERS.ORB) for trying out of-stats.",
        epilog="Without --games or --full the directory gets the shipped sample's %d games, "
        "byte for byte." % len(GAMES))
    parser.add_argument(
        "directory", nargs="?", default=SAMPLE_DIR,
        help="where to write the files; created when missing (default: the shipped sample, "
        "%s, which is written only with --force)" % os.path.relpath(SAMPLE_DIR))
    size = parser.add_mutually_exclusive_group()
    size.add_argument(
        "--games", type=int, default=len(GAMES), metavar="N",
        help="write N game files, 1 to 50: the sample's games first, then generated ones "
        "(default: %d)" % len(GAMES))
    size.add_argument("--full", action="store_const", dest="games", const=50,
                      help="write all 50 game files (the same as --games 50)")
    parser.add_argument("--force", action="store_true",
                        help="overwrite files that exist, the shipped sample's among them")
    arguments = parser.parse_args(argv)
    if not 1 <= arguments.games <= 50:
        parser.error("--games takes a number from 1 to 50, not %d" % arguments.games)
    return arguments


def main(argv):
    arguments = parse_arguments(argv)
    out_dir = arguments.directory
    games = games_for(arguments.games)
    names = ["ORB.EXE", "WINNERS.ORB"] + ["ORB%02d.DAT" % game[0] for game in games]

    if not arguments.force:
        if os.path.realpath(out_dir) == os.path.realpath(SAMPLE_DIR):
            sys.exit("make-sample-game.py: %s is the shipped sample; give another directory, "
                     "or --force to regenerate it" % os.path.relpath(out_dir))
        existing = [name for name in names if os.path.lexists(os.path.join(out_dir, name))]
        if existing:
            sys.exit("make-sample-game.py: %s already holds %s; nothing is written "
                     "(--force overwrites)" % (out_dir, ", ".join(existing)))

    os.makedirs(out_dir, exist_ok=True)

    write_lines(os.path.join(out_dir, "ORB.EXE"),
                ["placeholder: marks this folder as a game directory"])

    for number, code, base_day, turned_in, slots in games:
        lines = build_game(number, code, base_day, turned_in, slots)
        write_lines(os.path.join(out_dir, "ORB%02d.DAT" % number), lines)

    winner_lines = []
    for rank, name in WINNERS:
        winner_lines += [str(rank), name]
    write_lines(os.path.join(out_dir, "WINNERS.ORB"), winner_lines)

    print("wrote %d games to %s" % (len(games), out_dir))


if __name__ == "__main__":
    main(sys.argv[1:])
