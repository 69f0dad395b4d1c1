#!/usr/bin/env python3
"""Runs a program whose standard output another program has left non-blocking (POSIX), with
a reader that takes nothing for a while: a terminal stopped by Ctrl-S, or a pipe whose reader
starts late. A write that would block must wait for the reader, asleep rather than trying
again and again, so the output must arrive whole, the status be 0, and the wait cost next to
no processor time.

- At a pseudo-terminal, standard input and output are one open file description, as at a
  real terminal, so making one non-blocking makes both. Kestrane then waits at its pause for
  a key, sent once the whole report has been read.
- On a pipe, only the writing end is non-blocking.

Usage: nonblocking_output_test.py kestrane|morvidant PROGRAM
"""
import fcntl
import os
import pty
import select
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import texts  # noqa: E402

STALL = 1.0  # seconds the reader takes nothing once the program waits for it


def kestrane_run():
    """input.txt of 30,000 legs, and the report up to the pause's prompt."""
    legs = [(b"Leg %d" % i, i % 100) for i in range(30000)]
    trip = b"".join(b"%s\n%d\n" % (destination, cost) for destination, cost in legs)
    return trip, b"", texts.report(legs) + texts.PAUSE_PROMPT


def morvidant_run():
    """500 systems added from a file, then listed: the whole dialogue."""
    lines = [line for i in range(500) for line in (b"A", b"System %d" % i)] + [b"C", b"D"]
    return None, texts.as_typed(lines), texts.morvidant_transcript(lines)


def non_blocking(descriptor):
    flags = fcntl.fcntl(descriptor, fcntl.F_GETFL)
    fcntl.fcntl(descriptor, fcntl.F_SETFL, flags | os.O_NONBLOCK)


def processor_seconds(pid):
    """The processor time that `pid` has used, in user and system mode."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def process_state(pid):
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        return f.read().rsplit(")", 1)[1].split()[0]


def stall(process):
    """Takes nothing from the program for STALL seconds, once it waits for its reader, and
    returns a complaint if it spent the processor meanwhile: a write that would block must
    wait (sleep), not try again and again."""
    deadline = time.monotonic() + 30
    asleep = 0  # how many looks in a row found it asleep
    while asleep < 3:
        if time.monotonic() > deadline or process.poll() is not None:
            return "it never waited for the reader"
        asleep = asleep + 1 if process_state(process.pid) == "S" else 0
        time.sleep(0.02)
    before = processor_seconds(process.pid)
    time.sleep(STALL)
    spent = processor_seconds(process.pid) - before
    # A program that spins spends all of it; one that waits, next to nothing.
    if spent > STALL / 4:
        return f"it spent {spent:.2f} s of processor time in {STALL} s of waiting"
    return None


def read_until_end(descriptor, process, key_after=None, key_writer=None):
    """All that `descriptor` gives until the program has ended and nothing is left."""
    got = b""
    key_sent = False
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        ready, _, _ = select.select([descriptor], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(descriptor, 65536)
            except OSError:  # a pseudo-terminal whose other side has closed
                chunk = b""
            if not chunk and process.poll() is not None:
                break
            got += chunk
        elif process.poll() is not None:
            break
        if key_after is not None and not key_sent and got.replace(b"\r\n", b"\n").endswith(key_after):
            os.write(key_writer, b"x")
            key_sent = True
    return got


def at_a_stalled_terminal(program, trip, typed, expected, folder):
    master, slave = pty.openpty()
    # The program's output is the terminal; for Kestrane its input too, as at a console.
    stdin = slave if trip is not None else subprocess.PIPE
    non_blocking(slave)
    process = subprocess.Popen([program], cwd=folder, stdin=stdin, stdout=slave,
                               stderr=subprocess.PIPE, start_new_session=True)
    os.close(slave)
    if typed:
        process.stdin.write(typed)
        process.stdin.close()
    spinning = stall(process)
    got = read_until_end(master, process, key_after=expected if trip is not None else None,
                         key_writer=master)
    process.wait(timeout=60)
    os.close(master)
    error = process.stderr.read()
    got = got.replace(b"\r\n", b"\n")
    if trip is not None:
        expected += b"\n"  # the pause ends its line after the key
    return check("a non-blocking terminal whose reader stalls", process.returncode, error, got,
                 expected, spinning)


def on_a_late_pipe(program, trip, typed, expected, folder):
    reading, writing = os.pipe()
    non_blocking(writing)
    process = subprocess.Popen([program], cwd=folder, stdin=subprocess.PIPE, stdout=writing,
                               stderr=subprocess.PIPE)
    os.close(writing)
    process.stdin.write(typed)
    process.stdin.close()
    spinning = stall(process)
    got = read_until_end(reading, process)
    process.wait(timeout=60)
    os.close(reading)
    if trip is not None:
        expected += b"\n"  # no terminal: the pause writes its prompt and ends at once
    return check("a non-blocking pipe whose reader starts late", process.returncode,
                 process.stderr.read(), got, expected, spinning)


def check(where, status, error, got, expected, spinning):
    if spinning:
        print(f"FAIL: {where}: {spinning}")
        return False
    if status == 0 and error == b"" and got == expected:
        print(f"ok: {where}: the whole output, status 0")
        return True
    at = next((i for i in range(min(len(got), len(expected))) if got[i] != expected[i]),
              min(len(got), len(expected)))
    print(f"FAIL: {where}: status {status}, standard error {error!r}, {len(got)} of "
          f"{len(expected)} bytes, first difference at byte {at}: "
          f"{got[at:at + 60]!r} for {expected[at:at + 60]!r}")
    return False


def main():
    name, program = sys.argv[1], os.path.abspath(sys.argv[2])
    trip, typed, expected = kestrane_run() if name == "kestrane" else morvidant_run()
    results = []
    for run in (at_a_stalled_terminal, on_a_late_pipe):
        with tempfile.TemporaryDirectory(prefix="nonblocking-") as folder:
            if trip is not None:
                with open(os.path.join(folder, "input.txt"), "wb") as f:
                    f.write(trip)
            results.append(run(program, trip, typed, expected, folder))
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
