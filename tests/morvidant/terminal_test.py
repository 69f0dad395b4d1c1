#!/usr/bin/env python3
"""Drives morvidant at a pseudo-terminal as a person would: each answer is typed only once
its prompt has appeared, so a prompt not shown before the program waits fails the test.
The session runs twice: at an ordinary terminal, and at one that another program has left
non-blocking, where the program must wait for each answer all the same. A third types bytes
that a file would hold as a mark or its end: what is typed is taken as it comes.

Usage: terminal_test.py PATH-TO-MORVIDANT
"""
import fcntl
import os
import sys
import tempfile

import pexpect

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import texts  # noqa: E402


def plainly(line):
    """An answer typed as it is read: the keys, their echo and the line that the program
    reads are the same."""
    return line, line, line


# What the person types, each once what comes before it is on the screen: the keys, what the
# terminal echoes of them, and the line that the program reads.
TYPED = [plainly(line) for line in
         (b"A", b"Workstation", b"b", b"Workstation", b"Keyboard", b"B", b"Office", b"Lamp",
          b"C", b"D")]
# Bytes that in a file would be a UTF-8 mark, dropped at its start, and Ctrl-Z, which ends
# it. Typed, they are part of the answers: the option with a mark before it is none, and a
# name keeps its 0x1A (typed as Ctrl-V Ctrl-Z; the terminal echoes ^V as "^", a backspace,
# and ^Z as "^Z").
TYPED_FILE_BYTES = [plainly(b"\xef\xbb\xbfA"), plainly(b"A"),
                    (b"Desk\x16\x1aLamp", b"Desk^\b^ZLamp", b"Desk\x1aLamp"), plainly(b"C"),
                    plainly(b"D")]


def at_the_terminal(text):
    """`text` as the terminal shows it: its controls in their visible forms, its line ends
    CR LF."""
    return texts.shown_at_a_terminal(text).replace(b"\n", b"\r\n")


PROMPTS = [at_the_terminal(prompt) for prompt in texts.PROMPTS]


def non_blocking():
    fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)


def whole_session(program, typed=TYPED, preexec=None):
    # Only a failure waits so long: a loaded machine may take seconds for a step.
    child = pexpect.spawn(program, timeout=60,
                          env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")},
                          preexec_fn=preexec)
    *screens, last = texts.morvidant_dialogue([line for _, _, line in typed])
    for shown, (keys, echo, _) in zip(screens, typed):
        # Each screen ends with its prompt: any other prompt first shows a wrong dialogue.
        found = child.expect_exact([at_the_terminal(shown)] + PROMPTS)
        assert found == 0, f"it shows {child.before + child.after!r}, not {shown!r}"
        # Whatever the program shows next must be the answer's echo: it waits, unprompted.
        child.sendline(keys)
        child.expect_exact(echo + b"\r\n")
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
        child = pexpect.spawn("sh", ["-c", 'cat "$1" | "$0"', program, answers], timeout=60,
                              env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")})
        child.expect(pexpect.EOF)
        child.close()
    expected = texts.morvidant_transcript(CONTROL_ANSWERS)
    assert child.before == at_the_terminal(expected), f"shown: {child.before!r}"
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"


def main():
    program = os.path.abspath(sys.argv[1])
    whole_session(program)
    print("ok: a whole session at a terminal")
    whole_session(program, preexec=non_blocking)
    print("ok: a whole session at a non-blocking terminal")
    controls_in_names_are_shown_visibly(program)
    print("ok: the controls in names are shown in their visible forms")
    whole_session(program, TYPED_FILE_BYTES)
    print("ok: a typed EF BB BF and Ctrl-Z are taken as they come")


if __name__ == "__main__":
    main()
