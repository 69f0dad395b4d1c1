"""Two outputs compared line by line, as the tests tell a difference: where they first
differ, each change, and a line shown readably. Lines keep their line ends, so that a line
end gained or lost shows too."""
import difflib

# How much of a changed line is shown.
SHOWN_WIDTH = 160


def lines_of(output):
    """The lines of `output`, each with its LF (the last one without, when it has none)."""
    lines = output.split(b"\n")
    return [line + b"\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])


def first_changed_line(old, new):
    """The first line, numbered from 1, where `old` and `new` differ, and that line in each
    (None where that output has no such line). Lines keep their line ends, so that a line
    end gained or lost shows too."""
    old_lines, new_lines = lines_of(old), lines_of(new)
    number = 0
    while (number < len(old_lines) and number < len(new_lines)
           and old_lines[number] == new_lines[number]):
        number += 1
    def line(lines):
        return lines[number] if number < len(lines) else None
    return number + 1, line(old_lines), line(new_lines)


def hunks(old, new):
    """The changes from `old` to `new`, in order: each as the line of `new`, numbered from
    1, where it starts, and its removed and added lines. Lines keep their line ends, so that
    a line end gained or lost shows too."""
    old_lines, new_lines = lines_of(old), lines_of(new)
    # No lines taken for junk: a menu written before every answer is the most common line.
    matcher = difflib.SequenceMatcher(None, old_lines, new_lines, autojunk=False)
    return [(j1 + 1, tuple(old_lines[i1:i2]), tuple(new_lines[j1:j2]))
            for tag, i1, i2, j1, j2 in matcher.get_opcodes() if tag != "equal"]


def shown(line):
    """A line as text, every control character and undecodable byte visible."""
    if line is None:
        return "(no such line)"
    text = repr(line.decode("utf-8", errors="backslashreplace"))
    return text if len(text) <= SHOWN_WIDTH else text[:SHOWN_WIDTH] + "..."
