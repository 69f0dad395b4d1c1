#!/usr/bin/env python3
"""Runs kestrane.exe under wine at a console, as a Windows user would: each trip's names must
show as they were written, whether the file is UTF-8, UTF-8 with a byte-order mark, ANSI
(cp1252, and Shift-JIS on a Japanese Windows, even where a line of it alone would pass for
UTF-8) or UTF-16 with a mark; long lines must show
whole, with no character cut where the output is written or converted in pieces; controls in
names must show in their visible forms (C1 from UTF-8, and from an ANSI code page's table:
cp1252's 81, 8D, 8F, 90 and 9D, cp932's 80; but in cp1252 C2 85 is "Â…"); the pause then
waits for a key, and one key ends it with status 0: cmd's pause, and the program's own only
where cmd cannot be run (its line ended after the key), never after a pause that ran,
whatever its exit code (pause_then_fail.exe, a stand-in for cmd, ends with 1). A key pressed
before the report appeared (pressed by console_keys.exe, since wine's console takes keys from
the terminal only once a program reads) must be dropped, not end the pause. With its output redirected to a
file, it must end by itself and write the report and the program's own prompt and line end
there, the same bytes in English and on a Japanese Windows; with its input redirected, the
same at the console.

Each case runs alone, in a folder of its own (tests/lib/scenarios.py):
Usage: wine_terminal_test.py --list | SCENARIO PATH-TO-KESTRANE.EXE PATH-TO-CONSOLE_KEYS.EXE
"""
import contextlib
import os
import shutil
import sys
import tempfile

import pexpect

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lib"))
import texts  # noqa: E402
from scenarios import Scenarios  # noqa: E402
from wine_terminal import (WineConsole, ansi_text, as_shown, japanese_locale,  # noqa: E402
                           screen_text)

NAMES = [("Zürich", "12.5"), ("São Paulo", "100"), ("Kraków", "7.25")]
# A line of 4,096 bytes fills the output's buffer: it is written in two writes, the first
# ending inside the "ü". The console converts in pieces of 1,024 bytes: the second line's
# "ü" straddles the first piece's end.
LONG_NAMES = [("X" * (4096 - len(texts.DESTINATION_LABEL) - 1) + "ürich", "1"),
              ("X" * (1023 - len(texts.DESTINATION_LABEL)) + "ürich", "2")]
# On code page 932, the Shift-JIS characters straddle the first 1,024-byte piece's end: in
# the first line the piece's last byte begins "東", in the second it is the first byte of "大",
# whose second byte (E5) would pass for the start of a character by the UTF-8 rule.
JAPANESE_NAMES = [("X" * 1010 + "東京大阪東京大阪東京大阪", "5"), ("X" * 1006 + "東京大阪", "6")]


def trip(names):
    return "".join(f"{name}\r\n{cost}\r\n" for name, cost in names)


def report(names):
    return texts.report([(name.encode(), float(cost)) for name, cost in names]).decode()


CONTROL_NAMES = [("\x1b]0;title\x07\x1b[2J", "1"), ("bell\x07 DEL\x7f CSI\x9b2J", "2")]
# In cp1252, "Â…" is C2 85.
ANSI_CONTROL_NAMES = [("Café Â…\x1b[2J", "3")]
# The C1 controls of an ANSI code page's table: cp1252's 81, 8D, 8F, 90 and 9D (OSC, with
# which a name would set the window's title), cp932's 80; beside them, characters of the
# same code page whose bytes lie in 80 to 9F too (cp1252's "…", cp932's lead bytes).
CP1252_C1_TRIP = (b"OSC\x9d0;pwned\x07end\r\n1\r\nCaf\xe9 \x81\x8d\x8f\x90\x9d \x85\r\n2\r\n")
CP932_C1_TRIP = "東京".encode("cp932") + b"\x80x\r\n1\r\n"


def ansi_visible_report(content, code_page):
    """The report of the ANSI trip `content` as a console shows it: the code page's
    characters, each control in its visible form."""
    lines = ansi_text(content, code_page).split("\r\n")
    written = texts.report([(name.encode(), float(cost))
                            for name, cost in zip(lines[0::2], lines[1::2])])
    return texts.shown_at_a_terminal(written).decode()


def visible_report(names):
    """The report of `names` as a console shows it: each control in its visible form."""
    written = texts.report([(name.encode(), float(cost)) for name, cost in names])
    return texts.shown_at_a_terminal(written).decode()


# The scenario's name, what it is, the file's bytes, the report it must show, what it runs
# under (the Japanese locale, no command interpreter), and the keys pressed before it starts.
CASES = [
    ("utf-8-file", "a UTF-8 file", trip(NAMES).encode("utf-8"), report(NAMES), None, ""),
    ("utf-8-file-with-a-mark", "a UTF-8 file with a byte-order mark",
     b"\xef\xbb\xbf" + trip(NAMES).encode("utf-8"),
     report(NAMES), None, ""),
    ("ansi-file", "an ANSI (cp1252) file", trip(NAMES).encode("cp1252"), report(NAMES), None, ""),
    ("utf-16-le-file", "a UTF-16 LE file, as PowerShell 5 and Notepad write it",
     b"\xff\xfe" + trip(NAMES).encode("utf-16-le"), report(NAMES), None, ""),
    ("utf-16-be-file", "a UTF-16 BE file",
     b"\xfe\xff" + trip(NAMES).encode("utf-16-be"), report(NAMES), None,
     ""),
    ("long-utf-8-lines", "long UTF-8 lines cut in writes and pieces",
     trip(LONG_NAMES).encode("utf-8"),
     report(LONG_NAMES), None, ""),
    ("long-shift-jis-lines",
     "long Shift-JIS lines on code page 932, cut in pieces by its own rule",
     trip(JAPANESE_NAMES).encode("shift_jis"), report(JAPANESE_NAMES), "japanese", ""),
    # ANSI names that happen to be valid UTF-8, in a file that as a whole is not: the whole
    # report shows in the file's encoding (cp1252's "É’" is C9 92; cp932's half-width
    # katakana are single bytes A1 to DF).
    ("ansi-name-that-passes-for-utf-8",
     "an ANSI (cp1252) name that a line alone would take for UTF-8",
     trip(NAMES + [("ANDRÉ’S INN", "30")]).encode("cp1252"),
     report(NAMES + [("ANDRÉ’S INN", "30")]), None, ""),
    # Alone, with no other line to tell the file is not UTF-8, the same bytes are UTF-8.
    ("ansi-name-in-a-file-of-valid-utf-8",
     "an ANSI (cp1252) name that is valid UTF-8, in a file of valid UTF-8, shows as UTF-8",
     trip([("ANDRÉ’S INN", "30")]).encode("cp1252"), report([("ANDRɒS INN", "30")]), None,
     ""),
    ("half-width-katakana-that-pass-for-utf-8",
     "half-width katakana on code page 932 that a line alone would take for UTF-8",
     trip([("ﾋｶﾞｼ", "1"), ("東京", "2")]).encode("shift_jis"),
     report([("ﾋｶﾞｼ", "1"), ("東京", "2")]), "japanese", ""),
    # A cp1252 file on a Japanese Windows: E9 leads a two-byte character in cp932, and the
    # comma or line end after it cannot end one. The byte shows as a character of its own,
    # and the report's own comma and line ends stay.
    ("cp1252-file-on-code-page-932",
     "a cp1252 file on code page 932, a name ending in a lead byte",
     trip([("Café", "5"), ("Ré", "6")]).encode("cp1252"),
     report([("Caf・", "5"), ("R・", "6")]), "japanese", ""),
    # Controls in names are shown, never obeyed: C0 as ^[ and the like in every encoding, C1
    # in UTF-8 as <U+009B>; in cp1252, C2 85 is "Â…", two characters, and stays.
    ("controls-in-destinations",
     "destinations holding controls, shown in their visible forms",
     trip(CONTROL_NAMES).encode("utf-8"), visible_report(CONTROL_NAMES), None, ""),
    ("ansi-destination-holding-esc-and-c2-85",
     "an ANSI (cp1252) destination holding ESC and C2 85",
     trip(ANSI_CONTROL_NAMES).encode("cp1252"), report([("Café Â…^[[2J", "3")]), None, ""),
    # In an ANSI code page the controls are found among the characters that its table gives.
    ("cp1252-destinations-holding-its-c1-controls",
     "an ANSI (cp1252) file whose bytes 81, 8D, 8F, 90 and 9D are C1 controls, shown visibly",
     CP1252_C1_TRIP, ansi_visible_report(CP1252_C1_TRIP, "cp1252"), None, ""),
    ("cp932-destination-holding-its-c1-control",
     "a cp932 file whose byte 80 is U+0080, shown visibly on a Japanese Windows",
     CP932_C1_TRIP, ansi_visible_report(CP932_C1_TRIP, "cp932"), "japanese", ""),
    # Left in the console's input, the key would end the pause before it is seen.
    ("key-pressed-before-the-pause", "a key pressed before the pause, dropped",
     trip(NAMES).encode("utf-8"), report(NAMES),
     None, "y"),
    # Where the command interpreter cannot be run, the program's own pause waits instead.
    ("pause-without-the-interpreter", "the pause without the command interpreter",
     trip(NAMES).encode("utf-8"), report(NAMES),
     "no interpreter", ""),
    # The interpreter's pause ran and waited, and its exit code is no sign that it could not
    # run: the program's own pause must not follow it.
    ("pause-whose-interpreter-ends-with-1",
     "a pause that ran, its interpreter then ending with status 1, is not followed by another",
     trip(NAMES).encode("utf-8"), report(NAMES), "interpreter ending with 1", ""),
    # COMSPEC names the interpreter by no full path, and the trip's folder holds a program of
    # that name: the system folder's cmd pauses, never the folder's program, nor the program
    # itself.
    ("pause-with-comspec-a-bare-name",
     "COMSPEC a bare cmd.exe, beside a cmd.exe in the trip's folder: the system's cmd pauses",
     trip(NAMES).encode("utf-8"), report(NAMES), "comspec a bare name", ""),
]
# The suite's DLL overrides, with wine's cmd.exe turned off as well.
NO_INTERPRETER = {"WINEDLLOVERRIDES": "cmd.exe=;" + os.environ.get("WINEDLLOVERRIDES", "")}
# cmd's pause prompt under wine, in English: the interpreter's text, not the program's.
PAUSE_PROMPT = texts.WINDOWS_PAUSE_PROMPT_START.decode()


def environment_of(setting):
    """The environment that a case's setting (None, "japanese", "no interpreter",
    "interpreter ending with 1" or "comspec a bare name") adds."""
    if setting == "japanese":
        return japanese_locale()
    if setting == "no interpreter":
        return NO_INTERPRETER
    return None


def windows_path(path):
    """A path of this machine as the programs under wine name it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def started(setting, program, console_keys, workdir):
    """What wine starts for a case's setting: the program and its arguments. For
    "interpreter ending with 1", cmd, which names as the interpreter (COMSPEC, which wine
    sets for each program it starts itself) pause_then_fail.exe, a stand-in built beside
    console_keys.exe that runs cmd's pause and then ends with status 1, and starts the
    program. For "comspec a bare name", cmd, which sets COMSPEC to cmd.exe alone and starts
    the program, in a folder that holds planted_interpreter.exe as cmd.exe."""
    if setting == "interpreter ending with 1":
        stand_in = os.path.join(os.path.dirname(console_keys), "pause_then_fail.exe")
        return "cmd", ["/c", f"set COMSPEC={windows_path(stand_in)}&& {windows_path(program)}"]
    if setting == "comspec a bare name":
        planted = os.path.join(os.path.dirname(console_keys), "planted_interpreter.exe")
        shutil.copy(planted, os.path.join(workdir, "cmd.exe"))
        # By its full path, since wine too would take the folder's cmd.exe for "cmd".
        return "C:\\windows\\system32\\cmd.exe", [
            "/c", f"set COMSPEC=cmd.exe&& {windows_path(program)}"]
    return program, []


def check(program, console_keys, workdir, content, expected, setting, pressed):
    """A complaint, or None: the report of `content` must show as `expected` at a console,
    and the pause then wait for a key and end on one."""
    with open(os.path.join(workdir, "input.txt"), "wb") as f:
        f.write(content)
    command, arguments = started(setting, program, console_keys, workdir)
    console = WineConsole(command, workdir, environment_of(setting), pressed, console_keys,
                          arguments)
    last_line = expected.splitlines()[-1]
    if not console.wait_for(last_line):
        return f"no total; the screen: {console.shown()!r}"
    shown = console.shown()
    shown = shown[:shown.rindex(last_line) + len(last_line)] + "\n"
    # The console wraps long lines at its width, and a blank where it wraps reads as
    # trailing: compare the text without its line breaks and blanks.
    if "".join(shown.split()) != "".join(as_shown(expected).split()):
        return f"the report shows as {shown!r}"
    # The pause's prompt is in the locale's language; in English, the wait below starts
    # once the pause has begun to read.
    english = setting != "japanese"
    if english and not console.wait_for(PAUSE_PROMPT):
        return f"no pause prompt; the screen: {console.shown()!r}"
    if not console.settle(1.0):
        return "the pause did not wait for a key"
    # The program's own pause ends the prompt's line after the key, as cmd's does on Windows
    # (under wine, cmd's leaves it open): not before it, while it waits.
    own_prompt = texts.PAUSE_PROMPT.decode().rstrip(" ")  # as shown: no trailing blank
    if setting == "no interpreter" and not console.shown().endswith(own_prompt):
        return f"the pause's line is not left open while it waits: {console.shown()!r}"
    console.type("y")
    status = console.finish()
    if status is None:
        return "the pause did not end on a key"
    if status != 0:
        return f"exit status {status}"
    if english and console.shown().count(PAUSE_PROMPT) != 1:
        return f"the pause's prompt does not show once: {console.shown()!r}"
    # Wherever an interpreter can be run, the pause is its own, never the program's.
    if english and setting != "no interpreter" and own_prompt in console.shown():
        return f"the program's own pause ran, not the interpreter's: {console.shown()!r}"
    if setting == "no interpreter" and not console.shown().endswith(own_prompt + "\n"):
        return f"the pause's line is not ended after the key: {console.shown()!r}"
    return None


# A trip with a name beyond cp1252 and cp932 alike, one in both and one in cp932 alone.
REDIRECTED_NAMES = NAMES + [("東京", "3"), ("Ελλάδα", "4")]

# The scenario's name, what it is, the redirection of the shell that runs it at a console,
# the setting it runs under (as for CASES) and whether the report then shows at the console
# rather than in out.txt.
REDIRECTED = [
    # Nobody sees the report there: the pause writes its prompt and line end into the file
    # too, as on POSIX, and ends at once.
    ("report-redirected-to-a-file",
     "the report redirected to a file ends by itself, the prompt's line in the file",
     "> out.txt", None, False),
    # cmd's prompt there is Japanese, in cp932: a file that held it after a UTF-8 report
    # would be in two encodings.
    ("report-redirected-to-a-file-on-a-japanese-windows",
     "on a Japanese Windows, the report redirected to a file is UTF-8 throughout and ends "
     "with the prompt's line", "> out.txt", "japanese", False),
    # Nobody can press a key: the prompt shows, its line ended, and nothing waits.
    ("input-from-a-file",
     "with its input from a file, the report at the console ends by itself, the prompt's "
     "line ended", "< /dev/null", None, True),
]


def redirected_report(program, workdir, redirection, setting, at_console):
    """A complaint, or None: kestrane.exe run at a console with `redirection` must end by
    itself, with status 0, and write the whole report and the pause's prompt and line end:
    into out.txt byte for byte, lines ended with CR LF, or at the console."""
    with open(os.path.join(workdir, "input.txt"), "wb") as f:
        f.write(trip(REDIRECTED_NAMES).encode("utf-8"))
    expected = report(REDIRECTED_NAMES) + texts.PAUSE.decode()
    environment = dict(os.environ, **dict({"LANG": "C.UTF-8"}, **(environment_of(setting) or {})))
    child = pexpect.spawn("sh", ["-c", f'exec wine "$0" {redirection}', program], cwd=workdir,
                          env=environment, encoding="utf-8", codec_errors="replace",
                          timeout=60, dimensions=(100, 200))
    shown = ""
    try:
        shown = child.read()
    except pexpect.TIMEOUT:
        child.close(force=True)
        return "it did not end by itself: the pause waits"
    child.close()
    if child.exitstatus != 0:
        return f"exit status {child.exitstatus}"
    if at_console:
        shown = screen_text(shown)
        if shown != as_shown(expected):
            return f"the console shows {shown!r}"
        return None
    with open(os.path.join(workdir, "out.txt"), "rb") as f:
        written = f.read()
    try:
        written.decode("utf-8")
    except UnicodeDecodeError as error:
        return f"the file is not UTF-8 from byte {error.start}: {written!r}"
    if written != expected.replace("\n", "\r\n").encode("utf-8"):
        return f"the file holds {written!r}"
    return None


@contextlib.contextmanager
def a_folder_of_its_own(arguments):
    """Each scenario's setting: the program, the helper that presses keys and a folder of
    its own for input.txt, removed after it."""
    program, console_keys = arguments
    workdir = tempfile.mkdtemp(prefix="kestrane-wine-tty-")
    try:
        yield os.path.abspath(program), os.path.abspath(console_keys), workdir
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def redirected(program, _console_keys, workdir, redirection, setting, at_console):
    return redirected_report(program, workdir, redirection, setting, at_console)


# Each starts the program under wine once; the wine server that the suite starts first
# serves them all.
SCENARIOS = Scenarios("PATH-TO-KESTRANE.EXE PATH-TO-CONSOLE_KEYS.EXE", a_folder_of_its_own)
for name, what, content, expected, setting, pressed in CASES:
    SCENARIOS.add(name, what, check, content, expected, setting, pressed)
for name, what, redirection, setting, at_console in REDIRECTED:
    SCENARIOS.add(name, what, redirected, redirection, setting, at_console)


if __name__ == "__main__":
    SCENARIOS.main()
