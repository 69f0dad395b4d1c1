#!/usr/bin/env python3
"""Runs kestrane.exe under wine at a console, as a Windows user would: each trip's names must
show as they were written, whether the file is UTF-8, UTF-8 with a byte-order mark or ANSI
(cp1252); the pause then waits for a key, and one key ends it with status 0.

(Keys pressed before the report appeared are dropped before the pause, but wine's console
takes keys from the terminal only once a program reads them, so that cannot be shown here.)

Usage: wine_terminal_test.py PATH-TO-KESTRANE.EXE
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from wine_terminal import WineConsole, as_shown  # noqa: E402

REPORT = ("Destination: Zürich, Cost: $12.5\n"
          "Destination: São Paulo, Cost: $100\n"
          "Destination: Kraków, Cost: $7.25\n"
          "Total Cost: $119.75\n")
TRIP = "Zürich\r\n12.5\r\nSão Paulo\r\n100\r\nKraków\r\n7.25\r\n"
# The pause's prompt as wine's command interpreter writes it (Windows: ". . . ").
PAUSE = "Press any key to continue"

FILES = {
    "a UTF-8 file": TRIP.encode("utf-8"),
    "a UTF-8 file with a byte-order mark": b"\xef\xbb\xbf" + TRIP.encode("utf-8"),
    "an ANSI (cp1252) file": TRIP.encode("cp1252"),
}


def check(program, workdir, content):
    with open(os.path.join(workdir, "input.txt"), "wb") as f:
        f.write(content)
    console = WineConsole(program, workdir)
    if not console.wait_for(PAUSE):
        return f"no pause's prompt; the screen: {console.shown()!r}"
    shown = console.shown()
    report = shown[:shown.index(PAUSE)]
    if report != as_shown(REPORT):
        return f"the report shows as {report!r}"
    if not console.settle(1.0):
        return "the pause did not wait for a key"
    console.type("y")
    status = console.finish()
    if status != 0:
        return f"exit status {status}"
    return None


def main():
    program = os.path.abspath(sys.argv[1])
    workdir = tempfile.mkdtemp(prefix="kestrane-wine-tty-")
    failed = 0
    try:
        for what, content in FILES.items():
            complaint = check(program, workdir, content)
            print(f"{'FAILED' if complaint else 'ok'}: {what}" + (f": {complaint}" if complaint else ""))
            failed += complaint is not None
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
