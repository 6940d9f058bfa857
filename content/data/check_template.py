#!/usr/bin/env python3
"""Checks the shipped pimbo.INI template before it goes out.

Usage: check_template.py [path/to/pimbo.INI]   (default: pimbo.INI beside this script)

The file is read the way the Windows profile functions read it: a line
"[name]" opens a section, "key=value" sets a key, names are compared without
regard to case, and the first occurrence of a section or a key wins.  The
values are raw text to the end of the line, so no INI library is used: the
statements hold characters that such libraries like to reinterpret.

Exits with status 1 and a list of problems when anything is wrong.
"""

import os
import sys

AREAS = ("social", "environment", "europe", "economic", "general", "defence")
TITLE_SECTIONS = ("title1", "title2", "title3")
TITLE_KEYS = [str(k) for k in range(52)]
STANCES = range(-3, 4)
MIN_PER_STANCE = 3
MAX_TEXT_BYTES = 255

PET_KEYS = {
    "health": "100", "popular": "0", "hunger": "50", "selfsuf": "0",
    "social": "0", "environment": "0", "europe": "0", "general": "0",
    "economic": "0", "defence": "0", "startup": "1", "scsav": "0",
    "newsb": "0", "parl": "0", "savtim": "5", "randays": "1",
    "sounds": "1", "loader": "0", "running": "0",
}


def parse(data):
    """Returns ({section: {key: value}}, problems) from the raw bytes."""
    problems = []
    if b"\r" in data:
        problems.append("file has CR characters; use LF line endings only")
    for lineno, raw in enumerate(data.split(b"\n"), 1):
        bad = [b for b in raw if b > 127]
        if bad:
            problems.append(f"line {lineno}: non-ASCII byte 0x{bad[0]:02x}")
    text = data.decode("ascii", errors="replace")

    sections = {}
    current = None  # None before the first section, or the dict of a repeated one
    for lineno, line in enumerate(text.split("\n"), 1):
        stripped = line.strip()
        if not stripped or stripped.startswith(";"):
            continue
        if stripped.startswith("["):
            if not stripped.endswith("]"):
                problems.append(f"line {lineno}: unterminated section header")
                current = None
                continue
            name = stripped[1:-1].strip().lower()
            if name in sections:
                problems.append(f"line {lineno}: section [{name}] repeated; the first one wins")
                current = {}  # collect into a throwaway dict
            else:
                current = sections.setdefault(name, {})
            continue
        if "=" not in stripped:
            problems.append(f"line {lineno}: neither a section, a key nor a comment")
            continue
        if current is None:
            problems.append(f"line {lineno}: key outside any section")
            continue
        key, value = line.split("=", 1)
        key = key.strip().lower()
        value = value.strip()
        if not key:
            problems.append(f"line {lineno}: empty key name")
            continue
        if key in current:
            problems.append(f"line {lineno}: key {key} repeated; the first one wins")
            continue
        current[key] = (value, lineno)
    return sections, problems


def as_int(value):
    try:
        return int(value)
    except ValueError:
        return None


def check_value_text(where, value, problems):
    """A statement or title: non-empty, one raw line, short, with ` for apostrophes."""
    if not value:
        problems.append(f"{where}: empty")
        return
    if len(value.encode("ascii", errors="replace")) > MAX_TEXT_BYTES:
        problems.append(f"{where}: {len(value)} bytes, more than {MAX_TEXT_BYTES}")
    if value[0] in "=[":
        problems.append(f"{where}: starts with {value[0]!r}")
    if "'" in value:
        problems.append(f"{where}: straight apostrophe, write ` instead")


def check(sections):
    problems = []
    counts = {}

    pet = sections.get("pimbo1")
    if pet is None:
        problems.append("section [pimbo1] missing")
    else:
        for key, want in PET_KEYS.items():
            got = pet.get(key, (None, 0))[0]
            if got != want:
                problems.append(f"[pimbo1] {key} is {got!r}, a new pet needs {want!r}")
    name = sections.get("configuration", {}).get("name", (None, 0))[0]
    if name != "Pimbo Ploxby":
        problems.append(f"[Configuration] Name is {name!r}, expected 'Pimbo Ploxby'")

    seen = {}  # statement text (case-folded) -> where it first appeared
    for area in AREAS:
        texts = sections.get(area)
        stances = sections.get(area + "s")
        if texts is None or stances is None:
            problems.append(f"area {area}: section [{area}] or [{area}s] missing")
            continue
        n = as_int(texts.get("number", ("", 0))[0])
        if n is None or n < 1:
            problems.append(f"[{area}] number missing or not a positive integer")
            continue
        wanted = {str(i) for i in range(1, n + 1)}
        extra_texts = set(texts) - wanted - {"number"}
        extra_stances = set(stances) - wanted
        if extra_texts:
            problems.append(f"[{area}] keys beyond 1..{n}: {sorted(extra_texts)}")
        if extra_stances:
            problems.append(f"[{area}s] keys beyond 1..{n}: {sorted(extra_stances)}")
        per_stance = {s: 0 for s in STANCES}
        for i in range(1, n + 1):
            key = str(i)
            if key not in texts:
                problems.append(f"[{area}] statement {key} missing")
            else:
                value, lineno = texts[key]
                check_value_text(f"[{area}] {key} (line {lineno})", value, problems)
                folded = value.casefold()
                if folded in seen:
                    problems.append(f"[{area}] {key} (line {lineno}) repeats {seen[folded]}")
                else:
                    seen[folded] = f"[{area}] {key}"
            if key not in stances:
                problems.append(f"[{area}s] stance {key} missing")
                continue
            stance = as_int(stances[key][0])
            if stance is None or stance not in STANCES:
                problems.append(f"[{area}s] {key}: stance {stances[key][0]!r} is not -3..3")
                continue
            per_stance[stance] += 1
        for s, c in per_stance.items():
            if c < MIN_PER_STANCE:
                problems.append(f"area {area}: only {c} statements at stance {s}, need {MIN_PER_STANCE}")
        counts[area] = (n, per_stance)

    for name in TITLE_SECTIONS:
        section = sections.get(name)
        if section is None:
            problems.append(f"section [{name}] missing")
            continue
        if sorted(section, key=lambda k: (len(k), k)) != TITLE_KEYS:
            missing = [k for k in TITLE_KEYS if k not in section]
            extra = [k for k in section if k not in TITLE_KEYS]
            problems.append(f"[{name}] must hold exactly keys 0..51; missing {missing}, extra {extra}")
        parts = {}
        for key, (value, lineno) in section.items():
            check_value_text(f"[{name}] {key} (line {lineno})", value, problems)
            folded = value.casefold()
            if folded in parts:
                problems.append(f"[{name}] {key} (line {lineno}) repeats key {parts[folded]}")
            else:
                parts[folded] = key
        counts[name] = len(section)
    return counts, problems


def main(argv):
    path = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "pimbo.INI")
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        print(f"cannot read {path}: {e}", file=sys.stderr)
        return 1
    sections, problems = parse(data)
    counts, more = check(sections)
    problems += more
    if problems:
        print(f"{path}: {len(problems)} problem(s)", file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        return 1
    for area in AREAS:
        n, per = counts[area]
        spread = " ".join(f"{s:+d}:{c}" for s, c in per.items())
        print(f"{area:12} {n:3} statements  stances {spread}")
    for name in TITLE_SECTIONS:
        print(f"{name:12} {counts[name]:3} parts")
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
