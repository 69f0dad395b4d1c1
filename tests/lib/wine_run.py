#!/usr/bin/env python3
"""Runs a test program of the Windows build under wine, as CTest would, with one difference:
a run that ended with status 1 and wrote nothing at all, neither on standard output nor on
standard error, is run once more, and the log says so. (`.ci/run` lists every such rerun
after the Windows tests, since CTest shows the output of passing tests nowhere else.)

Under a loaded machine wine now and then fails to start a program and ends with status 1
without a word. A test program always writes something when it runs (GoogleTest its
summary, a fuzz replay each input's name), so such a run is no verdict of the test: a real
failure writes its reason, and comes again. Any other status, a crash's among them, is the
test's verdict.

Usage: wine_run.py WINE PROGRAM [ARGUMENT ...]
"""
import subprocess
import sys


def ran_nothing(result):
    """Whether `result`, of a run under wine, is wine's failure to start the program: status
    1, and nothing written at all."""
    return result.returncode == 1 and not result.stdout and not result.stderr


def say_running_once_more(what):
    """Says in the log that a run of `what` is run once more, as .ci/run finds it."""
    print(f"wine ran nothing (status 1); running it once more: {what}", flush=True)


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
    if ran_nothing(result):
        say_running_once_more(" ".join(command[1:]))
        result = run(command)
    sys.exit(result.returncode)


if __name__ == "__main__":
    main()
