"""A driver's table of scenarios, so that each scenario is a test of its own.

A driver adds each scenario to its table under a name and ends by calling the table's main:

    DRIVER --list              names every scenario, one a line, in the table's order
    DRIVER NAME ARGUMENTS...   runs the scenario NAME alone, with the driver's arguments

CMake reads `--list` when it configures the build (add_scenario_tests in
tests/CMakeLists.txt), and again whenever the driver or this file changes, and registers one
test per name, PREFIX.NAME, so `ctest -R` runs any one alone and a failing scenario fails
only its own test.

A scenario fails by raising (an assert names what failed) or by returning a complaint, a
string; either way the driver ends with status 1. It holds when it returns None, and the
driver prints the line that the table keeps for it.
"""
import contextlib
import os
import re
import sys

# Test names that `ctest -R` takes without quoting, and that read as words.
NAME = re.compile(r"[a-z0-9]+(-[a-z0-9]+)*\Z")


@contextlib.contextmanager
def absolute_paths(arguments):
    """The setting of a driver whose arguments are paths: each made absolute."""
    yield [os.path.abspath(argument) for argument in arguments]


class Scenarios:
    def __init__(self, usage, setting=absolute_paths):
        """`usage` names the driver's arguments after the scenario's name; `setting` is a
        context manager that turns them into what each scenario is called with first (a list),
        and cleans up after the scenario, whether it held or not."""
        self.usage = usage
        self.setting = setting
        self.table = {}  # name: (the line printed when it holds, the function, its own arguments)

    def add(self, name, holds, run, *arguments):
        """Adds the scenario `name`: `run(*setting, *arguments)`; `holds` says what it shows
        when it passes."""
        assert NAME.match(name), f"scenario name {name!r}: lower case words joined by hyphens"
        assert name not in self.table, f"two scenarios are named {name}"
        self.table[name] = (holds, run, arguments)

    def scenario(self, name, holds):
        """`add` as a decorator, for a function that takes the setting alone."""
        def added(run):
            self.add(name, holds, run)
            return run
        return added

    def main(self, argv=None):
        argv = sys.argv[1:] if argv is None else argv
        if argv == ["--list"]:
            print("\n".join(self.table))
            return
        if not argv or argv[0] not in self.table:
            given = repr(argv[0]) if argv else "none"
            sys.exit(f"usage: {os.path.basename(sys.argv[0])} --list | SCENARIO {self.usage}\n"
                     f"no scenario named {given}; the scenarios:\n  "
                     + "\n  ".join(self.table))
        holds, run, arguments = self.table[argv[0]]
        with self.setting(argv[1:]) as setting:
            complaint = run(*setting, *arguments)
        if complaint is not None:
            print(f"FAILED: {holds}: {complaint}")
            sys.exit(1)
        print(f"ok: {holds}")
