#!/usr/bin/env python3
"""Holds a manual page to the program it describes: the examples, the menu and every
message that the page quotes must be what the program really writes, and each option of
the menu must have its paragraph.

Usage: manual_test.py PAGE PROGRAM [--twin TWIN] [--read-fault LIBRARY]

TWIN is the program's test twin whose allocations fail on demand (tests/faults); LIBRARY,
preloaded into it, makes input.txt fail partway. With them the page's diagnostics are
provoked too; messages on standard error count as written.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

import texts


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


def tagged_paragraphs(lines):
    """The tag lines of the .TP paragraphs among `lines` that have a text after their tag."""
    tags = []
    for number, line in enumerate(lines):
        body = lines[number + 2] if number + 2 < len(lines) else ".PP"
        if line == ".TP" and not re.match(r"\.(TP|PP|P|LP|SH|SS|RS|RE)\b", body):
            tags.append(lines[number + 1])
    return tags


def run(program, typed=b"", trip=None, environment=None, stdout=subprocess.PIPE, stdin=None,
        both=False, arguments=()):
    """What `program` writes on standard output, or with `both` on both outputs."""
    with tempfile.TemporaryDirectory() as folder:
        if trip is not None:
            with open(os.path.join(folder, "input.txt"), "wb") as f:
                f.write(trip)
        result = subprocess.run([program, *arguments], cwd=folder, input=None if stdin else typed,
                                stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                                env=dict(os.environ, **(environment or {})),
                                check=not both)
        written = (result.stdout or b"") + (result.stderr if both else b"")
        return written.decode("latin-1")


def diagnostics(program, options, trip=None, typed=b""):
    """What the program writes when its output fails (its answers to --version and --help
    too), and its twin when memory runs out or input.txt fails partway or at once."""
    with open("/dev/full", "wb") as full:
        written = run(program, typed, trip, stdout=full, both=True)
        for option in ("--version", "--help"):
            written += run(program, typed, trip, stdout=full, both=True, arguments=[option])
    if options.twin:
        written += run(options.twin, typed, trip, {"FAULT_ALLOCATION": "1"}, both=True)
    if options.twin and options.read_fault:
        preload = {"LD_PRELOAD": options.read_fault, "READ_FAULT_AFTER": "8",
                   "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"}
        written += run(options.twin, typed, trip, preload, both=True)
        # At the first read too, where the error line is all there is.
        written += run(options.twin, typed, trip, dict(preload, READ_FAULT_AFTER="0"), both=True)
    return written


def check_options(page, program):
    """OPTIONS quotes what --version writes; --help names the manual."""
    with tempfile.TemporaryDirectory() as folder:
        version = subprocess.run([program, "--version"], cwd=folder, capture_output=True,
                                 stdin=subprocess.DEVNULL, check=True).stdout.decode()
        usage = subprocess.run([program, "--help"], cwd=folder, capture_output=True,
                               stdin=subprocess.DEVNULL, check=True).stdout.decode()
    for message in quoted_messages(page["OPTIONS"]):
        yield f"the option's output {message!r}", version == message + "\n"
    name = os.path.basename(program)
    yield "--help names the manual", f"man {name}" in usage
    # Each option that the usage names has its paragraph, so that a new or a forgotten one
    # fails here.
    named = re.findall(r"--([a-z]+)", usage.splitlines()[0])
    described = re.findall(r"^\.B \\-\\-([a-z]+)$", "\n".join(page["OPTIONS"]), re.M)
    yield f"a paragraph for each option the usage names ({named})", sorted(named) == sorted(described)


def check_kestrane(page, program, options):
    yield from check_options(page, program)
    trip, report = examples(page["EXAMPLES"])
    yield "the example report", run(program, trip=(trip + "\n").encode()) == report + "\n"
    (error,) = examples(page["FILES"])
    yield "the error line", run(program) == error + "\n"
    written = run(program, trip=(trip + "\n").encode())
    for message in quoted_messages(page["DESCRIPTION"]):
        yield f"the message {message!r}", message in written
    written = diagnostics(program, options, trip=(trip + "\n").encode())
    for message in quoted_messages(page["DIAGNOSTICS"]):
        yield f"the diagnostic {message!r}", message in written


def check_morvidant(page, program, options):
    yield from check_options(page, program)
    (menu,) = examples(page["DESCRIPTION"])
    yield "the menu", run(program) == menu + "\n"
    letters = texts.MENU_LETTERS
    described = [tag[3:] for tag in tagged_paragraphs(page["DESCRIPTION"])
                 if re.fullmatch(r"\.B [A-Z]", tag)]
    yield (f"a paragraph for each of the menu's letters {letters} (the page has {described})",
           described == letters)
    typed, transcript = examples(page["EXAMPLES"])
    yield "the example session", run(program, (typed + "\n").encode()) == transcript
    written = transcript + run(program, texts.as_typed(texts.EVERY_MESSAGE_SESSION))
    for message in quoted_messages(page["DESCRIPTION"]):
        yield f"the message {message!r}", message in written
    written = diagnostics(program, options, typed=b"A\nRack\nD\n")
    with tempfile.TemporaryDirectory() as folder:
        directory = os.open(folder, os.O_RDONLY)
        written += run(program, stdin=directory, both=True)
        os.close(directory)
    for message in quoted_messages(page["DIAGNOSTICS"]):
        yield f"the diagnostic {message!r}", message in written


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("program")
    parser.add_argument("--twin")
    parser.add_argument("--read-fault")
    options = parser.parse_args()
    with open(options.page, encoding="utf-8") as f:
        page = sections(f.read())
    checks = {"kestrane.1": check_kestrane, "morvidant.1": check_morvidant}
    failed = 0
    program = os.path.abspath(options.program)
    for what, holds in checks[os.path.basename(options.page)](page, program, options):
        print(("ok: " if holds else "DIFFERS: ") + what)
        failed += not holds
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
