#!/usr/bin/env python3
"""Holds a manual page to the program it describes: the examples, the menu and every
message that the page quotes must be what the program really writes, and each option of
the menu must have its paragraph.

The page's examples of what the program writes are marked, and written from the program by
`update-expected` (rewrite_generated_blocks): a roff comment line

    .\" update-expected writes this block: the output for the input above

or "...: the output without input" stands before the .EX of such a block, which then ends
at its .EE. The input above is the .EX block before it: the trip in input.txt for kestrane,
what is typed for morvidant. This test fails where such a block is stale.

Usage: manual_test.py PAGE PROGRAM [--twin TWIN] [--read-fault LIBRARY]
       manual_test.py --update PAGE PROGRAM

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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import texts  # noqa: E402
from checks import told  # noqa: E402
from folder_run import run_in_folder  # noqa: E402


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


def roff_line(line):
    """A line of the program's output as a line of an .EX block shows it."""
    line = line.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + line if line.startswith((".", "'")) else line


GENERATED = '.\\" update-expected writes this block: '
# What a generated block may hold: what the program writes for the input block above it, or
# what it writes when it is given no input (no input.txt, nothing typed).
GENERATED_KINDS = ("the output for the input above", "the output without input")


def generated_output(program, kind, above):
    """What `program` writes for a block of `kind`, the LF that ends it dropped."""
    given = None if kind == "the output without input" else (above + "\n").encode()
    if os.path.basename(program).startswith("kestrane"):
        written = run(program, trip=given)
    else:
        written = run(program, given or b"")
    return written[:-1] if written.endswith("\n") else written


def rewrite_generated_blocks(text, program):
    """`text`, a page, with each of its generated blocks written from `program`; and the
    kinds of the blocks, in order."""
    lines = text.split("\n")
    kinds, above, at = [], None, 0
    while at < len(lines):
        line = lines[at]
        if line.startswith(GENERATED):
            kind = line[len(GENERATED):]
            if kind not in GENERATED_KINDS or lines[at + 1] != ".EX":
                raise ValueError(f"an unknown generated block: {line!r}")
            end = lines.index(".EE", at + 2)
            if kind == "the output for the input above" and above is None:
                raise ValueError(f"no input block above {line!r}")
            body = [roff_line(l) for l in generated_output(program, kind, above).split("\n")]
            lines[at + 2:end] = body
            kinds.append(kind)
            at += 2 + len(body)
            continue
        if line == ".EX":
            end = lines.index(".EE", at + 1)
            above = "\n".join(unescape(l) for l in lines[at + 1:end])
            at = end
        at += 1
    return "\n".join(lines), kinds


def check_generated_blocks(text, program):
    """Each generated block is what update-expected writes."""
    rewritten, kinds = rewrite_generated_blocks(text, program)
    yield (f"the generated blocks {kinds} are what the program writes (run update-expected)",
           rewritten == text)


def synopsis(lines):
    """What the SYNOPSIS shows, its .B and .RB lines joined by blanks."""
    shown = []
    for line in lines:
        words = re.findall(r'"([^"]*)"|(\S+)', line.split(" ", 1)[1]) if " " in line else []
        parts = [quoted or plain for quoted, plain in words]
        if line.startswith(".RB "):
            shown.append("".join(parts))
        elif line.startswith(".B "):
            shown.append(" ".join(parts))
    return unescape(" ".join(shown))


def run(program, typed=b"", trip=None, environment=None, stdout=subprocess.PIPE, stdin=None,
        both=False, arguments=()):
    """What `program` writes on standard output, or with `both` on both outputs."""
    status, out, err = run_in_folder(program, trip=trip, typed=typed, stdout=stdout, stdin=stdin,
                                     environment=environment, arguments=arguments)
    assert both or status == 0, f"{program} {arguments} ended with status {status}: {err!r}"
    return (out + (err if both else b"")).decode("latin-1")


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
    yield ("the synopsis is the usage's first line",
           "Usage: " + synopsis(page["SYNOPSIS"]) == usage.splitlines()[0])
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


def update(page, program):
    """Rewrites the generated blocks of the page at `page` from `program`; true when they
    changed."""
    with open(page, encoding="utf-8") as f:
        text = f.read()
    rewritten, _ = rewrite_generated_blocks(text, os.path.abspath(program))
    if rewritten != text:
        with open(page, "w", encoding="utf-8") as f:
            f.write(rewritten)
    return rewritten != text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("program")
    parser.add_argument("--twin")
    parser.add_argument("--read-fault")
    parser.add_argument("--update", action="store_true",
                        help="rewrite the page's generated blocks from the program")
    options = parser.parse_args()
    if options.update:
        print(("rewrote " if update(options.page, options.program) else "unchanged: ")
              + options.page)
        return
    with open(options.page, encoding="utf-8") as f:
        text = f.read()
    page = sections(text)
    checks = {"kestrane.1": check_kestrane, "morvidant.1": check_morvidant}
    program = os.path.abspath(options.program)
    every = [*check_generated_blocks(text, program),
             *checks[os.path.basename(options.page)](page, program, options)]
    sys.exit(told(every, failed="DIFFERS"))


if __name__ == "__main__":
    main()
