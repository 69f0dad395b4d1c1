#!/usr/bin/env python3
"""Times whole runs of the built programs on this machine.

Kestrane against an awk one-liner that writes the same report (mawk, flushing each line as
kestrane does) on generated trips of 20, 1,000 and 10,000 legs to real city names, and of
1,000 legs to destinations longer than a string's inline buffer: both outputs are checked
to be identical first, then the two run in alternation and the median ratio is printed.
Then the heap allocations per leg that valgrind counts (beyond those of an empty trip), and
a scripted Morvidant session of 10,000 commands with its time per command.

Usage: bench/compare.py [--build build/release] [--runs N]
"""
import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import tempfile
import time

AWK_REPORT = ('NR % 2 == 1 { destination = $0; next }'
              ' { cost = $0 + 0; total += cost;'
              ' printf "Destination: %s, Cost: $%g\\n", destination, cost; fflush() }'
              ' END { printf "Total Cost: $%g\\nPress any key to continue . . . \\n", total;'
              ' fflush() }')


CITIES = ["Paris", "Rome", "Vienna", "Budapest", "Copenhagen", "Reykjavik", "Buenos Aires",
          "Lisbon", "San Francisco", "Kyoto", "Cape Town", "Marrakesh", "Oslo", "Edinburgh",
          "Rio de Janeiro", "Prague", "Hanoi", "Montevideo", "Zanzibar", "Vancouver"]


def write_trip(folder, legs, long_names=False):
    rng = random.Random(legs)
    with open(os.path.join(folder, "input.txt"), "w", encoding="ascii") as f:
        for i in range(legs):
            name = f"Destination number {i} of the trip" if long_names else rng.choice(CITIES)
            f.write(f"{name}\n{rng.randint(1, 9999999) / 100}\n")


def run_once(command, cwd, stdin_path):
    """Wall time of one run, from spawn to exit, with output discarded. posix_spawn keeps
    the cost of starting a process as low as the system allows, the same for both."""
    stdin = os.open(stdin_path, os.O_RDONLY)
    devnull = os.open(os.devnull, os.O_WRONLY)
    here = os.getcwd()
    try:
        os.chdir(cwd)
        start = time.perf_counter()
        pid = os.posix_spawn(command[0], command, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, stdin, 0),
                                           (os.POSIX_SPAWN_DUP2, devnull, 1)])
        _, status = os.waitpid(pid, 0)
        elapsed = time.perf_counter() - start
    finally:
        os.chdir(here)
        os.close(stdin)
        os.close(devnull)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{command[0]} failed")
    return elapsed


def output_of(command, cwd):
    return subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                          check=True).stdout


def compare_trip(kestrane, mawk, legs, long_names, runs):
    folder = tempfile.mkdtemp(prefix=f"bench-trip-{legs}-")
    try:
        write_trip(folder, legs, long_names)
        ours = [kestrane]
        theirs = [mawk, AWK_REPORT, "input.txt"]
        if output_of(ours, folder) != output_of(theirs, folder):
            raise SystemExit(f"{legs} legs: the outputs differ")
        for _ in range(3):  # warm the caches
            run_once(ours, folder, os.devnull)
            run_once(theirs, folder, os.devnull)
        ratios, our_times, their_times = [], [], []
        for _ in range(runs):
            a = run_once(ours, folder, os.devnull)
            b = run_once(theirs, folder, os.devnull)
            ratios.append(a / b)
            our_times.append(a)
            their_times.append(b)
        return (statistics.median(our_times), statistics.median(their_times),
                statistics.median(ratios))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def heap_allocations(program, folder):
    log = subprocess.run(["valgrind", program], cwd=folder, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True,
                         text=True).stderr
    return int(re.search(r"total heap usage: ([\d,]+) allocs", log).group(1).replace(",", ""))


def allocations_per_leg(program, legs, long_names):
    """valgrind's count for a whole run, less that of an empty trip, per leg. (valgrind
    follows the shared C library only, hence the test build's twin of the program.)"""
    folder = tempfile.mkdtemp(prefix="bench-allocations-")
    try:
        open(os.path.join(folder, "input.txt"), "wb").close()
        empty = heap_allocations(program, folder)
        write_trip(folder, legs, long_names)
        return (heap_allocations(program, folder) - empty) / legs
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def morvidant_session(commands):
    """A session of `commands` menu choices: systems, components, listings, then D."""
    rng = random.Random(commands)
    lines, systems = [], 0
    for i in range(commands - 1):
        choice = i % 10
        if choice < 3 or systems == 0:
            lines += ["A", f"System {systems}"]
            systems += 1
        elif choice < 9:
            lines += ["B", f"System {rng.randrange(systems)}", f"Component {i}"]
        else:
            lines += ["C"] if i % 1000 == 999 else ["E"]
    return ("\n".join(lines + ["D"]) + "\n").encode()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--runs", type=int, default=41)
    args = parser.parse_args()
    kestrane = os.path.abspath(os.path.join(args.build, "Kestrane", "kestrane"))
    morvidant = os.path.abspath(os.path.join(args.build, "Morvidant", "morvidant"))
    mawk = shutil.which("mawk")
    if mawk is None:
        raise SystemExit("mawk is needed: apt-get install mawk")

    print("| legs | destinations | kestrane | mawk | kestrane / mawk (median) |")
    print("|---:|---|---:|---:|---:|")
    for legs, long_names in ((20, False), (1000, False), (10000, False), (1000, True)):
        runs = args.runs if legs < 10000 else max(5, args.runs // 4)
        ours, theirs, ratio = compare_trip(kestrane, mawk, legs, long_names, runs)
        kind = "long" if long_names else "city names"
        print(f"| {legs:,} | {kind} | {ours * 1000:.2f} ms | {theirs * 1000:.2f} ms"
              f" | {ratio:.2f} |")

    counted = os.path.join(args.build, "tests", "kestrane_for_valgrind")
    if shutil.which("valgrind") and os.path.exists(counted):
        print()
        for long_names in (False, True):
            per_leg = allocations_per_leg(os.path.abspath(counted), 1000, long_names)
            kind = "long destinations" if long_names else "city names"
            print(f"heap allocations per leg, 1,000 legs, {kind}: {per_leg:.3f}")

    commands = 10000
    folder = tempfile.mkdtemp(prefix="bench-session-")
    try:
        typed = os.path.join(folder, "typed.txt")
        with open(typed, "wb") as f:
            f.write(morvidant_session(commands))
        times = [run_once([morvidant], folder, typed) for _ in range(max(3, args.runs // 8))]
        per_command = statistics.median(times) / commands
        print(f"\nmorvidant, {commands:,} commands: {statistics.median(times) * 1000:.1f} ms,"
              f" {per_command * 1e6:.2f} µs per command")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
