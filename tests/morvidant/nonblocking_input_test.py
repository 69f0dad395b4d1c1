#!/usr/bin/env python3
"""Runs morvidant with a standard input that another program has left non-blocking (POSIX),
where a read that finds nothing fails at once instead of waiting: the program must wait for
the next answer asleep, until it comes, and then answer it at once.

- At a pseudo-terminal (standard input and output one open file description, as at a real
  terminal), the wait for an answer must cost next to no processor time: a wait that took a
  failed read for the end of a wait, or waited for the wrong event, would spin.
- On a pipe whose writer stays open, each answer must be answered as it comes, while the
  writer still holds the pipe: a wait that looked for the wrong event would wake only when
  the writer closed it.

Usage: nonblocking_input_test.py MORVIDANT
"""
import fcntl
import os
import select
import subprocess
import sys
import time

import pexpect

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lib"))
import texts  # noqa: E402

# The answers, each given once what comes before it has shown.
ANSWERS = [b"A", b"Rack", b"b", b"Rack", b"Fan", b"C", b"D"]
# How long the program is left waiting for an answer while its processor time is measured.
WAIT = 2.0
# How long a step may take before the test gives up on it: only a failure waits so long.
PATIENCE = 60


def non_blocking(descriptor):
    flags = fcntl.fcntl(descriptor, fcntl.F_GETFL)
    fcntl.fcntl(descriptor, fcntl.F_SETFL, flags | os.O_NONBLOCK)


def processor_seconds(pid):
    """The processor time that `pid` has used, in user and system mode; None once it has been
    reaped."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except (FileNotFoundError, ProcessLookupError):
        return None
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def at_a_non_blocking_terminal(program):
    """The whole session at a terminal left non-blocking, with the wait for the first answer
    measured; a complaint, or None."""
    child = pexpect.spawn(program, timeout=PATIENCE,
                          env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")},
                          preexec_fn=lambda: non_blocking(0))
    *screens, last = texts.morvidant_dialogue(ANSWERS)
    spent = None
    for shown, answer in zip(screens, ANSWERS):
        child.expect_exact(shown.replace(b"\n", b"\r\n"))
        if spent is None:
            # Once the prompt shows, all that is left to it is to wait for the answer.
            wall_start, processor_start = time.monotonic(), processor_seconds(child.pid)
            time.sleep(WAIT)
            processor_end = processor_seconds(child.pid)
            wall = time.monotonic() - wall_start
            if processor_start is None or processor_end is None:
                return "it ended instead of waiting for an answer"
            spent = processor_end - processor_start
            # One that spins takes all the processor it is given; one that waits, next to
            # nothing.
            if spent > wall / 10:
                child.close(force=True)
                return f"it spins: {spent:.2f} s of processor time in {wall:.2f} s of waiting"
        child.sendline(answer)
        child.expect_exact(answer + b"\r\n")  # the terminal's echo
    child.expect(pexpect.EOF)
    child.close()
    if child.before != last.replace(b"\n", b"\r\n") or child.exitstatus != 0:
        return f"after the last answer: {child.before!r}, exit status {child.exitstatus}"
    return None


def read_until(descriptor, expected, got):
    """Reads from `descriptor` after `got` until what came since ends with `expected`, or
    until the program ends or PATIENCE runs out; all that came."""
    deadline = time.monotonic() + PATIENCE
    while not got.endswith(expected) and time.monotonic() < deadline:
        ready, _, _ = select.select([descriptor], [], [], 0.2)
        if ready:
            chunk = os.read(descriptor, 65536)
            if not chunk:
                break
            got += chunk
    return got


def on_a_non_blocking_pipe(program):
    """The whole session from a pipe left non-blocking whose writer stays open until the
    last answer has been answered; a complaint, or None."""
    reading, writing = os.pipe()
    non_blocking(reading)
    process = subprocess.Popen([program], stdin=reading, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    os.close(reading)
    output = process.stdout.fileno()
    *screens, last = texts.morvidant_dialogue(ANSWERS)
    got = b""
    try:
        for number, (shown, answer) in enumerate(zip(screens, ANSWERS)):
            got = read_until(output, shown, got)
            if not got.endswith(shown):
                where = f"after answer {number}, {ANSWERS[number - 1]!r}" if number else "first"
                return (f"{where}, with the pipe still open, it shows {got[-200:]!r}, not "
                        f"{shown[-200:]!r}")
            os.write(writing, answer + b"\n")
        got = read_until(output, last, got)
    finally:
        os.close(writing)
        process.stdout.close()
        status = process.wait(timeout=PATIENCE)
        error = process.stderr.read()
        process.stderr.close()
    expected = texts.morvidant_transcript(ANSWERS)
    if (status, error, got) != (0, b"", expected):
        return f"status {status}, standard error {error!r}, the dialogue {got!r}"
    return None


def main():
    program = os.path.abspath(sys.argv[1])
    failed = False
    for what, run in (("a non-blocking terminal is waited on asleep", at_a_non_blocking_terminal),
                      ("each line from a non-blocking pipe is answered as it comes",
                       on_a_non_blocking_pipe)):
        complaint = run(program)
        print(f"FAILED: {what}: {complaint}" if complaint else f"ok: {what}")
        failed = failed or complaint is not None
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
