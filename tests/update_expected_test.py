#!/usr/bin/env python3
"""update_expected.py on tables of cases of a stand-in program: it rewrites exactly the
cases whose output changed, names each with its first change as the lines removed and
added, tells a change that most of a table's cases share once and each case then by its
first change beyond it, leaves a failing case as it is and names it at the end with a
failed status, and on the tree it has rewritten changes nothing more.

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

# Each table, by the stand-in's name, maps each case to its files before the run and its
# expected.txt after it.
TABLES = {"program": {
    # Unchanged: left untouched, and not named.
    "same": ({"input.txt": b"a\n", "expected.txt": b"a\n"}, b"a\n"),
    # A line changed in the middle: named at that line, the lines around it alike.
    "changed": ({"input.txt": b"one\ntwo\nthree\n", "expected.txt": b"one\nTWO\nthree\n"},
                b"one\ntwo\nthree\n"),
    # The same change, in two cases of six: too few for a common one.
    "changed-alike": ({"input.txt": b"two\n", "expected.txt": b"TWO\n"}, b"two\n"),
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
},
    # A menu that gained a line: most cases show only that, once or more, and one case
    # re-purposed by it shows its own change beyond it.
    "menu": {
    "once": ({"input.txt": b"MENU\nA\nE\nOption: x\n",
              "expected.txt": b"MENU\nA\nOption: x\n"}, b"MENU\nA\nE\nOption: x\n"),
    "twice": ({"input.txt": b"MENU\nA\nE\nOption: y\nMENU\nA\nE\nOption: \n",
               "expected.txt": b"MENU\nA\nOption: y\nMENU\nA\nOption: \n"},
              b"MENU\nA\nE\nOption: y\nMENU\nA\nE\nOption: \n"),
    "re-purposed": ({"input.txt": b"MENU\nA\nE\nOption: Counted\nMENU\nA\nE\nOption: \n",
                     "expected.txt": b"MENU\nA\nOption: \nMENU\nA\nOption: \n"},
                    b"MENU\nA\nE\nOption: Counted\nMENU\nA\nE\nOption: \n"),
    # Another change alone, without the common one.
    "other": ({"input.txt": b"b\n", "expected.txt": b"B\n"}, b"b\n"),
    "unchanged": ({"input.txt": b"MENU\n", "expected.txt": b"MENU\n"}, b"MENU\n"),
    },
    # One rewritten case alone: its change is its own, not a common one.
    "lone": {
    "one": ({"input.txt": b"new\n", "expected.txt": b"old\n"}, b"new\n"),
    },
}

FIRST_RUN = """\
NOT UPDATED: fails: exit status 1, standard error b'broken\\n'
rewrote program: changed, first change at line 2:
    removed: 'TWO\\n'
    added: 'two\\n'
rewrote program: changed-alike, first change at line 1:
    removed: 'TWO\\n'
    added: 'two\\n'
rewrote program: control-bytes, first change at line 1:
    removed: 'a b\\n'
    added: 'a\\rb\\t\\x1a\\n'
rewrote program: line-end-lost, first change at line 2:
    removed: 'two\\n'
    added: 'two'
rewrote program: new: it had no expected.txt
rewrote program: shorter, first change at line 2:
    removed: 'two\\n'
    added: nothing
common change 1 of 1 to menu's cases, in 3 of the 4 rewritten:
    removed: nothing
    added: 'E\\n'
rewrote menu: once: only the common change
rewrote menu: other, first change beyond the common at line 1:
    removed: 'B\\n'
    added: 'b\\n'
rewrote menu: re-purposed, first change beyond the common at line 3:
    removed: 'Option: \\n'
    added: 'E\\n'
    added: 'Option: Counted\\n'
rewrote menu: twice: only the common change
rewrote lone: one, first change at line 1:
    removed: 'old\\n'
    added: 'new\\n'
REWRITTEN, 11 case(s): program: changed, program: changed-alike, program: control-bytes, \
program: line-end-lost, program: new, program: shorter, menu: once, menu: other, \
menu: re-purposed, menu: twice, lone: one
NOT UPDATED, 1 case(s): program: fails
"""

SECOND_RUN = """\
NOT UPDATED: fails: exit status 1, standard error b'broken\\n'
No expected output changed.
NOT UPDATED, 1 case(s): program: fails
"""


def snapshot(tables):
    """Every file of the tables, with its bytes and its modification time."""
    files = {}
    for table in sorted(os.listdir(tables)):
        for name in sorted(os.listdir(os.path.join(tables, table))):
            for file in sorted(os.listdir(os.path.join(tables, table, name))):
                path = os.path.join(tables, table, name, file)
                with open(path, "rb") as f:
                    files[(table, name, file)] = (f.read(), os.stat(path).st_mtime_ns)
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
        tables = os.path.join(work, "cases")
        arguments = []
        for table, cases in TABLES.items():
            # The stand-in under the table's name, which labels its cases.
            program = os.path.join(work, "programs", table)
            os.makedirs(os.path.dirname(program), exist_ok=True)
            with open(program, "wb") as f:
                f.write(PROGRAM)
            os.chmod(program, 0o755)
            arguments += ["--cases", program, os.path.join(tables, table)]
            for name, (files, _) in cases.items():
                os.makedirs(os.path.join(tables, table, name))
                for file, content in files.items():
                    with open(os.path.join(tables, table, name, file), "wb") as f:
                        f.write(content)
        before = snapshot(tables)

        def run():
            return subprocess.run([sys.executable, update_expected, "--driver", driver]
                                  + arguments, capture_output=True, text=True, timeout=120)

        first = run()
        check("the first run fails, a case being left", first.returncode == 1)
        check("the first run names each case it rewrote and left", first.stdout == FIRST_RUN)
        if first.stdout != FIRST_RUN:
            print(first.stdout + first.stderr)
        after = snapshot(tables)
        for table, cases in TABLES.items():
            for name, (_, expected) in cases.items():
                written = after.get((table, name, "expected.txt"), (None,))[0]
                check(f"{table}: {name}: expected.txt is {expected!r}", written == expected)
        unchanged = [key for key in before if key[1] in ("same", "fails", "unchanged")]
        check("the unchanged and the failing cases are left untouched",
              all(after[key] == before[key] for key in unchanged))

        second = run()
        check("the second run fails again on the failing case", second.returncode == 1)
        check("the second run rewrites nothing", second.stdout == SECOND_RUN)
        if second.stdout != SECOND_RUN:
            print(second.stdout + second.stderr)
        check("the second run leaves every file as it was", snapshot(tables) == after)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
