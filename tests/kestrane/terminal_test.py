#!/usr/bin/env python3
"""Drives kestrane at a pseudo-terminal as a person would: the report, the prompt, one key.
After every way the wait can end, the terminal must be as it was: canonical, with echo.

Usage: terminal_test.py PATH-TO-KESTRANE
"""
import os
import shutil
import signal
import sys
import tempfile
import termios
import time

import pexpect

REPORT = ("Destination: Paris, Cost: $250.5\r\n"
          "Destination: Rome, Cost: $100\r\n"
          "Total Cost: $350.5\r\n")
PROMPT = "Press any key to continue . . . "
KEY_AT_A_TIME = termios.ICANON | termios.ECHO


def spawn(program, workdir, arguments=()):
    # The terminal starts with echo on; setting it from this side would race the program.
    return pexpect.spawn(program, list(arguments), cwd=workdir, encoding="latin-1",
                         timeout=10, env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")})


def local_modes(child):
    """The terminal's local modes, read through the pseudo-terminal's master side."""
    return termios.tcgetattr(child.child_fd)[3]


def wait_at_the_prompt(child):
    child.expect_exact(REPORT + PROMPT)
    time.sleep(0.3)
    assert child.isalive(), "it did not wait for a key"
    modes = local_modes(child)
    assert modes & KEY_AT_A_TIME == 0, f"it waits with the terminal unchanged: {modes:o}"


def one_key_ends_the_wait(program, workdir):
    child = spawn(program, workdir)
    wait_at_the_prompt(child)
    child.send("x")  # no Enter
    child.expect(pexpect.EOF)
    modes = local_modes(child)
    child.close()
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"
    # All that follows the prompt is the line end: the key was not echoed.
    assert child.before == "\r\n", f"after the prompt: {child.before!r}"
    assert modes & KEY_AT_A_TIME == KEY_AT_A_TIME, "the terminal is left without canonical mode or echo"


def a_signal_restores_the_terminal(program, workdir, number, send):
    child = spawn(program, workdir)
    wait_at_the_prompt(child)
    send(child)
    child.expect(pexpect.EOF)
    modes = local_modes(child)
    child.close()
    name = signal.Signals(number).name
    assert child.signalstatus == number, f"not ended by {name}: {child.exitstatus}, {child.signalstatus}"
    assert modes & KEY_AT_A_TIME == KEY_AT_A_TIME, f"after {name} the terminal is left changed"


def no_wait_once_output_failed(program, workdir):
    # Standard input is the terminal, so only the failed output can keep it from waiting.
    child = spawn("/bin/sh", workdir, ["-c", f"exec '{program}' >/dev/full"])
    child.expect(pexpect.EOF, timeout=5)
    child.close()
    assert child.exitstatus == 1, f"exit status {child.exitstatus}"
    assert child.before.startswith("kestrane: cannot write the report"), repr(child.before)


def main():
    program = os.path.abspath(sys.argv[1])
    workdir = tempfile.mkdtemp(prefix="kestrane-tty-")
    signals = {
        signal.SIGINT: lambda child: child.sendintr(),  # Ctrl-C
        signal.SIGQUIT: lambda child: child.sendcontrol("\\"),
        signal.SIGTERM: lambda child: os.kill(child.pid, signal.SIGTERM),
        signal.SIGHUP: lambda child: os.kill(child.pid, signal.SIGHUP),
    }
    try:
        with open(os.path.join(workdir, "input.txt"), "wb") as f:
            f.write(b"Paris\n250.5\nRome\n100\n")
        one_key_ends_the_wait(program, workdir)
        print("ok: one key ends the wait and restores the terminal")
        for number, send in signals.items():
            a_signal_restores_the_terminal(program, workdir, number, send)
            print(f"ok: {signal.Signals(number).name} restores the terminal")
        no_wait_once_output_failed(program, workdir)
        print("ok: no wait once the output has failed")
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
