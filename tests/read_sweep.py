#!/usr/bin/env python3
"""Runs a program with its input failing after each byte offset in turn (POSIX).

Usage: read_sweep.py kestrane|morvidant TWIN --read-fault LIBRARY

TWIN is the program's dynamically linked test twin; LIBRARY, preloaded, makes every read
after the first N bytes fail with EIO (tests/faults/ReadFault.cpp): input.txt for kestrane,
standard input for morvidant. Each N is run twice: with the error there for good, and with
it happening once, the reads after it succeeding again from byte N on (for kestrane, the
C library's read then returns the bytes before the error with its error indicator set). A
read error ends the reading wherever it happens, whether or not it would come again, so
both runs must give the same. For every N from 0 to the input's length, only what was read
whole before the error is data:
- kestrane reports exactly the records whose two lines ended within the N bytes, as it
  reports a file that holds only them, then "Error: Cannot read input.txt to its end" and
  the pause, status 1. With N = 0 the file's first read fails: a read error all the same,
  "Error: Cannot read input.txt to its end" alone, status 1, and no pause, since nothing of
  the trip was read (a folder named input.txt, whose first read fails too, is the open
  error: tests/kestrane/cases/input-is-a-directory).
- morvidant acts on exactly the answers whose lines ended within the N bytes, ends the
  console's line at the next prompt and reports the error, status 1; unless D came first.
Each input is swept in every encoding that the programs read: UTF-8, with its mark and
without, and UTF-16 and UTF-32 with their marks. A session that ends with Ctrl-Z and more
bytes after it is swept too: a fault after the Ctrl-Z is never met.
"""
import argparse
import itertools
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import texts  # noqa: E402

READ_ERROR = texts.MORVIDANT_READ_FAILURE + b"Input/output error\n"

# Trips, as their lines: a CR LF, a cost with words after it, and a last destination
# without its cost line or a line end.
TRIP_LINES = ["Paris\r", "250.5", "Rome", "100 euros", "Vienna", "89.99", "Oslo"]
# A session, as its lines: D comes last, so a fault before it always cuts something.
SESSION_LINES = ["A", "Workstation\r", "B", "Workstation", "Keyboard", "C", "D"]
# The same without D, ended by Ctrl-Z; the bytes after it would be answers if it were none.
CTRL_Z_SESSION_LINES = SESSION_LINES[:-1]
AFTER_CTRL_Z = b"\x1aA\nDesk\nD\n"

# The encodings: a name, the mark, and Python's codec.
ENCODINGS = [("utf-8", b"", "utf-8"), ("utf-8 with a mark", b"\xef\xbb\xbf", "utf-8"),
             ("utf-16-le", b"\xff\xfe", "utf-16-le"), ("utf-16-be", b"\xfe\xff", "utf-16-be"),
             ("utf-32-le", b"\xff\xfe\x00\x00", "utf-32-le"),
             ("utf-32-be", b"\x00\x00\xfe\xff", "utf-32-be")]


def encodings(lines):
    """Each encoding of `lines` joined by LF: its name, its bytes, and where each line's end
    stops (the last line's too when it is empty, that is when the text ends with LF)."""
    text = "\n".join(lines)
    for name, mark, codec in ENCODINGS:
        data = mark + text.encode(codec)
        ends, at = [], len(mark)
        for line in lines[:-1]:
            at += len((line + "\n").encode(codec))
            ends.append(at)
        yield name, data, ends


def run(command, folder, environment, typed=b""):
    result = subprocess.run(command, cwd=folder, input=typed, capture_output=True,
                            env=dict(os.environ, **environment), timeout=60)
    return result.returncode, result.stdout, result.stderr


# How the error at the N-th byte behaves: there for good, or once only.
MODES = ["persistent", "once"]


def preload(library, after, mode, **more):
    return dict({"LD_PRELOAD": library, "READ_FAULT_AFTER": str(after), "READ_FAULT_MODE": mode,
                 "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") +
                 ":verify_asan_link_order=0"}, **more)


def sweep_kestrane(args):
    failures = runs = 0
    with tempfile.TemporaryDirectory(prefix="read-sweep-") as folder:
        trip = os.path.join(folder, "input.txt")

        def report_of(content):
            with open(trip, "wb") as f:
                f.write(content)
            return run([args.twin], folder, {})[1]

        for name, data, ends in encodings(TRIP_LINES):
            for after in range(len(data) + 1):
                # The records whose cost lines ended within `after` bytes, as a UTF-8 file.
                whole = sum(1 for end in ends[1::2] if end <= after)
                if after == 0:
                    expected = (1, texts.CUT_SHORT_LINE, b"")
                else:
                    kept = "".join(line + "\n" for line in TRIP_LINES[:2 * whole]).encode()
                    report = report_of(kept)
                    assert report.endswith(texts.PAUSE), report
                    expected = (1, report[:-len(texts.PAUSE)] + texts.CUT_SHORT_LINE
                                + texts.PAUSE, b"")
                with open(trip, "wb") as f:
                    f.write(data)
                for mode in MODES:
                    got = run([args.twin], folder, preload(args.read_fault, after, mode))
                    runs += 1
                    if got != expected:
                        failures += 1
                        print(f"FAILED: {name}, failing {mode} after {after} bytes: "
                              f"got {got!r}, expected {expected!r}")
            # A read made once the end has been met fails: the trip was read whole all the
            # same, so its report is the whole one.
            whole_report = report_of("".join(line + "\n" for line in TRIP_LINES).encode())
            with open(trip, "wb") as f:
                f.write(data)
            got = run([args.twin], folder, preload(args.read_fault, 0, "after-end"))
            runs += 1
            if got != (0, whole_report, b""):
                failures += 1
                print(f"FAILED: {name}, failing a read after the end: got {got!r}, "
                      f"expected {(0, whole_report, b'')!r}")
    return runs, failures


def sweep_morvidant(args):
    failures = runs = 0
    # Each session: its name, its bytes, where each answer's line ends, and where the Ctrl-Z
    # that ends it stands (None when D ends it).
    sessions = [(name, data, ends, None)
                for name, data, ends in encodings(SESSION_LINES + [""])]
    ctrl_z_ends = list(itertools.accumulate(len(line) + 1 for line in CTRL_Z_SESSION_LINES))
    typed = "".join(line + "\n" for line in CTRL_Z_SESSION_LINES).encode()
    sessions.append(("ctrl-z", typed + AFTER_CTRL_Z, ctrl_z_ends, len(typed)))
    with tempfile.TemporaryDirectory(prefix="read-sweep-") as folder:
        for name, typed, ends, ctrl_z in sessions:
            lines = SESSION_LINES if ctrl_z is None else CTRL_Z_SESSION_LINES
            for after in range(len(typed) + 1):
                whole = sum(1 for end in ends if end <= after)
                read = "".join(line + "\n" for line in lines[:whole]).encode()
                transcript = texts.morvidant_transcript(texts.typed_lines(read))
                # D read whole, or the Ctrl-Z read: the fault is never met.
                if (whole == len(lines)) if ctrl_z is None else after > ctrl_z:
                    expected = (0, transcript, b"")
                else:
                    expected = (1, transcript, READ_ERROR)
                for mode in MODES:
                    environment = preload(args.read_fault, after, mode,
                                          READ_FAULT_INPUT="standard")
                    got = run([args.twin], folder, environment, typed)
                    runs += 1
                    if got != expected:
                        failures += 1
                        print(f"FAILED: {name}, failing {mode} after {after} bytes: "
                              f"got {got!r}, expected {expected!r}")
    return runs, failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["kestrane", "morvidant"])
    parser.add_argument("twin")
    parser.add_argument("--read-fault", required=True)
    args = parser.parse_args()
    args.twin = os.path.abspath(args.twin)
    sweep = sweep_kestrane if args.kind == "kestrane" else sweep_morvidant
    runs, failures = sweep(args)
    print(f"{runs} runs with a read fault, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
