#!/usr/bin/env python3
"""Runs morvidant.exe under wine at a console, as a Windows user would: each answer is typed
only once its prompt shows, so a prompt not shown before the program waits fails the test;
names typed with accents must be found and listed as typed; the whole screen is compared at
the end.

Usage: wine_terminal_test.py PATH-TO-MORVIDANT.EXE
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from wine_terminal import WineConsole, as_shown  # noqa: E402

MENU = ("MORVIDANT\nA. Add a basic system\nB. Add a component to a system\nC. Display all\n"
        "D. Quit\n")

# What the program shows, and what the person types (Enter is a CR) once it shows.
DIALOGUE = [
    (MENU + "Option: ", "A"),
    ("Enter system name: ", "Zürich Büro"),
    ("Ok, system added.\n" + MENU + "Option: ", "b"),
    ("Enter system name where to add component: ", "Zürich Büro"),
    ("Enter component name to add to the system: ", "Écran 27″ – São Paulo"),
    ("Ok, component added to system.\n" + MENU + "Option: ", "B"),
    ("Enter system name where to add component: ", "Zurich Buro"),
    ("Enter component name to add to the system: ", "Lampe"),
    ("The system does not exist.\n" + MENU + "Option: ", "C"),
    ("ORDER CONTENT: \nZürich Büro\n\tÉcran 27″ – São Paulo\n" + MENU + "Option: ", "D"),
]


def main():
    console = WineConsole(os.path.abspath(sys.argv[1]), os.getcwd())
    transcript = ""
    for shown, typed in DIALOGUE:
        if not console.wait_for(shown):
            print(f"FAILED: {shown[-45:]!r} never showed; the screen: {console.shown()!r}")
            sys.exit(1)
        transcript += shown + typed + "\n"  # the console echoes what is typed
        console.type(typed + "\r")
    status = console.finish()
    failed = False
    if console.shown().rstrip("\n") != as_shown(transcript).rstrip("\n"):
        print(f"FAILED: the screen differs:\n{console.shown()!r}\nexpected:\n{as_shown(transcript)!r}")
        failed = True
    if status != 0:
        print(f"FAILED: exit status {status}")
        failed = True
    if not failed:
        print("ok: a whole session at a console, accented names listed as typed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
