#!/usr/bin/env python3
"""Runs of-stats with --history, --news and --news-ansi twice on a copy of a
game directory (a game file added between the runs) and reads the colour
bulletin as a board's viewer would: code page 437 lines with only colour
sequences (ESC [ ... m), each ending with the reset ESC [ 0 m before CR LF,
at most 79 characters shown, showing the plain bulletin line for line; then
the end-of-file byte and a SAUCE record whose fields describe the file. It
then renders the bulletin with ansilove: ansilove must read the same SAUCE
record, draw 80 columns of 8 pixels and a row of 16 pixels a line, the
frame in bright blue and a game's change in bright green.

Usage: check_ansi.py OF-STATS-BINARY GAME-DIRECTORY
Exit status 77 (skipped) when OF_STATS_REQUIRE_TOOLS is not set and ansilove
is missing.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ANSILOVE = shutil.which("ansilove")
if ANSILOVE is None:
    print("ansilove is missing: skipped")
    sys.exit(1 if os.environ.get("OF_STATS_REQUIRE_TOOLS") else 77)

SGR = re.compile(rb"\x1b\[[0-9;]*m")
BRIGHT_BLUE = (0x55, 0x55, 0xFF)
BRIGHT_GREEN = (0x55, 0xFF, 0x55)
BRIGHT_WHITE = (0xFF, 0xFF, 0xFF)


def fail(message):
    print(message)
    sys.exit(1)


def sauce_of(data):
    """The bulletin's text and its SAUCE record's fields."""
    if len(data) < 129 or data[-129] != 0x1A:
        fail("the colour bulletin has no end-of-file byte and SAUCE record at its end")
    text, record = data[:-129], data[-128:]
    fields = dict(
        zip(("id", "version", "title", "author", "group", "date", "size", "data_type",
             "file_type", "columns", "lines", "tinfo3", "tinfo4", "comments", "flags", "font"),
            struct.unpack("<5s2s35s20s20s8sIBBHHHHBB22s", record)))
    return text, fields


def check_bulletin(game, expect):
    with open(os.path.join(game, "NEWS.ANS"), "rb") as f:
        data = f.read()
    with open(os.path.join(game, "NEWS.TXT"), "rb") as f:
        plain = f.read()
    text, sauce = sauce_of(data)
    if not text.endswith(b"\x1b[0m\r\n"):
        fail("the colour bulletin's last line does not end with the reset and CR LF")
    lines = text.split(b"\r\n")[:-1]
    shown = b""
    for line in lines:
        if not line.endswith(b"\x1b[0m"):
            fail(f"a line does not end with the reset: {line!r}")
        visible = SGR.sub(b"", line)
        if any(b < 32 or b == 127 for b in visible):
            fail(f"a line holds a control byte besides its colour sequences: {line!r}")
        if len(visible) > 79:
            fail(f"a line shows more than 79 characters: {visible.decode('cp437')!r}")
        shown += visible + b"\r\n"
    if shown != plain:
        fail("the colour bulletin does not show the bulletin's lines:\n" +
             shown.decode("cp437") + "\n" + plain.decode("cp437"))
    if expect not in plain.decode("cp437"):
        fail(f"the bulletin does not say {expect!r}:\n{plain.decode('cp437')}")
    expected = {
        "id": b"SAUCE", "version": b"00", "title": b"OF-STATS news".ljust(35),
        "author": b"OF-STATS".ljust(20), "group": b" " * 20, "size": len(text), "data_type": 1,
        "file_type": 1, "columns": 80, "lines": len(lines), "tinfo3": 0, "tinfo4": 0,
        "comments": 0, "font": b"IBM VGA".ljust(22, b"\0"),
    }
    for key, value in expected.items():
        if sauce[key] != value:
            fail(f"the SAUCE record's {key} is {sauce[key]!r}, not {value!r}")
    if not re.fullmatch(rb"20\d{6}", sauce["date"]):
        fail(f"the SAUCE record's date is {sauce['date']!r}")
    return lines


def read_png(path):
    """The PNG's width, height and its rows of (red, green, blue) pixels;
    a palette image, as ansilove writes."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is no PNG")
    at, chunks = 8, {}
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, []).append(data[at + 8:at + 8 + size])
        at += 12 + size
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
    if colour != 3 or interlace != 0 or depth not in (1, 2, 4, 8):
        fail(f"ansilove wrote an image of another kind (colour type {colour}, depth {depth})")
    palette = chunks[b"PLTE"][0]
    raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
    stride = (width * depth + 7) // 8
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - 1] if i >= 1 else 0
            up, corner = previous[i], previous[i - 1] if i >= 1 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else
                                      corner)) & 0xFF
        previous = line
        per = 8 // depth
        row = []
        for x in range(width):
            index = (line[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1)
            row.append(tuple(palette[3 * index:3 * index + 3]))
        rows.append(row)
    return width, height, rows


def check_picture(game, scratch, lines, game_change):
    picture = os.path.join(scratch, "news.png")
    run = subprocess.run([ANSILOVE, "-o", picture, os.path.join(game, "NEWS.ANS")],
                         capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"ansilove failed: {run.stdout}{run.stderr}")
    for said in ("Id: SAUCE v00", "Title: OF-STATS news", "Author: OF-STATS", "Datatype: 1",
                 "Filetype: 1", "Tinfo1: 80", f"Tinfo2: {len(lines)}", "Tinfos: IBM VGA"):
        if said not in run.stdout:
            fail(f"ansilove does not read {said!r} in the SAUCE record:\n{run.stdout}")
    width, height, rows = read_png(picture)
    if (width, height) != (80 * 8, len(lines) * 16):
        fail(f"ansilove drew {width}x{height} pixels, not {80 * 8}x{len(lines) * 16}")

    def colours(row, first_column, last_column):
        return {pixel for y in range(16 * row, 16 * row + 16)
                for pixel in rows[y][8 * first_column:8 * last_column + 8]}

    # The frame's left side on the first line inside; the heading; and when
    # the run saw a game's change, the first change after the heading, the
    # line it is measured against and a blank line.
    if BRIGHT_BLUE not in colours(1, 0, 0):
        fail(f"the frame is not bright blue: {colours(1, 0, 0)}")
    if BRIGHT_WHITE not in colours(1, 2, 30):
        fail(f"the heading is not bright white: {colours(1, 2, 30)}")
    if game_change and BRIGHT_GREEN not in colours(4, 2, 30):
        fail(f"the game's change is not bright green: {colours(4, 2, 30)}")


def main():
    binary, source = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        game = os.path.join(scratch, "game")
        shutil.copytree(source, game)
        arguments = [binary, "QUIET", "--history", "runs.json", "--news", "NEWS.TXT",
                     "--news-ansi", "NEWS.ANS"]
        subprocess.run(arguments, check=True, cwd=game)
        lines = check_bulletin(game, "The history begins with this run")
        check_picture(game, scratch, lines, False)
        # A new game file, its time kept so that the run need not wait for it
        # to settle.
        shutil.copy2(os.path.join(game, "ORB01.DAT"), os.path.join(game, "ORB09.DAT"))
        subprocess.run(arguments, check=True, cwd=game)
        lines = check_bulletin(game, "Game 9 opened.")
        check_picture(game, scratch, lines, True)
    print("colour bulletin checked: 2 runs")


if __name__ == "__main__":
    main()
