"""A game directory of hostile player names, written for the page's and the
data's checks: markup, quotes, control bytes, code page 437 letters, a name
of 4,000 characters, in known and hidden games, one that needs players with
votes that are no Y or N.

    import hostile_game; hostile_game.write(folder)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import game_file_writer as gfw  # noqa: E402

# The names that must come out as text, never as markup.
MARKUP = ["<script>alert(1)</script>", '"><img src=x onerror=alert(1)>', "&amp;"]
# A name of 4,000 characters, which must wrap within its cell.
LONG = "Longname" * 500
# Names with control bytes and code page 437 letters (as latin-1 bytes).
CONTROLS = "Ctl\x01\x1b\x7f"
LETTERS = "J\x84rg \x9b"


def _game(code, names, commands=2, votes=None, owners=None, armies=None, medals=(1, 2, 3)):
    slots = []
    for index in range(6):
        if index < len(names):
            vote = votes[index] if votes else "T"
            slots.append((names[index], vote, 15000, medals))
        else:
            slots.append(None)
    owners = owners or [1 + k % len(names) for k in range(42)]
    armies = armies or [5] * 42
    countries = list(zip(armies, owners))
    return gfw.file_bytes(gfw.game_lines(code, slots, commands, countries))


def write(folder):
    """Writes the directory; returns the names of every player in it."""
    os.makedirs(folder)
    gfw.write_file(os.path.join(folder, "ORB.EXE"), b"")
    # Active and known: the markup names, slot 1 holding a third of the world.
    gfw.write_file(os.path.join(folder, "ORB04.DAT"), _game(1, MARKUP))
    # Active and known: control bytes, letters and the long name.
    gfw.write_file(os.path.join(folder, "ORB09.DAT"), _game(1, [CONTROLS, LETTERS, LONG]))
    # Hidden and active: names the page must not show without DETAILED.
    gfw.write_file(os.path.join(folder, "ORB12.DAT"),
                   _game(101, ["Hidden <b>One</b>", "Hidden Two"]))
    # Needs players, 2/6: votes of the file's own texts.
    gfw.write_file(os.path.join(folder, "ORB15.DAT"),
                   _game(26, ["Voter \x07", "Voter Two"], votes=["\x1b[2J", '"x"'],
                         owners=[0] * 42))
    # Active: armies and commendations that are no whole numbers, and a
    # country whose armies overflow single precision (no finite number).
    gfw.write_file(os.path.join(folder, "ORB20.DAT"),
                   _game(1, ["Fraction One", "Fraction Two"], commands="1.5",
                         armies=[2.5] * 40 + ["1e39", 0.25], medals=(0.1, 0, 0)))
    return MARKUP + [CONTROLS, LETTERS, LONG, "Hidden <b>One</b>", "Hidden Two", "Voter \x07",
                     "Voter Two", "Fraction One", "Fraction Two"]
