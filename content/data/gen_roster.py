#!/usr/bin/env python3
"""Writes roster.txt: the 659 invented members of parliament whom the
shooting gallery sends across its window and the MP chooser lists.

Usage: gen_roster.py [path/to/roster.txt]   (default: roster.txt beside this script)

Every member is made up.  Seats are real constituency names, taken from
roster/constituencies.txt by the part of the kingdom they lie in; each seat
gets a party from that part's share of the house, and a person whose
surname is one of the coined joke surnames of roster/surnames.txt and whose
forenames come from roster/forenames.txt, mostly from the names of that part
(a Welsh seat mostly gets Welsh forenames).
A combination that names somebody well known (roster/deny.txt) is drawn
again.  The seed is fixed, so the same lists always give the same file.

The game counts 417 Labour, 164 Conservative and 78 others from the start
and finds an entry's party by searching it for "Labour" and "Conservative",
so the shares below add up to exactly those figures and no other party's
name holds either word.  Two entries are misspelt on purpose so that they
hold no "MP ", which the gallery's obituary has to cope with.

Python 3 standard library only.  The file is written only when
check_roster.py finds nothing wrong with it.
"""

import os
import random
import sys

import check_roster

HERE = os.path.dirname(os.path.abspath(__file__))
LISTS = os.path.join(HERE, "roster")
SEED = 19970501

# Seats of each part and how the parties share them.
SHARES = {
    "england": {"Labour": 327, "Conservative": 164, "Liberal Democrat": 34,
                "Green": 2, "Independent": 1, "Speaker": 1},
    "scotland": {"Labour": 56, "Liberal Democrat": 10, "Scottish National": 6},
    "wales": {"Labour": 34, "Plaid Cymru": 4, "Liberal Democrat": 2},
    "northern ireland": {"Ulster Unionist": 10, "Democratic Unionist": 3, "Sinn Fein": 2,
                         "UK Unionist": 1, "Alliance": 1, "Independent": 1},
}

# Where the forenames of a part's members come from (weights; the sections of
# forenames.txt).
ORIGINS = {
    "england": {"english": 70, "scottish": 7, "welsh": 5, "irish": 5, "indian": 3,
                "sikh": 2, "muslim": 3, "caribbean": 2, "african": 1.5, "chinese": 0.5,
                "cypriot": 0.5, "polish": 0.5, "jewish": 1},
    "scotland": {"scottish": 72, "english": 15, "irish": 6, "muslim": 3, "indian": 1,
                 "sikh": 1, "polish": 1, "chinese": 1},
    "wales": {"welsh": 72, "english": 25, "muslim": 1, "indian": 1, "caribbean": 1},
    "northern ireland": {"irish": 80, "scottish": 12, "english": 8},
}
# How often a forename comes from its origin's own list; the rest are
# English (many British families of Caribbean, Chinese or Jewish descent
# give English names).  Others 0.8.
OWN_FORENAME = {"indian": 0.9, "sikh": 0.9, "muslim": 0.9, "african": 0.7,
                "cypriot": 0.7, "polish": 0.6, "caribbean": 0.5, "chinese": 0.5,
                "jewish": 0.4}

FEMALE = {"Labour": 0.24, "Conservative": 0.09}  # others 0.12
RT_HON = {"Labour": 0.10, "Conservative": 0.16}  # others 0.06
KNIGHTED = {"Labour": 0.02, "Conservative": 0.14}  # others 0.05; Sir or Dame
REVEREND = {"Democratic Unionist": 0.34}  # others 0.006
SERVED = {"Conservative": 0.025}  # Lt Col or Capt; others 0
DOCTOR, PROFESSOR, COURTESY = 0.05, 0.005, 0.2
SECOND_NAME, INITIAL, MARK, BLANK = 0.1, 0.05, 0.015, 0.06
MARKS = "#^"
INITIALS = "ABCDEFGHJKLMNPRSTW"
MAX_PER_SURNAME = 2

JOINT = " MP For:  "
MISSPELT = (" Mp For:  ", " MPFor:  ")


def read_seats(path):
    """{part: [seat]}; a line "Town: North, South" gives "Town North" and
    "Town South", any other line one seat."""
    seats = {}
    current = None
    with open(path, encoding="ascii") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("["):
                current = seats.setdefault(line.strip("[]").strip(), [])
            elif ":" in line:
                town, parts = line.split(":", 1)
                current.extend(f"{town.strip()} {p.strip()}" for p in parts.split(",") if p.strip())
            else:
                current.append(line)
    return seats


def unique(names):
    seen = set()
    return [n for n in names if not (n in seen or seen.add(n))]


class Names:
    """Draws people from the name lists, never the same full name twice and
    no surname more than MAX_PER_SURNAME times, unused surnames first.  Each
    draw uses the random source of its seat (see member)."""

    def __init__(self, deny):
        self.deny = deny
        self.forenames = {k: unique(v) for k, v in check_roster.read_lists(
            os.path.join(LISTS, "forenames.txt")).items()}
        self.surnames = unique(check_roster.read_lists(
            os.path.join(LISTS, "surnames.txt"))["invented"])
        banned = [s for s in self.surnames if check_roster.name_hash(s) in deny[1]]
        if banned:
            sys.exit(f"surnames.txt holds denied surnames: {', '.join(banned)}")
        self.used = {}
        self.people = set()

    def surname(self, rng, tries=60):
        # Drawn from the whole list and redrawn when taken, rather than picked
        # from what is left, so that one changed member leaves the others as
        # they were unless they happened to draw the same surname.
        pool = self.surnames
        for attempt in range(tries):
            name = rng.choice(pool)
            if self.used.get(name, 0) < (1 if attempt < tries // 2 else MAX_PER_SURNAME):
                return name
        return None

    def person(self, rng, part, female, room, tries=200):
        """Returns (surname, [forenames]) for a member sitting for part whose
        surname and forenames take at most room characters, or None."""
        origins = list(ORIGINS[part])
        for _ in range(tries):
            origin = rng.choices(origins, [ORIGINS[part][o] for o in origins])[0]
            surname = self.surname(rng)
            if surname is None:
                continue
            own = rng.random() < OWN_FORENAME.get(origin, 0.8)
            pool = self.forenames[f"{origin if own else 'english'} {'f' if female else 'm'}"]
            first = rng.choice(pool)
            names = [first]
            if rng.random() < SECOND_NAME:
                second = rng.choice(pool)
                if second != first:
                    names.append(second)
            elif rng.random() < INITIAL:
                names.append(rng.choice(INITIALS))
            if len(surname) + len(" ".join(names)) > room:
                continue
            full = " ".join(names + [surname]).lower()
            if full in self.people or check_roster.denial(names, surname, self.deny):
                continue
            self.people.add(full)
            self.used[surname] = self.used.get(surname, 0) + 1
            return surname, names
        return None


def titles(rng, party, female):
    """Rt Hon first, then at most one rank; Mr, Mrs, Ms and Miss only stand
    alone ("Rt Hon Mr" is not how anybody is written)."""
    out = []
    if rng.random() < RT_HON.get(party, 0.06):
        out.append("Rt Hon")
    if rng.random() < KNIGHTED.get(party, 0.05):
        out.append("Dame" if female else "Sir")
    elif rng.random() < REVEREND.get(party, 0.006):
        out.append("Rev")
    elif rng.random() < SERVED.get(party, 0.0):
        out.append(rng.choice(("Lt Col", "Capt")))
    elif rng.random() < DOCTOR:
        out.append("Dr")
    elif rng.random() < PROFESSOR:
        out.append("Prof")
    elif not out and rng.random() < COURTESY:
        out.append(rng.choice(("Mrs", "Ms", "Ms", "Miss")) if female else "Mr")
    return out


def entry(surname, blank, title_list, forenames, seat, party, joint=JOINT):
    return f"{surname},{blank}{' '.join(title_list + forenames)}{joint}{seat}: {party}"


def member(names, part, seat, party, seed=SEED):
    """One roster entry for the seat, at most 90 characters: when no name
    fits beside a long seat, the titles go first, the last one first.

    Every seat draws from a random source of its own, seeded from the seat's
    name, so a name added to deny.txt redraws that member and leaves the rest
    of the house alone."""
    rng = random.Random(f"{seed} {seat}")
    female = rng.random() < FEMALE.get(party, 0.12)
    mark = rng.choice(MARKS) if rng.random() < MARK else ""
    title_list = titles(rng, party, female)
    blank = " " if rng.random() < BLANK else ""
    while True:
        fixed = len(entry("", blank, title_list + [""], [], seat, party)) + len(mark)
        found = names.person(rng, part, female, check_roster.MAX_CHARS - fixed)
        if found:
            break
        if not title_list:
            sys.exit(f"no name fits beside {seat}: {party}")
        title_list.pop()
    surname, forenames = found
    forenames[0] += mark
    text = entry(surname, blank, title_list, forenames, seat, party)
    return (check_roster.sort_key(surname), " ".join(forenames).lower(), text)


def roster(seed=SEED):
    rng = random.Random(seed)
    deny = check_roster.load_deny()
    names = Names(deny)
    seats = read_seats(os.path.join(LISTS, "constituencies.txt"))
    rows = []
    for part, shares in SHARES.items():
        want = sum(shares.values())
        if len(seats[part]) < want:
            sys.exit(f"{part}: {len(seats[part])} seats listed, {want} needed")
        chosen = rng.sample(seats[part], want)
        parties = [p for p, n in shares.items() for _ in range(n)]
        rng.shuffle(parties)
        rows.extend((*member(names, part, s, p, seed), s) for s, p in zip(chosen, parties))
    # The two misspelt entries, chosen by seat so that they stay put when
    # other members change.
    misspelt = dict(zip(rng.sample(sorted(seat for *_, seat in rows), len(MISSPELT)), MISSPELT))
    rows.sort()
    return [text.replace(JOINT, misspelt[seat], 1) if seat in misspelt else text
            for _, _, text, seat in rows]


def main(argv):
    path = argv[1] if len(argv) > 1 else os.path.join(HERE, "roster.txt")
    data = "".join(f"{line}\n" for line in roster()).encode("ascii")
    faults, report = check_roster.problems(data, check_roster.load_deny())
    if faults:
        print("\n".join(faults))
        return 1
    with open(path, "wb") as f:
        f.write(data)
    print(f"wrote {path}")
    print("\n".join(report))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
