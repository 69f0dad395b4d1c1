#!/usr/bin/env python3
"""Drives kestrane at a pseudo-terminal as a person would: the report, the prompt, one key.
After every way the wait can end, the terminal must be as it was: canonical, with echo.
Beyond that: keys typed early are dropped, Ctrl-Z and fg in a shell leave it waiting for one
key, a signal ignored at the start stays ignored, and a non-blocking terminal is waited on.

Usage: terminal_test.py PATH-TO-KESTRANE
"""
import fcntl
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


def spawn(program, workdir, arguments=(), preexec=None):
    def start():
        # As a shell starts it: Python's children inherit SIGPIPE ignored.
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)
        if preexec:
            preexec()

    # The terminal starts with echo on; setting it from this side would race the program.
    return pexpect.spawn(program, list(arguments), cwd=workdir, encoding="latin-1",
                         timeout=10, env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")},
                         preexec_fn=start)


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


def ends_by_the_key_alone(child):
    """Sends one key, no Enter: the wait must end with the key unechoed, status 0."""
    child.send("x")
    child.expect(pexpect.EOF)
    modes = local_modes(child)
    child.close()
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"
    assert "x" not in child.before, f"the key was echoed: {child.before!r}"
    assert modes & KEY_AT_A_TIME == KEY_AT_A_TIME, "the terminal is left changed"


def keys_typed_early_are_dropped(program, workdir):
    # A report longer than the terminal's buffer holds the program back until it is read,
    # so the key is surely typed before the prompt comes.
    with open(os.path.join(workdir, "input.txt"), "wb") as f:
        f.write(b"A destination with a name long enough to fill lines\n1\n" * 300)
    child = spawn(program, workdir)
    child.send("e")
    child.expect_exact(PROMPT)
    time.sleep(0.3)
    assert child.isalive(), "a key typed before the prompt ended the wait"
    ends_by_the_key_alone(child)


def ignored_signal_stays_ignored(program, workdir):
    child = spawn(program, workdir,
                  preexec=lambda: signal.signal(signal.SIGUSR1, signal.SIG_IGN))
    wait_at_the_prompt(child)
    os.kill(child.pid, signal.SIGUSR1)
    time.sleep(0.3)
    assert child.isalive(), "SIGUSR1, ignored when it started, ended it"
    ends_by_the_key_alone(child)


def non_blocking_terminal_is_waited_on(program, workdir):
    def non_blocking():
        fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)

    child = spawn(program, workdir, preexec=non_blocking)
    wait_at_the_prompt(child)
    ends_by_the_key_alone(child)


def stopped_and_continued_in_a_shell(program, workdir):
    # Only a shell with job control stops a job on Ctrl-Z and continues it with fg.
    shell = pexpect.spawn("bash", ["--norc", "--noprofile", "-i"], cwd=workdir,
                          encoding="latin-1", timeout=10,
                          env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "PS1": "$ ",
                               "TERM": "dumb"})
    shell.expect_exact("$ ")
    shell.sendline(f"'{program}'")
    shell.expect_exact(REPORT + PROMPT)
    time.sleep(0.3)
    shell.sendcontrol("z")
    shell.expect("Stopped")
    shell.expect_exact("$ ")
    shell.sendline("fg")
    shell.expect_exact(program)
    time.sleep(0.3)
    modes = local_modes(shell)
    assert modes & KEY_AT_A_TIME == 0, f"after fg it waits with the terminal unchanged: {modes:o}"
    shell.send("x")
    shell.expect_exact("$ ")
    assert "x" not in shell.before, f"after fg the key was echoed: {shell.before!r}"
    shell.sendline("echo status $?")
    shell.expect(r"status (\d+)")
    status = shell.match.group(1)
    shell.sendline("exit")
    shell.expect(pexpect.EOF)
    shell.close()
    assert status == "0", f"exit status {status}"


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
    # Every other signal whose default is to end the process.
    for number in (signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM,
                   signal.SIGPROF, signal.SIGPIPE, signal.SIGXCPU, signal.SIGRTMIN):
        signals[number] = lambda child, number=number: os.kill(child.pid, number)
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
        stopped_and_continued_in_a_shell(program, workdir)
        print("ok: after Ctrl-Z and fg in a shell it still waits for one key")
        ignored_signal_stays_ignored(program, workdir)
        print("ok: a signal ignored at the start stays ignored")
        non_blocking_terminal_is_waited_on(program, workdir)
        print("ok: a non-blocking terminal is waited on")
        keys_typed_early_are_dropped(program, workdir)
        print("ok: keys typed before the prompt are dropped")
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
