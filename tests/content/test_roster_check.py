#!/usr/bin/env python3
"""The roster check: the shipped roster passes it, and a surname that is not
one of the invented ones (a plain word, a place) is refused
even when every other rule holds."""

import os
import sys
import unittest

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "data")
sys.path.insert(0, DATA)

import check_roster  # noqa: E402


def roster_bytes():
    with open(os.path.join(DATA, "roster.txt"), "rb") as f:
        return f.read()


class RosterCheck(unittest.TestCase):
    def setUp(self):
        self.deny = check_roster.load_deny()
        self.invented = check_roster.load_invented()

    def test_the_shipped_roster_passes(self):
        faults, report = check_roster.problems(roster_bytes(), self.deny, self.invented)
        self.assertEqual(faults, [])
        self.assertTrue(report[0].startswith("659 entries: 417 Labour, 164 Conservative, 78 others"))

    def test_every_invented_surname_is_a_coinage_of_its_own(self):
        # No two spellings of one name, and none on the deny-list.
        folded = [s.casefold() for s in self.invented]
        self.assertEqual(len(folded), len(set(folded)))
        denied = [s for s in self.invented if check_roster.name_hash(s) in self.deny[1]]
        self.assertEqual(denied, [])

    def test_a_surname_from_outside_the_invented_list_is_refused(self):
        lines = roster_bytes().decode("ascii").split("\n")
        first_surname = lines[0].split(",", 1)[0]
        # Names that sort before the first entry, so that no other rule fires.
        for surname in ("Aardvark", "Abbeydale"):
            with self.subTest(surname=surname):
                changed = "\n".join([surname + lines[0][len(first_surname):]] + lines[1:])
                faults, _ = check_roster.problems(changed.encode("ascii"), self.deny, self.invented)
                self.assertEqual(
                    faults, [f"line 1: surname {surname} is not one of the invented surnames"])


if __name__ == "__main__":
    unittest.main()
