#!/usr/bin/env python3
"""Rewrites the expected output of every case folder of the given tables from the built
programs, through the case driver's --update.

Each case it rewrites is named with its first changed line, as it was and as it is now, so
that a case whose meaning the change turned into another shows at once; the rewritten ones
are named again at the end. A case whose output is unchanged is left untouched. A case whose
run fails is left as it is and named; the others are rewritten all the same, and the run
then fails, naming each case left.

Usage: update_expected.py --driver RUN_CASE.PY --cases PROGRAM CASES-FOLDER [--cases ...]
"""
import argparse
import os
import subprocess
import sys

# How much of a changed line is shown.
SHOWN_WIDTH = 160


def read_if_present(path):
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def lines_of(output):
    """The lines of `output`, each with its LF (the last one without, when it has none)."""
    lines = output.split(b"\n")
    return [line + b"\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])


def first_changed_line(old, new):
    """The first line, numbered from 1, where `old` and `new` differ, and that line in each
    (None where that output has no such line). Lines keep their line ends, so that a line
    end gained or lost shows too."""
    old_lines, new_lines = lines_of(old), lines_of(new)
    number = 0
    while (number < len(old_lines) and number < len(new_lines)
           and old_lines[number] == new_lines[number]):
        number += 1
    def line(lines):
        return lines[number] if number < len(lines) else None
    return number + 1, line(old_lines), line(new_lines)


def shown(line):
    """A line as text, every control character and undecodable byte visible."""
    if line is None:
        return "(no such line)"
    text = repr(line.decode("utf-8", errors="backslashreplace"))
    return text if len(text) <= SHOWN_WIDTH else text[:SHOWN_WIDTH] + "..."


def report_rewrite(label, old, new):
    if old is None:
        print(f"rewrote {label}: it had no expected.txt")
        return
    number, was, now = first_changed_line(old, new)
    print(f"rewrote {label}, first changed at line {number}:")
    print(f"    was: {shown(was)}")
    print(f"    now: {shown(now)}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--cases", nargs=2, action="append", required=True,
                        metavar=("PROGRAM", "FOLDER"))
    args = parser.parse_args()
    # The driver writes to the same output: each line must be out before it starts.
    sys.stdout.reconfigure(line_buffering=True)
    rewritten, left = [], []
    for program, folder in args.cases:
        for name in sorted(os.listdir(folder)):
            case = os.path.join(folder, name)
            if not os.path.isdir(case):
                continue
            label = f"{os.path.basename(program)}: {name}"
            expected = os.path.join(case, "expected.txt")
            old = read_if_present(expected)
            result = subprocess.run([sys.executable, args.driver, "--program", program,
                                     "--case", case, "--update"])
            if result.returncode != 0:
                left.append(label)
                continue
            new = read_if_present(expected)
            if new != old:
                report_rewrite(label, old, new)
                rewritten.append(label)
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
