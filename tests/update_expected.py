#!/usr/bin/env python3
"""Rewrites the expected output of every case folder of the given tables from the built
programs, through the case driver's --update. A case whose run fails is left as it is and
named; the others are rewritten all the same, and the run then fails, naming each case left.

Usage: update_expected.py --driver RUN_CASE.PY --cases PROGRAM CASES-FOLDER [--cases ...]
"""
import argparse
import os
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--cases", nargs=2, action="append", required=True,
                        metavar=("PROGRAM", "FOLDER"))
    args = parser.parse_args()
    left = []
    for program, folder in args.cases:
        for name in sorted(os.listdir(folder)):
            case = os.path.join(folder, name)
            if not os.path.isdir(case):
                continue
            result = subprocess.run([sys.executable, args.driver, "--program", program,
                                     "--case", case, "--update"])
            if result.returncode != 0:
                left.append(f"{os.path.basename(program)}: {name}")
    if left:
        print(f"NOT UPDATED, {len(left)} case(s): " + ", ".join(left))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
