#!/usr/bin/env python3
"""Runs of-stats with --json on a copy of each game directory given, and on
a directory of hostile player names, each plain and DETAILED, and validates
the data against doc/of-stats.schema.json; then checks what the schema
cannot: no control character anywhere, the names are the report's, a hidden
game's names only with DETAILED, the counts agree with the games listed,
the report's two-digit cells are cut from the numbers in full.

Usage: check_data.py OF-STATS-BINARY SCHEMA GAME-DIRECTORY...
Exit status 77 (skipped) when OF_STATS_REQUIRE_TOOLS is not set and python3-jsonschema is missing.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import hostile_game  # noqa: E402

SYSTEM_PYTHON = "/usr/bin/python3"

try:
    import jsonschema
except ImportError:
    # Debian's python3-jsonschema belongs to the system's Python; CMake may
    # have found another one first (a pyenv or venv on the PATH).
    if os.path.exists(SYSTEM_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(
            SYSTEM_PYTHON) and subprocess.run([SYSTEM_PYTHON, "-c", "import jsonschema"],
                                              capture_output=True).returncode == 0:
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    print("python3-jsonschema is missing: skipped")
    sys.exit(1 if os.environ.get("OF_STATS_REQUIRE_TOOLS") else 77)


def texts(value):
    """Every string of a JSON value."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from texts(item)
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from texts(item)


def undescribed(node, path=""):
    """The schema's properties that have no description."""
    if isinstance(node, dict):
        for name, member in node.get("properties", {}).items():
            if "description" not in member:
                yield f"{path}/{name}"
        for key, member in node.items():
            yield from undescribed(member, f"{path}/{key}")
    elif isinstance(node, list):
        for index, member in enumerate(node):
            yield from undescribed(member, f"{path}[{index}]")


def two_digits(number):
    """The report's two-digit cell of a whole number."""
    return ("0" + str(number))[-2:]


def check_facts(label, data, report, detailed):
    failures = []
    if data["format"] != 2:
        failures.append(f"{label}: format {data['format']}")
    for text in texts(data):
        if any(ord(c) < 32 or ord(c) == 127 for c in text):
            failures.append(f"{label}: a control character is published: {text!r}")
    hidden = set()
    for game in data["games"]:
        where = f"{label}: game {game['number']}"
        if game["visibility"] == "hidden":
            hidden.add(game["number"])
        for slot in game["slots"]:
            named = slot["name"] is not None
            if game["visibility"] == "known" or detailed:
                if not named or slot["initials"] is None:
                    failures.append(f"{where}: slot {slot['slot']} is not named")
            elif named and not (game["leader"] and slot["slot"] in game["leader"]["slots"]
                                and (game["armyShare"] or 0) >= 99):
                failures.append(f"{where}: hidden slot {slot['slot']} is named")
            if (slot["vote"] is None) != (game["class"] != "needs players"):
                failures.append(f"{where}: slot {slot['slot']} has vote {slot['vote']!r}")
        if game["leader"] is None and (game["armyShare"] is not None
                                       or game["countryShare"] is not None):
            failures.append(f"{where}: shares without a leader")
        if game["playersJoined"] != len(game["slots"]):
            failures.append(f"{where}: {game['playersJoined']} joined, "
                            f"{len(game['slots'])} slots")
    for player in data["players"]:
        where = f"{label}: player {player['place']}"
        if player["name"] not in report:
            failures.append(f"{where}: {player['name']!r} is not in the report")
        listed = [game["number"] for game in player["games"]]
        if not detailed and hidden.intersection(listed):
            failures.append(f"{where}: hidden games listed: {listed}")
        if detailed:
            for outcome in ("needs", "active", "won", "eliminated"):
                count = sum(1 for game in player["games"] if game["outcome"] == outcome)
                if count != player["counts"][outcome]:
                    failures.append(f"{where}: {count} games {outcome}, counted "
                                    f"{player['counts'][outcome]}")
        cells = player["cells"]
        for index, member in ((2, "averageArmies"), (3, "averageCountries")):
            if isinstance(player[member], int) and cells[index] != two_digits(player[member]):
                failures.append(f"{where}: cell {cells[index]!r} is not {member} "
                                f"{player[member]} cut")
    return failures


def run(binary, source, scratch, detailed):
    game = os.path.join(scratch, "game")
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(source, game)
    os.mkdir(os.path.join(game, "www"))
    # From elsewhere, with the options around the keyword.
    words = ["DETAILED"] if detailed else []
    subprocess.run([binary, "--json", "www/data.json", "QUIET"] + words + ["-C", game],
                   check=True, cwd=scratch)
    with open(os.path.join(game, "www", "data.json"), encoding="utf-8") as f:
        data = json.load(f)
    with open(os.path.join(game, "OF-STATS"), "rb") as f:
        report = f.read().decode("cp437")
    return data, report


def run_with_history(binary, source, scratch, detailed):
    """The data of a second run that keeps a history, the first game file
    gone since the first."""
    game = os.path.join(scratch, "game")
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(source, game)
    words = ["QUIET", "--json", "data.json", "--history", "runs.json"]
    words += ["DETAILED"] if detailed else []
    subprocess.run([binary] + words, check=True, cwd=game)
    first = sorted(name for name in os.listdir(game) if name.upper().endswith(".DAT"))[0]
    os.remove(os.path.join(game, first))
    subprocess.run([binary] + words, check=True, cwd=game)
    with open(os.path.join(game, "data.json"), encoding="utf-8") as f:
        return json.load(f)


def check_history(label, data):
    failures = []
    history = data.get("history")
    if history is None or len(history["runs"]) != 2 or not history["changes"]:
        return [f"{label}: no history of two runs with changes: {history}"]
    if not any(change["kind"] == "game gone" for change in history["changes"]):
        failures.append(f"{label}: the game file gone is not told")
    for player in data["players"]:
        if len(player["series"]["places"]) != 2:
            failures.append(f"{label}: player {player['place']} has the series "
                            f"{player['series']}")
    return failures


def main():
    binary, schema_path = sys.argv[1], sys.argv[2]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failures = [f"the schema does not describe {path}" for path in undescribed(schema)]
    with tempfile.TemporaryDirectory() as scratch:
        hostile = os.path.join(scratch, "hostile")
        hostile_game.write(hostile)
        for source in sys.argv[3:] + [hostile]:
            for detailed in (False, True):
                label = source + (" DETAILED" if detailed else "")
                data, report = run(binary, source, scratch, detailed)
                errors = sorted(validator.iter_errors(data), key=str)
                failures += [f"{label}: {error.json_path}: {error.message}" for error in errors]
                failures += check_facts(label, data, report, detailed)
                print(f"{label}: {len(data['games'])} games, {len(data['players'])} players")
                label += " with a history"
                data = run_with_history(binary, source, scratch, detailed)
                errors = sorted(validator.iter_errors(data), key=str)
                failures += [f"{label}: {error.json_path}: {error.message}" for error in errors]
                failures += check_history(label, data)
                print(f"{label}: {len(data['history']['changes'])} changes")
    for failure in failures:
        print(failure)
    if not failures:
        print("every document is valid")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
