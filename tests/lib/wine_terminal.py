"""Drives a Windows program under wine in a pseudo-terminal, where wine gives it a real
console, and reads back the text that the console shows.

Wine draws the console in the Unix locale (so LANG=C.UTF-8 makes the screen UTF-8), moves the
cursor instead of drawing blanks and tabs, hides and shows the cursor around each write and
takes Enter as CR; screen_text undoes the drawing so that what shows can be compared whole.

Wine's console takes keys from the terminal only once a program reads, so keys pressed before
that (early, or while the program writes) and keys that the terminal cannot send (Ctrl-Z) go
through the tests' helper console_keys.exe: it puts them into the console's input, then starts
the program on the same console.
"""
import os
import re
import subprocess
import tempfile
import time

import pexpect

CURSOR_FORWARD = re.compile(r"\x1b\[(\d*)C")
OTHER_CODES = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]")


def overwritten(line):
    """What a row shows once each CR in `line` has sent the cursor back to its start, so that
    what follows overwrites it: wine redraws a row so after each write."""
    row = []
    for part in line.split("\r"):
        row[:len(part)] = part
    return "".join(row)


def screen_text(raw):
    """The text that `raw`, as wine draws it, shows; trailing blanks of each line dropped."""
    text = CURSOR_FORWARD.sub(lambda m: " " * int(m.group(1) or 1), raw)
    text = OTHER_CODES.sub("", text)
    return "\n".join(overwritten(line).rstrip(" ") for line in text.split("\n"))


# The bytes that code page 1252 names no letter by: Windows' table makes each the C1 control
# of the same value.
CP1252_C1_BYTES = b"\x81\x8d\x8f\x90\x9d"


def ansi_text(data, code_page):
    """The characters that the bytes `data` are in the ANSI code page `code_page` ("cp1252"
    or "cp932") as Windows' tables have them: C1 controls too (cp1252's 81, 8D, 8F, 90 and
    9D, which Python's codec has no character for; cp932's 80)."""
    if code_page == "cp1252":
        return "".join(chr(byte) if byte in CP1252_C1_BYTES else bytes([byte]).decode(code_page)
                       for byte in data)
    return data.decode(code_page)


def as_shown(text):
    """`text` as a console shows it: tabs to the next stop of 8, trailing blanks dropped."""
    return "\n".join(line.expandtabs(8).rstrip(" ") for line in text.split("\n"))


def japanese_locale():
    """The environment for a Japanese Windows under wine (ANSI code page 932, Shift-JIS): the
    Unix locale ja_JP.UTF-8, made with localedef into a folder of the build's when the
    system has none."""
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if any(name.lower().replace("-", "") == "ja_jp.utf8" for name in listed):
        return {"LANG": "ja_JP.UTF-8"}
    folder = os.path.join(os.environ.get("WINEPREFIX", tempfile.gettempdir()), "locales")
    if not os.path.isdir(os.path.join(folder, "ja_JP.UTF-8")):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8",
                        os.path.join(folder, "ja_JP.UTF-8")], capture_output=True)
    return {"LANG": "ja_JP.UTF-8", "LOCPATH": folder}


def key_codes(keys):
    """`keys` as console_keys.exe takes them: UTF-16 code units in hexadecimal, with commas."""
    units = keys.encode("utf-16-le")
    return ",".join(f"{int.from_bytes(units[i:i + 2], 'little'):x}"
                    for i in range(0, len(units), 2))


class WineConsole:
    def __init__(self, program, workdir, environment=None, pressed="", console_keys=None,
                 arguments=()):
        """Starts `program` at a console of its own, with `arguments`; or, with `pressed`,
        console_keys.exe (the path `console_keys`), which presses those keys on it and then
        starts the program, without arguments."""
        environment = dict(os.environ, **dict({"LANG": "C.UTF-8"}, **(environment or {})))
        command = ([console_keys, key_codes(pressed), program] if pressed
                   else [program, *arguments])
        self.child = pexpect.spawn("wine", command, cwd=workdir, env=environment,
                                   encoding="utf-8", codec_errors="replace", timeout=60,
                                   dimensions=(100, 200))
        self.raw = ""
        self.mark = 0  # how much of the shown text earlier waits have passed

    def shown(self):
        return screen_text(self.raw)

    def wait_for(self, text, timeout=60):
        """Reads until `text` (as shown) shows after what earlier waits found; False when it
        never does."""
        wanted = as_shown(text).rstrip(" ")
        deadline = time.monotonic() + timeout
        while True:
            found = self.shown().find(wanted, self.mark)
            if found >= 0:
                self.mark = found + len(wanted)
                return True
            if time.monotonic() > deadline:
                return False
            try:
                self.raw += self.child.read_nonblocking(4096, timeout=0.2)
            except pexpect.TIMEOUT:
                pass
            except pexpect.EOF:
                deadline = 0

    def type(self, text):
        self.child.send(text)

    def read_for(self, seconds):
        """Reads what comes within `seconds`; True once the program's output has ended."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                self.raw += self.child.read_nonblocking(4096, timeout=0.1)
            except pexpect.TIMEOUT:
                pass
            except pexpect.EOF:
                return True
        return False

    def settle(self, seconds):
        """Reads what comes within `seconds`; True if the program is still running after it."""
        self.read_for(seconds)
        return self.child.isalive()

    def finish(self, timeout=90):
        """Reads to the end; the exit status, or None when the program is still running after
        `timeout` seconds (it is then ended)."""
        if self.read_for(timeout):
            self.child.close()
            return self.child.exitstatus
        self.child.close(force=True)
        return None
