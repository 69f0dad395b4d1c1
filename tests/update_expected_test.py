#!/usr/bin/env python3
"""update_expected.py on a table of cases of a stand-in program: it rewrites exactly the
cases whose output changed, names each with its first changed line as it was and is now,
leaves a failing case as it is and names it at the end with a failed status, and on the
tree it has rewritten changes nothing more.

Usage: update_expected_test.py UPDATE_EXPECTED.PY RUN_CASE.PY
"""
import os
import shutil
import subprocess
import sys
import tempfile

# The stand-in writes its input.txt, or fails when its argument says so.
PROGRAM = b"""#!/bin/sh
if [ "$1" = fail ]; then echo broken >&2; exit 1; fi
cat input.txt
"""

# Each case: its files before the run, and its expected.txt after it (None: none).
CASES = {
    # Unchanged: left untouched, and not named.
    "same": ({"input.txt": b"a\n", "expected.txt": b"a\n"}, b"a\n"),
    # A line changed in the middle: named at that line, the lines around it alike.
    "changed": ({"input.txt": b"one\ntwo\nthree\n", "expected.txt": b"one\nTWO\nthree\n"},
                b"one\ntwo\nthree\n"),
    # A line gone at the end.
    "shorter": ({"input.txt": b"one\n", "expected.txt": b"one\ntwo\n"}, b"one\n"),
    # Only the last line end lost: the line shows without it.
    "line-end-lost": ({"input.txt": b"one\ntwo", "expected.txt": b"one\ntwo\n"}, b"one\ntwo"),
    # Control characters shown as such.
    "control-bytes": ({"input.txt": b"a\rb\t\x1a\n", "expected.txt": b"a b\n"},
                      b"a\rb\t\x1a\n"),
    # A new case folder without its expected output yet.
    "new": ({"input.txt": b"x\n"}, b"x\n"),
    # A run that fails: left as it was.
    "fails": ({"input.txt": b"x\n", "arguments.txt": b"fail\n", "expected.txt": b"old\n"},
              b"old\n"),
}

FIRST_RUN = """\
rewrote program: changed, first changed at line 2:
    was: 'TWO\\n'
    now: 'two\\n'
rewrote program: control-bytes, first changed at line 1:
    was: 'a b\\n'
    now: 'a\\rb\\t\\x1a\\n'
NOT UPDATED: fails: exit status 1, standard error b'broken\\n'
rewrote program: line-end-lost, first changed at line 2:
    was: 'two\\n'
    now: 'two'
rewrote program: new: it had no expected.txt
rewrote program: shorter, first changed at line 2:
    was: 'two\\n'
    now: (no such line)
REWRITTEN, 5 case(s): program: changed, program: control-bytes, program: line-end-lost, \
program: new, program: shorter
NOT UPDATED, 1 case(s): program: fails
"""

SECOND_RUN = """\
NOT UPDATED: fails: exit status 1, standard error b'broken\\n'
No expected output changed.
NOT UPDATED, 1 case(s): program: fails
"""


def snapshot(cases):
    """Every file of the table, with its bytes and its modification time."""
    files = {}
    for name in sorted(os.listdir(cases)):
        for file in sorted(os.listdir(os.path.join(cases, name))):
            path = os.path.join(cases, name, file)
            with open(path, "rb") as f:
                files[(name, file)] = (f.read(), os.stat(path).st_mtime_ns)
    return files


def main():
    update_expected, driver = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="update-expected-test-")
    failed = 0

    def check(what, holds):
        nonlocal failed
        print(("ok: " if holds else "FAILED: ") + what)
        failed += not holds

    try:
        program = os.path.join(work, "program")
        with open(program, "wb") as f:
            f.write(PROGRAM)
        os.chmod(program, 0o755)
        cases = os.path.join(work, "cases")
        for name, (files, _) in CASES.items():
            os.makedirs(os.path.join(cases, name))
            for file, content in files.items():
                with open(os.path.join(cases, name, file), "wb") as f:
                    f.write(content)
        before = snapshot(cases)

        def run():
            return subprocess.run([sys.executable, update_expected, "--driver", driver,
                                   "--cases", program, cases],
                                  capture_output=True, text=True, timeout=120)

        first = run()
        check("the first run fails, a case being left", first.returncode == 1)
        check("the first run names each case it rewrote and left", first.stdout == FIRST_RUN)
        if first.stdout != FIRST_RUN:
            print(first.stdout + first.stderr)
        after = snapshot(cases)
        for name, (_, expected) in CASES.items():
            written = after.get((name, "expected.txt"), (None,))[0]
            check(f"{name}: expected.txt is {expected!r}", written == expected)
        unchanged = [key for key in before if key[0] in ("same", "fails")]
        check("the unchanged and the failing cases are left untouched",
              all(after[key] == before[key] for key in unchanged))

        second = run()
        check("the second run fails again on the failing case", second.returncode == 1)
        check("the second run rewrites nothing", second.stdout == SECOND_RUN)
        if second.stdout != SECOND_RUN:
            print(second.stdout + second.stderr)
        check("the second run leaves every file as it was", snapshot(cases) == after)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
