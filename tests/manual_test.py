#!/usr/bin/env python3
"""Holds a manual page to the program it describes: the examples, the menu and every
message that the page quotes must be what the program really writes.

Usage: manual_test.py PAGE PROGRAM
"""
import os
import re
import subprocess
import sys
import tempfile


def unescape(text):
    """The text that a roff line shows, for the few escapes the pages use."""
    text = re.sub(r"\\f[BIRP]", "", text)
    return text.replace("\\-", "-").replace("\\&", "").replace("\\e", "\\")


def sections(page):
    """Maps each section name to its lines."""
    found, name = {}, None
    for line in page.splitlines():
        if line.startswith(".SH "):
            name = line[4:].strip('"')
            found[name] = []
        elif name:
            found[name].append(line)
    return found


def examples(lines):
    """The texts of the .EX ... .EE blocks among `lines`, their lines joined by LF."""
    blocks, block = [], None
    for line in lines:
        if line == ".EX":
            block = []
        elif line == ".EE":
            blocks.append("\n".join(block))
            block = None
        elif block is not None:
            block.append(unescape(line))
    return blocks


def quoted_messages(lines):
    """The texts that .B and .BR lines quote: the program's own messages."""
    return [unescape(m.group(1)) for line in lines
            for m in [re.match(r'^\.BR? "([^"]+)"', line)] if m]


def run(program, typed=b"", trip=None):
    with tempfile.TemporaryDirectory() as folder:
        if trip is not None:
            with open(os.path.join(folder, "input.txt"), "wb") as f:
                f.write(trip)
        return subprocess.run([program], cwd=folder, input=typed, capture_output=True,
                              check=True).stdout.decode("latin-1")


def check_kestrane(page, program):
    trip, report = examples(page["EXAMPLES"])
    yield "the example report", run(program, trip=(trip + "\n").encode()) == report + "\n"
    (error,) = examples(page["FILES"])
    yield "the error line", run(program) == error + "\n"
    written = run(program, trip=(trip + "\n").encode())
    for message in quoted_messages(page["DESCRIPTION"]):
        yield f"the message {message!r}", message in written


def check_morvidant(page, program):
    (menu,) = examples(page["DESCRIPTION"])
    yield "the menu", run(program) == menu + "\n"
    typed, transcript = examples(page["EXAMPLES"])
    yield "the example session", run(program, (typed + "\n").encode()) == transcript
    written = transcript + run(program, b"C\nA\nRack\nC\nD\n")
    for message in quoted_messages(page["DESCRIPTION"]):
        yield f"the message {message!r}", message in written


def main():
    page_path, program = sys.argv[1], os.path.abspath(sys.argv[2])
    with open(page_path, encoding="utf-8") as f:
        page = sections(f.read())
    checks = {"kestrane.1": check_kestrane, "morvidant.1": check_morvidant}
    failed = 0
    for what, holds in checks[os.path.basename(page_path)](page, program):
        print(("ok: " if holds else "DIFFERS: ") + what)
        failed += not holds
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
