#!/usr/bin/python3
"""Checks the include graph of the layers and doors.

The core floors (state, dynamics, structures, views, analysis) and exchange
include only the core and exchange; each door (the window's widgets in src/ui,
the programs in app/, the Python module in python/src) includes the core,
exchange and its own files, never another door's. The window's program
(app/orbenza_main.cpp) is the one place that opens the widgets.

Usage: door_includes.py SOURCE_DIR. Prints each offending line; exits 1 if any.
"""
import pathlib
import re
import sys

CORE = {"state", "dynamics", "structures", "views", "analysis", "exchange"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def door_of(path, root):
    rel = path.relative_to(root).parts
    if rel[0] == "src":
        return "core" if rel[1] in CORE else rel[1]  # "ui"
    if rel[0] == "app":
        return "window-main" if rel[-1] == "orbenza_main.cpp" else "cli"
    return "python"


def door_folders(root):
    return {
        "ui": [root / "src" / "ui"],
        "cli": [root / "app" / "cli"],
        "python": [root / "python" / "src"],
    }


def target_door(name, including, root, folders):
    """The door (or "core") that `name`, included from `including`, resolves to."""
    first = name.split("/")[0]
    if first in CORE and (root / "src" / name).exists():
        return "core"
    if first == "ui" and (root / "src" / name).exists():
        return "ui"
    if (including.parent / name).exists():
        return door_of(including.parent / name, root) if "/" not in name else door_of(including, root)
    for door, dirs in folders.items():
        if any((d / name).exists() for d in dirs):
            return door
    return None  # a system or third-party header


def allowed(source_door, target):
    if target is None or target == "core":
        return True
    if source_door == "window-main":
        return target == "ui"
    return source_door == target


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    folders = door_folders(root)
    files = [p for top in ("src", "app", "python/src") for p in (root / top).rglob("*")
             if p.suffix in (".cpp", ".h")]
    bad = []
    for path in sorted(files):
        source = door_of(path, root)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = target_door(m.group(1), path, root, folders)
            if not allowed(source, target):
                bad.append(f"{path.relative_to(root)}:{number}: {source} includes {target}: {line.strip()}")
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
