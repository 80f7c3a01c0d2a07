"""The game-file writer that the Python generators share: the sample game
directory (tools/make-sample-game.py), the golden case's input folder
(tests/golden/make_fixtures.py) and the fuzz seed corpora
(fuzz/make-corpus.py).

A game file is 123 lines: the game code, a second line the report does not
use ("0"), six slot blocks of six lines (name, vote, last turn as a day
number, three commendation numbers), the command sets turned in, and the 42
countries as armies and owner slot. An empty slot is written NONE, F, a last
turn, 0, 0, 0.
"""

SLOT_COUNT = 6
COUNTRY_COUNT = 42
GAME_FILE_LINES = 123
CRLF = b"\r\n"


class Lcg:
    """A small generator of its own, so the files never depend on Python's
    random module."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state >> 8

    def below(self, n):
        return self.next() % n

    def between(self, lo, hi):
        return lo + self.below(hi - lo + 1)

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


def game_lines(code, slots, commands, countries, empty_last_turn="0"):
    """The 123 lines of a game file. `slots` holds six (name, vote, last turn,
    commendations) tuples, or None for an empty slot, whose last turn is then
    `empty_last_turn`; `countries` holds 42 (armies, owner) pairs. Every value
    is written as str() gives it."""
    assert len(slots) == SLOT_COUNT and len(countries) == COUNTRY_COUNT
    lines = [str(code), "0"]
    for slot in slots:
        if slot is None:
            lines += ["NONE", "F", empty_last_turn, "0", "0", "0"]
        else:
            name, vote, last_turn, commendations = slot
            lines += [name, vote, str(last_turn)] + [str(c) for c in commendations]
    lines.append(str(commands))
    for armies, owner in countries:
        lines += [str(armies), str(owner)]
    assert len(lines) == GAME_FILE_LINES
    return lines


def file_bytes(lines, eol=CRLF, last_eol=True, encoding="latin-1"):
    """The bytes of a text file of `lines`, each ended by `eol` (the last one
    only when `last_eol`), the characters in `encoding`."""
    data = eol.join(line.encode(encoding) for line in lines)
    return data + eol if last_eol else data


def write_file(path, data):
    with open(path, "wb") as out:
        out.write(data)
