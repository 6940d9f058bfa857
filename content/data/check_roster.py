#!/usr/bin/env python3
"""Checks roster.txt, the list of members the shooting gallery and the MP
chooser load, before it goes out.

Usage: check_roster.py [path/to/roster.txt]   (default: roster.txt beside this script)

The game takes two things from an entry: the party, by a plain case-sensitive
search of the whole entry for "Labour" and then "Conservative", and the name,
by cutting the entry at its first "MP " and swapping the parts around the
first comma.  Its counters start at 417 Labour, 164 Conservative and 78
others whatever the file holds, so the file has to agree with them exactly.

An entry reads

    Surname,Titles Forenames MP For:  Constituency: Party

with or without a blank after the comma.  Every member is invented, and so
is every surname: each must come from the list of coined joke surnames in
roster/surnames.txt, so that no entry can name a real person.  Exactly two entries are misspelt on
purpose so that they hold no "MP " at all ("Mp For:" and "MPFor:"); the game
must cope with them, so they stay.

Exits with status 1 and one line per fault when anything is wrong; otherwise
prints the counts and exits with 0.
"""

import collections
import hashlib
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DENY_FILE = os.path.join(HERE, "roster", "deny.txt")
INVENTED_FILE = os.path.join(HERE, "roster", "surnames.txt")

ENTRIES = 659
LABOUR, CONSERVATIVE = "Labour", "Conservative"
PARTY_COUNTS = {LABOUR: 417, CONSERVATIVE: 164}
OTHERS = ENTRIES - sum(PARTY_COUNTS.values())
OTHER_PARTIES = (
    "Liberal Democrat", "Ulster Unionist", "Scottish National", "Plaid Cymru",
    "Democratic Unionist", "Sinn Fein", "Green", "Independent", "UK Unionist",
    "Alliance", "Speaker",
)
MAX_CHARS = 90
DEVIANTS = 2

# Titles come before the forenames, "Rt Hon" first.  Listed longest first so
# the pattern never takes "Ms" out of "Mrs".
RANKS = ("Lt Col", "Capt", "Sir", "Dame", "Prof", "Rev", "Dr", "Miss", "Mrs", "Ms", "Mr")
TITLES = r"(?:Rt Hon )?(?:(?:" + "|".join(re.escape(r) for r in RANKS) + r") )?"
SURNAME = r"[A-Z][A-Za-z]+(?:-[A-Z][A-Za-z]+)*"
# A forename may carry one mark after it; a later one may be a bare initial.
FORENAMES = r"[A-Z][a-z]+[#^]?(?: (?:[A-Z][a-z]+[#^]?|[A-Z]))*"
SEAT = r"[A-Z][A-Za-z-]*(?: [A-Za-z][A-Za-z-]*)*"
PARTY = "|".join(re.escape(p) for p in (LABOUR, CONSERVATIVE) + OTHER_PARTIES)


def entry_pattern(joint):
    return re.compile(
        rf"^(?P<surname>{SURNAME}),(?P<blank> ?)(?P<titles>{TITLES})"
        rf"(?P<forenames>{FORENAMES}) {joint}  (?P<seat>{SEAT}): (?P<party>{PARTY})$")


ENTRY = entry_pattern(r"MP For:")
DEVIANT = entry_pattern(r"(?:Mp For:|MPFor:)")


def read_lists(path):
    """Reads a file of "[section]" headers and names separated by commas or
    line ends; "#" starts a comment.  Returns {section: [names]} in file order."""
    sections = {}
    current = None
    with open(path, encoding="ascii") as f:
        for lineno, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1].strip(), [])
                continue
            if current is None:
                raise ValueError(f"{path}:{lineno}: names before the first [section]")
            current.extend(n.strip() for n in line.split(",") if n.strip())
    return sections


def name_hash(name):
    """The deny-list's form of a name: the first 16 hex digits of the SHA-256
    of the name in lower case with single blanks."""
    return hashlib.sha256(" ".join(name.split()).lower().encode()).hexdigest()[:16]


def load_deny(path=DENY_FILE):
    """Returns (hashes of denied full names, hashes of denied surnames)."""
    lists = read_lists(path)
    return set(lists.get("people", [])), set(lists.get("surnames", []))


def load_invented(path=INVENTED_FILE):
    """The coined surnames a member may bear."""
    return set(read_lists(path).get("invented", []))


def plain_forenames(forenames):
    """The forenames without marks, as a list of words."""
    return [w.rstrip("#^") for w in forenames.split()]


def denial(forenames, surname, deny):
    """Returns why the name is denied, or None.  forenames is a list of
    words without titles or marks.  Every forename is tried with the
    surname, alone and with the forenames after it, so neither a middle name
    ("Alan Gordon Brown") nor a name of three words ("Iain Duncan Smith")
    slips through."""
    people, surnames = deny
    if name_hash(surname) in surnames:
        return f"surname {surname} is on the deny-list"
    for i, name in enumerate(forenames):
        for candidate in (f"{name} {surname}", " ".join(forenames[i:] + [surname])):
            if name_hash(candidate) in people:
                return f"{candidate} is on the deny-list"
    return None


def sort_key(surname):
    return surname.casefold()


def parse(entry):
    """Returns (match, deviant) for an entry, match None when it fits neither form."""
    m = ENTRY.match(entry)
    if m:
        return m, False
    m = DEVIANT.match(entry)
    return m, m is not None


def problems(data, deny, invented=None):
    """Returns (problems, report lines) for the raw bytes of a roster file.
    invented: the surnames allowed (default: roster/surnames.txt)."""
    if invented is None:
        invented = load_invented()
    faults, report = [], []
    if data.startswith(b"\xef\xbb\xbf"):
        faults.append("file starts with a byte order mark")
    if b"\r" in data:
        faults.append("file has CR characters; use LF line endings only")
    if not data.endswith(b"\n"):
        faults.append("file does not end with a line end")
    # Reported once above; taken out so that every line is not reported again.
    text = data.removeprefix(b"\xef\xbb\xbf").replace(b"\r", b"").decode("ascii", errors="replace")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()

    if len(lines) != ENTRIES:
        faults.append(f"{len(lines)} entries, want {ENTRIES}")

    parties = collections.Counter()
    deviants = []
    seen_entries, seen_names, seen_seats = {}, {}, {}
    previous = None
    blanks = marks = 0
    for n, entry in enumerate(lines, 1):
        where = f"line {n}"
        if entry == "":
            faults.append(f"{where}: blank line")
            continue
        bad = [c for c in entry if not " " <= c <= "~" or c == "`"]
        if bad:
            faults.append(f"{where}: character {bad[0]!r} outside printable ASCII or a grave accent")
        if len(entry) > MAX_CHARS:
            faults.append(f"{where}: {len(entry)} characters, at most {MAX_CHARS}")
        if entry != entry.strip():
            faults.append(f"{where}: leading or trailing blanks")

        has_lab, has_con = LABOUR in entry, CONSERVATIVE in entry
        if has_lab and has_con:
            faults.append(f"{where}: holds both {LABOUR} and {CONSERVATIVE}")
        party = CONSERVATIVE if has_con else LABOUR if has_lab else None

        if entry in seen_entries:
            faults.append(f"{where}: repeats line {seen_entries[entry]}")
        seen_entries.setdefault(entry, n)

        m, deviant = parse(entry)
        if m is None:
            faults.append(f"{where}: not in the entry format: {entry}")
            parties[party or "(unparsed)"] += 1
            continue
        if deviant:
            deviants.append((n, entry))
        # The name is cut at the first "MP ": one more would cut it short.
        if entry.count("MP ") != (0 if deviant else 1):
            faults.append(f"{where}: \"MP \" {entry.count('MP ')} times")

        # The words may only stand as the party itself, so the game's
        # substring search and the party field always agree.
        if party is not None and (m["party"] != party or entry.count(party) != 1):
            faults.append(f"{where}: \"{party}\" outside the party field")
        parties[m["party"] if party is None else party] += 1

        surname = m["surname"]
        names = plain_forenames(m["forenames"])
        full = " ".join(names + [surname]).lower()
        if full in seen_names:
            faults.append(f"{where}: the same name as line {seen_names[full]}")
        seen_names.setdefault(full, n)
        if m["seat"] in seen_seats:
            faults.append(f"{where}: seat {m['seat']} already held on line {seen_seats[m['seat']]}")
        seen_seats.setdefault(m["seat"], n)
        why = denial(names, surname, deny)
        if why:
            faults.append(f"{where}: {why}")
        if surname not in invented:
            faults.append(f"{where}: surname {surname} is not one of the invented surnames")

        key = sort_key(surname)
        if previous is not None and key < previous[1]:
            faults.append(f"{where}: {surname} sorts before {previous[0]} on the line above")
        previous = (surname, key)
        blanks += m["blank"] == " "
        marks += m["forenames"] != " ".join(names)

    for party, want in PARTY_COUNTS.items():
        if parties[party] != want:
            faults.append(f"{parties[party]} {party} entries, want {want}")
    others = sum(c for p, c in parties.items() if p not in PARTY_COUNTS)
    if others != OTHERS:
        faults.append(f"{others} entries of other parties, want {OTHERS}")
    if len(deviants) != DEVIANTS:
        faults.append(f"{len(deviants)} entries without \"MP \", want {DEVIANTS}")

    report.append(f"{len(lines)} entries: {parties[LABOUR]} {LABOUR}, "
                  f"{parties[CONSERVATIVE]} {CONSERVATIVE}, {others} others")
    for party, count in sorted(parties.items(), key=lambda pc: (-pc[1], pc[0])):
        if party not in PARTY_COUNTS:
            report.append(f"  {count:3d} {party}")
    report.append(f"{blanks} with a blank after the comma, {marks} with a marked forename, "
                  f"longest {max(map(len, lines), default=0)} characters")
    for n, entry in deviants:
        report.append(f"without \"MP \" on purpose, line {n}: {entry}")
    return faults, report


def main(argv):
    if len(argv) > 2 and argv[1] == "--hash":
        print(name_hash(" ".join(argv[2:])))
        return 0
    path = argv[1] if len(argv) > 1 else os.path.join(HERE, "roster.txt")
    with open(path, "rb") as f:
        data = f.read()
    faults, report = problems(data, load_deny())
    if faults:
        for fault in faults:
            print(f"{path}: {fault}")
        return 1
    print("\n".join(report))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
