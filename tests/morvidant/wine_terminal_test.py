#!/usr/bin/env python3
"""Runs morvidant.exe under wine at a console, as a Windows user would: each answer is typed
only once its prompt shows, so a prompt not shown before the program waits fails the test;
names typed with accents must be found and listed as typed; the whole screen is compared at
the end. Then a name with a character beyond the BMP where the console's reads cut it in two
UTF-16 halves must be listed whole; with the output in a file, since wine's screen cannot
draw such characters. And Ctrl-Z and Enter first on a line (pressed by console_keys.exe,
since wine's console drops a Ctrl-Z typed at the terminal) must end the input as its end does,
and a Ctrl-Z inside a line must stay in the name.
On code page 932, a Shift-JIS character that a write cuts must show whole. Controls in names
must be listed in their visible forms, never obeyed: C1 ones too, from UTF-8 and from the
table of an ANSI code page (cp1252's 81, 8D, 8F, 90 and 9D, cp932's 80).

Each runs alone (tests/lib/scenarios.py):
Usage: wine_terminal_test.py --list | SCENARIO PATH-TO-MORVIDANT.EXE PATH-TO-CONSOLE_KEYS.EXE
"""
import os
import sys
import tempfile
import termios
import time

import pexpect

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lib"))
import texts  # noqa: E402
from scenarios import Scenarios  # noqa: E402
from wine_terminal import (WineConsole, ansi_text, as_shown, japanese_locale,  # noqa: E402
                           key_codes, screen_text)

# What the person types (Enter is a CR), each once what comes before it shows.
TYPED = ["A", "Zürich Büro", "b", "Zürich Büro", "Écran 27″ – São Paulo", "B", "Zurich Buro",
         "Lampe", "C", "D"]


def screens(typed):
    """What the console shows before each of the answers `typed` is read, and last what it
    shows after the last one, as text."""
    return [screen.decode("utf-8")
            for screen in texts.morvidant_dialogue([line.encode("utf-8") for line in typed])]


def written_once_ended(child, folder):
    """What the program that `child` runs has written into out.txt in `folder` once it has
    ended, each CR LF as LF."""
    child.expect(pexpect.EOF)
    child.close()
    with open(os.path.join(folder, "out.txt"), "rb") as f:
        return f.read().replace(b"\r\n", b"\n")


def surrogate_pair_split_between_reads(program):
    """A complaint, or None. The console is read 1,023 UTF-16 units at a time: the emoji's
    two halves are units 1,023 and 1,024 of the line."""
    name = "x" * 1022 + "\U0001F600" + " end"
    with tempfile.TemporaryDirectory(prefix="morvidant-wine-") as folder:
        child = pexpect.spawn("sh", ["-c", f"exec wine '{program}' > out.txt"], cwd=folder,
                              env=dict(os.environ, LANG="C.UTF-8"), encoding="utf-8",
                              codec_errors="replace", timeout=60, dimensions=(100, 200))
        # Nothing shows before the typing: wait until wine's console has taken the terminal
        # (no canonical mode), lest the terminal's own line editing see the keys.
        deadline = time.monotonic() + 60
        while termios.tcgetattr(child.child_fd)[3] & termios.ICANON:
            if time.monotonic() > deadline:
                return "wine's console never took the terminal"
            time.sleep(0.1)
        child.send("".join(line + "\r" for line in ["A", name, "C", "D"]))
        written = written_once_ended(child, folder)
    if child.exitstatus != 0:
        return f"exit status {child.exitstatus}"
    expected = texts.morvidant_transcript([b"A", name.encode(), b"C", b"D"])
    if written != expected:
        at = next((i for i, (a, b) in enumerate(zip(written, expected)) if a != b),
                  min(len(written), len(expected)))
        return (f"the output parts from the dialogue at byte {at}: {written[at:at + 60]!r} "
                f"for {expected[at:at + 60]!r}")
    return None


def shift_jis_cut_by_a_write(program):
    """A complaint, or None. On code page 932, with the answers from a file: a system's name
    whose last character, E0 40, straddles the end of a 4,096-byte write. Its lead byte E0
    also begins UTF-8, on a line that is UTF-8 up to there: it must still pair with the byte
    after it."""
    name = b"X" * 4095 + b"\xe0\x40Y"
    with tempfile.TemporaryDirectory(prefix="morvidant-wine-") as folder:
        with open(os.path.join(folder, "answers.txt"), "wb") as f:
            f.write(b"A\r\n" + name + b"\r\nC\r\nD\r\n")
        child = pexpect.spawn("sh", ["-c", f"exec wine '{program}' < answers.txt"], cwd=folder,
                              env=dict(os.environ, **japanese_locale()), encoding="utf-8",
                              codec_errors="replace", timeout=60, dimensions=(100, 200))
        child.expect(pexpect.EOF)
        child.close()
    shown = "".join(screen_text(child.before).split())
    if child.exitstatus != 0:
        return f"exit status {child.exitstatus}"
    if "X" * 40 + name[-3:].decode("cp932") + "".join(texts.NO_COMPONENTS.decode().split()) not in shown:
        at = shown.rfind("XXXX")
        return f"the name ends as {shown[at:at + 12]!r}"
    return None


# Names that hold ESC sequences, BEL, DEL and a C1 control in UTF-8.
CONTROL_ANSWERS = [b"A", b"\x1b]0;title\x07\x1b[2J", b"B", b"\x1b]0;title\x07\x1b[2J",
                   b"bell\x07 DEL\x7f CSI\xc2\x9b2J", b"C", b"D"]
# Names in an ANSI code page that hold the C1 controls of its table: cp1252's OSC (9D) and
# its other four, cp932's 80; beside them its characters whose bytes lie in 80 to 9F too.
CP1252_C1_ANSWERS = [b"A", b"OSC\x9d0;pwned\x07end", b"A", b"Caf\xe9 \x81\x8d\x8f\x90 \x85",
                     b"C", b"D"]
CP932_C1_ANSWERS = [b"A", "東京".encode("cp932") + b"\x80x", b"C", b"D"]


def shown_at_a_console(written, code_page):
    """What a console shows of the bytes `written`, each line UTF-8 where it is valid and
    else in the ANSI code page `code_page`, with each control in its visible form."""
    lines = []
    for line in written.split(b"\n"):
        try:
            lines.append(line.decode("utf-8"))
        except UnicodeDecodeError:
            lines.append(ansi_text(line, code_page))
    return texts.shown_at_a_terminal("\n".join(lines).encode()).decode()


def controls_in_names_shown_visibly(program, answers=CONTROL_ANSWERS, code_page="cp1252",
                                    setting=None):
    """A complaint, or None. With the answers from a file, names that hold controls must be
    listed with each control in its visible form: the whole screen compared."""
    with tempfile.TemporaryDirectory(prefix="morvidant-wine-") as folder:
        with open(os.path.join(folder, "answers.txt"), "wb") as f:
            f.write(b"".join(answer + b"\r\n" for answer in answers))
        child = pexpect.spawn("sh", ["-c", f"exec wine '{program}' < answers.txt"], cwd=folder,
                              env=dict(os.environ, **{"LANG": "C.UTF-8", **(setting or {})}),
                              encoding="utf-8", codec_errors="replace", timeout=60,
                              dimensions=(100, 200))
        child.expect(pexpect.EOF)
        child.close()
    if child.exitstatus != 0:
        return f"exit status {child.exitstatus}"
    shown = screen_text(child.before)
    expected = shown_at_a_console(texts.morvidant_transcript(answers), code_page)
    if "".join(shown.split()) != "".join(as_shown(expected).split()):
        return f"the screen shows {shown!r}"
    return None


def ctrl_z_ends_the_input(program, console_keys):
    """A complaint, or None. After one answer, Ctrl-Z then Enter: the console echoes "^Z" and
    ends its line, and the program, at the end of its input, ends the console's line too and
    exits with status 0."""
    console = WineConsole(program, os.getcwd(), pressed="C\r\x1a\r", console_keys=console_keys)
    status = console.finish()
    # The console's echo of Ctrl-Z and Enter stands before the line end that the program
    # writes at the end of its input.
    first, after_c = screens(["C"])
    expected = first + "C\n" + after_c[:-len("\n")] + "^Z\n\n"
    if console.shown() != as_shown(expected):
        return f"the screen shows {console.shown()!r}"
    if status != 0:
        return "still waiting for input" if status is None else f"exit status {status}"
    return None


def ctrl_z_inside_a_line_is_kept(program, console_keys):
    """A complaint, or None. Ctrl-Z ends the input only first on a line: inside a name it is
    a character of the name, which the order lists."""
    answers = ["A", "Ra\x1ack", "C", "D"]
    with tempfile.TemporaryDirectory(prefix="morvidant-wine-") as folder:
        keys = key_codes("".join(answer + "\r" for answer in answers))
        child = pexpect.spawn("sh", ["-c", f"exec wine '{console_keys}' {keys} '{program}' > out.txt"],
                              cwd=folder, env=dict(os.environ, LANG="C.UTF-8"),
                              encoding="utf-8", codec_errors="replace", timeout=60)
        written = written_once_ended(child, folder)
    if child.exitstatus != 0:
        return f"exit status {child.exitstatus}"
    if written != texts.morvidant_transcript([answer.encode() for answer in answers]):
        return f"the dialogue is {written!r}"
    return None


def whole_session(program, _console_keys):
    """A complaint, or None. Each answer of TYPED is typed once its prompt shows; the whole
    screen is compared at the end."""
    console = WineConsole(program, os.getcwd())
    transcript = ""
    *before_answers, last = screens(TYPED)
    for shown, typed in zip(before_answers, TYPED):
        if not console.wait_for(shown):
            return f"{shown[-45:]!r} never showed; the screen: {console.shown()!r}"
        transcript += shown + typed + "\n"  # the console echoes what is typed
        console.type(typed + "\r")
    transcript += last
    status = console.finish()
    complaints = []
    if console.shown().rstrip("\n") != as_shown(transcript).rstrip("\n"):
        complaints.append(f"the screen differs:\n{console.shown()!r}\n"
                          f"expected:\n{as_shown(transcript)!r}")
    if status != 0:
        complaints.append(f"exit status {status}")
    return "; ".join(complaints) or None


# Each starts the program under wine once; the wine server that the suite starts first
# serves them all.
SCENARIOS = Scenarios("PATH-TO-MORVIDANT.EXE PATH-TO-CONSOLE_KEYS.EXE")
SCENARIOS.add("character-split-between-two-reads",
              "a character split between two reads of the console",
              lambda program, _console_keys: surrogate_pair_split_between_reads(program))
SCENARIOS.add("ctrl-z-first-on-a-line-ends-the-input",
              "Ctrl-Z and Enter first on a line end the input", ctrl_z_ends_the_input)
SCENARIOS.add("ctrl-z-inside-a-line-is-kept", "Ctrl-Z inside a line is kept in the name",
              ctrl_z_inside_a_line_is_kept)
SCENARIOS.add("shift-jis-character-cut-by-a-write", "a Shift-JIS character cut by a write",
              lambda program, _console_keys: shift_jis_cut_by_a_write(program))
SCENARIOS.add("controls-in-names-listed-visibly",
              "controls in names listed in their visible forms",
              lambda program, _console_keys: controls_in_names_shown_visibly(program))
SCENARIOS.add("cp1252-c1-controls-in-names-listed-visibly",
              "the C1 controls of cp1252's table in names listed in their visible forms",
              lambda program, _console_keys: controls_in_names_shown_visibly(
                  program, CP1252_C1_ANSWERS, "cp1252"))
SCENARIOS.add("cp932-c1-control-in-a-name-listed-visibly",
              "cp932's byte 80 in a name listed as <U+0080> on a Japanese Windows",
              lambda program, _console_keys: controls_in_names_shown_visibly(
                  program, CP932_C1_ANSWERS, "cp932", japanese_locale()))
SCENARIOS.add("whole-session", "a whole session at a console, accented names listed as typed",
              whole_session)


if __name__ == "__main__":
    SCENARIOS.main()
