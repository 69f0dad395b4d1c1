#!/usr/bin/env python3
"""Runs a test program of the Windows build under wine, as CTest would, with one difference:
a run that wrote nothing at all, neither on standard output nor on standard error, is run
once more, and the log says so.

Under a loaded machine wine now and then fails to start a program and ends with status 1
without a word. A test program always writes something when it runs (GoogleTest its
summary, a fuzz replay each input's name), so such a run is no verdict of the test: a real
failure writes its reason, and comes again.

Usage: wine_run.py WINE PROGRAM [ARGUMENT ...]
"""
import subprocess
import sys


def run(command):
    result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True)
    sys.stdout.buffer.write(result.stdout)
    sys.stdout.buffer.flush()
    sys.stderr.buffer.write(result.stderr)
    sys.stderr.buffer.flush()
    return result


def main():
    command = sys.argv[1:]
    result = run(command)
    if result.returncode != 0 and not result.stdout and not result.stderr:
        print(f"wine ran nothing (status {result.returncode}); running it once more", flush=True)
        result = run(command)
    sys.exit(result.returncode)


if __name__ == "__main__":
    main()
