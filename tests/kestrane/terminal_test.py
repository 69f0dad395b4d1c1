#!/usr/bin/env python3
"""Drives kestrane at a pseudo-terminal as a person would: the report, the prompt, one key.

Usage: terminal_test.py PATH-TO-KESTRANE
"""
import os
import shutil
import sys
import tempfile
import time

import pexpect

REPORT = ("Destination: Paris, Cost: $250.5\r\n"
          "Destination: Rome, Cost: $100\r\n"
          "Total Cost: $350.5\r\n")
PROMPT = "Press any key to continue . . . "


def spawn(command, workdir):
    child = pexpect.spawn("/bin/sh", ["-c", command], cwd=workdir, encoding="latin-1",
                          timeout=10, env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")})
    child.setecho(True)
    return child


def one_key_ends_the_wait(program, workdir):
    child = spawn(f"exec '{program}'", workdir)
    child.expect_exact(REPORT + PROMPT)
    time.sleep(0.5)
    assert child.isalive(), "it did not wait for a key"
    child.send("x")  # no Enter
    child.expect(pexpect.EOF)
    child.close()
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"
    # All that follows the prompt is the line end: the key was not echoed.
    assert child.before == "\r\n", f"after the prompt: {child.before!r}"


def ctrl_c_restores_the_terminal(program, workdir):
    # The shell survives the interrupt and shows the settings the program left behind.
    child = spawn(f"trap : INT; '{program}'; echo status=$?; stty -a", workdir)
    child.expect_exact(REPORT + PROMPT)
    time.sleep(0.3)
    child.sendintr()
    child.expect(r"status=(\d+)")
    status = int(child.match.group(1))
    child.expect(pexpect.EOF)
    settings = child.before.split()
    assert status == 128 + 2, f"status {status}: not ended by SIGINT"
    assert "icanon" in settings and "echo" in settings, f"terminal left as: {child.before!r}"


def main():
    program = os.path.abspath(sys.argv[1])
    workdir = tempfile.mkdtemp(prefix="kestrane-tty-")
    try:
        with open(os.path.join(workdir, "input.txt"), "wb") as f:
            f.write(b"Paris\n250.5\nRome\n100\n")
        for check in (one_key_ends_the_wait, ctrl_c_restores_the_terminal):
            check(program, workdir)
            print(f"ok: {check.__name__}")
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
