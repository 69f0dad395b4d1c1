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

import pexpect

MENU = ("MORVIDANT\r\nA. Add a basic system\r\nB. Add a component to a system\r\n"
        "C. Display all\r\nD. Quit\r\n")

# What the program shows, and what the person types once it is on the screen.
DIALOGUE = [
    (MENU + "Option: ", "A"),
    ("Enter system name: ", "Workstation"),
    ("Ok, system added.\r\n" + MENU + "Option: ", "b"),
    ("Enter system name where to add component: ", "Workstation"),
    ("Enter component name to add to the system: ", "Keyboard"),
    ("Ok, component added to system.\r\n" + MENU + "Option: ", "B"),
    ("Enter system name where to add component: ", "Office"),
    ("Enter component name to add to the system: ", "Lamp"),
    ("The system does not exist.\r\n" + MENU + "Option: ", "C"),
    ("ORDER CONTENT: \r\nWorkstation\r\n\tKeyboard\r\n" + MENU + "Option: ", "D"),
]


def non_blocking():
    fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)


def whole_session(program, preexec=None):
    child = pexpect.spawn(program, encoding="latin-1", timeout=10,
                          env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")},
                          preexec_fn=preexec)
    for shown, typed in DIALOGUE:
        child.expect_exact(shown)
        # Whatever the program shows next must be the answer's echo: it waits, unprompted.
        child.sendline(typed)
        child.expect_exact(typed + "\r\n")
    child.expect(pexpect.EOF)
    child.close()
    assert child.before == "", f"written after D: {child.before!r}"
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"


def main():
    program = os.path.abspath(sys.argv[1])
    whole_session(program)
    print("ok: a whole session at a terminal")
    whole_session(program, non_blocking)
    print("ok: a whole session at a non-blocking terminal")


if __name__ == "__main__":
    main()
