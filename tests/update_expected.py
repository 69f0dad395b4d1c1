#!/usr/bin/env python3
"""Rewrites the expected output of every case folder of the given tables from the built
programs, through the case driver's --update.

Each case it rewrites is named with its first change, as the lines it removed and added, so
that a case whose meaning the change turned into another shows at once. A change that most
cases of a table share (a hunk, as its removed and added lines, found in at least half of
the table's rewritten cases and in at least two: the menu's new line, say) would hide that
in every case alike: such a common change is told once, with the number of cases it
touches, and each case then with its first change beyond it, or as having only the common
change. The rewritten cases are named again at the end. A case whose output is unchanged is
left untouched. A case whose run fails is left as it is and named; the others are rewritten
all the same, and the run then fails, naming each case left.

Given --windows-command-line TOOL, the driver rewrites the cases' expected-windows.txt that
ask for the version or the usage too, from TOOL (the Windows usage, written natively); a case
whose only change is there is named as rewritten like the others.

Given --manual PAGE PROGRAM, it rewrites the manual page's generated blocks (its examples of
what the program writes, marked as manual_test.py says) from PROGRAM too, and names each page
it rewrote.

Usage: update_expected.py --driver RUN_CASE.PY --cases PROGRAM CASES-FOLDER [--cases ...]
                          [--windows-command-line TOOL] [--manual PAGE PROGRAM ...]
"""
import argparse
import os
import subprocess
import sys

import manual_test

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from changes import first_changed_line, hunks, shown  # noqa: E402

# How many lines of each side of a change are shown.
SHOWN_LINES = 3


def read_if_present(path):
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def show_hunk(removed, added):
    for word, lines in (("removed", removed), ("added", added)):
        if not lines:
            print(f"    {word}: nothing")
        for line in lines[:SHOWN_LINES]:
            print(f"    {word}: {shown(line)}")
        if len(lines) > SHOWN_LINES:
            print(f"    {word}: ... {len(lines) - SHOWN_LINES} line(s) more")


def common_changes(changes):
    """The hunks, as removed and added lines, that at least half of the rewritten cases and
    at least two hold, in the order the cases first show them. `changes` maps each case to
    its hunks (None for a case that had no expected output)."""
    holders = {}
    for case_hunks in changes.values():
        for change in dict.fromkeys(hunk[1:] for hunk in case_hunks or []):
            holders[change] = holders.get(change, 0) + 1
    return {change: count for change, count in holders.items()
            if count >= 2 and 2 * count >= len(changes)}


def report_rewrites(program, changes):
    """Tells each rewritten case of one table of `program` by its first change that is not
    common."""
    common = common_changes(changes)
    for number, (change, count) in enumerate(common.items(), 1):
        print(f"common change {number} of {len(common)} to {program}'s cases, in {count} of "
              f"the {len(changes)} rewritten:")
        show_hunk(*change)
    for label, case_hunks in changes.items():
        if case_hunks is None:
            print(f"rewrote {label}: it had no expected.txt")
            continue
        own = [hunk for hunk in case_hunks if hunk[1:] not in common]
        if not own:
            print(f"rewrote {label}: only the common change")
            continue
        line, removed, added = own[0]
        beyond = " beyond the common" if common else ""
        print(f"rewrote {label}, first change{beyond} at line {line}:")
        show_hunk(removed, added)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--cases", nargs=2, action="append", required=True,
                        metavar=("PROGRAM", "FOLDER"))
    parser.add_argument("--windows-command-line", metavar="TOOL")
    parser.add_argument("--manual", nargs=2, action="append", default=[],
                        metavar=("PAGE", "PROGRAM"))
    args = parser.parse_args()
    passed_on = (["--windows-command-line", args.windows_command_line]
                 if args.windows_command_line else [])
    # The driver writes to the same output: each line must be out before it starts.
    sys.stdout.reconfigure(line_buffering=True)
    rewritten, left = [], []
    for program, folder in args.cases:
        changes = {}
        for name in sorted(os.listdir(folder)):
            case = os.path.join(folder, name)
            if not os.path.isdir(case):
                continue
            label = f"{os.path.basename(program)}: {name}"
            expected = os.path.join(case, "expected.txt")
            on_windows = os.path.join(case, "expected-windows.txt")
            old = read_if_present(expected)
            old_on_windows = read_if_present(on_windows)
            result = subprocess.run([sys.executable, args.driver, "--program", program,
                                     "--case", case, "--update"] + passed_on)
            if result.returncode != 0:
                left.append(label)
                continue
            new = read_if_present(expected)
            new_on_windows = read_if_present(on_windows)
            if new != old:
                changes[label] = None if old is None else hunks(old, new)
                rewritten.append(label)
            if new_on_windows != old_on_windows:
                windows_label = f"{label} (expected-windows.txt)"
                changes[windows_label] = hunks(old_on_windows, new_on_windows)
                rewritten.append(windows_label)
        # Told once the whole table has run, since what is common shows only then.
        report_rewrites(os.path.basename(program), changes)
    for page, program in args.manual:
        if manual_test.update(page, program):
            print(f"rewrote the generated blocks of {os.path.basename(page)}")
            rewritten.append(os.path.basename(page))
    if rewritten:
        print(f"REWRITTEN, {len(rewritten)} case(s): " + ", ".join(rewritten))
    else:
        print("No expected output changed.")
    if left:
        print(f"NOT UPDATED, {len(left)} case(s): " + ", ".join(left))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
