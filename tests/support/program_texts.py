#!/usr/bin/env python3
"""Writes ProgramTexts.h, the programs' texts as the C++ tests and fuzz targets quote them,
from tests/lib/texts.py, where the Python drivers quote them: so the texts are held in one place.

Each bytes constant of texts.py, named in capitals, becomes a char array of the same bytes in
the namespace `texts`, named in lower camel case: DESTINATION_LABEL is
texts::destinationLabel. The build runs this whenever texts.py changes and keeps the header
in the build tree alone (tests/CMakeLists.txt); the file is rewritten only when its text
changes, so that nothing is compiled again for nothing.

Usage: program_texts.py OUTPUT
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lib"))
import texts  # noqa: E402


def cxx_name(name):
    first, *rest = name.lower().split("_")
    return first + "".join(word.capitalize() for word in rest)


def escaped(byte):
    """One byte inside a C++ string literal. Octal escapes take at most three digits, so a
    digit after one is never read into it, as it would be into a hexadecimal one."""
    special = {ord("\n"): "\\n", ord("\t"): "\\t", ord('"'): '\\"', ord("\\"): "\\\\"}
    if byte in special:
        return special[byte]
    return chr(byte) if 0x20 <= byte < 0x7F else "\\%03o" % byte


def literal(value, indent):
    """`value` as C++ string literals, a line of source after each LF of the text."""
    lines = value.split(b"\n")
    pieces = [line + b"\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    quoted = ['"' + "".join(escaped(byte) for byte in piece) + '"' for piece in pieces or [b""]]
    return ("\n" + " " * indent).join(quoted)


def header():
    out = ["// Generated from tests/lib/texts.py by tests/support/program_texts.py: edit texts.py,",
           "// where each text is told, not this file.",
           "//",
           "// The programs' texts as the C++ tests and fuzz targets quote them: each bytes",
           "// constant of texts.py, NAME_IN_CAPITALS there, is texts::nameInCapitals here.",
           "#pragma once",
           "",
           "namespace texts {",
           ""]
    for name, value in vars(texts).items():
        if name.isupper() and isinstance(value, bytes):
            start = f"inline constexpr char {cxx_name(name)}[] = "
            out.append(start + literal(value, len(start)) + ";")
    out += ["", "} // namespace texts", ""]
    return "\n".join(out)


def main():
    output = sys.argv[1]
    text = header()
    if os.path.isfile(output):
        with open(output, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
