#!/usr/bin/env python3
"""Runs a built program on one case and compares its whole output and exit status.

A case is a folder holding:
- `input.txt` (optional): put into the working directory, a file or a folder;
- `stdin.txt` (optional): what is typed on standard input, else it reads /dev/null;
- `arguments.txt` (optional): the command line's arguments, one per line;
- `expected.txt`: the whole expected standard output;
- `expected-windows.txt` (optional): the output of a Windows build instead, where the
  platforms' conventions differ;
- `expected-windows-as.txt` (optional): instead of that, the name of another case of the
  same program whose expected output on Windows (its `expected-windows.txt`, else its
  `expected.txt`) is what a Windows build writes here (`/?` asks a Windows program for its
  usage, as `--help` does), so that the two are kept in one place;
or a case that a Python module generates: its CASES maps a name to a function returning a
dict with the same keys (`input_txt`, `stdin`, `expected`; None for an absent one).

The program runs in a fresh temporary directory; it must end with status 0 and write nothing
to standard error.

With --update, a case folder's `expected.txt` is rewritten with what the program wrote
instead (when it ended with status 0 and wrote nothing to standard error): the
`update-expected` target runs every case so after a change of the programs' output.

With --windows-command-line TOOL (a native build's tests/support/windows_command_line), a
case folder's `expected-windows.txt` whose arguments ask for the version or the usage is
held to what TOOL writes for them: the program's own usage under Windows' conventions,
written natively, so that a stale one fails here and not only under wine. With --update it
is rewritten from TOOL too.
"""
import argparse
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from wine_run import ran_nothing, say_running_once_more  # noqa: E402

SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "valgrind.supp")


def read_if_present(path):
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def load_case(args, workdir):
    """Lays out the case's input.txt in `workdir`; returns (standard input, expected)."""
    target = os.path.join(workdir, "input.txt")
    if args.generated:
        source = importlib.util.spec_from_file_location("generated", args.generated)
        module = importlib.util.module_from_spec(source)
        source.loader.exec_module(module)
        case = module.CASES[args.name]()
        if case.get("input_txt") is not None:
            with open(target, "wb") as f:
                f.write(case["input_txt"])
        return case.get("stdin"), case["expected"]
    source = os.path.join(args.case, "input.txt")
    if os.path.isdir(source):
        shutil.copytree(source, target)
    elif os.path.exists(source):
        shutil.copyfile(source, target)
    expected = read_if_present(os.path.join(args.case, "expected.txt"))
    if args.windows:
        expected = windows_expected(args.case, expected)
    return read_if_present(os.path.join(args.case, "stdin.txt")), expected


def windows_expected(case, expected):
    """What a Windows build must write for the case folder `case`, whose own expected.txt
    holds `expected`."""
    on_windows = read_if_present(os.path.join(case, "expected-windows.txt"))
    if on_windows is not None:
        return on_windows
    like = read_if_present(os.path.join(case, "expected-windows-as.txt"))
    if like is not None:
        other = os.path.join(os.path.dirname(os.path.normpath(case)), like.decode().strip())
        written = read_if_present(os.path.join(other, "expected.txt"))
        if written is None:
            sys.exit(f"expected-windows-as.txt names {other}, which has no expected.txt")
        return windows_expected(other, written)
    return expected


def compare(actual, expected, windows):
    """Returns a complaint, or None when the output is right."""
    if windows:
        # Text-mode standard output ends every line with CR LF. Through a pipe the pause's
        # prompt is the program's own, so the rest is what POSIX writes.
        if b"\n" in actual.replace(b"\r\n", b""):
            return "a line ends without CR LF"
        actual = actual.replace(b"\r\n", b"\n")
    return None if actual == expected else "the output differs"


def show(label, data):
    text = repr(data) if len(data) <= 4000 else repr(data[:2000]) + " ... " + repr(data[-2000:])
    print(f"{label} ({len(data)} bytes): {text}")


def update(case, expected, result):
    """Makes the case folder's expected output what the program wrote."""
    name = os.path.basename(os.path.normpath(case))
    if result.returncode != 0 or result.stderr:
        print(f"NOT UPDATED: {name}: exit status {result.returncode}, standard error "
              f"{result.stderr[:300]!r}")
        return 1
    # update_expected.py names what changed.
    if result.stdout != expected:
        with open(os.path.join(case, "expected.txt"), "wb") as f:
            f.write(result.stdout)
    return 0


def windows_command_line(tool, program, case, arguments, update):
    """Holds the case folder's expected-windows.txt, where its arguments ask for the version
    or the usage, to what `tool` writes for them as a Windows build of `program` would; with
    `update`, rewrites it. Returns a complaint, or None."""
    path = os.path.join(case, "expected-windows.txt")
    on_windows = read_if_present(path)
    if on_windows is None:
        return None
    name = os.path.splitext(os.path.basename(program))[0]
    result = subprocess.run([tool, name] + arguments, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=60)
    if result.returncode == 2:
        return None  # the program does its work: only a Windows build can tell its output
    if result.returncode != 0 or result.stderr:
        return f"{tool} failed: status {result.returncode}, {result.stderr[:300]!r}"
    written = result.stdout.replace(b"\r\n", b"\n")
    if written == on_windows:
        return None
    if update:
        with open(path, "wb") as f:
            f.write(written)
        return None
    show("expected on Windows", on_windows)
    show("the Windows usage, written natively", written)
    return "expected-windows.txt is not what a Windows build writes for these arguments"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--case", help="a case folder")
    parser.add_argument("--generated", help="a module of generated cases")
    parser.add_argument("--name", help="the generated case to run")
    parser.add_argument("--valgrind", help="run the program under this valgrind")
    parser.add_argument("--emulator", help="run the program under this command (wine)")
    parser.add_argument("--windows", action="store_true", help="compare as for a Windows build")
    parser.add_argument("--update", action="store_true",
                        help="rewrite the case folder's expected.txt with the output")
    parser.add_argument("--windows-command-line", metavar="TOOL",
                        help="hold expected-windows.txt to the Windows usage that TOOL writes")
    args = parser.parse_args()
    if args.update and (not args.case or args.windows or args.emulator or args.valgrind):
        parser.error("--update takes a case folder and a native program")

    workdir = tempfile.mkdtemp(prefix="kestrane-case-")
    try:
        typed, expected = load_case(args, workdir)
        arguments = read_if_present(os.path.join(args.case, "arguments.txt")) if args.case else None
        command = [os.path.abspath(args.program)]
        command += arguments.decode().splitlines() if arguments else []
        if args.emulator:
            command = args.emulator.split() + command
        log = os.path.join(workdir, "valgrind.log")
        if args.valgrind:
            command = [args.valgrind, "--tool=memcheck", "--leak-check=full",
                       "--show-leak-kinds=all", "--errors-for-leak-kinds=all",
                       "--error-exitcode=99", f"--log-file={log}",
                       f"--suppressions={SUPPRESSIONS}"] + command
        def run():
            if typed is None:
                return subprocess.run(command, cwd=workdir, stdin=subprocess.DEVNULL,
                                      capture_output=True, timeout=600)
            return subprocess.run(command, cwd=workdir, input=typed, capture_output=True,
                                  timeout=600)

        windows_complaint = None
        if args.windows_command_line and args.case:
            windows_complaint = windows_command_line(
                args.windows_command_line, args.program, args.case,
                arguments.decode().splitlines() if arguments else [], args.update)
        result = run()
        if args.emulator and ran_nothing(result) and expected:
            # Seen now and then in CI under wine. Every case is deterministic, so a fault of
            # the program's would come again.
            say_running_once_more(args.case or args.name)
            result = run()
        if args.update:
            if windows_complaint:
                print(f"NOT UPDATED: {os.path.basename(os.path.normpath(args.case))}: "
                      f"{windows_complaint}")
                return 1
            return update(args.case, expected, result)
        failures = [windows_complaint] if windows_complaint else []
        if result.returncode != 0:
            failures.append(f"exit status {result.returncode}, expected 0")
        if result.stderr:
            failures.append("it wrote to standard error")
        complaint = compare(result.stdout, expected, args.windows)
        if complaint:
            failures.append(complaint)
        if failures:
            print("FAILED: " + "; ".join(failures))
            show("expected", expected)
            show("actual", result.stdout)
            if result.stderr:
                show("stderr", result.stderr)
            if args.valgrind and os.path.exists(log):
                with open(log, encoding="utf-8", errors="replace") as f:
                    print(f.read())
            return 1
        return 0
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
