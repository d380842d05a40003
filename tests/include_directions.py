#!/usr/bin/env python3
"""Holds every #include "..." of the C++ sources to the table of include directions.

    include_directions.py SOURCE-TREE TABLE
    include_directions.py --self-test

Every C++ file of the source tree needs a row of the table that holds it; a row
names a top folder ("window") or a folder inside one ("platform/system"), and
a file belongs to the longest row that holds it. An include names the folder of
the header it reaches, found as the compiler finds it: beside the including
file first ("paths.h", "x.moc" stay in the folder), otherwise from the source
tree's top ("platform/system/paths.h"), and belongs to a row the same way. Every include into a
folder that the includer's row does not name is printed as FILE:LINE and the
test fails. --self-test runs the check on a small tree with one include of each
kind and fails unless exactly the wrong ones are reported.
"""
import os
import re
import sys
import tempfile

SOURCE_SUFFIXES = (".cpp", ".h", ".cc", ".hpp", ".cxx", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_table(path):
    """folder -> set of folders it may include, its own among them."""
    table = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            folder, sep, allowed = line.partition(":")
            if not sep or not folder.strip():
                sys.exit(f"{path}:{number}: expected 'folder: folders it may include'")
            table[folder.strip()] = set(allowed.split()) | {folder.strip()}
    return table


def row_of(table, path):
    """The longest row of the table that holds `path`; its top folder when none does."""
    parts = path.split("/")
    for length in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:length])
        if folder in table:
            return folder
    return parts[0]


def source_files(tree):
    """(top folder, path relative to the tree) of every C++ file, build trees left out."""
    for top in sorted(os.listdir(tree)):
        top_path = os.path.join(tree, top)
        if top.startswith(".") or not os.path.isdir(top_path):
            continue
        for directory, subdirectories, files in os.walk(top_path):
            # A CMake build tree in the source tree holds generated code.
            if "CMakeCache.txt" in files:
                subdirectories[:] = []
                continue
            subdirectories.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield top, os.path.relpath(os.path.join(directory, name), tree)


def included_folder(tree, table, includer, header):
    """The row that `#include "header"` in the file `includer` reaches."""
    beside = os.path.normpath(os.path.join(os.path.dirname(includer), header))
    if "/" not in header or os.path.exists(os.path.join(tree, beside)):
        return row_of(table, beside.replace(os.sep, "/"))
    return row_of(table, header)


def violations(tree, table):
    found = []
    for _, relative in source_files(tree):
        top = row_of(table, relative.replace(os.sep, "/"))
        if top not in table:
            found.append(f"{relative}: the folder {top}/ has no row in the table of include directions")
            continue
        with open(os.path.join(tree, relative), encoding="utf-8", errors="replace") as lines:
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = included_folder(tree, table, relative, match.group(1))
                if target not in table[top]:
                    others = " ".join(sorted(table[top] - {top})) or "nothing"
                    found.append(f'{relative}:{number}: #include "{match.group(1)}": '
                                 f"{top}/ may not include {target}/ (it may include {others})")
    return found


def self_test():
    table = {"platform/system": {"platform/system"}, "platform/forms": {"platform/forms", "platform/system"},
             "state": {"state", "platform/forms"}, "window": {"window", "state", "platform/forms"},
             "menu": {"menu", "state", "platform/forms"}}
    files = {
        "platform/system/paths.h": "",
        "platform/system/paths.cpp": '#include "paths.h"\n#include "platform/system/paths.h"\n'
                                     '#include "platform/forms/form.h"\n',
        "platform/forms/form.h": '#include "platform/system/paths.h"\n',
        "platform/stray.h": "",
        "state/main_module.h": '#include "platform/forms/form.h"\n#include "platform/system/paths.h"\n',
        "window/program_scroll.h": '#include "state/main_module.h"\n',
        "window/program_scroll.cpp": '#include "window/program_scroll.h"\n#include "program_scroll.moc"\n'
                                     '  #  include "app/main_module.h"\n',
        "menu/utilities_menu.cpp": '// #include "app/x.h" in a comment is no include\n'
                                   '#include "interaction/hover.h"\n#include "../app/start_up.h"\n',
        "stray/code.cpp": '#include "platform/forms/form.h"\n',
    }
    with tempfile.TemporaryDirectory() as tree:
        for name, text in files.items():
            os.makedirs(os.path.join(tree, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(tree, name), "w", encoding="utf-8") as out:
                out.write(text)
        found = sorted(line.split(": ", 1)[0] for line in violations(tree, table))
    expected = ["menu/utilities_menu.cpp:2", "menu/utilities_menu.cpp:3", "platform/stray.h",
                "platform/system/paths.cpp:3", "state/main_module.h:2", "stray/code.cpp",
                "window/program_scroll.cpp:3"]
    if found != expected:
        print(f"the check reported {found}, expected {expected}")
        return 1
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 3:
        sys.exit(__doc__)
    found = violations(argv[1], read_table(argv[2]))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against {argv[2]}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
