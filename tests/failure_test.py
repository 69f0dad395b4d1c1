#!/usr/bin/env python3
"""Runs a program where the system fails it for real (POSIX): a memory limit below what a
300 MB line needs, standard output that cannot be written, standard input that cannot be
read. (Input that fails partway is read_sweep.py's.)

Usage: failure_test.py kestrane|morvidant PROGRAM [--no-memory-limit] [--no-file-size-limit]

PROGRAM is the program as it ships.
"""
import argparse
import io
import os
import re
import resource
import select
import threading
import shutil
import signal
import subprocess
import sys
import tempfile

import pexpect

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import texts  # noqa: E402
from folder_run import run_in_folder  # noqa: E402

# What the dialogue shows before its first answer.
PROMPT = texts.MENU + texts.OPTION_PROMPT
BIG = 300 * 1024 * 1024
# Room for the program itself, far less than the big line needs.
ADDRESS_SPACE = 100 * 1024 * 1024

TRIP = b"Paris\n250.5\nRome\n100\nVienna\n89.99\n"

# The reasons that the system gives.
FULL_DISK = b"No space left on device\n"
CLOSED = b"Bad file descriptor\n"
TOO_LARGE = b"File too large\n"
DIRECTORY = b"Is a directory\n"


def limited():
    resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, ADDRESS_SPACE))


# At a terminal, where a paste is echoed as it is taken, a smaller limit keeps it short.
TERMINAL_ADDRESS_SPACE = 20 * 1024 * 1024
PASTE = 9 * 1024 * 1024


def at_a_terminal(program, keys_after_prompt):
    """Runs `program` at a pseudo-terminal (TERM set, so that answers are edited) under
    TERMINAL_ADDRESS_SPACE, types A and Enter, then `keys_after_prompt` in one go once the
    prompt is there. Returns the status, the transcript with each run of 1,000 m or more as
    b"m...", and b"" (its standard error shows in the transcript)."""
    def terminal_limited():
        resource.setrlimit(resource.RLIMIT_AS, (TERMINAL_ADDRESS_SPACE, TERMINAL_ADDRESS_SPACE))

    child = pexpect.spawn(program, timeout=120, preexec_fn=terminal_limited,
                          env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                               "TERM": "xterm"})
    transcript = io.BytesIO()
    child.logfile_read = transcript
    child.expect_exact(PROMPT.replace(b"\n", b"\r\n"))
    child.send(b"A\r")
    child.expect_exact(texts.SYSTEM_NAME_PROMPT)
    stop = threading.Event()

    def paste():
        # In pieces, each as far as the terminal takes it, never waiting inside a write: a
        # program that has ended leaves the rest unread, and the writer stops.
        os.set_blocking(child.child_fd, False)
        at = 0
        while at < len(keys_after_prompt):
            while not stop.is_set() and not select.select([], [child.child_fd], [], 0.1)[1]:
                pass
            if stop.is_set():
                return
            try:
                at += os.write(child.child_fd, keys_after_prompt[at:at + 4096])
            except (BlockingIOError, OSError):
                if stop.wait(0.01):
                    return

    writer = threading.Thread(target=paste)
    writer.start()
    child.expect(pexpect.EOF)
    stop.set()
    writer.join()
    child.close()
    return child.exitstatus, re.sub(rb"m{1000,}", b"m...", transcript.getvalue()), b""


def option_cases(args, run):
    """The answer to an option is output too: a failed write of it is a failure, told as the
    answer's, not as the report's or the dialogue's."""
    for option, failure in (("--version", texts.VERSION_WRITE_FAILURE),
                            ("--help", texts.USAGE_WRITE_FAILURE)):
        yield (f"{option} to a full disk",
               run(args.program, trip=TRIP, stdout=open("/dev/full", "wb"), arguments=[option]),
               (1, b"", failure[args.kind] + FULL_DISK))


def kestrane_cases(args, run):
    yield from option_cases(args, run)
    dev_full = open("/dev/full", "wb")
    # Name, what to run, and the status, standard output and standard error it must give.
    yield ("standard output is a full disk",
           run(args.program, trip=TRIP, stdout=dev_full),
           (1, b"", texts.KESTRANE_WRITE_FAILURE + FULL_DISK))
    yield ("standard output is closed",
           run(args.program, trip=TRIP, close_stdout=True),
           (1, b"", texts.KESTRANE_WRITE_FAILURE + CLOSED))
    yield ("a full disk under a line longer than the output's buffer",
           run(args.program, trip=b"x" * 10000 + b"\n1\n", stdout=open("/dev/full", "wb")),
           (1, b"", texts.KESTRANE_WRITE_FAILURE + FULL_DISK))
    if args.memory_limit:
        yield ("a 300 MB destination under a 100 MB address space",
               run(args.program, trip=b"x" * BIG + b"\n100\nRome\n100\n", preexec=limited),
               (1, texts.NO_MEMORY_LINE, b""))


def file_size_limit_cases(args, run):
    with tempfile.TemporaryFile() as limited_file:
        def file_size_limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (len(PROMPT) - 3, len(PROMPT) - 3))

        result = run(args.program, typed=b"D\n", stdout=limited_file, preexec=file_size_limit)
        limited_file.seek(0)
        yield ("a file-size limit cuts the last write short",
               (result[0], limited_file.read(), result[2]),
               (1, PROMPT[:-3], texts.MORVIDANT_WRITE_FAILURE + TOO_LARGE))


def morvidant_cases(args, run):
    yield from option_cases(args, run)
    dev_full = open("/dev/full", "wb")
    never_written = os.pipe()  # its write end stays open: a read would wait for ever
    yield ("standard output is a full disk: it ends at the first prompt, reading nothing",
           run(args.program, stdout=dev_full, stdin=never_written[0]),
           (1, b"", texts.MORVIDANT_WRITE_FAILURE + FULL_DISK))
    yield ("standard output is closed",
           run(args.program, stdin=never_written[0], close_stdout=True),
           (1, b"", texts.MORVIDANT_WRITE_FAILURE + CLOSED))
    # A file-size limit lets the last write, the prompt, go only partway: the rest must be
    # tried again, and then fail, not be taken as written.
    if args.file_size_limit:
        yield from file_size_limit_cases(args, run)
    folder = tempfile.mkdtemp(prefix="failure-stdin-")
    directory = os.open(folder, os.O_RDONLY)
    # What a read error shows is what the end of the input shows: the first prompt, its
    # line ended.
    yield ("standard input is a directory: a read error, not the end",
           run(args.program, stdin=directory),
           (1, texts.morvidant_transcript([]), texts.MORVIDANT_READ_FAILURE + DIRECTORY))
    os.close(directory)
    os.rmdir(folder)
    if args.memory_limit:
        lines = [b"A", b"x" * BIG, b"C", b"b", b"y" * BIG, b"Keyboard", b"A", b"Rack", b"C",
                 b"D"]
        big_lost = texts.morvidant_transcript(
            lines, lambda answer: answer is not None and len(answer) == BIG)
        yield ("300 MB names under a 100 MB address space: lost, and the dialogue goes on",
               run(args.program, typed=texts.as_typed(lines), preexec=limited),
               (0, big_lost, b""))
        # The same at a terminal, pasted: the answer being edited is dropped, the rest of
        # its line skipped, and what is typed after it taken.
        lines = [b"A", b"m...", b"A", b"Desk", b"C", b"D"]
        *screens, last = texts.morvidant_dialogue(lines, lambda answer: answer == b"m...")
        shown = b"".join(texts.shown_at_a_terminal(screen) + echo + b"\n"
                         for screen, echo in zip(screens, lines)) + texts.shown_at_a_terminal(last)
        yield ("a 9 MB paste at a terminal under a 20 MB address space: lost, the dialogue "
               "goes on", at_a_terminal(args.program, b"m" * PASTE + b"\rA\rDesk\rC\rD\r"),
               (0, shown.replace(b"\n", b"\r\n"), b""))
    os.close(never_written[0])
    os.close(never_written[1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["kestrane", "morvidant"])
    parser.add_argument("program")
    parser.add_argument("--no-memory-limit", dest="memory_limit", action="store_false")
    parser.add_argument("--no-file-size-limit", dest="file_size_limit", action="store_false")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    cases = kestrane_cases if args.kind == "kestrane" else morvidant_cases
    failed = 0
    for name, (status, out, err), expected in cases(args, run_in_folder):
        if (status, out, err) == expected:
            print(f"ok: {name}")
            continue
        failed += 1
        print(f"FAILED: {name}")
        print(f"  status {status}, expected {expected[0]}")
        print(f"  stdout {out[:300]!r}, expected {expected[1][:300]!r}")
        print(f"  stderr {err[:300]!r}, expected {expected[2]!r}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
