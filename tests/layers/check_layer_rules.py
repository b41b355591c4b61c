#!/usr/bin/env python3
"""Checks every include of src/ against the layer table of DEVELOPERS.md.

Usage: tests/layers/check_layer_rules.py REPOSITORY
       tests/layers/check_layer_rules.py --planted REPOSITORY

The table ("## The map" in DEVELOPERS.md) is the rule: each row whose first cell names a path
under src/ is a room, its third cell ("may use") names in backticks the rooms its files may
include. A file belongs to the room of the longest path that holds it: a folder (`src/core/mib/`),
every other subfolder of a folder (`src/gui/*/`), one file's .h and .cpp
(`src/core/editors/communication_layout.*`) or one file (`src/gui/main.cpp`). A name in "may use" is a room's path without src/ and the
last slash; inside a layer a room of the same layer may go by its last part (`common` in a
core row is `core/common`); a folder's name stands for its subfolders too, but a file's room
only for itself. A room may always use its own files and the files at its layer's root
(`core/build_settings.h`).

Every `#include "X/..."` whose X is a folder of src/ must run along an allowed edge; an
include of tests/, bench/ or fuzz/ from src/ never does. Exit 0 when every include is allowed,
1 with one line per forbidden include, 2 when the table cannot be read.

--planted copies the table and src/ into a temporary folder, adds includes that no row allows
(one that runs up from the core, one between two rooms of the core) and expects exactly those
to be reported: a check that passes whatever the code does would be no check.
"""
import os
import re
import shutil
import sys
import tempfile

TOP = ("core", "gui", "platform", "cli", "sim", "updater")
NOT_SOURCE = ("tests", "bench", "fuzz")


class TableError(Exception):
    pass


def read_table(developers_md):
    """Returns {room: (pattern, [may-use names])} from the map's table."""
    lines = open(developers_md, encoding="utf-8").read().splitlines()
    try:
        start = next(i for i, l in enumerate(lines) if l.startswith("## The map"))
    except StopIteration:
        raise TableError(f"{developers_md}: no section \"## The map\"")
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if not line.startswith("|") or set(line) <= set("|-: "):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 3:
            raise TableError(f"a row of the map without three cells: {line}")
        rows.append(cells)
    rooms = {}
    for first, _, may_use in rows[1:]:  # rows[0]: the header
        for path in re.findall(r"`([^`]+)`", first):
            if not path.startswith("src/"):
                continue
            name = path[len("src/"):].rstrip("/")
            if name.endswith(".*"):
                name = name[:-2]
            rooms[name] = (path, re.findall(r"`([^`]+)`", may_use))
    if not rooms:
        raise TableError("the map names no room under src/")
    return rooms


def is_file_room(rooms, name):
    return not rooms[name][0].endswith("/")


def room_of(rooms, path):
    """The room of a path below src/ (like "core/mib/snmp_mib.h"), or None."""
    best, best_score = None, None
    for name, (pattern, _) in rooms.items():
        parts = name.split("/")
        if pattern.endswith(".*"):
            score = (len(name), 2) if path.startswith(name + ".") else None
        elif not pattern.endswith("/"):
            score = (len(name), 3) if path == name else None
        elif parts[-1] == "*":
            folder = "/".join(parts[:-1]) + "/"
            inside = path.startswith(folder) and "/" in path[len(folder):]
            score = (len(folder), 0) if inside else None  # below any named subfolder
        else:
            score = (len(name), 1) if path.startswith(name + "/") else None
        if score is not None and (best_score is None or score > best_score):
            best, best_score = name, score
    return best


def resolve(rooms, row, token):
    if token in rooms:
        return token
    layer = row.split("/")[0]
    if f"{layer}/{token}" in rooms:
        return f"{layer}/{token}"
    raise TableError(f"the row of {row} names `{token}`, which is no room of the map")


def allowed(rooms, source, target):
    if source == target:
        return True
    layer = source.split("/")[0]
    if target == layer:
        return True  # the files at the layer's root
    for token in rooms[source][1]:
        name = resolve(rooms, source, token)
        if target == name:
            return True
        if target.startswith(name + "/") and not is_file_room(rooms, target):
            return True
    return False


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def check(repo):
    rooms = read_table(os.path.join(repo, "DEVELOPERS.md"))
    for name in rooms:
        for token in rooms[name][1]:
            resolve(rooms, name, token)
    src = os.path.join(repo, "src")
    faults = []
    for name, (pattern, _) in rooms.items():
        where = os.path.join(src, name.replace("/*", ""))
        if not (os.path.exists(where) or os.path.exists(where + ".h") or os.path.exists(where + ".cpp")):
            faults.append(f"{pattern}: a room of the map that is not in src/")
    for folder, _, files in sorted(os.walk(src)):
        for file in sorted(files):
            if not file.endswith((".h", ".cpp", ".h.in")):
                continue
            path = os.path.relpath(os.path.join(folder, file), src).replace(os.sep, "/")
            source = room_of(rooms, path)
            if source is None:
                faults.append(f"src/{path}: in no room of the map")
                continue
            with open(os.path.join(folder, file), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    included = m.group(1)
                    first = included.split("/")[0]
                    if first in NOT_SOURCE:
                        faults.append(f"src/{path}:{number}: includes {included}, which is no part of src/")
                        continue
                    if first not in TOP:
                        continue
                    target = room_of(rooms, included)
                    if target is None:
                        faults.append(f"src/{path}:{number}: includes {included}, in no room of the map")
                    elif not allowed(rooms, source, target):
                        faults.append(f"src/{path}:{number}: {source} may not use {target} ({included})")
    return faults


PLANTED = [
    ("core/common/strings.cpp", "gui/common/texts.h", "core/common may not use gui/common"),
    ("core/mapping/map_rows.cpp", "core/twin/value_rules.h", "core/mapping may not use core/twin"),
]


def planted(repo):
    work = tempfile.mkdtemp(prefix="layer-rules-")
    try:
        shutil.copy(os.path.join(repo, "DEVELOPERS.md"), work)
        shutil.copytree(os.path.join(repo, "src"), os.path.join(work, "src"))
        if check(work):
            print("the tree fails before anything is planted: run the check alone first")
            return 1
        for file, include, _ in PLANTED:
            with open(os.path.join(work, "src", file), "a", encoding="utf-8") as f:
                f.write(f'#include "{include}"\n')
        faults = check(work)
        expected = [why for _, _, why in PLANTED]
        found = [why for why in expected if any(why in fault for fault in faults)]
        for fault in faults:
            print(fault)
        if found != expected or len(faults) != len(expected):
            print(f"expected exactly {len(expected)} forbidden includes: {expected}")
            return 1
        print(f"the {len(faults)} planted includes are reported")
        return 0
    finally:
        shutil.rmtree(work)


def main(argv):
    try:
        if len(argv) == 3 and argv[1] == "--planted":
            return planted(argv[2])
        if len(argv) != 2:
            print(__doc__.split("\n\n")[1])
            return 2
        faults = check(argv[1])
    except TableError as e:
        print(e)
        return 2
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} includes the map of DEVELOPERS.md does not allow")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
