#!/usr/bin/env python3
"""Checks that every library includes only its own headers and those of the
libraries it may use.

Each folder with a `pomelo_library(<name> DEPS ...)` call is one library. A
library may include a header of another library only when that library is in
its DEPS, directly or through a library it lists (a PUBLIC link carries the
whole chain). Shared test builds link with --no-undefined, which catches a
call into a library outside the DEPS, but not a header-only use (an inline
function, a template, a constant): this check does, so the DEPS lists stay the
true order of the libraries.

It also checks that the DEPS lists form no circle and prints the order of the
libraries, bottom to top, with --order.

Usage: check_layers.py [--root DIR] [--order]
Exit status 0 when clean, 1 with one line per offending include.
"""

import argparse
import os
import re
import sys

LIBRARY_CALL = re.compile(r"pomelo_library\(\s*([A-Za-z0-9_]+)((?:[^()]|\([^()]*\))*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# Folders that hold no library sources of the game itself.
SKIPPED_TOP = {"build", "tests", "bench", "fuzz", "content", "docs", "scripts", "cmake", "third_party", ".git"}


def find_libraries(root):
    """Returns {folder (relative, '/'-separated): (name, [deps])}."""
    libraries = {}
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        top = rel.split("/")[0]
        if top in SKIPPED_TOP:
            dirs[:] = []
            continue
        dirs.sort()
        if "CMakeLists.txt" not in files or rel == ".":
            continue
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = f.read()
        match = LIBRARY_CALL.search(text)
        if not match:
            continue
        words = match.group(2).split()
        deps = words[words.index("DEPS") + 1:] if "DEPS" in words else []
        libraries[rel] = (match.group(1), [d for d in deps if "::" not in d and not d.startswith("$")])
    return libraries


def owner(path, folders):
    """The library folder a file belongs to: the deepest library folder above it."""
    best = None
    for folder in folders:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def closure(name, deps_of):
    seen = set()
    stack = list(deps_of.get(name, []))
    while stack:
        dep = stack.pop()
        if dep in seen:
            continue
        seen.add(dep)
        stack.extend(deps_of.get(dep, []))
    return seen


def order(deps_of):
    """Libraries bottom to top; raises ValueError naming a circle."""
    done, placed, visiting = [], set(), []

    def visit(name):
        if name in placed:
            return
        if name in visiting:
            circle = visiting[visiting.index(name):] + [name]
            raise ValueError("DEPS circle: " + " -> ".join(circle))
        visiting.append(name)
        for dep in sorted(deps_of.get(name, [])):
            if dep in deps_of:
                visit(dep)
        visiting.pop()
        placed.add(name)
        done.append(name)

    for name in sorted(deps_of):
        visit(name)
    return done


def check(root):
    libraries = find_libraries(root)
    folders = sorted(libraries)
    name_of = {folder: lib[0] for folder, lib in libraries.items()}
    deps_of = {lib[0]: lib[1] for lib in libraries.values()}
    allowed = {name: closure(name, deps_of) for name in deps_of}
    problems = []
    for folder in folders:
        name = name_of[folder]
        for sub, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for file in sorted(files):
                if not file.endswith((".h", ".cpp", ".inl")):
                    continue
                path = os.path.relpath(os.path.join(sub, file), root).replace(os.sep, "/")
                if owner(path, folders) != folder:
                    continue  # a nested library's file
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for header in INCLUDE.findall(text):
                    target = owner(header, folders)
                    if target is None or target == folder:
                        continue
                    used = name_of[target]
                    if used not in allowed[name]:
                        line = text[:text.find(header)].count("\n") + 1
                        problems.append(f"{path}:{line}: {name} includes {header} of {used}, "
                                        f"which its DEPS do not reach")
    return problems, deps_of


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--order", action="store_true", help="print the libraries bottom to top")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    problems, deps_of = check(root)
    try:
        layers = order(deps_of)
    except ValueError as circle:
        problems.append(str(circle))
        layers = []
    for problem in problems:
        print(problem, file=sys.stderr)
    if args.order:
        for name in layers:
            print(name)
    if problems:
        print(f"{len(problems)} layering problem(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
