#!/usr/bin/env python3
"""Configures and builds the programs as a user does without a preset: a Release build
with AddressSanitizer and UBSan in CMAKE_CXX_FLAGS, by each compiler given. Neither GCC nor
Clang links the sanitizers' runtime into a fully static program, so the programs must link
as usual there, and then run as the suite's own programs do. The tests that a sanitizer's
runtime cannot run under (valgrind, an address-space limit, a replaced malloc) must be off
by default there.

Usage: user_build_test.py SOURCE-DIR CMAKE KESTRANE MORVIDANT COMPILER...

KESTRANE and MORVIDANT are the suite's own programs, whose output the sanitized ones must
write byte for byte: Kestrane's report of examples/input.txt, and a session of Morvidant.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SANITIZERS = "-O2 -fsanitize=address,undefined -fno-sanitize-recover=all"
SESSION = b"A\nRack 1\nC\nD\n"
# The options whose tests cannot run with AddressSanitizer.
UNSANITIZED_OPTIONS = ("TEST_WITH_VALGRIND", "TEST_WITH_MEMORY_LIMIT", "TEST_WITH_FAULTY_MALLOC")


def run(program, directory, stdin):
    """The program's standard output, standard error and status, run in `directory`."""
    environment = dict(os.environ, ASAN_OPTIONS="detect_leaks=1")
    done = subprocess.run([program], cwd=directory, input=stdin, capture_output=True,
                          env=environment, timeout=60)
    return done.stdout, done.stderr, done.returncode


def check_compiler(source, cmake, compiler, expected):
    """The failures of one compiler's user build, as lines."""
    build = tempfile.mkdtemp(prefix="user-build-")
    try:
        configured = subprocess.run(
            [cmake, "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
             f"-DCMAKE_CXX_COMPILER={compiler}", f"-DCMAKE_CXX_FLAGS={SANITIZERS}"],
            capture_output=True, text=True)
        if configured.returncode != 0:
            return [f"{compiler}: the configure:\n{configured.stdout}{configured.stderr}"]
        failures = []
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
            cache = dict(re.findall(r"^(\w+):\w+=(.*)$", f.read(), re.MULTILINE))
        for option in UNSANITIZED_OPTIONS:
            if cache.get(option) != "OFF":
                failures.append(f"{compiler}: {option} is {cache.get(option)!r}, not OFF")
        built = subprocess.run([cmake, "--build", build, "-j", "2", "--target", "kestrane",
                                "morvidant"], capture_output=True, text=True)
        if built.returncode != 0:
            return failures + [f"{compiler}: the build:\n{built.stdout}{built.stderr}"]
        programs = {"kestrane": os.path.join(build, "Kestrane", "kestrane"),
                    "morvidant": os.path.join(build, "Morvidant", "morvidant")}
        for name, program in programs.items():
            got = run(program, os.path.join(source, "examples"),
                      b"" if name == "kestrane" else SESSION)
            if got != expected[name]:
                failures.append(f"{compiler}: {name} wrote {got}, the suite's {expected[name]}")
        return failures
    finally:
        shutil.rmtree(build, ignore_errors=True)


def main():
    source, cmake, kestrane, morvidant = sys.argv[1:5]
    compilers = sys.argv[5:]
    examples = os.path.join(source, "examples")
    expected = {"kestrane": run(kestrane, examples, b""),
                "morvidant": run(morvidant, examples, SESSION)}
    failures = []
    for compiler in compilers:
        failures += check_compiler(source, cmake, compiler, expected)
    for failure in failures:
        print(f"FAILED: {failure}")
    print(f"{len(compilers)} compilers, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
