#!/usr/bin/env python3
"""Checks content against the schema the game writes.

Usage: check-content-schema.py GAME DATA_DIR CONTENT_DIR [BAD_FILE=KEY ...]
Every .json file under CONTENT_DIR must be valid; each BAD_FILE must be rejected for KEY, an
unknown key it holds (the loader rejects the same file).
"""

import json
import pathlib
import subprocess
import sys

import jsonschema


def main(game, data_dir, content_dir, *bad_files):
    pathlib.Path(data_dir).mkdir(parents=True, exist_ok=True)
    dumped = subprocess.run([game, "--dump-schema", "--data-dir", data_dir, "--content", content_dir],
                            capture_output=True, text=True)
    if dumped.returncode != 0:
        print(f"game --dump-schema exited with {dumped.returncode}: {dumped.stderr}")
        return 1
    schema = json.loads(dumped.stdout)
    written = pathlib.Path(data_dir) / "content.schema.json"
    subprocess.run([game, "--dump-schema", str(written), "--data-dir", data_dir, "--content",
                    content_dir], check=True)
    if json.loads(written.read_text(encoding="utf-8")) != schema:
        print(f"--dump-schema {written} wrote another schema than the one on standard output")
        return 1
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)

    failed = 0
    files = sorted(pathlib.Path(content_dir).rglob("*.json"))
    for path in files:
        for error in validator.iter_errors(json.loads(path.read_text(encoding="utf-8"))):
            where = "/".join(map(str, error.absolute_path))
            print(f"{path} › {where}: {error.message}")
            failed += 1
    for entry in bad_files:
        path, key = entry.rsplit("=", 1)
        errors = list(validator.iter_errors(json.loads(pathlib.Path(path).read_text(encoding="utf-8"))))
        if not any(f"'{key}' was unexpected" in error.message for error in errors):
            print(f"{path}: expected the schema to reject '{key}', got {[e.message for e in errors]}")
            failed += 1
    print(f"{len(files)} content files checked, {len(bad_files)} bad fixtures, {failed} problems")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) < 4:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
