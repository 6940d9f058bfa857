#!/usr/bin/python3
"""Prints the pet window as a screen reader sees it through AT-SPI (role,
name, description, focusable), then presses a few controls through their
accessible actions and prints the events a screen reader is sent.
Run by check.sh, which gives it a display and a session bus of its own."""

import sys
import time

import pyatspi
from gi.repository import GLib


def find_app(name, tries=50):
    for _ in range(tries):
        for app in pyatspi.Registry.getDesktop(0):
            if app and app.name == name:
                return app
        time.sleep(0.2)
    return None


def dump(node, depth=0):
    focusable = node.getState().contains(pyatspi.STATE_FOCUSABLE)
    print("  " * depth + f"[{node.getRoleName()}] name={node.name!r} "
          f"desc={node.description!r}" + (" focusable" if focusable else ""))
    for child in node:
        if child is not None:
            dump(child, depth + 1)


def find(node, name):
    if node.name == name:
        return node
    for child in node:
        if child is not None:
            found = find(child, name)
            if found:
                return found
    return None


app = find_app("Pocketmin")
if app is None:
    sys.exit("the pet is not on the accessibility bus")
pet = next(w for w in app if w.name == "Pocketmin")
dump(pet)

events = []
pyatspi.Registry.registerEventListener(
    lambda e: events.append((e.type, e.any_data if isinstance(e.any_data, str) else "")),
    "object:text-changed:insert", "object:property-change:accessible-name")

presses = ["Popularity", "Popularity", "Health", "Vote for", "Government job generator"]


def press_next():
    if not presses:
        pyatspi.Registry.stop()
        return False
    name = presses.pop(0)
    print("press", name)
    find(pet, name).queryAction().doAction(0)
    return True


GLib.timeout_add(700, press_next)
GLib.timeout_add(10000, pyatspi.Registry.stop)
pyatspi.Registry.start()
for event in events:
    print(*event, sep="  ")
