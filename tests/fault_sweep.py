#!/usr/bin/env python3
"""Runs a program's fault twin on one case with every allocation failed in turn.

Usage: fault_sweep.py --program TWIN --case NAME [--emulator wine --windows]

The twin (tests/faults) fails the N-th allocation, once or from then on: every allocation
of the program where the C library lets the twin replace malloc (glibc), the C and C++
libraries' own included, else every one through operator new. A first run fails
none and counts them; then each N from 1 to that count runs in both modes. Every run must end
by itself, with no block left unfreed and nothing else on standard error, and write what the
programs promise when memory runs out:
- kestrane: the report lines written before it, then only "Error: Not enough memory for the
  trip in input.txt", status 1, no pause;
- morvidant: the dialogue in which exactly the answers and additions that needed the failed
  memory were lost, each with "Not enough memory: nothing was added.", status 0.
"""
import argparse
import itertools
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import texts  # noqa: E402
from wine_run import ran_nothing, say_running_once_more  # noqa: E402

# The longest text that a standard string holds without memory of its own.
SHORT_TEXT = 15

# Trips: each the content of input.txt.
TRIPS = {
    # Short destinations: the destination and cost lines need no memory of their own.
    "short-trip": b"Paris\n250.5\nRome\n100\n",
    # Long destinations, CR LF, a cost that only the stream reads, and a missing last cost.
    "long-trip": (b"Paris, Gare de Lyon, by the night train\r\n250.5\r\n"
                  b"Vienna Hauptbahnhof and on to the hills\r\n1e400 is far too much\r\n"
                  b"Rome, the Termini station at last"),
    # Lines of blanks too long for a short string, held until it shows whether they are data:
    # a destination and its cost line before Rome, and none after its cost.
    "blank-lines-trip": (b"Paris\n250.5\n" + b" " * 40 + b"\n" + b"\t" * 20 + b"\nRome\n100\n"
                         + b" " * 30 + b"\n\n\t\n"),
    # The same as UTF-16 with a mark, as PowerShell writes it: converted as it is read.
    "utf16-trip": b"\xff\xfe" + ("Z\u00fcrich, Hauptbahnhof and the lake shore\r\n12.5\r\n"
                                 "Krak\u00f3w\r\n7.25").encode("utf-16-le"),
}

# Sessions: the lines typed, each without its line end.
SESSIONS = {
    "short-names": [b"A", b"Rack", b"B", b"Rack", b"Fan", b"B", b"Desk", b"Lamp", b"a", b"Desk",
                    b"C", b"D"],
    "long-names": [b"A", b"Graphics workstation for the studio", b"b",
                   b"Graphics workstation for the studio",
                   b"Mechanical keyboard with a number pad", b"B",
                   b"A system nobody has ordered yet", b"Lamp",
                   b"An option far too long to be one", b"C", b"D"],
    # B whose first answer needs memory, and the input ends at its second: the loss must not
    # be told, for the second answer never came; nor told before it is read.
    "b-ended-at-its-second-answer": [b"B", b"A system nobody has ordered yet"],
}


def failing(chosen):
    """The hook for the dialogue's model that fails, among its operations counted from 0
    (each answer read, and each addition), those that `chosen(index)` picks and that need
    memory of their own: every addition, and an answer too long for a short string."""
    count = itertools.count()

    def runs_out(answer):
        index = next(count)
        return chosen(index) and (answer is None or len(answer) > SHORT_TEXT)
    return runs_out


def check_kestrane(case, normal, result):
    """Returns a complaint about a run that ran out of memory, or None."""
    if result.returncode != 1:
        return f"exit status {result.returncode}, expected 1"
    if not result.stdout.endswith(texts.NO_MEMORY_LINE):
        return "it does not end with the memory error line"
    written = result.stdout[:-len(texts.NO_MEMORY_LINE)]
    legs = normal[:normal.index(texts.TOTAL_LABEL)]
    if not legs.startswith(written) or (written and not written.endswith(b"\n")):
        return "what comes before the error line is not whole lines of the report"
    return None


def morvidant_outcomes(case):
    """The dialogues in which memory runs out at each operation in turn: "once" alone, or
    "onward" from it."""
    lines = SESSIONS[case]
    operations = []

    def counting(answer):
        operations.append(answer)
        return False

    texts.morvidant_transcript(lines, counting)
    outcomes = {"once": set(), "onward": set()}
    for first in range(len(operations)):
        outcomes["once"].add(texts.morvidant_transcript(
            lines, failing(lambda index: index == first)))
        outcomes["onward"].add(texts.morvidant_transcript(
            lines, failing(lambda index: index >= first)))
    return outcomes


def check_morvidant(case, normal, result, outcomes, mode):
    if result.returncode != 0:
        return f"exit status {result.returncode}, expected 0"
    # A loss may show nothing: an answer lost just before the input ends.
    if result.stdout == normal and normal not in outcomes[mode]:
        return "nothing was lost"
    if result.stdout not in outcomes[mode]:
        return "the dialogue is none of those in which the answers or additions that needed memory were lost"
    return None


REPORT = re.compile(rb"\Afaults: (\d+) allocations, (-?\d+) live blocks\r?\n\Z")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--case", required=True)
    parser.add_argument("--emulator")
    parser.add_argument("--windows", action="store_true")
    args = parser.parse_args()

    kestrane = args.case in TRIPS
    command = [os.path.abspath(args.program)]
    if args.emulator:
        command = args.emulator.split() + command
    workdir = tempfile.mkdtemp(prefix="fault-sweep-")
    try:
        if kestrane:
            with open(os.path.join(workdir, "input.txt"), "wb") as f:
                f.write(TRIPS[args.case])
            typed = b""
        else:
            typed = texts.as_typed(SESSIONS[args.case])
            outcomes = morvidant_outcomes(args.case)

        def run(number, mode):
            environment = dict(os.environ, FAULT_REPORT="1", FAULT_ALLOCATION=str(number),
                               FAULT_MODE=mode)
            result = subprocess.run(command, cwd=workdir, input=typed, capture_output=True,
                                    env=environment, timeout=60)
            if args.emulator and ran_nothing(result):
                # Seen once in CI under wine. Every run here is deterministic, so a fault of
                # the program's would come again.
                say_running_once_more(f"{args.case}, allocation {number} failing {mode}")
                result = subprocess.run(command, cwd=workdir, input=typed,
                                        capture_output=True, env=environment, timeout=60)
            if args.windows:
                result.stdout = result.stdout.replace(b"\r\n", b"\n")
            return result

        first = run(0, "once")
        report = REPORT.match(first.stderr)
        if first.returncode != 0 or not report or int(report.group(2)) != 0:
            print(f"FAILED: the run without faults: status {first.returncode}, "
                  f"stderr {first.stderr!r}")
            return 1
        allocations = int(report.group(1))
        normal = first.stdout
        if kestrane:
            normal = normal[:normal.index(texts.PAUSE_PROMPT)]
        else:
            expected = texts.morvidant_transcript(SESSIONS[args.case])
            if normal != expected:
                print(f"FAILED: the run without faults differs: {normal!r}")
                return 1
        print(f"{allocations} allocations without faults")

        failures = 0
        for mode in ("once", "onward"):
            for number in range(1, allocations + 1):
                result = run(number, mode)
                report = REPORT.match(result.stderr)
                if result.returncode < 0:
                    complaint = f"ended by signal {-result.returncode}"
                elif not report:
                    complaint = (f"status {result.returncode}, standard error holds "
                                 f"{result.stderr!r}")
                elif int(report.group(2)) != 0:
                    complaint = f"{report.group(2).decode()} blocks left unfreed"
                elif kestrane:
                    complaint = check_kestrane(args.case, normal, result)
                else:
                    complaint = check_morvidant(args.case, normal, result, outcomes, mode)
                if complaint:
                    failures += 1
                    print(f"FAILED: allocation {number} failing {mode}: {complaint}")
                    print(f"  stdout: {result.stdout!r}")
        print(f"{2 * allocations} runs with faults, {failures} failed")
        return 1 if failures else 0
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
