#!/usr/bin/env python3
"""Drives the terminal keeper's line-editing mode at a pseudo-terminal, through typed_echo,
which writes what each read gave. The mode clears canonical mode, echo, extended input
processing and CR's turning into LF, keeps signals and output processing, and drops
nothing typed, not even what came before it was set; every byte arrives as typed; a resize
reports the new width, one that keeps the width nothing; no terminal is not held; Ctrl-C
ends the program with the terminal put back; Ctrl-Z gives the shell its settings whole,
and so do SIGTTIN and SIGTTOU sent with kill,
and fg (under dash, and bash's fg without SIGCONT) asks for a redraw with the mode set
again, once and not before (at the new width after a resize while stopped), keeping what
stty set meanwhile; SIGCONT after SIGSTOP asks for one too. The wait for the rest of a key ends when it comes, when the width changes or
when the program is stopped, and not for a SIGWINCH that keeps the width.

Each scenario runs alone (tests/lib/scenarios.py):
Usage: terminal_keeper_test.py --list | SCENARIO PATH-TO-TYPED_ECHO
"""
import os
import signal
import subprocess
import sys
import termios
import time

import pexpect

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lib"))
from scenarios import Scenarios  # noqa: E402
from terminal import child_of, wait_until, whole_settings  # noqa: E402

EDITING_CLEARS = termios.ICANON | termios.ECHO | termios.IEXTEN
ENVIRONMENT = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "PS1": "$ ", "TERM": "dumb"}


def spawn(command, arguments):
    return pexpect.spawn(command, arguments, encoding="latin-1", timeout=10, env=ENVIRONMENT,
                         dimensions=(24, 80))


def editing(fd):
    return termios.tcgetattr(fd)[3] & EDITING_CLEARS == 0


def bytes_read(child, count):
    """The bytes of the `got` lines that follow, until `count` of them have come."""
    got = []
    while len(got) < count:
        child.expect(r"got((?: [0-9a-f]{2})+)\r\n")
        got += [int(digits, 16) for digits in child.match.group(1).split()]
    return bytes(got)


def the_mode_and_every_byte(program):
    # Whole settings before and after, from the shell that runs it.
    child = spawn("/bin/sh", ["-c", f"stty -a; echo ready; '{program}'; echo status $?; stty -a"])
    child.expect_exact("ready\r\n")
    before = child.before
    child.expect_exact("columns 80\r\n")
    wait_until(lambda: editing(child.child_fd), "it sets the mode")
    iflag, oflag, cflag, lflag, _, _, cc = termios.tcgetattr(child.child_fd)
    assert lflag & termios.ISIG, "signals are off in the mode"
    assert oflag & termios.OPOST and oflag & termios.ONLCR, "output processing changed"
    assert cc[termios.VMIN] == 1 and cc[termios.VTIME] == 0, f"VMIN, VTIME: {cc[6]}, {cc[5]}"
    assert iflag & termios.ICRNL, "CR is no longer turned into LF in the mode"
    assert iflag & termios.IXON, "flow control is off in the mode"
    # Tab, UTF-8, an arrow key, a byte that is no UTF-8, NUL, Ctrl-D, Ctrl-V (IEXTEN's
    # literal next), DEL, and Enter, as LF. (The rest of input processing stays the shell's.)
    typed = b"ab\tC\xc3\xa9\x1b[D\xff\x00\x04\x16\x7f\r"
    child.send(typed.decode("latin-1"))
    got = bytes_read(child, len(typed))
    assert got == typed[:-1] + b"\n", f"typed {typed!r}, read {got!r}"
    child.send("q")
    child.expect(r"status (\d+)\r\n")
    status = child.match.group(1)
    child.expect(pexpect.EOF)
    after = child.before
    child.close()
    assert status == "0", f"exit status {status}"
    assert after == before, f"the settings were not given back whole:\n{before}\n{after}"


def no_terminal_is_not_held(program):
    """With standard input no terminal there is nothing to keep, and no width to tell."""
    with open(os.devnull, "rb") as nothing:
        run = subprocess.run([program], stdin=nothing, capture_output=True, timeout=10)
    assert (run.returncode, run.stdout, run.stderr) == (2, b"columns 0\nnot held\n", b""), run


def typed_before_it_starts_is_kept(program):
    child = spawn("/bin/sh", ["-c", f"sleep 1; exec '{program}'"])
    child.send("ab")  # in the terminal's line mode, without Enter
    child.expect_exact("columns 80\r\n")
    got = bytes_read(child, 2)
    assert got == b"ab", f"typed before the mode was set: {got!r}"
    child.send("q")
    child.expect(pexpect.EOF)
    child.close()
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"


def a_resize_reports_the_width(program):
    child = spawn(program, [])
    child.expect_exact("columns 80\r\n")
    wait_until(lambda: editing(child.child_fd), "it sets the mode")
    child.setwinsize(24, 100)
    child.expect_exact("columns 100\r\n")
    # Only the height: no width to report, and the next line is the key's.
    child.setwinsize(30, 100)
    time.sleep(0.3)
    child.send("z")
    child.expect(r"([a-z]+)[^\r]*\r\n")
    assert child.match.group(0) == "got 7a\r\n", f"after a change of height: {child.match.group(0)!r}"
    child.send("q")
    child.expect(pexpect.EOF)
    child.close()
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"


def ctrl_c_gives_the_terminal_back(program):
    child = spawn(program, [])
    child.expect_exact("columns 80\r\n")
    wait_until(lambda: editing(child.child_fd), "it sets the mode")
    child.sendintr()
    child.expect(pexpect.EOF)
    modes = termios.tcgetattr(child.child_fd)[3]
    child.close()
    assert child.signalstatus == signal.SIGINT, f"not ended by SIGINT: {child.exitstatus}"
    assert modes & EDITING_CLEARS == EDITING_CLEARS, f"the terminal is left changed: {modes:o}"


def in_a_shell(command, arguments, setup=None):
    shell = spawn(command, arguments)
    shell.expect_exact("$ ")
    if setup:
        shell.sendline(setup)
        shell.expect_exact("$ ")
    return shell


def run_and_stop(shell, program):
    shell.sendline(f"'{program}'")
    shell.expect_exact("columns 80\r\n")
    wait_until(lambda: editing(shell.child_fd), "it sets the mode")
    shell.sendcontrol("z")
    shell.expect("Stopped")
    shell.expect_exact("$ ")


def back_after(shell, line, columns=None):
    """Types `line` (which brings the job back) and checks that the redraw is asked for once
    (with the new width, when `columns` is given), the mode set again, and that typing goes
    on; then ends the job with its status 0."""
    shell.sendline(line)
    shell.expect_exact("redraw\r\n")
    # After the shell's line that names the job brought back: a redraw asked for while it was
    # behind would stand before it.
    assert "typed_echo" in shell.before, f"the redraw came before {line}: {shell.before!r}"
    wait_until(lambda: editing(shell.child_fd), f"after {line} it sets the mode again")
    shell.send("k")
    # Only the key's line follows: one return to the front is one redraw.
    lines = [f"columns {columns}"] if columns else []
    for want in lines + ["got 6b"]:
        shell.expect(r"([^\r]*)\r\n")
        assert shell.match.group(1) == want, f"after {line}: {shell.match.group(1)!r}, not {want!r}"
    shell.send("q")
    shell.expect_exact("$ ")
    shell.sendline("echo status $?")
    shell.expect(r"status (\d+)")
    assert shell.match.group(1) == "0", f"exit status {shell.match.group(1)}"


def ctrl_z_and_fg_under_dash(program):
    # dash has no line editor, so the terminal shows what the stopped program left.
    shell = in_a_shell("dash", ["-i"])
    before = whole_settings(shell)
    run_and_stop(shell, program)
    stopped = whole_settings(shell)
    assert stopped == before, f"while stopped the terminal is not the shell's:\n{stopped}"
    shell.sendline("stty -ixon")
    shell.expect_exact("$ ")
    changed = whole_settings(shell)
    back_after(shell, "fg")
    after = whole_settings(shell)
    shell.sendline("exit")
    shell.close(force=True)
    assert after == changed, f"what stty set while it was stopped is lost:\n{after}"


def a_width_changed_while_stopped(program):
    # The window is made wider while the job is stopped: fg asks for one redraw, at that width.
    shell = in_a_shell("dash", ["-i"])
    run_and_stop(shell, program)
    shell.setwinsize(24, 100)
    back_after(shell, "fg", columns=100)
    shell.sendline("exit")
    shell.close(force=True)


def signals_on(fd):
    return termios.tcgetattr(fd)[3] & termios.ISIG != 0


def keys_as_bytes(fd):
    """Whether the terminal turns neither the signals' keys nor flow control's nor CR into
    what they do elsewhere."""
    iflag, _, _, lflag, _, _, _ = termios.tcgetattr(fd)
    return (lflag & termios.ISIG == 0 and iflag & termios.IXON == 0 and
            iflag & termios.ICRNL == 0)


def keys_act(fd):
    iflag, _, _, lflag, _, _, _ = termios.tcgetattr(fd)
    return (lflag & termios.ISIG != 0 and iflag & termios.IXON != 0 and
            iflag & termios.ICRNL != 0)


def start_in(shell, program):
    """Runs the program from `shell` and waits until it has set the mode; its process id."""
    shell.sendline(f"'{program}'")
    pid = child_of(shell.pid)
    shell.expect_exact("columns 80\r\n")
    wait_until(lambda: editing(shell.child_fd), "it sets the mode")
    return pid


def ctrl_v_then(shell, key):
    """Ctrl-V, then once the signals and flow control are off `key`, which must come as a
    byte; then both are on again."""
    shell.send("\x16")
    assert bytes_read(shell, 1) == b"\x16"
    wait_until(lambda: keys_as_bytes(shell.child_fd), "after Ctrl-V the keys are bytes")
    shell.send(key)
    got = bytes_read(shell, 1)
    assert got == key.encode("latin-1"), f"after Ctrl-V, {key!r} came as {got!r}"
    wait_until(lambda: keys_act(shell.child_fd), f"after {key!r} the keys act again")


def signal_keys_as_bytes(program):
    """While the signals' keys are taken as bytes, Ctrl-Z, Ctrl-C and Ctrl-\\ come as bytes,
    and flow control's Ctrl-S and Ctrl-Q too (elsewhere the terminal takes them); a
    stop sent meanwhile gives the shell its settings whole, and fg sets the mode again with
    the signals still off; an ending signal gives the shell's settings back. Once the key is
    taken, Ctrl-Z stops the program again."""
    shell = in_a_shell("dash", ["-i"])
    before = whole_settings(shell)
    pid = start_in(shell, program)
    # Elsewhere Ctrl-S and Ctrl-Q are the terminal's: they stop and start the output, and
    # the program reads only what comes around them.
    shell.send("a\x13\x11b")
    assert bytes_read(shell, 2) == b"ab", "Ctrl-S and Ctrl-Q reached the program"
    for key in ("\x1a", "\x03", "\x1c", "\x13", "\x11"):
        ctrl_v_then(shell, key)
    shell.send("\x16")
    assert bytes_read(shell, 1) == b"\x16"
    wait_until(lambda: not signals_on(shell.child_fd), "after Ctrl-V the signals are off")
    os.kill(pid, signal.SIGTSTP)
    shell.expect("Stopped")
    shell.expect_exact("$ ")
    stopped = whole_settings(shell)
    assert stopped == before, f"stopped with the signals off, the terminal is not the shell's:\n{stopped}"
    shell.sendline("fg")
    shell.expect_exact("redraw\r\n")
    wait_until(lambda: editing(shell.child_fd) and not signals_on(shell.child_fd),
               "after fg the mode is set again, the signals still off")
    shell.send("\x1a")
    assert bytes_read(shell, 1) == b"\x1a", "after fg Ctrl-Z is no byte"
    wait_until(lambda: signals_on(shell.child_fd), "after the key the signals are on again")
    shell.sendcontrol("z")
    shell.expect("Stopped")
    shell.expect_exact("$ ")
    stopped = whole_settings(shell)
    assert stopped == before, f"Ctrl-Z: the terminal is not the shell's:\n{stopped}"
    back_after(shell, "fg")

    pid = start_in(shell, program)
    shell.send("\x16")
    assert bytes_read(shell, 1) == b"\x16"
    wait_until(lambda: not signals_on(shell.child_fd), "after Ctrl-V the signals are off")
    os.kill(pid, signal.SIGTERM)
    shell.expect_exact("$ ")
    ended = whole_settings(shell)
    shell.sendline("exit")
    shell.close(force=True)
    assert ended == before, f"ended with the signals off, the terminal is left changed:\n{ended}"


def a_wait_for_the_rest_of_a_key(program):
    # Each thing that ends the wait may come before the wait has begun or during it: either
    # way it must end it (or, for a SIGWINCH that keeps the width, not).
    shell = in_a_shell("dash", ["-i"])
    pid = start_in(shell, program)
    shell.send("\x1b")
    assert bytes_read(shell, 1) == b"\x1b"
    os.kill(pid, signal.SIGWINCH)  # the width is still 80
    shell.send("[D")
    for want in ("more came", "got 5b 44"):
        shell.expect(r"([^\r]*)\r\n")
        assert shell.match.group(1) == want, f"the rest of a key: {shell.match.group(1)!r}"
    shell.send("\x1b")
    assert bytes_read(shell, 1) == b"\x1b"
    shell.setwinsize(24, 100)
    for want in ("more came", "columns 100"):
        shell.expect(r"([^\r]*)\r\n")
        assert shell.match.group(1) == want, f"a new width: {shell.match.group(1)!r}"
    shell.send("\x1b")
    assert bytes_read(shell, 1) == b"\x1b"
    shell.sendcontrol("z")
    shell.expect("Stopped")
    shell.expect_exact("$ ")
    shell.sendline("fg")
    shell.expect_exact("more came\r\n")
    shell.expect_exact("redraw\r\n")
    wait_until(lambda: editing(shell.child_fd), "after fg it sets the mode again")
    shell.send("q")
    assert bytes_read(shell, 1) == b"q"
    shell.expect_exact("$ ")
    shell.sendline("echo status $?")
    shell.expect(r"status (\d+)")
    status = shell.match.group(1)
    shell.sendline("exit")
    shell.close(force=True)
    assert status == "0", f"exit status {status}"


# The stops that kill can send to a program in front, beside Ctrl-Z's.
STOPS = [signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU]


def each_stop_gives_the_shell_its_settings(program):
    """Each stop sent with kill gives dash the settings whole, and fg asks for a redraw with
    the mode set again; under bash, fg does the same."""
    shell = in_a_shell("dash", ["-i"])
    before = whole_settings(shell)
    for stop in STOPS:
        pid = start_in(shell, program)
        os.kill(pid, stop)
        shell.expect("Stopped")
        shell.expect_exact("$ ")
        stopped = whole_settings(shell)
        assert stopped == before, f"stopped by {stop.name}, the terminal is not the shell's:\n{stopped}"
        back_after(shell, "fg")
    shell.sendline("exit")
    shell.close(force=True)
    shell = in_a_shell("bash", ["--norc", "--noprofile", "-i"])
    for stop in STOPS:
        pid = start_in(shell, program)
        os.kill(pid, stop)
        shell.expect("Stopped")
        shell.expect_exact("$ ")
        back_after(shell, "fg")
    shell.sendline("exit")
    shell.close(force=True)


def bash_fg_without_sigcont(program):
    # With SIGTTIN ignored, bg leaves the job running behind, and bash's fg of it sends no
    # SIGCONT: only looking tells the keeper that it is in front again.
    shell = in_a_shell("bash", ["--norc", "--noprofile", "-i"], "trap '' TTIN")
    run_and_stop(shell, program)
    shell.sendline("bg")
    shell.expect_exact("$ ")
    time.sleep(0.3)
    back_after(shell, "fg")
    shell.sendline("exit")
    shell.close(force=True)


def child_state(pid):
    """The process's state letter (T while stopped)."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        return f.read().rsplit(")", 1)[1].split()[0]


def sigstop_then_sigcont(program):
    # SIGSTOP cannot be caught, and whoever had the terminal meanwhile may have written over
    # the program's rows: SIGCONT asks for a redraw, before the key typed after it.
    child = spawn(program, [])
    child.expect_exact("columns 80\r\n")
    wait_until(lambda: editing(child.child_fd), "it sets the mode")
    os.kill(child.pid, signal.SIGSTOP)
    wait_until(lambda: child_state(child.pid) == "T", "SIGSTOP stops it")
    os.kill(child.pid, signal.SIGCONT)
    child.send("q")
    for want in ("redraw", "got 71"):
        child.expect(r"([^\r]*)\r\n")
        assert child.match.group(1) == want, f"after SIGCONT: {child.match.group(1)!r}"
    child.expect(pexpect.EOF)
    child.close()
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"


SCENARIOS = Scenarios("PATH-TO-TYPED_ECHO")
SCENARIOS.add("the-mode-and-every-byte",
              "the mode is set and given back whole, and every byte arrives as typed",
              the_mode_and_every_byte)
SCENARIOS.add("no-terminal-is-not-held", "with standard input no terminal nothing is held",
              no_terminal_is_not_held)
SCENARIOS.add("typed-before-it-starts-is-kept", "what was typed before the mode was set is kept",
              typed_before_it_starts_is_kept)
SCENARIOS.add("a-resize-reports-the-width",
              "a resize reports the new width, a change of height nothing",
              a_resize_reports_the_width)
SCENARIOS.add("ctrl-c-gives-the-terminal-back", "Ctrl-C ends it with the terminal given back",
              ctrl_c_gives_the_terminal_back)
SCENARIOS.add("ctrl-z-and-fg-under-dash",
              "Ctrl-Z gives dash its settings whole; fg asks for a redraw, stty's kept",
              ctrl_z_and_fg_under_dash)
SCENARIOS.add("a-width-changed-while-stopped",
              "a width changed while stopped: fg asks for one redraw, at that width",
              a_width_changed_while_stopped)
SCENARIOS.add("signal-keys-as-bytes",
              "Ctrl-Z, Ctrl-C, Ctrl-\\, Ctrl-S and Ctrl-Q come as bytes while asked for, the shell's settings kept",
              signal_keys_as_bytes)
SCENARIOS.add("a-wait-for-the-rest-of-a-key",
              "the wait for a key's rest ends when it comes, at a new width or a stop",
              a_wait_for_the_rest_of_a_key)
SCENARIOS.add("sigstop-then-sigcont", "SIGCONT after SIGSTOP asks for a redraw",
              sigstop_then_sigcont)
SCENARIOS.add("each-stop-gives-the-shell-its-settings",
              "SIGTSTP, SIGTTIN and SIGTTOU give the shell its settings; fg sets the mode again",
              each_stop_gives_the_shell_its_settings)
SCENARIOS.add("bash-fg-without-sigcont",
              "bash's fg without SIGCONT asks for a redraw with the mode set",
              bash_fg_without_sigcont)


if __name__ == "__main__":
    SCENARIOS.main()
