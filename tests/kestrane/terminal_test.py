#!/usr/bin/env python3
"""Drives kestrane at a pseudo-terminal as a person would: the report, the prompt, one key.
After every way the wait can end, the terminal must be as it was: canonical, with echo.
Beyond that: keys typed early are dropped, and the rest of a key of several bytes too; Ctrl-Z
puts the terminal back while it is stopped, each time, and fg (also after `&`) leaves it
waiting for one key; SIGCONT sets the wait's settings again, but never after the key; a flood
of SIGTSTP does no harm, nor SIGTERM in a flood of SIGCONT; a signal ignored at the start
stays ignored, Ctrl-Z's too; ended from behind, it leaves what was typed to the shell; a
standard output that cannot be written (a full disk, or the terminal itself opened
read-only) ends it at once; and a non-blocking terminal is waited on without spinning.
Brought back to the front by bash's fg without a SIGCONT, it sets the terminal again by
itself; in the background it leaves the terminal with the shell's settings, whole; started
where it may not take the terminal (SIGTTOU blocked in the background, another session's
terminal) it does not wait.

Each scenario runs alone, in a folder of its own (tests/lib/scenarios.py):
Usage: terminal_test.py --list | SCENARIO PATH-TO-KESTRANE
"""
import contextlib
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time

import pexpect

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lib"))
import texts  # noqa: E402
from scenarios import Scenarios  # noqa: E402
from terminal import PATIENCE, wait_until, whole_settings  # noqa: E402

# The report of the trip that input.txt holds, and the prompt, as the terminal shows them.
TRIP_LEGS = [(b"Paris", 250.5), (b"Rome", 100)]
REPORT = texts.report(TRIP_LEGS).decode("latin-1").replace("\n", "\r\n")
PROMPT = texts.PAUSE_PROMPT.decode("latin-1")
TRIP = b"".join(b"%s\n%s\n" % (name, texts.written_cost(cost)) for name, cost in TRIP_LEGS)
KEY_AT_A_TIME = termios.ICANON | termios.ECHO


def spawn(program, workdir, arguments=(), preexec=None, environment=None):
    def start():
        # As a shell starts it: Python's children inherit SIGPIPE ignored.
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)
        if preexec:
            preexec()

    # The terminal starts with echo on; setting it from this side would race the program.
    return pexpect.spawn(program, list(arguments), cwd=workdir, encoding="latin-1",
                         timeout=PATIENCE,
                         env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                              **(environment or {})},
                         preexec_fn=start)


def local_modes(child):
    """The terminal's local modes, read through the pseudo-terminal's master side."""
    return termios.tcgetattr(child.child_fd)[3]


def wait_at_the_prompt(child):
    child.expect_exact(REPORT + PROMPT)
    waits_once_settled(child.pid, child.child_fd, "it waits for a key at the prompt")


def waits_key_at_a_time(fd):
    return termios.tcgetattr(fd)[3] & KEY_AT_A_TIME == 0


def set_for_one_key(child):
    """Waits for the prompt and then for the terminal to be set for one key. The setting
    drops what was typed before it takes effect, so a key sent from then on is read."""
    child.expect_exact(REPORT + PROMPT)
    wait_until(lambda: waits_key_at_a_time(child.child_fd), "it sets the terminal for one key")


def process_file(pid, name):
    """The text of /proc/PID/NAME, or None once the process has been reaped: the file is gone
    (FileNotFoundError) or, reaped between the open and the read, empty of its process
    (ProcessLookupError)."""
    try:
        with open(f"/proc/{pid}/{name}", encoding="ascii") as f:
            return f.read()
    except (FileNotFoundError, ProcessLookupError):
        return None


def process_status(pid):
    """The fields of /proc/PID/status, or None once the process has been reaped."""
    text = process_file(pid, "status")
    if text is None:
        return None
    return dict(line.split(":", 1) for line in text.splitlines() if ":" in line)


def process_state(pid):
    """The process's state letter: S sleeps (in the wait), T is stopped, Z has ended."""
    status = process_status(pid)
    return status["State"].split()[0] if status else None


def waiting_for_a_key(pid, fd):
    """True once `pid` sleeps, with no signal left to handle, at the terminal of master `fd`
    set for one key: that is, it is blocked in its read, and a key sent now reaches it. False
    while it runs, and once it has ended."""
    status = process_status(pid)
    if status is None or status["State"].split()[0] != "S":
        return False
    pending = int(status["SigPnd"], 16) | int(status["ShdPnd"], 16)
    return pending == 0 and waits_key_at_a_time(fd)


def ended(pid):
    """Whether `pid` has ended: reaped, or a zombie."""
    return process_state(pid) in (None, "Z")


def waits_once_settled(pid, fd, what):
    """Waits until `pid` either waits for a key or has ended, however long a loaded machine
    takes to get there, and fails unless it waits: a signal it was sent has then been handled,
    and a key typed early has been dropped or read."""
    wait_until(lambda: ended(pid) or waiting_for_a_key(pid, fd), what)
    assert not ended(pid), f"it ended instead: {what}"


def processor_seconds(pid):
    """The processor time that `pid` has used, in user and system mode. (A zombie keeps its
    figures until it is reaped.)"""
    text = process_file(pid, "stat")
    assert text is not None, f"process {pid} has been reaped: it did not wait"
    fields = text.rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def interactive_shell(command, arguments, workdir):
    """An interactive shell in a pseudo-terminal, at its first prompt, `$ `."""
    shell = pexpect.spawn(command, arguments, cwd=workdir, encoding="latin-1",
                          timeout=PATIENCE,
                          env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "PS1": "$ ",
                               "TERM": "dumb"})
    shell.expect_exact("$ ")
    return shell


def last_status(shell):
    """The exit status of the shell's last command, as the shell reports it."""
    shell.sendline("echo status $?")
    shell.expect(r"status (\d+)")
    status = shell.match.group(1)
    shell.sendline("exit")
    shell.expect(pexpect.EOF)
    shell.close()
    return status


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


# Destinations that would drive the terminal if it were sent them as they are: the title set
# and the screen cleared, the bell, the cursor moved back or to the row's start, DEL, the C1
# form of ESC [ in UTF-8; a Tab, which only moves to the next stop, stays. The first line
# fills the output's 4,096-byte buffer up to the C2 of a C1 control: a write cuts it there.
CONTROL_LEGS = [(b"X" * (4095 - len(texts.DESTINATION_LABEL)) + b"\xc2\x9b2J cut", 7),
                (b"\x1b]0;title\x07\x1b[2J", 1), (b"bell\x07 and back\x08space", 2),
                (b"a lone\rCR", 3), (b"DEL\x7f", 4), (b"CSI\xc2\x9b2J and NEL\xc2\x85", 5),
                (b"Tab\tkept", 6)]


# Bytes 80 to 9F that belong to no UTF-8 character: CSI, OSC and ST as 8-bit controls, and a
# cp1252 file's ellipsis and quotation marks, each shown as <9B> and the rest. The bytes 80 to
# 9F of valid characters stay, also where the output's buffer cuts one (after its 80); so do
# the Latin-1 byte E9 and the E2 of a character left cut, whose 80 is then a byte alone.
C1_BYTE_LEGS = [(b"X" * (4094 - len(texts.DESTINATION_LABEL)) + b"\xe2\x80\x9cquoted\xe2\x80\x9d",
                 1),
                (b"x\x9b2Jy", 2), (b"\x9d0;TITLE\x9c", 3), (b"caf\xe9 \x85 \x93cp1252\x94", 4),
                (b"\xe2\x80 cut", 5), (b"NEL\xc2\x85 and \xe2\x82\xac", 6)]


def controls_in_destinations_are_shown_visibly(program, workdir, legs=CONTROL_LEGS, lang=None):
    with open(os.path.join(workdir, "input.txt"), "wb") as f:
        f.write(b"".join(b"%s\n%d\n" % leg for leg in legs))
    child = spawn(program, workdir, environment={"LANG": lang} if lang else None)
    child.expect_exact(PROMPT)
    report = texts.shown_at_a_terminal(texts.report(legs))
    shown = child.before
    assert shown == report.decode("latin-1").replace("\n", "\r\n"), f"shown: {shown!r}"
    wait_until(lambda: waits_key_at_a_time(child.child_fd), "it sets the terminal for one key")
    ends_by_the_key_alone(child)
    assert child.before == "\r\n", f"after the prompt: {child.before!r}"


def keys_typed_early_are_dropped(program, workdir):
    # A report longer than the terminal's buffer holds the program back until it is read,
    # so the key is surely typed before the prompt comes.
    with open(os.path.join(workdir, "input.txt"), "wb") as f:
        f.write(b"A destination with a name long enough to fill lines\n1\n" * 300)
    child = spawn(program, workdir)
    child.send("e")
    child.expect_exact(PROMPT)
    waits_once_settled(child.pid, child.child_fd,
                       "a key typed before the prompt is dropped, and it waits for one")
    ends_by_the_key_alone(child)


def ignored_signal_stays_ignored(program, workdir):
    child = spawn(program, workdir,
                  preexec=lambda: signal.signal(signal.SIGUSR1, signal.SIG_IGN))
    wait_at_the_prompt(child)
    os.kill(child.pid, signal.SIGUSR1)
    waits_once_settled(child.pid, child.child_fd,
                       "SIGUSR1, ignored when it started, leaves it waiting")
    ends_by_the_key_alone(child)


def waiting_in(shell, command):
    """Runs `command` (the program) from `shell` and waits until it shows the report and waits
    for a key; the process id of the job in front."""
    shell.sendline(command)
    shell.expect_exact(REPORT + PROMPT)
    pid = os.tcgetpgrp(shell.child_fd)
    wait_until(lambda: waiting_for_a_key(pid, shell.child_fd), "it waits for a key")
    return pid


def ctrl_z_ignored_at_the_start_stays_ignored(program, workdir):
    """Started with SIGTSTP ignored, under a shell whose Ctrl-Z would stop a job: Ctrl-Z
    stops nothing, and the key after it ends the wait."""
    shell = interactive_shell("dash", ["-i"], workdir)
    ignored = ("import os, signal, sys; signal.signal(signal.SIGTSTP, signal.SIG_IGN); "
               "os.execv(sys.argv[1], sys.argv[1:])")
    pid = waiting_in(shell, f"'{sys.executable}' -c '{ignored}' '{program}'")
    shell.sendcontrol("z")
    shell.send("x")
    shell.expect_exact("$ ")
    assert shell.before == "\r\n", f"after Ctrl-Z and the key: {shell.before!r}"
    status = last_status(shell)
    assert status == "0", f"exit status {status}"


def non_blocking_terminal_is_waited_on(program, workdir):
    def non_blocking():
        fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)

    child = spawn(program, workdir, preexec=non_blocking)
    wait_at_the_prompt(child)
    # Waiting must sleep until the key comes: a read and a poll that both return at once
    # would spin, and take as much processor time as the wait takes.
    wall_start, processor_start = time.monotonic(), processor_seconds(child.pid)
    time.sleep(2)
    processor = processor_seconds(child.pid) - processor_start
    wall = time.monotonic() - wall_start
    assert processor < wall / 10, f"it spins: {processor:.2f} s of processor in {wall:.2f} s"
    ends_by_the_key_alone(child)


def one_key_ends_the_job(shell, when):
    """Sends one key to the job in front of `shell`: the wait must end, the key unechoed,
    the job's status 0."""
    shell.send("x")
    shell.expect_exact("$ ")
    assert "x" not in shell.before, f"{when} the key was echoed: {shell.before!r}"
    status = last_status(shell)
    assert status == "0", f"exit status {status}"


def stopped_and_continued_in_a_shell(program, workdir):
    # Only a shell with job control stops a job on Ctrl-Z and continues it with fg.
    shell = interactive_shell("bash", ["--norc", "--noprofile", "-i"], workdir)
    shell.sendline(f"'{program}'")
    shell.expect_exact(REPORT + PROMPT)
    pid = os.tcgetpgrp(shell.child_fd)  # the job leads its own process group
    waits_once_settled(pid, shell.child_fd, "it waits for a key before Ctrl-Z")
    shell.sendcontrol("z")
    shell.expect("Stopped")
    shell.expect_exact("$ ")
    shell.sendline("fg")
    shell.expect_exact(program)
    # Waiting for a key includes the terminal set for it: canonical mode and echo off.
    waits_once_settled(pid, shell.child_fd, "after fg it waits for a key")
    one_key_ends_the_job(shell, "after fg")


def sigtstp_flood_then_one_fg(program, workdir):
    # Stop signals that come while the Ctrl-Z handler runs wait for it: they are one stop
    # with its own, and one fg ends it.
    shell = interactive_shell("bash", ["--norc", "--noprofile", "-i"], workdir)
    shell.sendline(f"'{program}'")
    shell.expect_exact(REPORT + PROMPT)
    group = os.tcgetpgrp(shell.child_fd)
    wait_until(lambda: waiting_for_a_key(group, shell.child_fd), "it waits for a key")
    for _ in range(3000):
        os.kill(group, signal.SIGTSTP)
    shell.expect("Stopped")
    shell.expect_exact("$ ")
    shell.sendline("fg")
    shell.expect_exact(program)
    wait_until(lambda: waiting_for_a_key(group, shell.child_fd), "one fg brings the wait back")
    one_key_ends_the_job(shell, "after a flood of SIGTSTP and fg")


def ctrl_z_puts_the_terminal_back_each_time(program, workdir):
    # dash has no line editor to set the terminal at its prompt (bash's does), so there the
    # terminal is as the stopped program left it. The second Ctrl-Z needs the handler that
    # the first one took away to be back.
    shell = interactive_shell("dash", ["-i"], workdir)
    shell.sendline(f"'{program}'")
    shell.expect_exact(REPORT + PROMPT)
    pid = os.tcgetpgrp(shell.child_fd)  # the job leads its own process group
    for stop in ("first", "second"):
        wait_until(lambda: waiting_for_a_key(pid, shell.child_fd),
                   f"it waits before the {stop} Ctrl-Z")
        shell.sendcontrol("z")
        shell.expect("Stopped")
        shell.expect_exact("$ ")
        modes = local_modes(shell)
        assert modes & KEY_AT_A_TIME == KEY_AT_A_TIME, (
            f"stopped by the {stop} Ctrl-Z, it left the terminal without canonical mode or "
            f"echo: {modes:o}")
        shell.sendline("fg")
        shell.expect_exact(program)
    wait_until(lambda: waiting_for_a_key(pid, shell.child_fd), "it waits after the last fg")
    one_key_ends_the_job(shell, "after fg")


def each_stop_gives_the_shell_its_settings(program, workdir):
    """SIGTSTP, SIGTTIN and SIGTTOU sent with kill to the wait in front: each gives dash the
    terminal's settings whole, and after fg it waits for one key again."""
    shell = interactive_shell("dash", ["-i"], workdir)
    before = whole_settings(shell)
    shell.sendline(f"'{program}'")
    shell.expect_exact(REPORT + PROMPT)
    pid = os.tcgetpgrp(shell.child_fd)  # the job leads its own process group
    for stop in (signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU):
        wait_in_front_for_a_key(shell, pid, f"before {stop.name}")
        os.kill(pid, stop)
        shell.expect("Stopped")
        shell.expect_exact("$ ")
        stopped = whole_settings(shell)
        assert stopped == before, f"stopped by {stop.name}, the terminal is not the shell's:\n{stopped}"
        shell.sendline("fg")
        shell.expect_exact(program)
    wait_in_front_for_a_key(shell, pid, "after the last fg")
    one_key_ends_the_job(shell, "after fg")


def started_in_the_background_then_fg(program, workdir):
    # Reading from the background stops it (SIGTTIN); the SIGCONT of fg breaks off that
    # read, which must then wait again in front, with the terminal set.
    shell = interactive_shell("bash", ["--norc", "--noprofile", "-i"], workdir)
    shell.sendline(f"'{program}' &")
    shell.expect(r"\[1\] (\d+)")
    pid = int(shell.match.group(1))
    wait_until(lambda: process_state(pid) == "T", "it stops in the background")
    shell.sendline("fg")
    shell.expect_exact("fg\r\n")
    shell.expect_exact(program)
    # bash's line editor clears canonical mode and echo as well, so the terminal alone does
    # not tell the wait from the shell's prompt: the job must be in front, asleep.
    wait_until(lambda: ended(pid) or (os.tcgetpgrp(shell.child_fd) == pid
                                      and waiting_for_a_key(pid, shell.child_fd)),
               "after & and fg it waits for a key in the foreground")
    assert not ended(pid), f"after & and fg it ended without a key: {shell.before!r}"
    one_key_ends_the_job(shell, "after & and fg")


def kill_ends_a_job_at_once(program, workdir, start):
    """`kill %1` must end a wait that Ctrl-Z stopped, or that was started with &, at once, as
    it ends any job: bash sends SIGCONT after the SIGTERM, and a wait that then set the
    terminal from the background would stop again with the SIGTERM held."""
    shell = interactive_shell("bash", ["--norc", "--noprofile", "-i"], workdir)
    if start == "stopped by Ctrl-Z":
        pid = waiting_in(shell, f"'{program}'")
        shell.sendcontrol("z")
    else:
        shell.sendline(f"'{program}' &")
        shell.expect(r"\[1\] (\d+)")
        pid = int(shell.match.group(1))
    wait_until(lambda: process_state(pid) == "T", f"it is stopped ({start})")
    shell.expect_exact("$ ")
    shell.sendline("kill %1")
    wait_until(lambda: ended(pid), f"kill %1 ends it ({start})")
    shell.sendline("exit")
    shell.close(force=True)


def start_in_the_background(shell, workdir, command):
    """Has `shell` run `command` with & and returns the job's process id. The job writes to the
    terminal at once, and may do so before or after the shell writes anything, so the id comes
    through a file rather than from the terminal."""
    path = os.path.join(workdir, "job.pid")
    shell.sendline(f"{command} & echo $! > job.pid")

    def written():
        with contextlib.suppress(FileNotFoundError), open(path, encoding="ascii") as f:
            return f.read().endswith("\n")
        return False

    wait_until(written, "the shell has started the job")
    with open(path, encoding="ascii") as f:
        return int(f.read())


def background_job_leaves_the_terminal_alone(program, workdir):
    """Started with & where SIGTTOU cannot stop it, the wait must not take the terminal from
    the shell: dash has no line editor, so its terminal shows what a job did to it."""
    shell = interactive_shell("dash", ["-i"], workdir)
    before = local_modes(shell)
    pid = start_in_the_background(shell, workdir, f"trap '' TTOU; '{program}'")
    shell.expect_exact(PROMPT)
    # It must not wait there, but end: stopped (by SIGTTIN, as it read from the background)
    # or still running after the prompt, it waits.
    wait_until(lambda: process_state(pid) in (None, "Z", "T"), "in the background it ends")
    assert ended(pid), "in the background it stopped to read the terminal"
    modes = local_modes(shell)
    assert modes == before, f"a job in the background changed the terminal: {modes:o}"
    shell.sendline("echo still")
    shell.expect_exact("still\r\n")
    shell.sendline("exit")
    shell.close(force=True)


def stty_while_stopped_is_kept(program, workdir):
    """Stopped in the background (started with &), a change made with stty before fg must be
    what the end of the wait puts back, as after Ctrl-Z."""
    shell = interactive_shell("dash", ["-i"], workdir)
    shell.sendline(f"'{program}' &")
    shell.expect_exact("$ ")
    wait_until(lambda: subprocess.run(["pgrep", "-s", str(shell.pid), "-x", "kestrane"],
                                      capture_output=True).returncode == 0, "it has started")
    kestrane = int(subprocess.run(["pgrep", "-s", str(shell.pid), "-x", "kestrane"],
                                  capture_output=True, text=True).stdout.split()[0])
    wait_until(lambda: process_state(kestrane) == "T", "it stops in the background")
    shell.sendline("stty -ixon")
    shell.expect_exact("$ ")
    changed = termios.tcgetattr(shell.child_fd)
    assert changed[0] & termios.IXON == 0, "stty -ixon did not take"
    shell.sendline("fg")
    wait_until(lambda: waiting_for_a_key(kestrane, shell.child_fd), "after fg it waits for a key")
    shell.send("x")
    shell.expect_exact("$ ")
    kept = termios.tcgetattr(shell.child_fd)
    shell.sendline("exit")
    shell.close(force=True)
    assert kept[0] == changed[0] and kept[3] == changed[3], (
        f"the terminal's settings from before stty came back: {kept[0]:o} {kept[3]:o}")


def orphaned_wait_leaves_bash_its_line_editor(program, workdir):
    """Under bash, whose line editor sets the terminal for itself once it has it back, a wait
    left behind by its killed script must leave those settings alone: a line typed then is
    echoed once, by the editor."""
    with open(os.path.join(workdir, "trip.sh"), "w", encoding="ascii") as f:
        f.write(f"#!/bin/sh\n'{program}'\necho after\n")
    os.chmod(os.path.join(workdir, "trip.sh"), 0o755)
    shell = interactive_shell("bash", ["--norc", "--noprofile", "-i"], workdir)
    shell.sendline("./trip.sh")
    shell.expect_exact(REPORT + PROMPT)
    group = os.tcgetpgrp(shell.child_fd)
    kestrane = int(subprocess.run(["pgrep", "-g", str(group), "-x", "kestrane"],
                                  capture_output=True, text=True).stdout.split()[0])
    wait_until(lambda: waiting_for_a_key(kestrane, shell.child_fd), "it waits for a key")
    os.kill(group, signal.SIGKILL)
    shell.expect_exact("$ ")
    wait_until(lambda: ended(kestrane), "the wait ends")
    shell.sendline("echo o''ne")
    shell.expect_exact("one\r\n")
    typed = shell.before
    shell.sendline("exit")
    shell.close(force=True)
    assert typed.count("echo o''ne") == 1, f"the line was echoed twice: {typed!r}"


def orphaned_wait_leaves_the_key_to_the_shell(program, workdir):
    """When the script that started the wait is killed, dash takes the terminal back: the
    wait, left in the background, must not take the next key from it, and the terminal must
    be as it was."""
    with open(os.path.join(workdir, "trip.sh"), "w", encoding="ascii") as f:
        f.write(f"#!/bin/sh\n'{program}'\necho after\n")
    os.chmod(os.path.join(workdir, "trip.sh"), 0o755)
    shell = interactive_shell("dash", ["-i"], workdir)
    before = local_modes(shell)
    shell.sendline("./trip.sh")
    shell.expect_exact(REPORT + PROMPT)
    group = os.tcgetpgrp(shell.child_fd)  # the script leads the job's group
    kestrane = int(subprocess.run(["pgrep", "-g", str(group), "-x", "kestrane"],
                                  capture_output=True, text=True).stdout.split()[0])
    wait_until(lambda: waiting_for_a_key(kestrane, shell.child_fd), "it waits for a key")
    os.kill(group, signal.SIGKILL)  # the script, not the wait
    shell.expect_exact("$ ")
    shell.sendline("echo one")
    shell.expect_exact("one\r\n")
    wait_until(lambda: ended(kestrane), "the wait ends")
    modes = local_modes(shell)
    assert modes == before, f"the terminal is left changed: {modes:o}"
    shell.sendline("exit")
    shell.close(force=True)


def stopped_by_sigstop(shell, program):
    """Runs the program from `shell` (dash), waits until it waits for a key, and stops it
    with SIGSTOP; its process id, once the shell's prompt is back."""
    pid = waiting_in(shell, f"'{program}'")
    os.kill(pid, signal.SIGSTOP)
    shell.expect("Stopped")
    shell.expect_exact("$ ")
    return pid


def typed_to_the_shell_kept_when_ended_from_behind(program, workdir):
    """SIGSTOP leaves the terminal in the wait's settings while dash, which sets none of its
    own, takes it back. A line typed to the shell while a command of its own runs waits to be
    read; SIGTERM then ends the wait from behind, and the settings it gives back there must
    drop nothing: the shell runs the line once that command ends."""
    shell = interactive_shell("dash", ["-i"], workdir)
    pid = stopped_by_sigstop(shell, program)
    shell.sendline("sleep 60")
    wait_until(lambda: os.tcgetpgrp(shell.child_fd) not in (pid, shell.pid), "sleep runs")
    sleeping = os.tcgetpgrp(shell.child_fd)
    shell.sendline("echo LEFT''OVER")  # not echoed: the terminal holds the wait's settings
    os.kill(pid, signal.SIGTERM)
    os.kill(pid, signal.SIGCONT)
    wait_until(lambda: ended(pid), "SIGTERM ends the wait")
    os.killpg(sleeping, signal.SIGKILL)
    shell.sendline("echo e''nd")
    shell.expect_exact("end\r\n")
    shown = shell.before
    shell.sendline("exit")
    shell.close(force=True)
    assert "LEFTOVER\r\n" in shown, f"the line typed to the shell is lost: {shown!r}"


def sigcont_sets_the_wait_again(program, workdir):
    # SIGSTOP cannot be caught, so nothing puts the terminal back before it: whoever takes
    # the terminal meanwhile sets it as it likes (here canonical, with echo), and going on
    # must set the wait's settings again.
    child = spawn(program, workdir)
    set_for_one_key(child)
    os.kill(child.pid, signal.SIGSTOP)
    wait_until(lambda: process_state(child.pid) == "T", "SIGSTOP stops it")
    settings = termios.tcgetattr(child.child_fd)
    settings[3] |= KEY_AT_A_TIME
    termios.tcsetattr(child.child_fd, termios.TCSANOW, settings)
    os.kill(child.pid, signal.SIGCONT)
    wait_until(lambda: waiting_for_a_key(child.pid, child.child_fd),
               "SIGCONT sets the wait's settings again")
    ends_by_the_key_alone(child)


def flood(pid, number, seconds):
    """Sends signal `number` to `pid` as fast as it can, for `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for _ in range(100):
            os.kill(pid, number)


def wait_in_front_for_a_key(shell, pid, when):
    wait_until(lambda: (os.tcgetpgrp(shell.child_fd) == pid
                        and waiting_for_a_key(pid, shell.child_fd)),
               f"{when} it waits for a key in front")


# bash's fg of a job that it takes for running sends no SIGCONT: it only gives the job the
# terminal, and the wait must find that it is in front again by itself. Each row: the
# scenario's name, what it is, what the shell does first, then the lines typed after Ctrl-Z,
# each with what must hold after it.
BROUGHT_BACK_WITHOUT_SIGCONT = [
    # With SIGTTIN ignored the wait in the background cannot be stopped by reading: it must
    # neither read (which fails, and would end the wait) nor set the terminal.
    ("sigttin-ignored-bg-fg", "SIGTTIN ignored, bg, then fg", "trap '' TTIN",
     [("bg", "running"), ("fg", None)]),
    # Without the trap, the job that bg continues is stopped by its read at once, and fg
    # continues it; a wait that read only later would still be running at the fg.
    ("bg-sleep-fg", "bg; sleep 0.1; fg", None, [("bg; sleep 0.1; fg", None)]),
    # The Ctrl-Z handler of a job in the background must not set the terminal: that would
    # stop it again (SIGTTOU) and take a second fg.
    ("sigttin-ignored-bg-kill-tstp-fg", "SIGTTIN ignored, bg, kill -TSTP %1, fg",
     "trap '' TTIN",
     [("bg", "running"), ("kill -TSTP %1", "stopped"), ("fg", None)]),
]


def brought_back_without_sigcont(program, workdir, setup, steps, what):
    shell = interactive_shell("bash", ["--norc", "--noprofile", "-i"], workdir)
    if setup:
        shell.sendline(setup)
        shell.expect_exact("$ ")
    pid = waiting_in(shell, f"'{program}'")
    shell.sendcontrol("z")
    shell.expect("Stopped")
    shell.expect_exact("$ ")
    for line, then in steps:
        shell.sendline(line)
        if then is None:
            # fg writes the job's command on a line of its own; the job notices before it
            # name the program too, and are no echo of the key to come.
            shell.expect("\n" + re.escape(f"'{program}'\r\n"))
            continue
        shell.expect_exact("$ ")
        if then == "running":
            # Long enough for a wait that reads from the background to have read, and ended.
            time.sleep(0.5)
            state = process_state(pid)
            assert state in ("S", "R"), f"{what}: after {line} it is {state}, not waiting"
        else:
            wait_until(lambda: process_state(pid) == "T", f"{what}: {line} stops it")
    wait_in_front_for_a_key(shell, pid, f"{what}:")
    one_key_ends_the_job(shell, f"{what}:")


def sigstop_then_bg_gives_the_terminal_back(program, workdir):
    """SIGSTOP cannot be caught, so the terminal keeps the wait's settings while dash prompts;
    bg continues the wait in the background (where its read stops it again), and there the
    terminal must hold the shell's settings, whole; fg brings the wait back, and its key
    leaves them whole too."""
    shell = interactive_shell("dash", ["-i"], workdir)
    before = whole_settings(shell)
    pid = stopped_by_sigstop(shell, program)
    shell.sendline("bg")
    shell.expect_exact("$ ")
    wait_until(lambda: whole_settings(shell) == before,
               "in the background the terminal holds the shell's settings")
    shell.sendline("fg")
    shell.expect_exact(program)
    wait_in_front_for_a_key(shell, pid, "after fg")
    shell.send("x")
    shell.expect_exact("$ ")
    after = whole_settings(shell)
    shell.sendline("exit")
    shell.close(force=True)
    assert after == before, f"after the key the terminal is not the shell's:\n{after}"


def background_start_that_sigttou_cannot_stop(program, workdir):
    """Started with & and SIGTTOU blocked (not ignored), the wait can be stopped by nothing
    when it sets the terminal: it must leave the terminal whole to dash and end at once."""
    shell = interactive_shell("dash", ["-i"], workdir)
    before = whole_settings(shell)
    blocked = ("import os, signal, sys; signal.pthread_sigmask(signal.SIG_BLOCK, "
               "{signal.SIGTTOU}); os.execv(sys.argv[1], sys.argv[1:])")
    pid = start_in_the_background(shell, workdir,
                                  f"'{sys.executable}' -c '{blocked}' '{program}'")
    shell.expect_exact(PROMPT)
    wait_until(lambda: process_state(pid) in (None, "Z"),
               "it ends by itself, without waiting", timeout=60)
    after = whole_settings(shell)
    shell.sendline("exit")
    shell.close(force=True)
    assert after == before, f"the job in the background changed the terminal:\n{after}"


def terminal_of_another_session(program, workdir):
    """Started in a session of its own (setsid), the terminal is not the wait's: whoever
    holds it has its keys, so it must not wait, nor change the terminal."""
    child = spawn("/bin/sh", workdir, ["-c", f"setsid -w '{program}'; echo status $?"])
    before = local_modes(child)
    child.expect(r"status (\d+)", timeout=60)
    status = child.match.group(1)
    shown = child.before
    modes = local_modes(child)
    child.expect(pexpect.EOF)
    child.close()
    assert status == "0", f"exit status {status}"
    assert shown.endswith(REPORT + PROMPT + "\r\n"), f"it shows {shown[-300:]!r}"
    assert modes == before, f"it changed another session's terminal: {modes:o}"


def during_a_sigcont_flood(program, workdir, act):
    """Starts the wait, floods it with SIGCONT, and runs `act(child, process)` meanwhile
    (`process` a process file descriptor of the wait); the flood stops once `act` returns.
    Returns the terminal's local modes after the wait has ended, and the child."""
    # A sanitizer build checks for leaks as it ends, under ptrace, whose SIGSTOP a late
    # SIGCONT cancels: the check would wait for the stop for ever. The other runs of the
    # suite check for leaks; this one is about signals. (Other builds ignore it.)
    child = spawn(program, workdir, environment={"ASAN_OPTIONS": "detect_leaks=0"})
    # The waits that pexpect makes before each send and at close, for programs that it
    # cannot watch, would take most of the time of each run; these are watched.
    child.delaybeforesend = None
    child.ptyproc.delayafterclose = 0
    child.expect_exact(REPORT + PROMPT)
    wait_until(lambda: waiting_for_a_key(child.pid, child.child_fd), "it waits for a key")
    flooding = threading.Event()
    flooding.set()
    # Should the program end early, pexpect may reap it: a process file descriptor names
    # this one process, and no other that might take its number.
    process = os.pidfd_open(child.pid)

    def send_sigcont():
        try:
            while flooding.is_set():
                signal.pidfd_send_signal(process, signal.SIGCONT)
        except ProcessLookupError:
            pass

    sender = threading.Thread(target=send_sigcont)
    sender.start()
    try:
        act(child, process)
    finally:
        flooding.clear()
        sender.join()
        os.close(process)
    child.expect(pexpect.EOF)
    modes = local_modes(child)
    child.wait()
    child.close()
    return modes, child


def sigcont_flood_at_the_key(program, workdir, runs):
    # A SIGCONT handled just after the key, once the terminal is put back, would set the
    # wait's settings again, and the program would leave the terminal so. The window is
    # short, so the flood goes on from before the key until the line end that the program
    # writes once the terminal is back.
    def press_the_key(child, _process):
        child.send("x")
        child.expect_exact("\r\n")

    for run in range(runs):
        modes, child = during_a_sigcont_flood(program, workdir, press_the_key)
        assert child.exitstatus == 0, \
            f"run {run}: exit status {child.exitstatus}, signal {child.signalstatus}"
        assert modes & KEY_AT_A_TIME == KEY_AT_A_TIME, \
            f"run {run}: the terminal is left without canonical mode or echo: {modes:o}"


def sigterm_in_a_sigcont_flood(program, workdir, runs):
    # The SIGTERM handler gives the settings back and ends the process; a SIGCONT handler
    # that ran inside it in between would set the wait's settings again, and the terminal
    # would be left without echo. Only a handler that blocks the others keeps it out.
    def send_sigterm(_child, process):
        time.sleep(0.02)
        signal.pidfd_send_signal(process, signal.SIGTERM)
        time.sleep(0.02)

    for run in range(runs):
        modes, child = during_a_sigcont_flood(program, workdir, send_sigterm)
        assert child.signalstatus == signal.SIGTERM, \
            f"run {run}: exit status {child.exitstatus}, signal {child.signalstatus}"
        assert modes & KEY_AT_A_TIME == KEY_AT_A_TIME, \
            f"run {run}: SIGTERM left the terminal without canonical mode or echo: {modes:o}"


def stack_kilobytes(pid):
    """The size of the process's stack, which has grown to hold its deepest call so far."""
    status = process_status(pid)
    assert status is not None and "VmStk" in status, f"process {pid} has ended"
    return int(status["VmStk"].split()[0])


def sigtstp_flood_while_waiting(program, workdir):
    # Started straight in the pseudo-terminal, its process group is orphaned, so the kernel
    # drops the SIGTSTP that the handler raises to stop: the handler runs on, as fast as the
    # signals come, and must not run inside itself. Each level of nesting takes a signal
    # frame of the stack, a few kilobytes; a few thousand overflow it (SIGSEGV), and a few
    # dozen already grow it past its first size.
    child = spawn(program, workdir)
    set_for_one_key(child)
    stack_before = stack_kilobytes(child.pid)
    flood(child.pid, signal.SIGTSTP, 4)
    wait_until(lambda: ended(child.pid) or waiting_for_a_key(child.pid, child.child_fd),
               "the flood is handled")
    assert child.isalive(), f"the SIGTSTP flood ended it by signal {child.signalstatus}"
    stack_after = stack_kilobytes(child.pid)
    assert stack_after <= stack_before + 64, (
        f"the Ctrl-Z handler ran inside itself: the stack grew from {stack_before} kB to "
        f"{stack_after} kB")
    ends_by_the_key_alone(child)


def rest_of_a_key_is_dropped(program, workdir):
    # An arrow key sends ESC [ A at once. The wait takes the ESC; the rest must not reach
    # the program that reads the terminal next, here one that counts what waits for it.
    with open(os.path.join(workdir, "pending.py"), "w", encoding="ascii") as f:
        f.write("import fcntl, sys, termios\n"
                "count = fcntl.ioctl(0, termios.FIONREAD, bytes(4))\n"
                "print('bytes pending', int.from_bytes(count, sys.byteorder))\n")
    child = spawn("/bin/sh", workdir, ["-c", f"'{program}'; '{sys.executable}' pending.py"])
    set_for_one_key(child)
    child.send("\x1b[A")
    child.expect(r"bytes pending (\d+)")
    pending = child.match.group(1)
    child.expect(pexpect.EOF)
    child.close()
    assert pending == "0", f"{pending} bytes of the arrow key reached the next program"
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"


# Standard outputs that cannot be written: the scenario's name, the redirection, what it is,
# and the reason that the one line on standard error gives.
FAILING_OUTPUTS = [
    ("full-disk", ">/dev/full", "a full disk", "No space left on device"),
    # Still a terminal, so only the failed output tells the pause not to wait.
    ("read-only-terminal", "1</dev/tty", "the terminal opened read-only", "Bad file descriptor"),
]


def no_wait_once_output_failed(program, workdir, redirect, what, reason):
    # Standard input is the terminal, so only the failed output can keep it from waiting.
    child = spawn("/bin/sh", workdir, ["-c", f"exec '{program}' {redirect}"])
    wait_until(lambda: ended(child.pid) or waiting_for_a_key(child.pid, child.child_fd),
               f"with standard output {what} it ends")
    assert ended(child.pid), f"with standard output {what} it waits for a key"
    child.expect(pexpect.EOF)
    child.close()
    assert child.exitstatus == 1, f"{what}: exit status {child.exitstatus}"
    # All that the terminal shows is standard error's line.
    expected = texts.KESTRANE_WRITE_FAILURE.decode() + reason + "\r\n"
    assert child.before == expected, f"{what}: the terminal shows {child.before!r}"


def report_elsewhere_ends_by_itself(program, workdir, redirect, what):
    """At a terminal, with the report sent elsewhere: `kestrane | cat`, `kestrane > file`.
    Nobody sees the prompt there, so the pause must end at once and leave the terminal as
    it was, to whoever reads it next."""
    with open(os.path.join(workdir, "input.txt"), "wb") as f:
        f.write(TRIP)
    child = spawn("/bin/sh", workdir, ["-c", f"'{program}' {redirect}; echo status $?"])
    child.expect(r"status (\d+)")
    status = child.match.group(1)
    shown = child.before
    modes = local_modes(child)
    child.expect(pexpect.EOF)
    child.close()
    assert status == "0", f"{what}: exit status {status}"
    assert modes & KEY_AT_A_TIME == KEY_AT_A_TIME, f"{what}: the terminal is left changed"
    return shown


def piped_to_cat(program, workdir):
    piped = report_elsewhere_ends_by_itself(program, workdir, "| cat", "| cat")
    assert piped.startswith(REPORT + PROMPT + "\r\n"), f"| cat shows {piped[-300:]!r}"


def into_a_file(program, workdir):
    report_elsewhere_ends_by_itself(program, workdir, "> report.txt", "> report.txt")
    with open(os.path.join(workdir, "report.txt"), encoding="latin-1") as f:
        written = f.read()
    assert written == REPORT.replace("\r\n", "\n") + PROMPT + "\n", repr(written[-300:])


@contextlib.contextmanager
def a_folder_with_the_trip(arguments):
    """Each scenario's setting: the program, and a folder of its own whose input.txt holds
    the trip, removed after it."""
    (program,) = arguments
    workdir = tempfile.mkdtemp(prefix="kestrane-tty-")
    try:
        with open(os.path.join(workdir, "input.txt"), "wb") as f:
            f.write(TRIP)
        yield os.path.abspath(program), workdir
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


SCENARIOS = Scenarios("PATH-TO-KESTRANE", a_folder_with_the_trip)
SCENARIOS.add("one-key-ends-the-wait", "one key ends the wait and restores the terminal",
              one_key_ends_the_wait)
SCENARIOS.add("controls-in-destinations-shown-visibly",
              "the controls in destinations are shown in their visible forms",
              controls_in_destinations_are_shown_visibly)
for lang in ("C", "C.UTF-8"):
    SCENARIOS.add(f"c1-bytes-in-destinations-named-{lang.lower().replace('.', '-')}",
                  f"bytes 80 to 9F that are no UTF-8 are named, <9B>, under LANG={lang}",
                  controls_in_destinations_are_shown_visibly, C1_BYTE_LEGS, lang)
# Each signal whose default is to end the process: the four a person or a system sends
# most, then every other.
SIGNALS = {
    signal.SIGINT: lambda child: child.sendintr(),  # Ctrl-C
    signal.SIGQUIT: lambda child: child.sendcontrol("\\"),
    signal.SIGTERM: lambda child: os.kill(child.pid, signal.SIGTERM),
    signal.SIGHUP: lambda child: os.kill(child.pid, signal.SIGHUP),
}
for number in (signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM,
               signal.SIGPROF, signal.SIGPIPE, signal.SIGXCPU, signal.SIGRTMIN):
    SIGNALS[number] = lambda child, number=number: os.kill(child.pid, number)
for number, send in SIGNALS.items():
    name = signal.Signals(number).name
    SCENARIOS.add(f"{name.lower()}-restores-the-terminal", f"{name} restores the terminal",
                  a_signal_restores_the_terminal, number, send)
for slug, redirect, what, reason in FAILING_OUTPUTS:
    SCENARIOS.add(f"no-wait-once-output-failed-{slug}",
                  f"no wait once the output has failed: {what}", no_wait_once_output_failed,
                  redirect, what, reason)
SCENARIOS.add("ctrl-z-and-fg-in-a-shell",
              "after Ctrl-Z and fg in a shell it still waits for one key",
              stopped_and_continued_in_a_shell)
SCENARIOS.add("ctrl-z-puts-the-terminal-back-each-time",
              "each Ctrl-Z puts the terminal back while it is stopped",
              ctrl_z_puts_the_terminal_back_each_time)
SCENARIOS.add("each-stop-gives-the-shell-its-settings",
              "SIGTSTP, SIGTTIN and SIGTTOU give the shell its settings; after fg it waits again",
              each_stop_gives_the_shell_its_settings)
SCENARIOS.add("started-in-the-background-then-fg", "after & and fg it waits for one key",
              started_in_the_background_then_fg)
for slug, start in (("stopped-by-ctrl-z", "stopped by Ctrl-Z"),
                    ("started-with-ampersand", "started with &")):
    SCENARIOS.add(f"kill-ends-a-job-{slug}", f"kill %1 ends it at once, {start}",
                  kill_ends_a_job_at_once, start)
SCENARIOS.add("background-job-leaves-the-terminal-alone",
              "in the background, where it cannot be stopped, it leaves the terminal alone",
              background_job_leaves_the_terminal_alone)
SCENARIOS.add("orphaned-wait-leaves-the-key-to-the-shell",
              "its script killed, it leaves the next key to the shell",
              orphaned_wait_leaves_the_key_to_the_shell)
SCENARIOS.add("orphaned-wait-leaves-bash-its-line-editor",
              "its script killed, it leaves bash's line editor its settings",
              orphaned_wait_leaves_bash_its_line_editor)
SCENARIOS.add("stty-while-stopped-is-kept",
              "stty while it is stopped in the background is kept at the end",
              stty_while_stopped_is_kept)
SCENARIOS.add("sigcont-sets-the-wait-again", "SIGCONT after SIGSTOP sets the wait's settings again",
              sigcont_sets_the_wait_again)
SCENARIOS.add("typed-to-the-shell-kept-when-ended-from-behind",
              "ended from behind, it leaves what was typed to the shell",
              typed_to_the_shell_kept_when_ended_from_behind)
SCENARIOS.add("sigcont-flood-at-the-key",
              "a flood of SIGCONT at the key leaves the terminal as it was",
              sigcont_flood_at_the_key, 200)
SCENARIOS.add("sigterm-in-a-sigcont-flood",
              "SIGTERM in a flood of SIGCONT leaves the terminal as it was",
              sigterm_in_a_sigcont_flood, 40)
for slug, what, setup, steps in BROUGHT_BACK_WITHOUT_SIGCONT:
    SCENARIOS.add(f"brought-back-without-sigcont-{slug}",
                  f"Ctrl-Z, {what}: one fg, and it waits for one key",
                  brought_back_without_sigcont, setup, steps, what)
SCENARIOS.add("sigstop-then-bg-gives-the-terminal-back",
              "SIGSTOP and bg give the terminal back to the shell, whole",
              sigstop_then_bg_gives_the_terminal_back)
SCENARIOS.add("background-start-that-sigttou-cannot-stop",
              "started with & and SIGTTOU blocked, it leaves the terminal whole",
              background_start_that_sigttou_cannot_stop)
SCENARIOS.add("terminal-of-another-session", "at a terminal of another session it does not wait",
              terminal_of_another_session)
SCENARIOS.add("sigtstp-flood-while-waiting", "a flood of SIGTSTP does no harm",
              sigtstp_flood_while_waiting)
SCENARIOS.add("sigtstp-flood-then-one-fg", "after a flood of SIGTSTP one fg brings the wait back",
              sigtstp_flood_then_one_fg)
SCENARIOS.add("rest-of-a-key-is-dropped", "the rest of a key of several bytes is dropped",
              rest_of_a_key_is_dropped)
SCENARIOS.add("ignored-signal-stays-ignored", "a signal ignored at the start stays ignored",
              ignored_signal_stays_ignored)
SCENARIOS.add("ctrl-z-ignored-at-the-start-stays-ignored",
              "started with SIGTSTP ignored, Ctrl-Z does not stop it",
              ctrl_z_ignored_at_the_start_stays_ignored)
SCENARIOS.add("non-blocking-terminal-is-waited-on",
              "a non-blocking terminal is waited on without spinning",
              non_blocking_terminal_is_waited_on)
SCENARIOS.add("keys-typed-early-are-dropped", "keys typed before the prompt are dropped",
              keys_typed_early_are_dropped)
SCENARIOS.add("piped-to-cat", "piped to cat, the report ends by itself, the terminal as it was",
              piped_to_cat)
SCENARIOS.add("into-a-file", "to a file, the report ends by itself with the prompt in the file",
              into_a_file)


if __name__ == "__main__":
    SCENARIOS.main()
