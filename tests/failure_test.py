#!/usr/bin/env python3
"""Runs a program where the system fails it for real (POSIX): a memory limit below what a
300 MB line needs, standard output that cannot be written, standard input that cannot be
read. (Input that fails partway is read_sweep.py's.)

Usage: failure_test.py kestrane|morvidant PROGRAM [--no-memory-limit] [--no-file-size-limit]

PROGRAM is the program as it ships.
"""
import argparse
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

MENU = (b"MORVIDANT\nA. Add a basic system\nB. Add a component to a system\nC. Display all\n"
        b"D. Quit\n")
PROMPT = MENU + b"Option: "
BIG = 300 * 1024 * 1024
# Room for the program itself, far less than the big line needs.
ADDRESS_SPACE = 100 * 1024 * 1024

TRIP = b"Paris\n250.5\nRome\n100\nVienna\n89.99\n"


def limited():
    resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, ADDRESS_SPACE))


class Run:
    def __init__(self, args):
        self.args = args

    def __call__(self, program, trip=None, typed=b"", stdout=subprocess.PIPE, stdin=None,
                 environment=None, preexec=None, close_stdout=False, arguments=()):
        with tempfile.TemporaryDirectory(prefix="failure-") as folder:
            if trip is not None:
                with open(os.path.join(folder, "input.txt"), "wb") as f:
                    f.write(trip)
            command = [program, *arguments]
            if close_stdout:
                command = ["/bin/sh", "-c", 'exec "$0" "$@" >&-', program, *arguments]
            process = subprocess.Popen(command, cwd=folder, stdin=stdin or subprocess.PIPE,
                                       stdout=stdout, stderr=subprocess.PIPE,
                                       env=dict(os.environ, **(environment or {})),
                                       preexec_fn=preexec)
            try:
                out, err = process.communicate(None if stdin else typed, timeout=120)
            except subprocess.TimeoutExpired:
                process.kill()
                process.communicate()
                return None, b"", b"(it did not end: it went on reading or waiting)"
            return process.returncode, out or b"", err


def option_cases(args, run, what):
    """The answer to an option is output too: a failed write of it is a failure."""
    for option in ("--version", "--help"):
        yield (f"{option} to a full disk",
               run(args.program, trip=TRIP, stdout=open("/dev/full", "wb"), arguments=[option]),
               (1, b"", b"%s: cannot write %s: No space left on device\n"
                % (args.kind.encode(), what)))


def kestrane_cases(args, run):
    yield from option_cases(args, run, b"the report")
    dev_full = open("/dev/full", "wb")
    # Name, what to run, and the status, standard output and standard error it must give.
    yield ("standard output is a full disk",
           run(args.program, trip=TRIP, stdout=dev_full),
           (1, b"", b"kestrane: cannot write the report: No space left on device\n"))
    yield ("standard output is closed",
           run(args.program, trip=TRIP, close_stdout=True),
           (1, b"", b"kestrane: cannot write the report: Bad file descriptor\n"))
    yield ("a full disk under a line longer than the output's buffer",
           run(args.program, trip=b"x" * 10000 + b"\n1\n", stdout=open("/dev/full", "wb")),
           (1, b"", b"kestrane: cannot write the report: No space left on device\n"))
    if args.memory_limit:
        yield ("a 300 MB destination under a 100 MB address space",
               run(args.program, trip=b"x" * BIG + b"\n100\nRome\n100\n", preexec=limited),
               (1, b"Error: Not enough memory for the trip in input.txt\n", b""))


def file_size_limit_cases(args, run):
    with tempfile.TemporaryFile() as limited_file:
        def file_size_limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (len(PROMPT) - 3, len(PROMPT) - 3))

        result = run(args.program, typed=b"D\n", stdout=limited_file, preexec=file_size_limit)
        limited_file.seek(0)
        yield ("a file-size limit cuts the last write short",
               (result[0], limited_file.read(), result[2]),
               (1, PROMPT[:-3], b"morvidant: cannot write the dialogue: File too large\n"))


def morvidant_cases(args, run):
    yield from option_cases(args, run, b"the dialogue")
    dev_full = open("/dev/full", "wb")
    never_written = os.pipe()  # its write end stays open: a read would wait for ever
    yield ("standard output is a full disk: it ends at the first prompt, reading nothing",
           run(args.program, stdout=dev_full, stdin=never_written[0]),
           (1, b"", b"morvidant: cannot write the dialogue: No space left on device\n"))
    yield ("standard output is closed",
           run(args.program, stdin=never_written[0], close_stdout=True),
           (1, b"", b"morvidant: cannot write the dialogue: Bad file descriptor\n"))
    # A file-size limit lets the last write, the prompt, go only partway: the rest must be
    # tried again, and then fail, not be taken as written.
    if args.file_size_limit:
        yield from file_size_limit_cases(args, run)
    folder = tempfile.mkdtemp(prefix="failure-stdin-")
    directory = os.open(folder, os.O_RDONLY)
    yield ("standard input is a directory: a read error, not the end",
           run(args.program, stdin=directory),
           (1, PROMPT + b"\n", b"morvidant: cannot read the answers: Is a directory\n"))
    os.close(directory)
    os.rmdir(folder)
    if args.memory_limit:
        typed = b"A\n" + b"x" * BIG + b"\nC\nb\n" + b"y" * BIG + b"\nKeyboard\nA\nRack\nC\nD\n"
        yield ("300 MB names under a 100 MB address space: lost, and the dialogue goes on",
               run(args.program, typed=typed, preexec=limited),
               (0, PROMPT + b"Enter system name: Not enough memory: nothing was added.\n"
                   + PROMPT + b"ORDER CONTENT: \nThere are no ordered systems.\n"
                   + PROMPT + b"Enter system name where to add component: "
                   + b"Enter component name to add to the system: "
                   + b"Not enough memory: nothing was added.\n"
                   + PROMPT + b"Enter system name: Ok, system added.\n"
                   + PROMPT + b"ORDER CONTENT: \nRack\n\tThere are no components.\n"
                   + PROMPT, b""))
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
    run = Run(args)
    cases = kestrane_cases if args.kind == "kestrane" else morvidant_cases
    failed = 0
    for name, (status, out, err), expected in cases(args, run):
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
