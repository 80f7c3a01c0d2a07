#!/usr/bin/env python3
"""Checks the web page against the HTML standard with the Nu HTML Checker
(vnu-jar, run by java) and against WCAG 2.1 A and AA with axe-core in
headless Chromium at 360 and 1,280 px, light and dark: the sample game's
page, plain and DETAILED, the page of the hostile names, and two pages that
keep a history, its first run's (the history begins) and a second run's,
after a rank and a game file changed, whose news and movement marks show.
Every page is checked by one checker process and one browser.

The tools are the npm packages of tests/published/a11y/package.json,
installed there by `npm ci --ignore-scripts` (.ci/run does it).

Usage: check_page_standards.py OF-STATS-BINARY SAMPLE-DIRECTORY
Exit status 77 (skipped) when OF_STATS_REQUIRE_TOOLS is not set and java,
node, chromium or the npm packages are missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import hostile_game  # noqa: E402
from news_step import change_between_runs  # noqa: E402

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "a11y")
VNU = os.path.join(TOOLS, "node_modules", "vnu-jar", "build", "dist", "vnu.jar")
AXE = os.path.join(TOOLS, "node_modules", "axe-core", "axe.min.js")


def missing_tools():
    missing = [name for name in ("java", "node") if shutil.which(name) is None]
    if chromium() is None:
        missing.append("chromium")
    missing += [path for path in (VNU, AXE) if not os.path.exists(path)]
    return missing


def chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def run(binary, game, *words):
    subprocess.run([os.path.abspath(binary), "quiet", *words], check=True, cwd=game,
                   stdout=subprocess.DEVNULL)


def kept(game, name, pages):
    """Keeps the page the last run wrote in `game` as `name`."""
    path = os.path.join(os.path.dirname(game), name)
    shutil.copyfile(os.path.join(game, "page.html"), path)
    pages.append(path)


def write_pages(binary, sample, scratch):
    pages = []
    game = os.path.join(scratch, "sample")
    shutil.copytree(sample, game)
    run(binary, game, "--html", "page.html")
    kept(game, "sample.html", pages)
    run(binary, game, "--html", "page.html", "DETAILED")
    kept(game, "sample-detailed.html", pages)
    hostile = os.path.join(scratch, "hostile")
    hostile_game.write(hostile)
    run(binary, hostile, "--html", "page.html", "DETAILED")
    kept(hostile, "hostile.html", pages)
    # Two runs that keep a history; between them a player's rank changes and
    # a game file goes, so that the second page tells news and movements.
    words = ["--history", "runs.json", "--html", "page.html"]
    run(binary, game, *words)
    kept(game, "news-first.html", pages)
    change_between_runs(game)
    run(binary, game, *words)
    kept(game, "news.html", pages)
    with open(pages[-1], encoding="utf-8") as f:
        source = f.read()
    if 'class="move ' not in source or '<ul class="changes">' not in source:
        raise SystemExit("the second run's page shows no news or no movement")
    return pages


def main():
    missing = missing_tools()
    if missing:
        print("missing: " + ", ".join(missing) + " (npm ci --ignore-scripts in " + TOOLS +
              "): skipped")
        return 1 if os.environ.get("OF_STATS_REQUIRE_TOOLS") else 77
    binary, sample = sys.argv[1], sys.argv[2]
    failed = False
    with tempfile.TemporaryDirectory() as scratch:
        pages = write_pages(binary, sample, scratch)
        checked = subprocess.run(["java", "-jar", VNU, "--errors-only", "--format", "gnu",
                                  *pages], capture_output=True, text=True, timeout=300)
        if checked.returncode != 0 or checked.stdout.strip() or checked.stderr.strip():
            failed = True
            errors = (checked.stdout + checked.stderr).replace(scratch + "/", "").splitlines()
            print(f"the Nu HTML Checker finds {len(errors)} errors:")
            print("\n".join(errors[:40] + (["..."] if len(errors) > 40 else [])))
        else:
            print(f"the Nu HTML Checker finds no error in {len(pages)} pages")
        axe = subprocess.run(["node", os.path.join(TOOLS, "axe_pages.mjs"), chromium(), *pages],
                             capture_output=True, text=True, timeout=300)
        print((axe.stdout + axe.stderr).replace(scratch + "/", "").rstrip())
        failed = failed or axe.returncode != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
