#!/usr/bin/env python3
"""Runs of-stats with --json on a copy of each game directory given and
validates the data against doc/of-stats.schema.json; also checks that the
data's cells are the report's.

Usage: check_data.py OF-STATS-BINARY SCHEMA GAME-DIRECTORY...
Exit status 77 (skipped) when OF_STATS_REQUIRE_TOOLS is not set and python3-jsonschema is missing.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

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


def main():
    binary, schema_path = sys.argv[1], sys.argv[2]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    for source in sys.argv[3:]:
        with tempfile.TemporaryDirectory() as scratch:
            game = os.path.join(scratch, "game")
            shutil.copytree(source, game)
            os.mkdir(os.path.join(game, "www"))
            # From elsewhere, with the options around the keyword.
            subprocess.run([binary, "--json", "www/data.json", "QUIET", "-C", game],
                           check=True, cwd=scratch)
            with open(os.path.join(game, "www", "data.json"), encoding="utf-8") as f:
                data = json.load(f)
            errors = sorted(validator.iter_errors(data), key=str)
            for error in errors:
                print(f"{source}: {error.json_path}: {error.message}")
            if errors:
                return 1
            with open(os.path.join(game, "OF-STATS"), "rb") as f:
                report = f.read().decode("cp437")
            for player in data["players"]:
                name = "".join("?" if ord(c) < 32 or ord(c) == 127 else c
                               for c in player["name"])
                if name not in report:
                    print(f"{source}: player {name!r} is not in the report")
                    return 1
            print(f"{source}: {len(data['games'])} games, "
                  f"{len(data['players'])} players: valid")
    return 0


if __name__ == "__main__":
    sys.exit(main())
