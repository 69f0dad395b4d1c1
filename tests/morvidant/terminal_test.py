#!/usr/bin/env python3
"""Drives morvidant at a pseudo-terminal as a person would: each answer is typed only once
its prompt has appeared, so a prompt not shown before the program waits fails the test.
The session runs twice: at an ordinary terminal, and at one that another program has left
non-blocking, where the program must wait for each answer all the same.

Usage: terminal_test.py PATH-TO-MORVIDANT
"""
import fcntl
import os
import sys
import tempfile

import pexpect

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import texts  # noqa: E402

# What the person types, each once what comes before it is on the screen.
TYPED = ["A", "Workstation", "b", "Workstation", "Keyboard", "B", "Office", "Lamp", "C", "D"]


def at_the_terminal(text):
    """`text` as the terminal shows it: its line ends CR LF."""
    return text.decode("latin-1").replace("\n", "\r\n")


def non_blocking():
    fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)


def whole_session(program, preexec=None):
    child = pexpect.spawn(program, encoding="latin-1", timeout=10,
                          env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")},
                          preexec_fn=preexec)
    *screens, last = texts.morvidant_dialogue([line.encode() for line in TYPED])
    for shown, typed in zip(screens, TYPED):
        child.expect_exact(at_the_terminal(shown))
        # Whatever the program shows next must be the answer's echo: it waits, unprompted.
        child.sendline(typed)
        child.expect_exact(typed + "\r\n")
    child.expect(pexpect.EOF)
    child.close()
    assert child.before == at_the_terminal(last), f"after the last answer: {child.before!r}"
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"


# Answers from a pipe, read at a terminal: names that would drive it if C listed them as they
# are (the title set and the screen cleared, the bell, the cursor moved back or to the row's
# start, DEL, the C1 form of ESC [ in UTF-8); a Tab stays.
CONTROL_ANSWERS = [b"A", b"\x1b]0;title\x07\x1b[2J", b"B", b"\x1b]0;title\x07\x1b[2J",
                   b"bell\x07 and back\x08space", b"A", b"a lone\rCR and DEL\x7f", b"B",
                   b"a lone\rCR and DEL\x7f", b"CSI\xc2\x9b2J, NEL\xc2\x85 and Tab\t", b"C",
                   b"D"]


def controls_in_names_are_shown_visibly(program):
    """With the answers from a pipe and the dialogue at a terminal, the whole of it compared."""
    with tempfile.TemporaryDirectory(prefix="morvidant-tty-") as folder:
        answers = os.path.join(folder, "answers.txt")
        with open(answers, "wb") as f:
            f.write(texts.as_typed(CONTROL_ANSWERS))
        child = pexpect.spawn("sh", ["-c", 'cat "$1" | "$0"', program, answers],
                              encoding="latin-1", timeout=10,
                              env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")})
        child.expect(pexpect.EOF)
        child.close()
    expected = texts.shown_at_a_terminal(texts.morvidant_transcript(CONTROL_ANSWERS))
    assert child.before == at_the_terminal(expected), f"shown: {child.before!r}"
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"


def main():
    program = os.path.abspath(sys.argv[1])
    whole_session(program)
    print("ok: a whole session at a terminal")
    whole_session(program, non_blocking)
    print("ok: a whole session at a non-blocking terminal")
    controls_in_names_are_shown_visibly(program)
    print("ok: the controls in names are shown in their visible forms")


if __name__ == "__main__":
    main()
