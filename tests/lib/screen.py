"""A tiny fake terminal for the Python drivers, as tests/support/ScreenModel.h is for the C++
tests: it takes what a program wrote and keeps what an xterm-like terminal would show, so that
a test compares whole rows rather than escape sequences.

It knows CR, LF, BS, Tab (to the next multiple of 8 columns, or the row's last), ESC [ n
A/B/C/D, ESC [ K and ESC [ J (from the cursor on), and text with auto-wrap: a character
written in the last column leaves the cursor there, pending, until the next one wraps; a wide
character that does not fit in the last column begins the next row. A character is a UTF-8
sequence, or a byte that begins none, one column; CJK and emoji take two, combining marks
none. Rows are never scrolled away. Any other control or sequence raises an error."""
import re

_SEQUENCE = re.compile(rb"\x1b\[([0-9;]*)([A-Za-z])")


def _width(code):
    if 0x0300 <= code <= 0x036F or 0x20D0 <= code <= 0x20FF or 0xFE00 <= code <= 0xFE0F:
        return 0
    wide = ((0x1100, 0x115F), (0x2E80, 0xA4CF), (0xAC00, 0xD7A3), (0xF900, 0xFAFF),
            (0xFF00, 0xFF60), (0x1F300, 0x1FAFF), (0x20000, 0x3FFFD))
    return 2 if any(low <= code <= high for low, high in wide) else 1


def _character(data, at):
    """The character at `at`: its bytes and its columns."""
    lead = data[at]
    length = 1 if lead < 0xC2 else 2 if lead < 0xE0 else 3 if lead < 0xF0 else 4
    if lead > 0xF4:
        length = 1
    piece = data[at:at + length]
    try:
        return piece, _width(ord(piece.decode("utf-8")))
    except UnicodeDecodeError:
        return data[at:at + 1], 1


class Screen:
    def __init__(self, columns=80):
        self.columns = columns
        self.grid = [[]]
        self.row = 0
        self.column = 0
        self.pending = False

    def _cells(self):
        while len(self.grid) <= self.row:
            self.grid.append([])
        cells = self.grid[self.row]
        while len(cells) < self.columns:
            cells.append(b" ")
        return cells

    def _put(self, glyph, columns):
        if columns == 0:
            if self.column > 0 or self.pending:
                cells = self._cells()
                cells[self.column - (0 if self.pending else 1)] += glyph
            return
        if self.pending or self.column + columns > self.columns:
            self.row += 1
            self.column = 0
            self.pending = False
        cells = self._cells()
        cells[self.column] = glyph
        if columns == 2:
            cells[self.column + 1] = b""
        self.column += columns
        if self.column >= self.columns:
            self.column = self.columns - 1
            self.pending = True

    def resize(self, columns):
        """A terminal that keeps its rows, as xterm does: each cut to the new width."""
        self.columns = columns
        self.grid = [cells[:columns] for cells in self.grid]
        self.column = min(self.column, columns - 1)
        self.pending = False

    def write(self, data):
        at = 0
        while at < len(data):
            byte = data[at]
            if byte == 0x1B:
                match = _SEQUENCE.match(data, at)
                assert match, f"an unknown sequence at {data[at:at + 8]!r}"
                count = int(match.group(1) or b"1")
                final = match.group(2)
                if final in b"ABCD":
                    self.pending = False
                if final == b"A":
                    assert self.row - count >= 0, "a move above the first row"
                    self.row -= count
                elif final == b"B":
                    self.row += count
                elif final == b"C":
                    self.column = min(self.column + count, self.columns - 1)
                elif final == b"D":
                    self.column = max(self.column - count, 0)
                elif final in b"KJ":
                    cells = self._cells()
                    for index in range(self.column, self.columns):
                        cells[index] = b" "
                    if final == b"J":
                        del self.grid[self.row + 1:]
                else:
                    raise AssertionError(f"an unknown sequence {match.group(0)!r}")
                at = match.end()
                continue
            if byte == 0x0D:
                self.column, self.pending = 0, False
            elif byte == 0x0A:
                self.row += 1
                self.pending = False
            elif byte == 0x08:
                self.column, self.pending = max(self.column - 1, 0), False
            elif byte == 0x09:
                self.column = min((self.column // 8 + 1) * 8, self.columns - 1)
            elif byte < 0x20 or byte == 0x7F:
                raise AssertionError(f"an unknown control {byte:#x}")
            else:
                glyph, columns = _character(data, at)
                self._put(glyph, columns)
                at += len(glyph)
                continue
            at += 1
        return self

    def rows(self):
        """Each row's bytes, blanks at its end left out; empty rows at the end left out."""
        texts = [b"".join(cells).rstrip(b" ") for cells in self.grid]
        while texts and not texts[-1]:
            texts.pop()
        return texts


def shown(data, columns=80):
    """The rows that `data` leaves on a new terminal `columns` wide."""
    return Screen(columns).write(data).rows()
