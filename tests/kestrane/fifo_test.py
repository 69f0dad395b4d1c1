#!/usr/bin/env python3
"""Runs kestrane with input.txt a FIFO whose writer sends the trip in two pieces, the second
only once the program has taken the first, so that the file's first read brings only the
start of a byte-order mark. The report must be the one that the same bytes give as a plain
file (POSIX).

Usage: fifo_test.py KESTRANE
"""
import fcntl
import os
import subprocess
import sys
import struct
import tempfile
import termios
import threading
import time

# How long a step may take before the test gives up on it: only a failure waits so long.
PATIENCE = 60

# Why, and the two pieces the writer sends.
CASES = [
    ("a UTF-8 mark split 1 + rest", b"\xef", b"\xbb\xbfX\n5\n"),
    ("a UTF-8 mark split 2 + rest", b"\xef\xbb", b"\xbfX\n5\n"),
    ("the first byte of a mark, then text", b"\xef", b"X\n5\n"),
    ("two bytes of a mark, then text", b"\xef\xbb", b"X\n5\n"),
    ("a UTF-16 mark split 1 + rest", b"\xff", b"\xfe" + "X\r\n5\r\n".encode("utf-16-le")),
    # FF FE alone is no decision yet: the next two bytes tell UTF-16 from UTF-32.
    ("a UTF-32 mark split 2 + rest", b"\xff\xfe",
     b"\x00\x00" + "X\U0001F600\r\n5\r\n".encode("utf-32-le")),
    ("a UTF-16 mark, then 00 apart", b"\xff\xfe\x00", "\u4100X\r\n5\r\n".encode("utf-16-le")[1:]),
]


def run(program, folder):
    return subprocess.run([program], cwd=folder, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=PATIENCE)


def taken(fifo):
    """Waits until the reader of `fifo` (a file open for writing) has taken all that was
    written to it, however long a loaded machine makes it wait, or PATIENCE runs out."""
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        waiting = struct.unpack("i", fcntl.ioctl(fifo, termios.FIONREAD, b"\0" * 4))[0]
        if waiting == 0:
            return
        time.sleep(0.005)


def main():
    program = os.path.abspath(sys.argv[1])
    failed = 0
    for why, first, rest in CASES:
        with tempfile.TemporaryDirectory(prefix="kestrane-fifo-") as folder:
            trip = os.path.join(folder, "input.txt")
            with open(trip, "wb") as f:
                f.write(first + rest)
            expected = run(program, folder)
            os.remove(trip)
            os.mkfifo(trip)

            def write():
                with open(trip, "wb", buffering=0) as fifo:
                    fifo.write(first)
                    taken(fifo)
                    fifo.write(rest)

            writer = threading.Thread(target=write)
            writer.start()
            got = run(program, folder)
            writer.join()
        same = (got.returncode, got.stdout, got.stderr) == \
            (expected.returncode, expected.stdout, expected.stderr)
        print(f"{'ok' if same else 'FAILED'}: {why}")
        if not same:
            failed += 1
            print(f"  from the FIFO: {got.returncode} {got.stdout!r} {got.stderr!r}")
            print(f"  from a file:   {expected.returncode} {expected.stdout!r}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
