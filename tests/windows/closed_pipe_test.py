#!/usr/bin/env python3
"""Runs a program of the Windows build under wine with its output into a pipe whose reader
goes away after the first line, as `kestrane.exe | more` quit early does: the program must
end with status 1 and one line on standard error that names a broken pipe.

Usage: closed_pipe_test.py WINE kestrane|morvidant PROGRAM
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lib"))
import texts  # noqa: E402

# Enough output that the pipe's buffer fills long before the program is done.
LEGS = 30000


def main():
    wine, program, path = sys.argv[1:4]
    with tempfile.TemporaryDirectory(prefix="closed-pipe-") as folder:
        typed = b""
        if program == "kestrane":
            with open(os.path.join(folder, "input.txt"), "w", encoding="ascii") as f:
                f.write("".join(f"City{number}\n{number}\n" for number in range(LEGS)))
        else:
            typed = b"C\n" * LEGS
        with open(os.path.join(folder, "typed"), "wb") as f:
            f.write(typed)
        with open(os.path.join(folder, "typed"), "rb") as stdin:
            child = subprocess.Popen([wine, os.path.abspath(path)], cwd=folder, stdin=stdin,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            child.stdout.readline()
            child.stdout.close()
            errors = child.stderr.read()
            status = child.wait(timeout=120)
    expected = texts.WRITE_FAILURE[program] + b"Broken pipe"
    if status != 1 or errors.rstrip(b"\r\n") != expected:
        print(f"FAILED: status {status}, standard error {errors!r}; expected status 1 and "
              f"{expected!r}")
        return 1
    print(f"ok: {program} into a pipe whose reader has gone: status 1, a broken pipe")
    return 0


if __name__ == "__main__":
    sys.exit(main())
