#!/usr/bin/env python3
"""Drives morvidant at a pseudo-terminal as a person would: each answer is typed only once
its prompt has appeared, so a prompt not shown before the program waits fails the test.
The session runs twice: at an ordinary terminal, and at one that another program has left
non-blocking, where the program must wait for each answer all the same. A third types bytes
that a file would hold as a mark or its end: what is typed is taken as it comes.

Usage: terminal_test.py PATH-TO-MORVIDANT
       terminal_test.py --memory PATH-TO-MORVIDANT_WITH_FAULTS
"""
import fcntl
import hashlib
import io
import os
import re
import signal
import sys
import tempfile
import termios
import threading
import time

import pexpect

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lib"))
import screen  # noqa: E402
import texts  # noqa: E402
from scenarios import Scenarios  # noqa: E402
from terminal import child_of, wait_until, whole_settings  # noqa: E402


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


def environment(term=None, lang=None):
    """The child's environment: TERM and LANG only as given (CI may have no TERM)."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    if term is not None:
        env["TERM"] = term
    if lang is not None:
        env["LANG"] = lang
    return env


def whole_session(program, typed=TYPED, preexec=None, term=None):
    """Returns the whole transcript, for comparisons between terminals."""
    # Only a failure waits so long: a loaded machine may take seconds for a step.
    transcript = io.BytesIO()
    child = pexpect.spawn(program, timeout=60, env=environment(term), preexec_fn=preexec)
    child.logfile_read = transcript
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
    return transcript.getvalue()


# Answers from a pipe or a file, read at a terminal: names that would drive it if C listed them
# as they are (the title set and the screen cleared, the bell, the cursor moved back or to the
# row's start, DEL, the C1 form of ESC [ in UTF-8, and CSI, OSC and ST as bytes that are no
# UTF-8, which a terminal that takes 8-bit controls acts on); a Tab stays, and so do the bytes
# 80 to 9F of a valid character.
CONTROL_ANSWERS = [b"A", b"\x1b]0;title\x07\x1b[2J", b"B", b"\x1b]0;title\x07\x1b[2J",
                   b"bell\x07 and back\x08space", b"A", b"a lone\rCR and DEL\x7f", b"B",
                   b"a lone\rCR and DEL\x7f", b"CSI\xc2\x9b2J, NEL\xc2\x85 and Tab\t", b"A",
                   b"x\x9b2Jy \x9d0;TITLE\x9c \xe2\x80\x9cquoted\xe2\x80\x9d \x85", b"C", b"D"]

# How the answers reach the program: a shell command of the file "$1" and the program "$0".
ANSWERS_FROM = {"pipe": 'cat "$1" | "$0"', "file": '"$0" < "$1"'}


def controls_in_names_are_shown_visibly(program, source="pipe", lang=None):
    """With the answers from a pipe or a file and the dialogue at a terminal, the whole of it
    compared."""
    with tempfile.TemporaryDirectory(prefix="morvidant-tty-") as folder:
        answers = os.path.join(folder, "answers.txt")
        with open(answers, "wb") as f:
            f.write(texts.as_typed(CONTROL_ANSWERS))
        child = pexpect.spawn("sh", ["-c", ANSWERS_FROM[source], program, answers], timeout=60,
                              env=environment(lang=lang))
        child.expect(pexpect.EOF)
        child.close()
    expected = texts.morvidant_transcript(CONTROL_ANSWERS)
    assert child.before == at_the_terminal(expected), f"shown: {child.before!r}"
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"

# The mark's bytes typed in the editor, and a control inserted with Ctrl-V, shown visibly.
# (Ctrl-V then a key that sends a signal: signal_keys_inserted_with_ctrl_v.)
TYPED_FILE_BYTES_EDITED = [plainly(b"\xef\xbb\xbfA"), plainly(b"A"),
                           (b"Desk\x16\x1bLamp", b"Desk^[Lamp", b"Desk\x1bLamp"),
                           plainly(b"C"), plainly(b"D")]

LEFT, RIGHT, UP, DOWN = b"\x1b[D", b"\x1b[C", b"\x1b[A", b"\x1b[B"
HOME, END, DELETE = b"\x1b[H", b"\x1b[F", b"\x1b[3~"
CTRL_LEFT, CTRL_RIGHT = b"\x1b[1;5D", b"\x1b[1;5C"
REPLACEMENT = "\ufffd".encode()

# Each key of the editor, as a system's name typed at "Enter system name: " and ended by
# Enter: the keys, the name stored (C lists it), and what the editor shows of it when that is
# not the name in its visible form.
KEYS = [
    ("Left, then a letter inserted", b"Work" + LEFT + b"X\r", b"WorXk", None),
    ("ESC O D and ESC O C", b"Work\x1bOD\x1bODX\x1bOCY\r", b"WoXrYk", None),
    ("Right", b"ab" + LEFT + LEFT + RIGHT + b"X\r", b"aXb", None),
    ("Ctrl-Left and Ctrl-Right", b"one two three" + CTRL_LEFT + CTRL_LEFT + CTRL_RIGHT + b"X\r",
     b"one twoX three", None),
    ("Home and End", b"bc" + HOME + b"a" + END + b"d\r", b"abcd", None),
    ("ESC [ 1 ~ and ESC [ 4 ~", b"bc\x1b[1~a\x1b[4~d\r", b"abcd", None),
    ("ESC O H and ESC O F", b"bc\x1bOHa\x1bOFd\r", b"abcd", None),
    ("Ctrl-A and Ctrl-E", b"bc\x01a\x05d\r", b"abcd", None),
    ("Backspace (DEL) at the end", b"abcx\x7f\r", b"abc", None),
    ("Backspace (Ctrl-H)", b"abcx\x08\r", b"abc", None),
    ("Backspace inside", b"abxc" + LEFT + b"\x7f\r", b"abc", None),
    ("Delete", b"abxc" + LEFT + LEFT + DELETE + b"\r", b"abc", None),
    ("Ctrl-K", b"abcxyz" + LEFT * 3 + b"\x0b\r", b"abc", None),
    ("Ctrl-U", b"xyzabc" + LEFT * 3 + b"\x15\r", b"abc", None),
    ("Ctrl-W", b"abc def\x17\r", b"abc ", None),
    ("Ctrl-D inside deletes", b"abxc" + LEFT + LEFT + b"\x04\r", b"abc", None),
    ("other sequences dropped whole", b"a\x1b[5~b\x1b[200~c\x1b[201~\x1b[1;2Q\r", b"abc", None),
    ("Alt and a letter dropped whole", b"a\x1bxb\r", b"ab", None),
    ("Enter as LF", b"abc\n", b"abc", None),
    ("Tab kept", b"a\tb\r", b"a\tb", None),
    ("UTF-8 deleted a character at a time", b"Caf\xc3\xa9\xc3\xa9\x7f\r", b"Caf\xc3\xa9", None),
    ("wide characters", b"\xe6\x97\xa5\xe6\x9c\xac" + LEFT + b"x\r", b"\xe6\x97\xa5x\xe6\x9c\xac",
     None),
    ("a combining mark deleted with its letter", b"ae\xcc\x81\x7f\r", b"a", None),
    ("a byte that is no UTF-8 kept", b"a\xff" + LEFT + b"b\r", b"ab\xff", b"ab" + REPLACEMENT),
    ("a Latin-1 byte kept", b"Caf\xe9\r", b"Caf\xe9", b"Caf" + REPLACEMENT),
    ("a byte 80 to 9F that is no UTF-8 kept, and named: CSI, OSC and ST as 8-bit controls",
     b"x\x9b2Jy\x9d0;T\x9c" + LEFT + b"\x85\r", b"x\x9b2Jy\x9d0;T\x85\x9c",
     None),
    ("a character's own bytes 80 to 9F stay", b"\xe2\x80\x9cq\xe2\x80\x9d\r",
     b"\xe2\x80\x9cq\xe2\x80\x9d", None),
    ("a control inserted with Ctrl-V shown visibly", b"x\x16\x1b[y\x16\x07\r", b"x\x1b[y\x07",
     None),
    ("CR inserted with Ctrl-V in the same burst, which the terminal turns into LF",
     b"x\x16\ry\r", b"x\ry", None),
    ("an OSC string dropped whole", b"x\x1b]0;title\x07y\r", b"xy", None),
    ("a link's OSC strings dropped whole",
     b"x\x1b]8;;http://e.com\x1b\\link\x1b]8;;\x1b\\y\r", b"xlinky", None),
    ("DCS, SOS, PM and APC strings dropped whole",
     b"a\x1bP1$r0m\x1b\\b\x1bXs\x1b\\c\x1b^p\x1b\\d\x1b_Ga=q\x1b\\e\r", b"abcde", None),
    ("the Linux console's F1 to F5 dropped whole", b"a\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[Eb\r",
     b"ab", None),
    ("an X10 mouse report dropped with its three bytes", b"a\x1b[M !!b\r", b"ab", None),
    ("rxvt's Ctrl-Left and Ctrl-Right (ESC O d, ESC O c)",
     b"one two three\x1bOd\x1bOd\x1bOcX\r", b"one twoX three", None),
    ("Alt-b and Alt-f", b"path/to-file\x1bb\x1bbX\x1bfY\r", b"path/XtoY-file", None),
    ("Alt-d", b"one two three\x01\x1bf\x1bd\r", b"one three", None),
    ("Alt-Backspace", b"one two-three\x1b\x7f\r", b"one two-", None),
]


def spawn_editing(program, arguments=(), term="xterm", lang=None, columns=80, prompt=None,
                  extra=None):
    """Morvidant (or a shell whose prompt is `prompt`) at a terminal that names itself, all
    it writes kept in child.transcript; `extra` adds to its environment."""
    env = dict(environment(term, lang), **(extra or {}))
    if prompt is not None:
        env["PS1"] = prompt
    child = pexpect.spawn(program, list(arguments), timeout=60, env=env,
                          dimensions=(24, columns))
    child.transcript = io.BytesIO()
    child.logfile_read = child.transcript
    return child


def expected_transcript(answers, echoes):
    """The transcript at a terminal of the dialogue for `answers`, each echoed as `echoes`
    says after its prompt, then CR LF."""
    *screens, last = texts.morvidant_dialogue(answers)
    shown = b""
    for text, echo in zip(screens, echoes):
        shown += at_the_terminal(text) + echo + b"\r\n"
    return shown + at_the_terminal(last)


def type_session(child, keys, answers):
    """Types each of `keys` once what comes before it shows, then waits for the end."""
    screens = texts.morvidant_dialogue(answers)
    child.expect_exact(at_the_terminal(screens[0]))
    for typed, shown in zip(keys, screens[1:]):
        child.send(typed)
        # What follows the answer's line end: the editor's echo and redraws end before it.
        child.expect_exact(b"\r\n" + at_the_terminal(shown))
    child.expect(pexpect.EOF)
    child.close()
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"


def compare_screens(child, expected, columns=80, what="the session"):
    got = screen.shown(child.transcript.getvalue(), columns)
    want = screen.shown(expected, columns)
    assert got == want, f"{what}: the screen differs:\n" + "\n".join(
        f"  {index}: {g!r} != {w!r}" for index, (g, w) in
        enumerate(zip(got + [b""] * len(want), want + [b""] * len(got))) if g != w)


def each_key_edits(program, lang):
    """Every row of KEYS, one system each, in one session; then C lists them and D ends it.
    The whole screen must be the one of the names typed plainly."""
    keys, answers, echoes = [], [], []
    for _, typed, stored, echo in KEYS:
        keys += [b"A\r", typed]
        answers += [b"A", stored]
        echoes += [b"A", echo if echo is not None else texts.shown_at_a_terminal(stored)]
    keys += [b"C\r", b"D\r"]
    answers += [b"C", b"D"]
    echoes += [b"C", b"D"]
    child = spawn_editing(program, lang=lang)
    type_session(child, keys, answers)
    compare_screens(child, expected_transcript(answers, echoes), what=f"LANG={lang}")


def up_goes_through_the_history(program):
    # One history for every prompt: after A, Rack, A, Up is the option A and Up again Rack.
    keys = [b"A\r", b"Rack\r", b"A\r", UP + UP + b"\r", b"A\r", UP * 3 + DOWN + b"X\r",
            b"\x1b[A\x1b[B\x1b[B" + b"C\r", b"D\r"]
    answers = [b"A", b"Rack", b"A", b"Rack", b"A", b"RackX", b"C", b"D"]
    child = spawn_editing(program)
    type_session(child, keys, answers)
    compare_screens(child, expected_transcript(answers, answers), what="the history")


def a_long_answer_edited_at_both_ends(program):
    """Three times the terminal's width, with Home and End, and with Left across its rows."""
    long_name = bytes(b"abcdefghij"[index % 10] for index in range(240))
    edited = b"X" + long_name[:200] + b"Z" + long_name[200:] + b"Y"
    keys = [b"A\r", long_name + HOME + b"X" + END + b"Y" + LEFT * 41 + b"Z\r", b"C\r",
            b"D\r"]
    answers = [b"A", edited, b"C", b"D"]
    child = spawn_editing(program, columns=80)
    type_session(child, keys, answers)
    compare_screens(child, expected_transcript(answers, answers), what="the long answer")


def a_resize_while_typing(program):
    """At 80 columns the name fits on the prompt's row; at 40 it wraps. After the resize the
    whole screen is the one that typing it at 40 columns gives, but for the prompt's row as
    the terminal cut it, left above the redraw: the editor cannot know whether the terminal
    rewrapped it, and never erases above the row where the prompt may stand."""
    name = b"n" * 25 + b"m" * 25
    child = spawn_editing(program)
    child.expect_exact(at_the_terminal(texts.morvidant_dialogue([b"A"])[0]))
    child.send(b"A\r")
    child.expect_exact(at_the_terminal(texts.SYSTEM_NAME_PROMPT))
    child.send(name[:30])
    child.expect_exact(name[:30])
    child.setwinsize(24, 40)
    child.expect_exact(b"\x1b[J")  # the redraw has begun
    child.expect_exact(name[:30])  # and ended
    rest = [name[30:] + b"\r", b"C\r", b"D\r"]
    answers = [b"A", name, b"C", b"D"]
    screens = texts.morvidant_dialogue(answers)
    for typed, shown in zip(rest, screens[2:]):
        child.send(typed)
        child.expect_exact(b"\r\n" + at_the_terminal(shown))
    child.expect(pexpect.EOF)
    child.close()
    want = screen.shown(expected_transcript(answers, answers), 40)
    prompt_row = want.index(texts.SYSTEM_NAME_PROMPT + name[:21])
    want.insert(prompt_row, (texts.SYSTEM_NAME_PROMPT + name[:30])[:40])
    got = screen.shown(child.transcript.getvalue(), 40)
    assert got == want, f"after the resize:\n{got!r}\nnot\n{want!r}"


def pasted_in_one_go(program):
    """Three answers pasted at once, each taken after its own prompt."""
    answers = [b"A", b"Desk", b"B", b"Desk", b"Lamp", b"C", b"D"]
    child = spawn_editing(program)
    child.expect_exact(at_the_terminal(texts.morvidant_dialogue(answers)[0]))
    child.send(b"A\rDesk\rB\r")
    child.expect_exact(at_the_terminal(texts.SYSTEM_OF_COMPONENT_PROMPT))
    child.send(b"Desk\nLamp\nC\nD\n")
    child.expect(pexpect.EOF)
    child.close()
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"
    compare_screens(child, expected_transcript(answers, answers), what="the paste")


def typed_before_the_menu(program):
    """Typed before the program starts (the shell's read takes the first line, the rest
    waits): the terminal's own line mode echoes it at once, and the editor then takes each
    answer after its prompt."""
    answers = [b"A", b"Desk", b"C", b"D"]
    child = spawn_editing("/bin/sh", ["-c", 'read -r go; exec "$0"', program])
    child.send(b"go\r" + b"\r".join(answers) + b"\r")
    child.expect(pexpect.EOF)
    child.close()
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"
    early = b"go\r\n" + b"".join(answer + b"\r\n" for answer in answers)
    compare_screens(child, early + expected_transcript(answers, answers),
                    what="typed before the menu")


def a_long_paste_taken_whole(program, length):
    """`length` bytes pasted in one go: stored whole (C lists them), echoed as they are."""
    name = bytes(b"0123456789abcdefghijklmnopqrstuvwxyz"[index * 7 % 36] for index in
                 range(length))
    answers = [b"A", name, b"C", b"D"]
    child = spawn_editing(program)
    child.expect_exact(at_the_terminal(texts.morvidant_dialogue(answers)[0]))
    child.send(b"A\r")
    child.expect_exact(at_the_terminal(texts.SYSTEM_NAME_PROMPT))
    # Written beside the reading of the echo, which the program waits on as it reads.
    writer = threading.Thread(target=os.write, args=(child.child_fd, name + b"\rC\rD\r"))
    writer.start()
    child.expect(pexpect.EOF)
    writer.join()
    child.close()
    got = child.transcript.getvalue()
    want = expected_transcript(answers, answers)
    assert len(got) == len(want) and hashlib.sha256(got).digest() == \
        hashlib.sha256(want).digest(), f"the transcript differs: {len(got)} != {len(want)} bytes"


def bytes_read(pid):
    """How many bytes process `pid` has read so far, from any file."""
    with open(f"/proc/{pid}/io") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("rchar:"))


def expect_the_plain_transcript(child, answers):
    """Waits for the end of a session of `answers`, which must end with status 0 and have
    shown byte for byte what the same answers typed plainly show."""
    child.expect(pexpect.EOF)
    child.close()
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"
    got = child.transcript.getvalue()
    want = expected_transcript(answers, answers)
    assert got == want, f"shown:\n{got!r}\nnot\n{want!r}"


def ab_typed_at_the_name(child, answers):
    """Once the menu of the session of `answers` shows, A, then `ab` typed at the name's
    prompt and echoed."""
    child.expect_exact(at_the_terminal(texts.morvidant_dialogue(answers)[0]))
    child.send(b"A\r")
    child.expect_exact(at_the_terminal(texts.SYSTEM_NAME_PROMPT))
    child.send(b"ab")
    child.expect_exact(b"ab")


def a_lone_esc_then_keys_typed_later(program, later, name, cut=b"\x1b"):
    """`ab`, Esc (or the start of a string or a report, `cut`), and once the program has read
    it, 0.4 s later keys that could continue it (`later`): what came of it is dropped, and the
    keys are taken as typed. The whole transcript is the one of `name` typed plainly."""
    answers = [b"A", name, b"C", b"D"]
    child = spawn_editing(program, term="xterm-256color")
    ab_typed_at_the_name(child, answers)
    before = bytes_read(child.pid)
    child.send(cut)
    wait_until(lambda: bytes_read(child.pid) != before, "the Esc is read")
    time.sleep(0.4)  # a person's next key
    child.send(later + b"\rC\rD\r")
    expect_the_plain_transcript(child, answers)


def the_rest_of_a_key_a_little_later(program):
    """`ab`, then Left whose ESC the program reads alone and whose `[D` comes 10 ms later, as
    a loaded terminal may send it: the Esc waits for its rest, and Left is taken whole, so
    that X goes before the b. A run where the machine delays the rest past 40 ms shows
    nothing, and is made again."""
    answers = [b"A", b"aXb", b"C", b"D"]
    for _ in range(20):
        child = spawn_editing(program)
        child.delaybeforesend = None  # pexpect's wait before each send, 50 ms
        ab_typed_at_the_name(child, answers)
        before = bytes_read(child.pid)
        child.send(b"\x1b")
        unread = time.monotonic()  # the Esc is read after this
        wait = unread + 60
        while bytes_read(child.pid) == before:
            assert time.monotonic() < wait, "the Esc is never read"
            unread = time.monotonic()
            time.sleep(0.001)
        time.sleep(0.01)
        child.send(b"[D")
        late = time.monotonic() - unread > 0.04
        child.send(b"X\rC\rD\r")
        child.expect(pexpect.EOF)
        child.close()
        if not late:
            assert child.exitstatus == 0, f"exit status {child.exitstatus}"
            compare_screens(child, expected_transcript(answers, answers), what="Left in two reads")
            return
    raise AssertionError("the rest of the key never came within 40 ms of its Esc")


def without_output_processing(program):
    """Under `stty -opost` the terminal adds no CR to an LF: the program's own line ends reach
    it as LF, and the editor's Enter keeps its CR LF. The answers typed ahead once the mode is
    set, each taken after its prompt; the whole transcript compared."""
    answers = [b"A", b"Work", b"C", b"D"]
    *screens, last = texts.morvidant_dialogue(answers)
    child = spawn_editing("/bin/sh", ["-c", 'stty -opost && exec "$0"', program])
    child.expect_exact(texts.shown_at_a_terminal(screens[0]))
    wait_for_the_mode(child)
    child.send(b"".join(answer + b"\r" for answer in answers))
    child.expect(pexpect.EOF)
    child.close()
    assert child.exitstatus == 0, f"exit status {child.exitstatus}"
    want = b"".join(texts.shown_at_a_terminal(text) + answer + b"\r\n" for text, answer in
                    zip(screens, answers)) + texts.shown_at_a_terminal(last)
    got = child.transcript.getvalue()
    assert got == want, f"shown:\n{got!r}\nnot\n{want!r}"


def in_a_shell(shell_name, lang=None):
    arguments = ["--norc", "--noprofile", "-i"] if shell_name == "bash" else ["-i"]
    shell = spawn_editing(shell_name, arguments, prompt="$ ", lang=lang)
    shell.expect_exact(b"$ ")
    return shell


# How a run of Morvidant that is editing an answer ends, and the status that the shell then
# reports: the terminal must hold the shell's settings whole afterwards.
ENDINGS = [
    ("D", lambda shell, pid: shell.send(b"\x05\x15D\r"), 0),
    ("the end of the input", lambda shell, pid: shell.send(b"\x05\x15\x04"), 0),
    ("Ctrl-C", lambda shell, pid: shell.send(b"\x03"), 128 + signal.SIGINT),
    ("Ctrl-\\", lambda shell, pid: shell.send(b"\x1c"), 128 + signal.SIGQUIT),
    ("SIGTERM", lambda shell, pid: os.kill(pid, signal.SIGTERM), 128 + signal.SIGTERM),
    ("SIGHUP", lambda shell, pid: os.kill(pid, signal.SIGHUP), 128 + signal.SIGHUP),
    ("SIGTERM with the output stopped", lambda shell, pid: terminated_while_stopped(shell, pid),
     128 + signal.SIGTERM),
]


def terminated_while_stopped(shell, pid):
    """Ctrl-S, then SIGTERM: the program ends all the same (what it writes of the way past the
    answer must not wait for Ctrl-Q); then Ctrl-Q lets the shell write again."""
    shell.send(b"\x13")
    time.sleep(0.2)  # for the terminal to take it: if it has not yet, the end is a plain one
    os.kill(pid, signal.SIGTERM)
    wait = time.monotonic() + 60
    while not has_ended(pid):
        assert time.monotonic() < wait, "SIGTERM waits for the output stopped"
        time.sleep(0.01)
    shell.send(b"\x11")


def has_ended(pid):
    """Whether process `pid` has ended: a zombie, or reaped already."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


def each_ending_gives_the_terminal_back(program):
    shell = in_a_shell("dash")
    before = whole_settings(shell)
    for name, end, status in ENDINGS:
        shell.sendline(f"'{program}'".encode())
        pid = child_of(shell.pid)
        shell.expect_exact(at_the_terminal(texts.MENU + texts.OPTION_PROMPT))
        shell.send(b"Wor" + LEFT)
        shell.expect_exact(b"Wor")
        end(shell, pid)
        shell.expect_exact(b"$ ")
        shell.sendline(b"echo status $?")
        shell.expect(rb"status (\d+)\r\n")
        got = int(shell.match.group(1))
        shell.expect_exact(b"$ ")
        assert got == status, f"{name}: status {got}, not {status}"
        after = whole_settings(shell)
        assert after == before, f"{name}: the terminal is left changed:\n{after!r}"
    shell.sendline(b"exit")
    shell.close(force=True)


def output_stopped_then(shell, pid, signal_number):
    """Ctrl-S, which the terminal takes to stop the output, then `signal_number` sent."""
    shell.send(b"\x13")
    time.sleep(0.2)  # the terminal takes the key as it comes; no read tells when
    os.kill(pid, signal_number)


# How a run of Morvidant that is editing an answer is stopped: Ctrl-Z, or a stop that kill
# sends.
STOPS = [
    ("ctrl-z", lambda shell, pid: shell.sendcontrol("z")),
    ("sigttin", lambda shell, pid: os.kill(pid, signal.SIGTTIN)),
    ("sigttou", lambda shell, pid: os.kill(pid, signal.SIGTTOU)),
    ("sigtstp-with-the-output-stopped",
     lambda shell, pid: output_stopped_then(shell, pid, signal.SIGTSTP)),
]


def stopped_and_fg_under_dash(program, stop):
    """Stopped while an answer is half typed, the shell has its whole settings; after fg the
    answer comes back as it was and typing goes on. The screen from fg on is compared."""
    shell = in_a_shell("dash")
    before = whole_settings(shell)
    shell.sendline(f"'{program}'".encode())
    pid = child_of(shell.pid)
    shell.expect_exact(at_the_terminal(texts.MENU + texts.OPTION_PROMPT))
    shell.send(b"A\r")
    shell.expect_exact(at_the_terminal(texts.SYSTEM_NAME_PROMPT))
    # The moves are taken before the stop or after fg: the answer is the same.
    shell.send(b"Wrk" + LEFT + LEFT)
    shell.expect_exact(b"Wrk")
    stop(shell, pid)
    shell.expect_exact(b"$ ")
    stopped = whole_settings(shell)
    assert stopped == before, f"while stopped the terminal is not the shell's:\n{stopped!r}"
    shell.transcript = io.BytesIO()
    shell.logfile_read = shell.transcript
    shell.sendline(b"fg")
    shell.expect_exact(texts.SYSTEM_NAME_PROMPT + b"Wrk")
    shell.send(b"o\r")  # the cursor is back where it was, after the W
    answers = [b"A", b"Work", b"C", b"D"]
    screens = texts.morvidant_dialogue(answers)
    for typed, shown in zip([b"C\r", b"D\r"], screens[2:]):
        shell.expect_exact(at_the_terminal(shown))
        shell.send(typed)
    shell.expect_exact(b"$ ")
    from_fg_on = shell.transcript.getvalue()
    after = whole_settings(shell)
    shell.sendline(b"exit")
    shell.close(force=True)
    last = screens[-1]
    # dash writes the job's command as it runs it again.
    expected = (b"fg\r\n" + f'"{program}"'.encode() + b"\r\n" + texts.SYSTEM_NAME_PROMPT +
                b"Work\r\n" + at_the_terminal(screens[2]) + b"C\r\n" + at_the_terminal(
                    screens[3]) + b"D\r\n" + at_the_terminal(last) + b"$ ")
    got = screen.shown(from_fg_on)
    want = screen.shown(expected)
    assert got == want, f"after fg:\n{got!r}\nnot\n{want!r}"
    assert after == before, f"after the end the terminal is left changed:\n{after!r}"


# The shells that a long answer is stopped under, at 40 columns, and the width the window
# has when fg brings it back: the same, or wider.
BACK_ONCE = [("dash", ["-i"], 40), ("bash", ["--norc", "--noprofile", "-i"], 40),
             ("dash", ["-i"], 60)]

# What bash writes around its own line editing: bracketed paste turned on and off.
BRACKETED_PASTE = re.compile(rb"\x1b\[\?2004[hl]")


def a_long_answer_drawn_once_after_fg(program):
    """An answer of two rows, stopped with Ctrl-Z: after fg the prompt and the answer show
    once, at the window's width then, and typing goes on after them. The screen from fg on is
    compared from the prompt's row (what each shell writes of the job before it differs)."""
    name = b"q" * 70
    answers = [b"A", name + b"r", b"C", b"D"]
    screens = texts.morvidant_dialogue(answers)
    for shell_name, arguments, columns in BACK_ONCE:
        what = f"{shell_name}, {columns} columns after fg"
        shell = spawn_editing(shell_name, arguments, prompt="$ ", columns=40,
                              term="xterm-256color")
        shell.expect_exact(b"$ ")
        shell.sendline(f"'{program}'".encode())
        shell.expect_exact(at_the_terminal(screens[0]))
        shell.send(b"A\r")
        shell.expect_exact(at_the_terminal(screens[1]))
        shell.send(name)
        shell.expect_exact(name)
        shell.sendcontrol("z")
        shell.expect_exact(b"$ ")
        shell.setwinsize(24, columns)
        shell.transcript = io.BytesIO()
        shell.logfile_read = shell.transcript
        shell.sendline(b"fg")
        shell.expect_exact(name)  # the redraw has ended
        for typed, shown in zip([b"r\r", b"C\r", b"D\r"], screens[2:]):
            shell.send(typed)
            shell.expect_exact(at_the_terminal(shown))
        shell.expect_exact(b"$ ")
        shell.sendline(b"exit")
        shell.close(force=True)
        got = screen.shown(BRACKETED_PASTE.sub(b"", shell.transcript.getvalue()), columns)
        prompt_rows = [row for row in got if row.startswith(texts.SYSTEM_NAME_PROMPT)]
        assert len(prompt_rows) == 1, f"{what}: the prompt shows {len(prompt_rows)} times:\n{got!r}"
        want = screen.shown(b"".join(
            at_the_terminal(text) + answer + b"\r\n" for text, answer in
            zip(screens[1:], answers[1:])) + at_the_terminal(screens[-1]) + b"$ ", columns)
        from_prompt = got[got.index(prompt_rows[0]):]
        assert from_prompt == want, f"{what}: after fg:\n{from_prompt!r}\nnot\n{want!r}"


# An answer of two rows at 40 columns, the cursor taken back to its start (as in the line
# mode's echo, its rows), for the signals that end or stop the program while it shows.
OVER_TWO_ROWS = b"abc def ghi jkl mno pqr stu vwx yz 0123456789"
OVER_TWO_ROWS_SHOWN = screen.shown(texts.SYSTEM_NAME_PROMPT + OVER_TWO_ROWS, 40)

# How a signal ends the program while that answer shows, and the rows from the answer's first
# on once the shell's prompt is back, under bash and dash alike: the answer whole, Ctrl-C and
# Ctrl-\ echoed after it as the line mode echoes them (the shell ends their row), the shell's
# message for any other end below it.
SIGNAL_ENDS = [
    ("Ctrl-C", lambda shell, pid: shell.send(b"\x03"),
     [OVER_TWO_ROWS_SHOWN[0], OVER_TWO_ROWS_SHOWN[1] + b"^C", b"$"]),
    ("Ctrl-\\", lambda shell, pid: shell.send(b"\x1c"),
     [OVER_TWO_ROWS_SHOWN[0], OVER_TWO_ROWS_SHOWN[1] + b"^\\Quit", b"$"]),
    ("SIGINT sent with kill", lambda shell, pid: os.kill(pid, signal.SIGINT),
     OVER_TWO_ROWS_SHOWN + [b"$"]),
    ("SIGTERM", lambda shell, pid: os.kill(pid, signal.SIGTERM),
     OVER_TWO_ROWS_SHOWN + [b"Terminated", b"$"]),
    ("SIGHUP", lambda shell, pid: os.kill(pid, signal.SIGHUP),
     OVER_TWO_ROWS_SHOWN + [b"Hangup", b"$"]),
    ("SIGTERM while Ctrl-S holds the output", lambda shell, pid: output_stopped_then(
        shell, pid, signal.SIGTERM), OVER_TWO_ROWS_SHOWN + [b"Terminated", b"$"]),
]



def start_the_long_answer(shell, program):
    """Runs Morvidant from `shell`, types the answer over two rows and takes the cursor to its
    start; the program's process id."""
    shell.sendline(f"'{program}'".encode())
    pid = child_of(shell.pid)
    shell.expect_exact(at_the_terminal(texts.MENU + texts.OPTION_PROMPT))
    shell.send(b"A\r")
    shell.expect_exact(at_the_terminal(texts.SYSTEM_NAME_PROMPT))
    shell.send(OVER_TWO_ROWS)
    shell.expect_exact(OVER_TWO_ROWS[-10:])
    shell.send(HOME)
    shell.expect_exact(b"\x1b[1A\r\x1b[19C")  # the move to the answer's start
    return pid


def from_the_answer(shell, transcript):
    """The rows from the long answer's first on, of what `shell` showed."""
    rows = screen.shown(BRACKETED_PASTE.sub(b"", transcript), 40)
    first = max(index for index, row in enumerate(rows) if row == OVER_TWO_ROWS_SHOWN[0])
    return rows[first:]


def a_signal_never_writes_over_the_answer(program, shell_name, lang):
    """Each end of SIGNAL_ENDS, then Ctrl-Z, SIGTTIN and SIGTTOU, while the answer over two
    rows shows with the cursor at its start: the answer stays whole, and the shell's lines
    come after it; after fg the answer is drawn again below what the shell wrote, and typing
    goes on."""
    arguments = ["--norc", "--noprofile", "-i"] if shell_name == "bash" else ["-i"]
    for what, end, rows in SIGNAL_ENDS:
        shell = spawn_editing(shell_name, arguments, prompt="$ ", columns=40, lang=lang)
        shell.expect_exact(b"$ ")
        pid = start_the_long_answer(shell, program)
        end(shell, pid)
        shell.expect_exact(b"$ ")
        got = from_the_answer(shell, shell.transcript.getvalue())
        shell.sendline(b"exit")
        shell.close(force=True)
        assert got == rows, f"{what}, under {shell_name}: after the end:\n{got!r}\nnot\n{rows!r}"
    for what, stop in STOPS:
        shell = spawn_editing(shell_name, arguments, prompt="$ ", columns=40, lang=lang)
        shell.expect_exact(b"$ ")
        pid = start_the_long_answer(shell, program)
        stop(shell, pid)
        shell.expect(b"Stopped[^\r]*\r\n")
        shell.expect_exact(b"$ ")
        stopped = from_the_answer(shell, shell.transcript.getvalue())
        shell.sendline(b"fg")
        shell.expect_exact(OVER_TWO_ROWS[-10:])
        shell.send(b"X\r")  # at the answer's start still
        shell.expect_exact(at_the_terminal(texts.morvidant_dialogue([b"A", b"X" + OVER_TWO_ROWS, b"D"])[2]))
        shell.send(b"D\r")
        shell.expect_exact(b"$ ")
        after = from_the_answer(shell, shell.transcript.getvalue())
        shell.sendline(b"exit")
        shell.close(force=True)
        # The answer whole, then the shell's lines alone (bash begins them with a line end of
        # its own); after fg, below them, the answer drawn again and edited.
        assert stopped[:2] == OVER_TWO_ROWS_SHOWN and all(
            OVER_TWO_ROWS[:10] not in row for row in stopped[2:]), \
            f"{what}, under {shell_name}: stopped:\n{stopped!r}"
        again = screen.shown(texts.SYSTEM_NAME_PROMPT + b"X" + OVER_TWO_ROWS, 40)
        assert after[:len(stopped) - 1] == stopped[:-1] and again[0] in after, \
            f"{what}, under {shell_name}: after fg:\n{after!r}"
        redrawn = after.index(again[0])
        assert after[redrawn + 1] == again[1], f"{what}, under {shell_name}: after fg:\n{after!r}"


# What is typed in one burst with the answers that end Morvidant, and the rest that the
# shell is then given: its rows at the end, by the shell. The shell reads what was left (bash
# shows it again as its line editor takes it; dash, which has none, shows only what is typed
# after). Typed without its Enter, the rest is one line whichever line end the terminal took.
LEFT_FOR_THE_SHELL = [
    # name, shell, the burst, typed once the shell's prompt is back, the shell's rows
    ("after D", "bash", b"D\recho LEFTOVER\r", b"", [b"$ echo LEFTOVER", b"LEFTOVER", b"$"]),
    ("after the end of the input", "bash", b"A\rx\r\x04echo LEFTOVER\r", b"",
     [b"$ echo LEFTOVER", b"LEFTOVER", b"$"]),
    ("after D, typed on", "bash", b"D\recho LEFT", b"OVER\r",
     [b"$ echo LEFTOVER", b"LEFTOVER", b"$"]),
    ("after D", "dash", b"D\recho LEFTOVER\r", b"", [b"$ LEFTOVER", b"$"]),
    ("after the end of the input", "dash", b"A\rx\r\x04echo LEFTOVER\r", b"",
     [b"$ LEFTOVER", b"$"]),
    ("after D, typed on", "dash", b"D\recho LEFT", b"OVER\r", [b"$ OVER", b"LEFTOVER", b"$"]),
    ("after the end of the input, typed on", "dash", b"A\rx\r\x04echo LEFT", b"OVER\r",
     [b"$ OVER", b"LEFTOVER", b"$"]),
]


def typed_after_the_last_answer_stays_for_the_shell(program):
    """What is typed after the Enter of the last answer, or after the Ctrl-D that ends the
    input, in the same burst, is the shell's once the program has ended, as in the line mode;
    the answers before it are each still an answer."""
    for what, shell_name, burst, later, rows in LEFT_FOR_THE_SHELL:
        arguments = ["--norc", "--noprofile", "-i"] if shell_name == "bash" else ["-i"]
        shell = spawn_editing(shell_name, arguments, prompt="$ ")
        shell.expect_exact(b"$ ")
        shell.sendline(f"'{program}'".encode())
        shell.expect_exact(at_the_terminal(texts.MENU + texts.OPTION_PROMPT))
        wait_for_the_mode(shell)
        shell.send(burst)
        if later:
            shell.expect_exact(b"$ ")
            shell.send(later)
        shell.expect_exact(b"LEFTOVER\r\n")
        shell.expect_exact(b"$ ")
        transcript = shell.transcript.getvalue()
        shell.sendline(b"exit")
        shell.expect(pexpect.EOF)
        shell.close()
        shown = screen.shown(BRACKETED_PASTE.sub(b"", transcript))
        ended = [row for row in shown if row][-len(rows):]
        assert ended == rows, f"{what}, under {shell_name}: the shell shows {ended!r}"


# The keys that the terminal turns into what they do, but after Ctrl-V: the signals' keys,
# flow control's, and Enter's CR.
KEYS_AFTER_CTRL_V = [b"\x1a", b"\x03", b"\x1c", b"\x13", b"\x11", b"\r"]


def expect_status_zero_and_exit(shell):
    """Once the program has ended in `shell`, its exit status must be 0; the shell exits."""
    shell.sendline(b"echo status $?")
    shell.expect(rb"status (\d+)\r\n")
    status = int(shell.match.group(1))
    shell.sendline(b"exit")
    shell.close(force=True)
    assert status == 0, f"exit status {status}"


def signal_keys_inserted_with_ctrl_v(program):
    """Ctrl-V then Ctrl-Z, Ctrl-C, Ctrl-\\, Ctrl-S, Ctrl-Q or Enter inserts that byte, shown visibly,
    and C lists the names with them; then a plain Ctrl-Z stops the program again, and after fg typing
    goes on. Under dash, whose Ctrl-Z stops a job."""
    names = [b"ab" + key + b"c" for key in KEYS_AFTER_CTRL_V]
    answers = [answer for name in names for answer in (b"A", name)] + [b"C", b"D"]
    screens = texts.morvidant_dialogue(answers)
    shell = in_a_shell("dash")
    shell.sendline(f"'{program}'".encode())
    shell.expect_exact(at_the_terminal(screens[0]))
    shown = iter(screens[1:])
    for key in KEYS_AFTER_CTRL_V:
        shell.send(b"A\r")
        shell.expect_exact(b"\r\n" + at_the_terminal(next(shown)))
        shell.send(b"ab\x16")
        shell.expect_exact(b"ab")
        # A key reaches the program only once the terminal has turned it into no signal, and
        # flow control and CR's turning into LF off.
        wait = time.monotonic() + 60
        while (termios.tcgetattr(shell.child_fd)[3] & termios.ISIG or
               termios.tcgetattr(shell.child_fd)[0] & (termios.IXON | termios.ICRNL)):
            assert time.monotonic() < wait, f"after Ctrl-V the keys stay the terminal's for {key!r}"
            time.sleep(0.005)
        shell.send(key + b"c\r")
        shell.expect_exact(texts.shown_at_a_terminal(key + b"c") + b"\r\n" +
                           at_the_terminal(next(shown)))
    shell.send(b"C\r")
    shell.expect_exact(b"\r\n" + at_the_terminal(next(shown)))
    shell.sendcontrol("z")
    shell.expect_exact(b"$ ")
    shell.sendline(b"fg")
    shell.expect_exact(at_the_terminal(texts.OPTION_PROMPT))
    shell.send(b"D\r")
    shell.expect_exact(b"\r\n" + at_the_terminal(next(shown)) + b"$ ")
    expect_status_zero_and_exit(shell)


def the_terminals_own_keys(program, shell_name, lang):
    """After `stty kill ^X werase ^T lnext ^P` in the shell, those keys act as in the line
    mode: Ctrl-T deletes a word, Ctrl-P inserts the next key's byte (Ctrl-C too, with the
    signals off meanwhile) rather than recalling the history. Stopped with Ctrl-Z, the user
    disables kill, moves werase to ^Y and lnext to ^T, and turns the extended input off
    (-iexten), which takes werase and lnext away in the line mode: after fg, Ctrl-U is the
    editor's own kill again, and Ctrl-Y and Ctrl-T do nothing. C lists the names."""
    answers = [b"A", b"abc ", b"A", b"Desk\x03Lamp", b"A", b"kept", b"C", b"D"]
    screens = texts.morvidant_dialogue(answers)
    shell = in_a_shell(shell_name, lang)
    shell.sendline(b"stty kill ^X werase ^T lnext ^P")
    shell.expect_exact(b"$ ")
    shell.sendline(f"'{program}'".encode())
    shell.expect_exact(at_the_terminal(screens[0]))
    shell.send(b"A\r")
    shell.expect_exact(b"\r\n" + at_the_terminal(screens[1]))
    shell.send(b"abc defx\x14\r")
    shell.expect_exact(b"\r\n" + at_the_terminal(screens[2]))
    shell.send(b"A\r")
    shell.expect_exact(b"\r\n" + at_the_terminal(screens[3]))
    shell.send(b"Desk\x10")
    wait = time.monotonic() + 60
    while termios.tcgetattr(shell.child_fd)[3] & termios.ISIG:
        assert time.monotonic() < wait, "after lnext the signals stay on"
        time.sleep(0.005)
    shell.send(b"\x03Lamp\r")
    shell.expect_exact(b"\r\n" + at_the_terminal(screens[4]))
    shell.sendcontrol("z")
    shell.expect_exact(b"$ ")
    shell.sendline(b"stty kill undef werase ^Y lnext ^T -iexten")
    shell.expect_exact(b"$ ")
    shell.sendline(b"fg")
    shell.expect_exact(at_the_terminal(texts.OPTION_PROMPT))
    wait_for_the_mode(shell, "after fg the mode is never set")
    shell.send(b"A\r")
    shell.expect_exact(b"\r\n" + at_the_terminal(texts.SYSTEM_NAME_PROMPT))
    shell.send(b"gone\x15kept\x19\x14\r")
    for typed, shown in zip([b"C\r", b"D\r"], screens[6:]):
        shell.expect_exact(b"\r\n" + at_the_terminal(shown))
        shell.send(typed)
    # (bash writes its bracketed paste's mode before its prompt.)
    shell.expect_exact(b"\r\n" + at_the_terminal(screens[-1]))
    shell.expect_exact(b"$ ")
    expect_status_zero_and_exit(shell)


def dumb_terminals_keep_their_line_mode(program):
    """TERM unset, empty or dumb: the arrow goes into the name, as the terminal's own line
    mode takes it; the terminal echoes ESC as ^[."""
    answers = [b"A", b"Work\x1b[DX", b"C", b"D"]
    echoes = [b"A", b"Work^[[DX", b"C", b"D"]
    for term in (None, "", "dumb"):
        child = pexpect.spawn(program, timeout=60, env=environment(term))
        child.transcript = io.BytesIO()
        child.logfile_read = child.transcript
        type_session(child, [answer + b"\r" for answer in answers], answers)
        got = child.transcript.getvalue()
        want = expected_transcript(answers, echoes)
        assert got == want, f"TERM={term!r}: {got!r}"



def wait_for_the_mode(child, what="the mode is never set"):
    """Waits until the program has set its mode on its terminal: from then on it edits, and
    the terminal echoes nothing of what is typed. Before it, the program has not decided to
    edit yet (it does at its first read, after the prompt is written)."""
    wait = time.monotonic() + 60
    while termios.tcgetattr(child.child_fd)[3] & termios.ICANON:
        assert time.monotonic() < wait, what
        time.sleep(0.005)


def hang_up(child):
    """Closes the terminal's other side under `child`, as a terminal window closed, through
    pexpect's own file, so that pexpect never closes that descriptor's number again (by then
    it may be another file's)."""
    child.ptyproc.fileobj.close()
    child.ptyproc.closed = True


def wait_for_status(child):
    """The exit status of `child`, whose terminal the test has closed."""
    _, status = os.waitpid(child.pid, 0)
    child.closed = True  # its terminal is closed already; nothing is left for pexpect
    return os.waitstatus_to_exitcode(status)


# What a program waiting on a terminal meets when the terminal hangs up: Linux marks the
# other side closed and wakes the wait before it hangs up the program's file, so a read in
# between fails with EIO and one after it ends the input (then the dialogue's line end cannot
# be written). Either way it must end with status 1 and one line.
HUNG_UP = [texts.MORVIDANT_WRITE_FAILURE + b"Input/output error\n",
           texts.MORVIDANT_READ_FAILURE + b"Input/output error\n"]


def failures_while_editing(program):
    """Each way the editing read fails ends the dialogue with status 1 and one line on
    standard error: the terminal hung up while an answer is typed (with SIGHUP ignored, the
    read ends the input or fails); the editor's echo to a standard output that is another
    terminal, hung up; and a standard input that is the terminal opened for writing only,
    whose read fails."""
    with tempfile.TemporaryDirectory(prefix="morvidant-tty-") as folder:
        errors = os.path.join(folder, "errors.txt")
        child = spawn_editing("/bin/sh", ["-c", 'trap "" HUP; exec "$0" 2>"$1"', program,
                                          errors])
        child.expect_exact(at_the_terminal(texts.MENU + texts.OPTION_PROMPT))
        child.send(b"Ab")
        child.expect_exact(b"Ab")
        hang_up(child)
        status = wait_for_status(child)
        with open(errors, "rb") as f:
            written = f.read()
    assert status == 1 and written in HUNG_UP, f"hung up: status {status}, {written!r}"

    reader, writer = os.openpty()
    output = os.ttyname(writer)

    def output_to_the_other_terminal():
        fd = os.open(output, os.O_WRONLY)
        os.dup2(fd, 1)
        os.close(fd)

    child = pexpect.spawn(program, timeout=60, env=environment("xterm"),
                          preexec_fn=output_to_the_other_terminal)
    os.close(writer)
    shown = b""
    while not shown.endswith(at_the_terminal(texts.OPTION_PROMPT)):
        shown += os.read(reader, 4096)
    # Hung up only once the program edits: it decides at its first read, and an output hung up
    # before it is no terminal any more, so the answer would be read in the line mode.
    wait_for_the_mode(child)
    os.close(reader)  # hung up: the next echo fails
    child.send(b"A")
    child.expect(pexpect.EOF)
    child.close()
    assert (child.exitstatus, child.before) == (
        1, texts.MORVIDANT_READ_FAILURE + b"Input/output error\r\n"), \
        f"echo failed: status {child.exitstatus}, {child.before!r}"

    def input_for_writing_only():
        fd = os.open(os.ttyname(0), os.O_WRONLY)
        os.dup2(fd, 0)
        os.close(fd)

    child = pexpect.spawn(program, timeout=60, env=environment("xterm"),
                          preexec_fn=input_for_writing_only)
    child.expect_exact(at_the_terminal(texts.MENU + texts.OPTION_PROMPT))
    # A key once the mode is set, so that the terminal echoes nothing: only then does the
    # input look readable, and the read fails.
    wait_for_the_mode(child)
    child.send(b"A")
    child.expect(pexpect.EOF)
    child.close()
    want = at_the_terminal(b"\n") + \
        texts.MORVIDANT_READ_FAILURE + b"Bad file descriptor\r\n"
    assert (child.exitstatus, child.before) == (1, want), \
        f"read failed: status {child.exitstatus}, {child.before!r}"



FAULT_REPORT = re.compile(rb"\Afaults: (\d+) allocations, (-?\d+) live blocks\n\Z")


def memory_failing_while_editing(twin):
    """The twin whose allocations fail, at a terminal, each allocation failed once in turn:
    the answers typed ahead in one go, every run must end with status 0, free every block,
    and show one of the dialogues in which one answer is lost or one addition fails (or none):
    "Not enough memory: nothing was added.", each answer still shown after its prompt, and
    the line that was being edited is the rest that is skipped, no other."""
    answers = [b"A", b"Desk", b"B", b"Desk", b"Lamp", b"C", b"D"]
    keys = b"".join(answer + b"\r" for answer in answers)

    def run(number):
        with tempfile.TemporaryDirectory(prefix="morvidant-tty-") as folder:
            errors = os.path.join(folder, "errors.txt")
            child = spawn_editing("/bin/sh", ["-c", 'exec "$0" 2>"$1"', twin, errors],
                                  extra={"FAULT_REPORT": "1", "FAULT_ALLOCATION": str(number)})
            child.expect_exact(at_the_terminal(texts.MENU + texts.OPTION_PROMPT))
            wait_for_the_mode(child, f"allocation {number}: the mode is never set")
            child.send(keys)
            child.expect(pexpect.EOF)
            child.close()
            with open(errors, "rb") as f:
                report = FAULT_REPORT.match(f.read())
        assert child.exitstatus == 0 and report, f"allocation {number}: {child.exitstatus}"
        assert report.group(2) == b"0", f"allocation {number}: {report.group(2)} blocks live"
        return child.transcript.getvalue(), int(report.group(1))

    def lost_at(place):
        calls = iter(range(1_000))
        return lambda _: next(calls) == place

    shown, allocations = run(0)
    candidates = [screen.shown(expected_transcript(answers, answers))]
    assert screen.shown(shown) == candidates[0], f"without faults: {shown!r}"
    for place in range(3 * len(answers)):
        *screens, last = texts.morvidant_dialogue(answers, lost_at(place))
        candidates.append(screen.shown(b"".join(
            at_the_terminal(text) + answer + b"\r\n" for text, answer in
            zip(screens, answers)) + at_the_terminal(last)))
    for number in range(1, allocations + 1):
        shown, _ = run(number)
        assert screen.shown(shown) in candidates, f"allocation {number}: {shown!r}"
    return allocations



def typed_plainly_as_the_line_mode_shows(program):
    dumb = whole_session(program, term="dumb")
    edited = whole_session(program, term="xterm")
    assert edited == dumb, f"typed plainly, the editor shows {edited!r}, not {dumb!r}"
    whole_session(program, preexec=non_blocking, term="xterm")


def ctrl_j_typed_later_is_an_enter(program):
    """Enter (CR) ends `x`; Ctrl-J (LF) typed 0.4 s later, at the Option prompt, is an empty
    answer of its own, as in the terminal's line mode, not the rest of a CR LF. The whole
    transcript is the one of the same answers typed plainly."""
    answers = [b"A", b"x", b"", b"C", b"D"]
    child = spawn_editing(program, term="xterm-256color")
    screens = texts.morvidant_dialogue(answers)
    child.expect_exact(at_the_terminal(screens[0]))
    child.send(b"A\r")
    child.expect_exact(b"\r\n" + at_the_terminal(screens[1]))
    child.send(b"x\r")
    child.expect_exact(b"\r\n" + at_the_terminal(screens[2]))
    time.sleep(0.4)  # a person's next key
    child.send(b"\nC\rD\r")
    expect_the_plain_transcript(child, answers)


def tabs_near_the_rows_end_as_the_line_mode_echoes_them(program):
    """At 30 columns, after the prompt for a system's name (19 columns), a, Tab, b, Tab, c
    typed a key at a time: the second Tab stops in the row's last column, where the c is
    written. The editor echoes each Tab as the Tab byte, as the terminal's line mode does
    (TERM=dumb): the two transcripts are the same byte for byte."""
    answers = [b"A", b"a\tb\tc", b"C", b"D"]
    screens = texts.morvidant_dialogue(answers)
    transcripts = {}
    for term in ("dumb", "xterm"):
        child = spawn_editing(program, term=term, columns=30)
        child.expect_exact(at_the_terminal(screens[0]))
        child.send(b"A\r")
        child.expect_exact(b"\r\n" + at_the_terminal(screens[1]))
        if term != "dumb":
            wait_for_the_mode(child)
        for key in answers[1]:
            child.send(bytes([key]))
            # Its echo has begun, so the key was a read of its own; the rest of the echo is
            # compared with the transcripts.
            child.expect(rb"[\x00-\xff]")
        for typed, shown in zip([b"\r", b"C\r", b"D\r"], screens[2:]):
            child.send(typed)
            child.expect_exact(b"\r\n" + at_the_terminal(shown))
        child.expect(pexpect.EOF)
        child.close()
        assert child.exitstatus == 0, f"TERM={term}: exit status {child.exitstatus}"
        transcripts[term] = child.transcript.getvalue()
    assert transcripts["xterm"] == transcripts["dumb"], \
        f"the editor shows {transcripts['xterm']!r}, not {transcripts['dumb']!r}"


def session(**options):
    """A scenario of one whole session: the transcript is checked inside, and no complaint."""
    def run(program):
        whole_session(program, **options)
    return run


SCENARIOS = Scenarios("PATH-TO-MORVIDANT")
SCENARIOS.add("whole-session", "a whole session at a terminal", session())
SCENARIOS.add("whole-session-non-blocking", "a whole session at a non-blocking terminal",
              session(preexec=non_blocking))
SCENARIOS.add("controls-in-names-shown-visibly",
              "the controls in names are shown in their visible forms",
              controls_in_names_are_shown_visibly)
for lang in ("C", "C.UTF-8"):
    SCENARIOS.add(f"controls-in-names-from-a-file-shown-visibly-{lang.lower().replace('.', '-')}",
                  f"the controls in names from a file are shown in their visible forms, under "
                  f"LANG={lang}", controls_in_names_are_shown_visibly, "file", lang)
SCENARIOS.add("typed-file-bytes-kept", "a typed EF BB BF and Ctrl-Z are taken as they come",
              session(typed=TYPED_FILE_BYTES))
SCENARIOS.add("typed-plainly-as-the-line-mode-shows",
              "typed plainly, the editor shows byte for byte what the terminal's line mode does",
              typed_plainly_as_the_line_mode_shows)
SCENARIOS.add("ctrl-j-typed-later-is-an-enter",
              "Ctrl-J typed long after an Enter is an answer of its own",
              ctrl_j_typed_later_is_an_enter)
SCENARIOS.add("tabs-near-the-rows-end-as-the-line-mode-echoes-them",
              "Tabs typed near the row's end are echoed as the terminal's line mode echoes them",
              tabs_near_the_rows_end_as_the_line_mode_echoes_them)
SCENARIOS.add("typed-file-bytes-kept-in-the-editor",
              "in the editor too a typed EF BB BF is kept, and Ctrl-V ESC shown as ^[",
              session(typed=TYPED_FILE_BYTES_EDITED, term="xterm"))
for shell_name in ("dash", "bash"):
    for lang in ("C", "C.UTF-8"):
        SCENARIOS.add(f"the-terminals-own-keys-under-{shell_name}-{lang.lower().replace('.', '-')}",
                      f"stty's kill, werase and lnext act, and change while stopped, under "
                      f"{shell_name} and LANG={lang}", the_terminals_own_keys, shell_name, lang)
SCENARIOS.add("dumb-terminals-keep-their-line-mode",
              "TERM unset, empty or dumb keeps the terminal's line mode",
              dumb_terminals_keep_their_line_mode)
for lang in ("C", "C.UTF-8"):
    SCENARIOS.add(f"each-key-edits-{lang.lower().replace('.', '-')}",
                  f"each key edits, under LANG={lang}", each_key_edits, lang)
SCENARIOS.add("up-goes-through-the-history", "Up and Down go through the answers",
              up_goes_through_the_history)
SCENARIOS.add("a-long-answer-edited-at-both-ends",
              "an answer three rows long edited with Home, End and Left",
              a_long_answer_edited_at_both_ends)
SCENARIOS.add("a-resize-while-typing", "a resize redraws the answer", a_resize_while_typing)
SCENARIOS.add("pasted-in-one-go", "answers pasted in one go, each after its prompt",
              pasted_in_one_go)
SCENARIOS.add("typed-before-the-menu", "answers typed before the menu showed",
              typed_before_the_menu)
SCENARIOS.add("a-long-paste-taken-whole", "a paste of 100,000 bytes taken whole",
              a_long_paste_taken_whole, 100_000)
# The reader takes an answer in reads of 4,096 bytes: one that fills the last read exactly
# still ends with its line end.
SCENARIOS.add("an-answer-as-long-as-the-readers-buffer",
              "an answer of exactly the reader's 4,096 bytes keeps its line end",
              a_long_paste_taken_whole, 4096)
SCENARIOS.add("a-lone-esc-then-o-typed-later",
              "a lone Esc, then O typed later: the Esc alone is dropped",
              a_lone_esc_then_keys_typed_later, b"Office", b"abOffice")
SCENARIOS.add("a-lone-esc-then-bracket-typed-later",
              "a lone Esc, then [ and a name typed later: the Esc alone is dropped",
              a_lone_esc_then_keys_typed_later, b"[1999 Tokyo", b"ab[1999 Tokyo")
SCENARIOS.add("the-rest-of-a-key-a-little-later",
              "Left whose rest comes 10 ms after its Esc is still Left",
              the_rest_of_a_key_a_little_later)
SCENARIOS.add("without-output-processing",
              "under stty -opost the editor's Enter keeps its CR",
              without_output_processing)
SCENARIOS.add("an-osc-string-cut-then-keys-typed-later",
              "an OSC string cut short, then keys typed later: they are taken as typed",
              a_lone_esc_then_keys_typed_later, b"tle", b"abtle", b"\x1b]0;ti")
SCENARIOS.add("a-mouse-report-cut-then-keys-typed-later",
              "a mouse report cut short, then keys typed later: they are taken as typed",
              a_lone_esc_then_keys_typed_later, b"cd", b"abcd", b"\x1b[M!")
SCENARIOS.add("each-ending-gives-the-terminal-back",
              "D, the end of the input, Ctrl-C, Ctrl-\\, SIGTERM and SIGHUP give the terminal back",
              each_ending_gives_the_terminal_back)
for slug, stop in STOPS:
    SCENARIOS.add(f"{slug}-and-fg-under-dash",
                  f"stopped by {slug}, dash has its settings; fg brings the answer back",
                  stopped_and_fg_under_dash, stop)
SCENARIOS.add("a-long-answer-drawn-once-after-fg",
              "after Ctrl-Z and fg a long answer shows once, at the width then",
              a_long_answer_drawn_once_after_fg)
SCENARIOS.add("signal-keys-inserted-with-ctrl-v",
              "Ctrl-V then Ctrl-Z, Ctrl-C, Ctrl-\\, Ctrl-S or Ctrl-Q inserts the byte; Ctrl-Z alone still stops it",
              signal_keys_inserted_with_ctrl_v)
for shell_name in ("bash", "dash"):
    for lang in ("C", "C.UTF-8"):
        SCENARIOS.add(f"a-signal-never-writes-over-the-answer-{shell_name}-"
                      f"{lang.lower().replace('.', '-')}",
                      f"a signal's end or stop never writes over the answer, under {shell_name}"
                      f" and LANG={lang}", a_signal_never_writes_over_the_answer, shell_name, lang)
SCENARIOS.add("typed-after-the-last-answer-stays-for-the-shell",
              "what is typed after the last answer or the end of the input is the shell's",
              typed_after_the_last_answer_stays_for_the_shell)
SCENARIOS.add("failures-while-editing",
              "a hang-up, a failed echo and a failed read each end it with status 1",
              failures_while_editing)


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--memory":
        count = memory_failing_while_editing(os.path.abspath(sys.argv[2]))
        print(f"ok: each of {count} allocations failed once at a terminal")
        return
    SCENARIOS.main()


if __name__ == "__main__":
    main()
