#!/usr/bin/env python3
"""Renders the web page of the sample game and of a directory of hostile
player names (plain and DETAILED) in headless Chromium and checks the
rendered page against the data of the same run: the tables show the facts
in full (every average, every rank), each game's players by name (a hidden
game's only as the data gives them), headings in words with a legend of
the report's letters, the order of the Players table said in words, the
time with its zone; the names stay text and nothing is loaded from
elsewhere. Then it lays the page out at 360 px and at 1,280 px and checks
that the page itself never scrolls sideways (only the tables' own boxes
do), that the first column stays in view while a table scrolls, that a long
name wraps within its cell, that the two share bars of a row stand apart,
and that printing gives white paper. Two runs that keep a history give a
page whose news stands at its top and whose players show their movement
and the line of their place, as the data has them.

Usage: check_page.py OF-STATS-BINARY SAMPLE-DIRECTORY [SCREENSHOT-DIRECTORY]
With a screenshot directory, also writes the sample page's screenshots at
phone width (360 px) and desktop width (1,280 px), light and dark:
page-phone.png, page-phone-dark.png, page-desktop.png, page-desktop-dark.png,
and of the page of a second run that keeps a history: page-news.png.
Exit status 77 (skipped) when OF_STATS_REQUIRE_TOOLS is not set and chromium is not on PATH.
"""
import html
import html.parser
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import hostile_game  # noqa: E402
from news_step import change_between_runs  # noqa: E402

GAME_HEADINGS = ["Game", "Type", "Forts", "Players", "Orders in", "Leader", "Armies %",
                 "Countries %", "Status"]
PLAYER_HEADINGS = ["Player", "Last turn (days ago)", "Average armies", "Average countries",
                   "Average commendations", "Needs players", "Active", "Won", "Eliminated",
                   "Rank"]
# The report's letters that the legends must keep.
LETTERS = ["GN", "1", "2", "F", "M/M", "J", "C", "A%", "C%", "LT", "AA", "AC"]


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


def dump_dom(browser, page, *extra):
    with tempfile.TemporaryDirectory() as profile:
        done = subprocess.run(browser_command(browser, profile, *extra, "--dump-dom",
                                              "file://" + page),
                              check=True, capture_output=True, timeout=120)
    return done.stdout.decode("utf-8")


class Tables(html.parser.HTMLParser):
    """The rows of cells of each table, by the table's id; every element's
    attributes; the texts of the legends' terms, of the order line and of
    the time element."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tables, self.elements, self.terms = {}, [], []
        self.order = self.time = ""
        self.table = self.row = self.cell = None
        self.within = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.elements.append((tag, attrs))
        if tag == "table":
            self.table = self.tables.setdefault(attrs.get("id"), [])
        elif tag == "tr" and self.table is not None:
            self.row = []
            self.table.append(self.row)
        elif tag in ("td", "th") and self.row is not None:
            self.cell = ""
        elif tag == "dt":
            self.within = "dt"
            self.terms.append("")
        elif tag == "p" and attrs.get("class") == "order":
            self.within = "order"
        elif tag == "time":
            self.within = "time"

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.row.append(self.cell)
            self.cell = None
        elif tag == "table":
            self.table = None
        elif tag in ("dt", "p", "time"):
            self.within = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
        if self.within == "dt":
            self.terms[-1] += data
        elif self.within == "order":
            self.order += data
        elif self.within == "time":
            self.time += data


NOT_FINITE = ("nan", "inf", "-inf")


def shows(cell, value):
    """Whether a cell shows the data's number in full; the data's null
    (no finite number) is shown as the number's own text."""
    return cell in NOT_FINITE if value is None else cell == str(value)


def check_content(label, tables, data, detailed, failures):
    games = tables.tables.get("games-table", [])
    players = tables.tables.get("players-table", [])
    if not games or games[0] != GAME_HEADINGS:
        failures.append(f"{label}: the Games headings are {games[:1]}")
    if not players or players[0] != PLAYER_HEADINGS:
        failures.append(f"{label}: the Players headings are {players[:1]}")
    if len(games) - 1 != len(data["games"]) or len(players) - 1 != len(data["players"]):
        failures.append(f"{label}: {len(games) - 1} game rows, {len(players) - 1} player rows")
        return
    for cells, game in zip(games[1:], data["games"]):
        row = " ".join(cells)
        if cells[0] != str(game["number"]):
            failures.append(f"{label}: game {game['number']} shows {cells[0]!r}")
        for slot in game["slots"]:
            if slot["name"] is not None and slot["name"] not in cells[8]:
                failures.append(f"{label}: game {game['number']} does not name "
                                f"{slot['name']!r}: {cells[8]!r}")
        if game["visibility"] == "known" and not all(slot["name"] for slot in game["slots"]):
            failures.append(f"{label}: known game {game['number']} has unnamed slots")
        for share, column in ((game["armyShare"], 6), (game["countryShare"], 7)):
            if not (shows(cells[column], share) or share is None and cells[column] == ""):
                failures.append(f"{label}: game {game['number']} shows share {cells[column]!r}")
        if game["visibility"] == "hidden" and not detailed and "Hidden" in row:
            failures.append(f"{label}: hidden game {game['number']} names a player: {row!r}")
    for cells, player in zip(players[1:], data["players"]):
        expected = [player["name"]] + [player[member] for member in (
            "lastTurnDays", "averageArmies", "averageCountries", "averageCommendations")] + [
            player["counts"][count] for count in ("needs", "active", "won", "eliminated")] + [
            player["rank"]]
        if cells[0] != expected[0] or not all(map(shows, cells[1:], expected[1:])):
            failures.append(f"{label}: player {player['place']} shows {cells}, not {expected}")
    for letters in LETTERS:
        if letters not in tables.terms:
            failures.append(f"{label}: the legends lack the report's {letters!r}")
    if "rank" not in tables.order or "winners file" not in tables.order:
        failures.append(f"{label}: no line says the Players table's order: {tables.order!r}")
    if not re.search(r"UTC[+-][0-9]{2}:[0-9]{2}$", tables.time):
        failures.append(f"{label}: the time shows no zone: {tables.time!r}")


def check_safety(label, source, tables, failures):
    for tag, attrs in tables.elements:
        if tag == "script":
            failures.append(f"{label}: the rendered page holds a script")
        for name in ("src", "href"):
            if re.match(r"\s*(https?:|//)", attrs.get(name, "")):
                failures.append(f"{label}: {tag} loads {attrs[name]}")
        if "onerror" in attrs or tag == "img" or tag == "b" and attrs:
            failures.append(f"{label}: markup from a name was taken as markup: {tag} {attrs}")
    for pattern in (r"@import", r"url\(", r"<script", r"<link", r"https?://"):
        if re.search(pattern, source):
            failures.append(f"{label}: the page holds {pattern}")
    if re.search("[\x00-\x08\x0b-\x1f\x7f]", source):
        failures.append(f"{label}: the page holds a control character")


# Measures the page laid out in a frame of the given width: the page's own
# width, each table's box scrolled to its end with its first column, the
# gap between the two share bars of each row, the width of each player's
# name cell, the right edge of the Players table, and the custom colours
# that the print rules set.
MEASURE = """
const frame = document.getElementById('page');
frame.addEventListener('load', () => {
  const d = frame.contentDocument, win = frame.contentWindow, r = {};
  r.width = win.innerWidth;
  r.pageWidth = d.documentElement.scrollWidth;
  r.tables = {};
  for (const box of d.querySelectorAll('.scroll')) {
    const table = box.querySelector('table');
    box.scrollLeft = box.scrollWidth;
    const edge = box.getBoundingClientRect();
    const firsts = [...table.querySelectorAll('tr > :first-child')].map(
        c => c.getBoundingClientRect());
    r.tables[table.id] = {
      scrolls: box.scrollWidth > box.clientWidth, scrolled: box.scrollLeft,
      boxLeft: edge.left, firstLeft: Math.min(...firsts.map(f => f.left)),
      firstRight: Math.max(...firsts.map(f => f.right))};
    box.scrollLeft = 0;
  }
  r.barGaps = [...d.querySelectorAll('#games-table tbody tr')].map(tr => {
    const bars = tr.querySelectorAll('.bar');
    return bars.length == 2 ? bars[1].getBoundingClientRect().left -
        bars[0].getBoundingClientRect().right : null;
  }).filter(gap => gap !== null);
  r.nameWidths = [...d.querySelectorAll('#players-table tbody th')].map(
      c => c.getBoundingClientRect().width);
  r.playersRight = d.getElementById('players-table').getBoundingClientRect().right;
  r.print = {};
  for (const sheet of d.styleSheets) for (const rule of sheet.cssRules) {
    if (!rule.media || !rule.media.mediaText.includes('print')) continue;
    for (const inner of rule.cssRules) if (inner.style) for (const name of
        ['--page', '--stripe', '--head', '--ink'])
      if (inner.style.getPropertyValue(name)) r.print[name] = inner.style.getPropertyValue(name).trim();
  }
  const out = document.createElement('pre');
  out.id = 'meas' + 'ured';
  out.textContent = JSON.stringify(r);
  document.body.appendChild(out);
});
"""


def measure(browser, page, width, scratch):
    with open(page, encoding="utf-8") as f:
        source = f.read()
    wrapper = os.path.join(scratch, f"measure-{width}.html")
    with open(wrapper, "w", encoding="utf-8") as f:
        f.write('<!DOCTYPE html><html><body style="margin:0">'
                f'<iframe id="page" style="width:{width}px;height:900px;border:0" '
                f'srcdoc="{html.escape(source, quote=True)}"></iframe>'
                f"<script>{MEASURE}</script></body></html>")
    dom = dump_dom(browser, wrapper, "--window-size=1400,1000", "--virtual-time-budget=5000")
    found = re.search(r'<pre id="measured">(.*?)</pre>', dom, re.S)
    return json.loads(html.unescape(found.group(1))) if found else None


def check_layout(label, browser, page, scratch, failures):
    phone = measure(browser, page, 360, scratch)
    desktop = measure(browser, page, 1280, scratch)
    if phone is None or desktop is None:
        failures.append(f"{label}: the page could not be measured")
        return
    if phone["pageWidth"] > phone["width"]:
        failures.append(f"{label}: at 360 px the page is {phone['pageWidth']} px wide")
    for table, box in phone["tables"].items():
        if box["scrolls"] and not box["scrolled"]:
            failures.append(f"{label}: {table} does not scroll within its box")
        if box["firstLeft"] < box["boxLeft"] - 1 or box["firstRight"] > phone["width"]:
            failures.append(f"{label}: at 360 px {table}'s first column leaves the view "
                            f"when it scrolls: {box}")
    if phone["nameWidths"] and max(phone["nameWidths"]) > phone["width"] / 2:
        failures.append(f"{label}: at 360 px a name is {max(phone['nameWidths'])} px wide")
    if desktop["playersRight"] > desktop["width"]:
        failures.append(f"{label}: at 1,280 px the Players table is "
                        f"{desktop['playersRight']} px wide")
    for gaps in (phone["barGaps"], desktop["barGaps"]):
        if gaps and min(gaps) < 8:
            failures.append(f"{label}: the share bars of a row are {min(gaps)} px apart")
    white = {"#fff", "#ffffff", "white"}
    if not all(desktop["print"].get(name) in white for name in ("--page", "--stripe", "--head")):
        failures.append(f"{label}: printing does not give white paper: {desktop['print']}")


def check(browser, binary, game, scratch, detailed, failures):
    label = game + (" DETAILED" if detailed else "")
    words = ["DETAILED"] if detailed else []
    subprocess.run([binary, "-C", game, "--html", "page.html", "--json", "data.json", "quiet"]
                   + words, check=True)
    page = os.path.join(game, "page.html")
    with open(page, encoding="utf-8") as f:
        source = f.read()
    with open(os.path.join(game, "data.json"), encoding="utf-8") as f:
        data = json.load(f)
    tables = Tables()
    tables.feed(dump_dom(browser, page))
    check_content(label, tables, data, detailed, failures)
    check_safety(label, source, tables, failures)
    check_layout(label, browser, page, scratch, failures)
    return tables


class News(html.parser.HTMLParser):
    """With a history: the ids of the sections in their order, the heading
    and the items of the news section, and each player's movement mark and
    the title of the line of their place."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.sections, self.items, self.marks, self.lines = [], [], [], []
        self.heading = ""
        self.where = []
        self.in_news = self.in_players = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "section":
            self.sections.append(attrs.get("id"))
            self.in_news = attrs.get("id") == "news"
        elif tag == "table":
            self.in_players = attrs.get("id") == "players-table"
        elif tag == "tr" and self.in_players:
            self.marks.append("")
            self.lines.append(None)
        elif tag == "span" and "move" in attrs.get("class", "") and self.in_players:
            self.where.append("mark")
        elif tag == "title" and self.in_players:
            self.where.append("title")
            self.lines[-1] = ""
        elif tag == "h2" and self.in_news:
            self.where.append("heading")
        elif tag == "li" and self.in_news:
            self.items.append("")
            self.where.append("item")
        elif tag not in ("meta", "br", "link", "input", "img", "hr"):
            # Within a heading, an item or a mark, its text is theirs.
            self.where.append(self.where[-1] if self.where else None)

    def handle_endtag(self, tag):
        if tag == "section":
            self.in_news = False
        elif tag == "table":
            self.in_players = False
        elif tag not in ("tr",) and self.where:
            self.where.pop()

    def handle_data(self, data):
        where = self.where[-1] if self.where else None
        if where == "mark":
            self.marks[-1] += data
        elif where == "title":
            self.lines[-1] += data
        elif where == "heading":
            self.heading += data
        elif where == "item":
            self.items[-1] += data


def check_news(browser, binary, sample, scratch, failures):
    """Two runs with a history, a rank and a game file changed between
    them: the news stands at the top, tells each change, and each player
    shows the movement and the line of the data."""
    game = os.path.join(scratch, "news")
    shutil.copytree(sample, game)
    words = [os.path.abspath(binary), "quiet", "--history", "runs.json", "--html", "page.html", "--json",
             "data.json"]
    subprocess.run(words, check=True, cwd=game)
    change_between_runs(game)
    subprocess.run(words, check=True, cwd=game)
    page = os.path.join(game, "page.html")
    with open(os.path.join(game, "data.json"), encoding="utf-8") as f:
        data = json.load(f)
    with open(page, encoding="utf-8") as f:
        source = f.read()
    news = News()
    news.feed(dump_dom(browser, page))
    label = "the page with news"
    if news.sections[:2] != ["news", "games"]:
        failures.append(f"{label}: the sections stand as {news.sections}")
    if not news.heading.startswith("Since ") or "at" not in news.heading:
        failures.append(f"{label}: the news heading is {news.heading!r}")
    if news.items != data["history"]["news"] or not news.items:
        failures.append(f"{label}: {news.items} shown, "
                        f"{data['history']['news']} in the data")
    if not any("The file of game 50 is gone." == item for item in news.items):
        failures.append(f"{label}: the game file gone is not told: {news.items}")
    marks, lines = news.marks[1:], news.lines[1:]
    if len(marks) != len(data["players"]):
        failures.append(f"{label}: {len(marks)} player rows")
        return page
    moved = 0
    for mark, line, player in zip(marks, lines, data["players"]):
        movement = player["movement"]
        expected = {"up": f"\u25b2 {movement['places']}", "down": f"\u25bc {movement['places']}",
                    "new": "new"}.get(movement["direction"], "")
        moved += expected != ""
        if mark != expected:
            failures.append(f"{label}: {player['name']!r} shows {mark!r}, not {expected!r}")
        places = ", ".join("-" if p is None else str(p) for p in player["series"]["places"])
        if line is None or not line.endswith(": " + places):
            failures.append(f"{label}: {player['name']!r}'s line says {line!r}, not {places}")
    if moved == 0:
        failures.append(f"{label}: no player moved")
    tables = Tables()
    tables.feed(dump_dom(browser, page))
    check_safety(label, source, tables, failures)
    check_layout(label, browser, page, scratch, failures)
    return page


def screenshots(browser, page, folder):
    for name, size, extra in (("page-phone.png", "360,1400", []),
                              ("page-phone-dark.png", "360,1400", ["--force-dark-mode"]),
                              ("page-desktop.png", "1280,1700", []),
                              ("page-desktop-dark.png", "1280,1700", ["--force-dark-mode"])):
        with tempfile.TemporaryDirectory() as profile:
            subprocess.run(browser_command(browser, profile, "--hide-scrollbars", *extra,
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
        check(browser, binary, game, scratch, True, failures)
        check(browser, binary, game, scratch, False, failures)
        if len(sys.argv) > 3:
            screenshots(browser, os.path.join(game, "page.html"), os.path.abspath(sys.argv[3]))
        hostile = os.path.join(scratch, "hostile")
        everyone = hostile_game.write(hostile)
        check(browser, binary, hostile, scratch, True, failures)
        tables = check(browser, binary, hostile, scratch, False, failures)
        names = [row[0] for row in tables.tables.get("players-table", [])[1:]]
        shown = ["".join("?" if ord(c) < 32 or ord(c) == 127 else c for c in
                         name.encode("latin-1").decode("cp437")) for name in everyone]
        if sorted(names) != sorted(shown):
            failures.append(f"the hostile names are not shown as text: {names}")
        news_page = check_news(browser, binary, sample, scratch, failures)
        if len(sys.argv) > 3:
            with tempfile.TemporaryDirectory() as profile:
                subprocess.run(browser_command(
                    browser, profile, "--hide-scrollbars",
                    f"--screenshot={os.path.join(os.path.abspath(sys.argv[3]), 'page-news.png')}",
                    "--window-size=1280,2300", "file://" + news_page),
                    check=True, capture_output=True, timeout=120)
    for failure in failures:
        print(failure)
    if not failures:
        print("the rendered pages show the facts in full, names as text, nothing from elsewhere,"
              " and lay out at 360 and 1,280 px")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
