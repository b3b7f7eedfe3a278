#!/usr/bin/env python3
"""Runs the game on a content folder holding one hostile file, made here for the run.

Usage: hostile-content.py CASE GAME SOURCE_CONTENT WORK_DIR
The game must end with the case's exit status (never a crash) and its error output must hold
the case's line, with no line echoing the hostile file. The deep files are generated, never kept
in the repository.
"""

import pathlib
import shutil
import subprocess
import sys

DEPTH = 20000


def nested_children(levels):
    return '{"name": "L", "children": [' * levels + "]}" * levels


def scene(objects):
    return '{"objects": [' + objects + "]}"


def deep_scene(content, source):
    (content / "project.json").write_text("{}")
    (content / "scenes" / "Start.json").write_text(scene(nested_children(DEPTH)))


def deep_template(content, source):
    (content / "project.json").write_text("{}")
    (content / "resources" / "Prefabs").mkdir(parents=True)
    (content / "resources" / "Prefabs" / "Deep.json").write_text(
        '{"template": ' + nested_children(DEPTH) + "}")
    (content / "scenes" / "Start.json").write_text(scene('{"template": "Prefabs/Deep"}'))


def deep_settings_type(content, source):
    shutil.rmtree(content)
    shutil.copytree(source, content)
    settings = content / "resources" / "QuillonGames" / "Tessel" / "TSLSettings.json"
    settings.write_text('{"type": ' + "[" * DEPTH + "]" * DEPTH + "}")


def overflowing_template(content, source):
    (content / "project.json").write_text("{}")
    (content / "resources" / "Prefabs").mkdir(parents=True)
    (content / "resources" / "Prefabs" / "Far.json").write_text(
        '{"template": {"name": "Far", "position": [1e400, 0, 0]}}')
    (content / "scenes" / "Start.json").write_text(scene('{"template": "Prefabs/Far"}'))


def project(text):
    def build(content, source):
        (content / "project.json").write_text(text)
        (content / "scenes" / "Start.json").write_text(scene(""))
    return build


DEEP_LINE = "objects nest deeper than 256 levels"
MAX_LINE = 4000  # the deepest object path allowed fits; a file echoed back does not
CASES = {
    "DeepScene": (deep_scene, ["--scene", "Start"], 2, "scenes/Start.json › L/L/L"),
    "DeepTemplate": (deep_template, ["--scene", "Start"], 2,
                     "resources/Prefabs/Deep.json › L/L/L"),
    "DeepSettingsType": (deep_settings_type, ["--frames", "30"], 0,
                         "resources/QuillonGames/Tessel/TSLSettings.json › type: expected the "
                         "name of a settings asset type, got array"),
    "OverflowingNumberInTemplate": (overflowing_template, ["--scene", "Start"], 2,
                                    "resources/Prefabs/Far.json: malformed JSON: [json.exception."
                                    "out_of_range.406] number overflow parsing '1e400'"),
    "ProjectQualityNumber": (project('{"quality": 5}'), ["--scene", "Start"], 2,
                             "project.json › quality: expected an object, got number"),
    "ProjectLevelNameNumber": (project('{"quality": {"levels": [{"name": 5}]}}'),
                               ["--scene", "Start"], 2,
                               "project.json › quality.levels[0].name: expected a string"),
    "ProjectMsaaString": (project('{"quality": {"levels": [{"name": "Low", "msaa": "4"}]}}'),
                          ["--scene", "Start"], 2,
                          "project.json › quality.levels[0].msaa: expected a whole number"),
}


def main(case, game, source, work):
    build, arguments, status, line = CASES[case]
    work = pathlib.Path(work)
    shutil.rmtree(work, ignore_errors=True)
    content = work / "content"
    (content / "scenes").mkdir(parents=True)
    build(content, pathlib.Path(source))
    run = subprocess.run([game, "--headless", "--content", str(content), "--data-dir",
                          str(work / "data"), *arguments], capture_output=True, text=True)
    errors = run.stderr
    print(errors[-4000:], file=sys.stderr)
    if run.returncode != status:
        print(f"expected exit status {status}, got {run.returncode}", file=sys.stderr)
        return 1
    if line not in errors or (case.startswith("Deep") and status == 2 and DEEP_LINE not in errors):
        print(f"expected the error output to hold: {line}", file=sys.stderr)
        return 1
    if max(map(len, errors.splitlines()), default=0) > MAX_LINE:
        print(f"an error line is longer than {MAX_LINE} characters", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
