#!/usr/bin/env python3
"""What standard output sends a terminal, a pipe and a file, written through the console
library by terminal_writes: at a terminal, each control of a write in its visible form,
also a C1 control that two writes cut after its C2, a byte 80 to 9F that belongs to no
UTF-8 character, a character that writes cut kept whole, and a C2 that the output ends with as
it is; the writes as they are, for a writer that drives the terminal itself (a line editor's
cursor movements), a C2 held back written before them; to a pipe and to a file, every byte
unchanged. A terminal that hangs up fails the next write.

Each case runs alone (tests/lib/scenarios.py):
Usage: terminal_writes_test.py --list | SCENARIO PATH-TO-TERMINAL_WRITES
"""
import os
import subprocess
import sys
import tempfile

import pexpect

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lib"))
import texts  # noqa: E402
from scenarios import Scenarios  # noqa: E402

# The scenario's name, what it is, the writes, each ("shown" or "as-is", its bytes), and what
# a terminal must be sent for them, as the pty shows it (LF as CR LF). Each row a run of its
# own.
CASES = [
    ("title-and-clear-screen-made-visible", "the title and clear-screen sequences, made visible",
     [("shown", b"\x1b]0;title\x07\x1b[2J\n")], b"^[]0;title^G^[[2J\n"),
    ("c1-control-cut-after-its-c2", "a C1 control cut after its C2 by the end of a write",
     [("shown", b"CSI \xc2"), ("shown", b"\x9b2J\n")], b"CSI <U+009B>2J\n"),
    ("c2-that-the-next-write-makes-a-character", "a C2 that the next write makes a character",
     [("shown", b"\xc2"), ("shown", b"\xa0!\n")], b"\xc2\xa0!\n"),
    ("c2-that-the-output-ends-with", "a C2 that the output ends with, as it is",
     [("shown", b"end \xc2")], b"end \xc2"),
    ("cursor-movements-as-they-are", "cursor movements as they are, between visible text",
     [("shown", b"name\x1b"), ("as-is", b"\r\x1b[2C\x1b[K"), ("shown", b"\x7f\n")],
     b"name^[\r\x1b[2C\x1b[K^?\n"),
    ("c2-held-back-before-writes-as-they-are",
     "a C2 held back goes before the writes as they are, and makes no control with them",
     [("shown", b"x\xc2"), ("as-is", b"\x1b[1D"), ("shown", b"\x85\n")],
     b"x\xc2\x1b[1D<85>\n"),
    ("c1-bytes-that-are-no-utf8-named",
     "bytes 80 to 9F that are no UTF-8, CSI and OSC to a terminal that takes 8-bit controls",
     [("shown", b"x\x9b2Jy\n\x9d0;TITLE\x9c\n")], b"x<9B>2Jy\n<9D>0;TITLE<9C>\n"),
    ("character-cut-between-writes-kept-whole",
     "a character cut by writes keeps its own bytes 80 to 9F, and one left cut is no character",
     [("shown", b"\xe2"), ("shown", b"\x80\x9c \xf0\x9f"), ("shown", b"\x98\x80 \xe2\x80"),
      ("shown", b"x \xe2\x80")],
     b"\xe2\x80\x9c \xf0\x9f\x98\x80 \xe2<80>x \xe2<80>"),
]


def arguments(writes):
    return [f"{how}:{data.hex()}" for how, data in writes]


def every_byte(writes):
    return b"".join(data for _, data in writes)


def at_a_terminal(program, what, writes, expected):
    child = pexpect.spawn(program, arguments(writes), timeout=10,
                          env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")})
    child.expect(pexpect.EOF)
    child.close()
    wanted = expected.replace(b"\n", b"\r\n")
    assert child.before == wanted, f"{what}: the terminal is sent {child.before!r}"
    assert child.exitstatus == 0, f"{what}: exit status {child.exitstatus}"


def into_a_pipe_and_a_file(program, what, writes):
    piped = subprocess.run([program] + arguments(writes), stdout=subprocess.PIPE, check=True)
    assert piped.stdout == every_byte(writes), f"{what}: a pipe gets {piped.stdout!r}"
    with tempfile.TemporaryFile() as f:
        subprocess.run([program] + arguments(writes), stdout=f, check=True)
        f.seek(0)
        written = f.read()
    assert written == every_byte(writes), f"{what}: a file gets {written!r}"


def a_terminal_that_hangs_up(program):
    """A terminal gone (its master closed) after a first write fails the next write: status 1,
    not a crash or a silent end."""
    master, slave = os.openpty()
    child = subprocess.Popen([program, "shown:" + b"ready".hex(), "wait",
                              "shown:" + b"\x1b[2J".hex()], stdin=slave, stdout=slave)
    os.close(slave)
    shown = b""
    while not shown.endswith(b"ready"):
        shown += os.read(master, 100)
    os.close(master)
    status = child.wait(timeout=10)
    assert status == 1, f"a write to a terminal that hung up: exit status {status}"


def shown_and_every_byte(program, what, writes, expected):
    shown_parts = [data for how, data in writes if how == "shown"]
    if len(shown_parts) == len(writes):
        # The model of the visible forms must agree where the writes are all shown.
        assert texts.shown_at_a_terminal(every_byte(writes)) == expected, what
    at_a_terminal(program, what, writes, expected)
    into_a_pipe_and_a_file(program, what, writes)


SCENARIOS = Scenarios("PATH-TO-TERMINAL_WRITES")
for name, what, writes, expected in CASES:
    SCENARIOS.add(name, what, shown_and_every_byte, what, writes, expected)
SCENARIOS.add("a-terminal-that-hangs-up", "a terminal that hangs up fails the next write",
              a_terminal_that_hangs_up)


if __name__ == "__main__":
    SCENARIOS.main()
