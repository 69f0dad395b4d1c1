#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A tiny fake terminal for the tests: it takes what a program writes and keeps what a
// VT100-like terminal (xterm) would then show, so that a test can compare whole rows and the
// cursor's place instead of escape sequences. It understands CR, LF, Tab (to the next multiple
// of 8 columns, but no further than the last column, where it stays, writing nothing over the
// cells it passes and leaving no pending wrap; never in the pending wrap, where terminals
// differ), ESC [ n A/B/C/D (n defaults to 1), ESC [ K and
// ESC [ J (both from the cursor on), and printable UTF-8 text with
// auto-wrap: a character written in the last column leaves the cursor there, pending, until
// the next character wraps to the next row; a wide character that does not fit in the last
// column begins the next row. Rows are never scrolled away. Anything else, and a move above
// its first row, is recorded in faults().
//
// Its widths are its own, not the editor's: 2 for U+1100..115F, 2E80..A4CF, AC00..D7A3,
// F900..FAFF, FF00..FF60, 1F300..1FAFF and 20000..3FFFD; 0 for the combining marks U+0300..036F,
// 20D0..20FF and FE00..FE0F; 1 for the rest.
class ScreenModel {
public:
    explicit ScreenModel(int columns) : columns(columns) {}

    void write(std::string_view bytes) {
        for (const char byte : bytes) {
            take(static_cast<unsigned char>(byte));
        }
    }

    // A terminal that keeps its rows (as xterm does): each row cut to the new width.
    void resize(int newColumns) {
        columns = newColumns;
        for (std::vector<std::string>& cells : grid) {
            if (static_cast<int>(cells.size()) > columns) {
                cells.resize(static_cast<std::size_t>(columns));
            }
        }
        column = std::min(column, columns - 1);
        pendingWrap = false;
    }

    // Each row's text, its unwritten and erased cells as blanks, blanks at its end left out;
    // rows past the last one that holds anything are left out too.
    std::vector<std::string> rows() const {
        std::vector<std::string> texts;
        for (const std::vector<std::string>& cells : grid) {
            std::string text;
            for (const std::string& cell : cells) {
                text += cell; // a wide character's second cell holds nothing
            }
            text.erase(text.find_last_not_of(' ') + 1);
            texts.push_back(text);
        }
        while (!texts.empty() && texts.back().empty()) {
            texts.pop_back();
        }
        return texts;
    }

    int cursorRow() const { return row; }
    bool inPendingWrap() const { return pendingWrap; }
    int width() const { return columns; }
    // The cursor's column; in the pending wrap, the last column.
    int cursorColumn() const { return column; }
    const std::vector<std::string>& faults() const { return recordedFaults; }

private:
    void take(unsigned char byte) {
        if (!sequence.empty()) {
            sequence += static_cast<char>(byte);
            if (sequence.size() == 2 && byte != '[') {
                fault("an escape sequence other than ESC [");
            } else if (sequence.size() > 2 && byte >= 0x40 && byte <= 0x7E) {
                runSequence();
            }
            return;
        }
        if (!character.empty()) {
            if (byte >= 0x80 && byte <= 0xBF) {
                character += static_cast<char>(byte);
                if (character.size() == characterLength) {
                    print();
                }
                return;
            }
            fault("a character cut short");
        }
        if (byte == 0x1B) {
            sequence = "\x1b";
        } else if (byte == '\r') {
            column = 0;
            pendingWrap = false;
        } else if (byte == '\n') {
            ++row;
            pendingWrap = false;
        } else if (byte == '\t') {
            if (pendingWrap) {
                fault("a Tab in the pending wrap");
            }
            column = std::min((column / 8 + 1) * 8, columns - 1);
            pendingWrap = false;
        } else if (byte < 0x20 || byte == 0x7F) {
            fault("the control byte " + std::to_string(byte));
        } else {
            character = std::string(1, static_cast<char>(byte));
            characterLength = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            if (characterLength == 1) {
                print();
            }
        }
    }

    void runSequence() {
        const char final = sequence.back();
        const std::string parameter = sequence.substr(2, sequence.size() - 3);
        sequence.clear();
        if (parameter.find_first_not_of("0123456789") != std::string::npos) {
            fault("ESC [ " + parameter + " " + final);
            return;
        }
        const int count = parameter.empty() ? 1 : std::max(1, std::stoi(parameter));
        pendingWrap = false;
        switch (final) {
        case 'A':
            if (count > row) {
                fault("a move above the first row");
            }
            row = std::max(0, row - count);
            break;
        case 'B':
            row += count;
            break;
        case 'C':
            column = std::min(columns - 1, column + count);
            break;
        case 'D':
            column = std::max(0, column - count);
            break;
        case 'K':
            if (!parameter.empty()) {
                fault("ESC [ K with a parameter");
            }
            eraseFromCursor();
            break;
        case 'J':
            if (!parameter.empty()) {
                fault("ESC [ J with a parameter");
            }
            eraseFromCursor();
            if (row + 1 < static_cast<int>(grid.size())) {
                grid.resize(static_cast<std::size_t>(row + 1));
            }
            break;
        default:
            fault(std::string("ESC [ ") + parameter + " " + final);
        }
    }

    void print() {
        const int width = columnsOf(character);
        if (width == 0) {
            // Joins the character before the cursor: in the pending wrap the one in the last
            // column, else the one just left of the cursor.
            const int target = pendingWrap ? column : column - 1;
            if (target >= 0) {
                cellAt(row, target) += character;
            }
            character.clear();
            return;
        }
        if (pendingWrap || column + width > columns) {
            ++row;
            column = 0;
            pendingWrap = false;
        }
        cellAt(row, column) = character;
        if (width == 2) {
            cellAt(row, column + 1) = std::string();
        }
        character.clear();
        column += width;
        if (column >= columns) {
            column = columns - 1;
            pendingWrap = true;
        }
    }

    void eraseFromCursor() {
        std::vector<std::string>& cells = rowAt(row);
        if (static_cast<int>(cells.size()) > column) {
            cells.resize(static_cast<std::size_t>(column));
        }
    }

    std::vector<std::string>& rowAt(int at) {
        if (static_cast<int>(grid.size()) <= at) {
            grid.resize(static_cast<std::size_t>(at + 1));
        }
        return grid[static_cast<std::size_t>(at)];
    }

    std::string& cellAt(int at, int cellColumn) {
        std::vector<std::string>& cells = rowAt(at);
        if (static_cast<int>(cells.size()) <= cellColumn) {
            cells.resize(static_cast<std::size_t>(cellColumn + 1), " ");
        }
        return cells[static_cast<std::size_t>(cellColumn)];
    }

public:
    // The columns of one UTF-8 character, by the rule above.
    static int columnsOf(const std::string& text) {
        const auto lead = static_cast<unsigned char>(text[0]);
        char32_t value = text.size() == 1   ? lead
                         : text.size() == 2 ? lead & 0x1Fu
                         : text.size() == 3 ? lead & 0x0Fu
                                            : lead & 0x07u;
        for (std::size_t i = 1; i < text.size(); ++i) {
            value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
        }
        const auto within = [value](char32_t first, char32_t last) {
            return value >= first && value <= last;
        };
        if (within(0x0300, 0x036F) || within(0x20D0, 0x20FF) || within(0xFE00, 0xFE0F)) {
            return 0;
        }
        if (within(0x1100, 0x115F) || within(0x2E80, 0xA4CF) || within(0xAC00, 0xD7A3) ||
            within(0xF900, 0xFAFF) || within(0xFF00, 0xFF60) || within(0x1F300, 0x1FAFF) ||
            within(0x20000, 0x3FFFD)) {
            return 2;
        }
        return 1;
    }

private:
    void fault(const std::string& what) {
        recordedFaults.push_back(what);
        sequence.clear();
        character.clear();
    }

    int columns;
    int row = 0;
    int column = 0;
    bool pendingWrap = false;
    std::vector<std::vector<std::string>> grid;
    std::string sequence;  // an escape sequence begun
    std::string character; // a UTF-8 character begun
    std::size_t characterLength = 0;
    std::vector<std::string> recordedFaults;
};
