#!/usr/bin/env python3
"""Renders the web page of the sample game and of a game of hostile player
names in headless Chromium and checks the rendered page: its table cells put
together as the report lays them out give the report's rows, the hostile
names are text, and the page loads nothing from elsewhere.

Usage: check_page.py OF-STATS-BINARY SAMPLE-DIRECTORY [SCREENSHOT-DIRECTORY]
With a screenshot directory, also writes the sample page's screenshots at
phone width (page-phone.png, 360 px) and desktop width (page-desktop.png).
Exit status 77 (skipped) when OF_STATS_REQUIRE_TOOLS is not set and chromium is not on PATH.
"""
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import game_file_writer as gfw  # noqa: E402

HOSTILE = ["<script>alert(1)</script>", '"><img src=x onerror=alert(1)>', "&amp;"]


def chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def browser_command(browser, profile, *extra):
    command = [browser, "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", f"--user-data-dir={profile}"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        command.append("--no-sandbox")
    return command + list(extra)


def dump_dom(browser, page):
    with tempfile.TemporaryDirectory() as profile:
        done = subprocess.run(browser_command(browser, profile, "--dump-dom", "file://" + page),
                              check=True, capture_output=True, timeout=120)
    return done.stdout.decode("utf-8")


class Tables(html.parser.HTMLParser):
    """The rows of cells of each table, by the table's id; and every
    element's attributes."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tables, self.elements = {}, []
        self.table = self.row = self.cell = None

    def handle_starttag(self, tag, attrs):
        self.elements.append((tag, dict(attrs)))
        if tag == "table":
            self.table = self.tables.setdefault(dict(attrs).get("id"), [])
        elif tag == "tr" and self.table is not None:
            self.row = []
            self.table.append(self.row)
        elif tag in ("td", "th") and self.row is not None:
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.row.append(self.cell)
            self.cell = None
        elif tag == "table":
            self.table = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def game_line(cells):
    line = "".join(cell + "  " for cell in cells[:7]) + cells[7]
    line = line.ljust(44) if len(line) <= 44 else line + "\n" + " " * 44
    return line + cells[8] + "  " + cells[9] + "  " + cells[10]


def player_line(cells):
    line = cells[0]
    line = line.ljust(20) if len(line) <= 20 else line + "\n" + " " * 20
    line += "  ".join(cells[1:5]) + "  " + cells[5]
    last = line.split("\n")[-1]
    line = line + " " * (76 - len(last)) if len(last) <= 76 else line + "\n" + " " * 76
    return line + cells[6]


def report_rows(report, heading):
    """The lines between the dashed line under `heading` and the next frame
    line, the report's control bytes kept as "?"."""
    lines = report.split("\r\n")
    start = next(i for i, line in enumerate(lines) if line.startswith(heading)) + 2
    end = next(i for i in range(start, len(lines)) if lines[i].startswith("\u2500" * 7))
    text = "\n".join(lines[start:end])
    return text


def check(browser, binary, game, failures):
    subprocess.run([binary, "-C", game, "--html", "page.html", "quiet"], check=True)
    page = os.path.join(game, "page.html")
    with open(page, encoding="utf-8") as f:
        source = f.read()
    dom = dump_dom(browser, page)
    with open(os.path.join(game, "OF-STATS"), "rb") as f:
        report = f.read().decode("cp437")
    tables = Tables()
    tables.feed(dom)
    for table, heading, layout in (("games-table", "GN  1  2", game_line),
                                   ("players-table", "     Player", player_line)):
        rows = tables.tables.get(table)
        if not rows:
            failures.append(f"{game}: no table {table} in the rendered page")
            continue
        body = rows[1:]
        shown = "\n".join(layout(cells) for cells in body)
        expected = report_rows(report, heading)
        if shown != expected:
            failures.append(f"{game}: the cells of {table} are not the report's rows:\n"
                            f"{shown}\n---\n{expected}")
        if not all(th.strip() for th in rows[0]):
            failures.append(f"{game}: {table} has an empty heading")
    for tag, attrs in tables.elements:
        if tag == "script":
            failures.append(f"{game}: the rendered page holds a script")
        for name in ("src", "href"):
            if re.match(r"\s*(https?:|//)", attrs.get(name, "")):
                failures.append(f"{game}: {tag} loads {attrs[name]}")
        if "onerror" in attrs or tag == "img":
            failures.append(f"{game}: markup from a name was taken as markup: {tag} {attrs}")
    for pattern in (r"@import", r"url\(", r"<script", r"<link", r"https?://"):
        if re.search(pattern, source):
            failures.append(f"{game}: the page holds {pattern}")
    return tables


def hostile_game(folder):
    os.makedirs(folder)
    gfw.write_file(os.path.join(folder, "ORB.EXE"), b"")
    slots = [(name, "T", 15000, (1, 2, 3)) for name in HOSTILE] + [None] * 3
    countries = [(5, 1 + k % 3) for k in range(42)]
    gfw.write_file(os.path.join(folder, "ORB04.DAT"),
                   gfw.file_bytes(gfw.game_lines(1, slots, 2, countries)))


def screenshots(browser, page, folder):
    for name, size in (("page-phone.png", "360,800"), ("page-desktop.png", "1280,900")):
        with tempfile.TemporaryDirectory() as profile:
            subprocess.run(browser_command(browser, profile, "--hide-scrollbars",
                                           f"--screenshot={os.path.join(folder, name)}",
                                           f"--window-size={size}", "file://" + page),
                           check=True, capture_output=True, timeout=120)


def main():
    browser = chromium()
    if browser is None:
        print("chromium is not on PATH: skipped")
        return 1 if os.environ.get("OF_STATS_REQUIRE_TOOLS") else 77
    binary, sample = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        game = os.path.join(scratch, "sample")
        shutil.copytree(sample, game)
        check(browser, binary, game, failures)
        if len(sys.argv) > 3:
            screenshots(browser, os.path.join(game, "page.html"), os.path.abspath(sys.argv[3]))
        hostile = os.path.join(scratch, "hostile")
        hostile_game(hostile)
        tables = check(browser, binary, hostile, failures)
        names = [row[0] for row in tables.tables.get("players-table", [])[1:]]
        if sorted(names) != sorted(HOSTILE):
            failures.append(f"the hostile names are not shown as text: {names}")
    for failure in failures:
        print(failure)
    if not failures:
        print("the rendered pages hold the report's cells, names as text, nothing from elsewhere")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
