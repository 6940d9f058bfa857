#!/usr/bin/env python3
"""Every quoted include of the sources names one file, whichever include root
the compiler looks in first, and no two of the programs' include roots hold a
folder of the same name, so "media/PixelBuffer.h" can only mean one thing.

    include_paths.py SOURCE_DIR
"""
import os
import re
import sys

# The folders the build adds to the include path (target_include_directories
# in the CMake files), the file's own folder aside.
ROOTS = ["core", "app", "desktop", "launcher", "saver", "content/art", "tests", "fuzz",
         "bench", "bench/floor"]
# Made by the build into the build tree.
GENERATED = re.compile(r"^moc_\w+\.cpp$")


def main():
    top = sys.argv[1]
    problems = []
    for root in ROOTS:
        if not os.path.isdir(os.path.join(top, root)):
            problems.append(f"the include root {root} is not there")
    program_roots = ["core", "app", "desktop", "launcher"]
    seen = {}
    for root in program_roots:
        for entry in sorted(os.listdir(os.path.join(top, root))):
            if os.path.isdir(os.path.join(top, root, entry)):
                if entry in seen:
                    problems.append(f"{root}/{entry} and {seen[entry]}/{entry} share a name")
                seen[entry] = root
    includes = 0
    for folder, dirs, names in os.walk(top):
        dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
        for name in names:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                    if not match or GENERATED.match(match.group(1)):
                        continue
                    includes += 1
                    wanted = match.group(1)
                    found = {os.path.realpath(os.path.join(folder, wanted))}
                    found |= {os.path.realpath(os.path.join(top, root, wanted)) for root in ROOTS}
                    found = {f for f in found if os.path.isfile(f)}
                    where = f"{os.path.relpath(path, top)}:{number}: \"{wanted}\""
                    if not found:
                        problems.append(f"{where} names no file")
                    elif len(found) > 1:
                        files = ", ".join(sorted(os.path.relpath(f, top) for f in found))
                        problems.append(f"{where} could be {files}")
    for problem in problems:
        print(problem)
    print(f"{includes} includes looked at, {len(problems)} problems")
    return 1 if problems or includes == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
