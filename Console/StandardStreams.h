#pragma once

#include "WindowsConsoleText.h"

#include <cstddef>

// The process's standard input and output, as the platform gives them. StandardStreams-posix.cpp
// and StandardStreams-windows.cpp hold the two sides; the build takes one.
//
// At a terminal or a console, what writeStandardOutput is given never drives it: every
// control that a terminal acts on is shown in its visible form (VisibleControls.h), so that
// a name is shown, never obeyed. Everywhere else the bytes pass as they are.
//
// On POSIX the bytes pass unchanged but for that. On Windows a handle that is a console
// exchanges text with it: what is written is shown as WindowsConsoleText says (C1 controls
// are made visible in text shown as UTF-8 only: in an ANSI code page those bytes are
// characters), and what is typed arrives as UTF-8, with Ctrl-Z first on a line as the end of
// the input. A handle that is no console (a pipe, a file) is written as the C runtime's text
// mode does, LF as CR LF, and read in binary: its bytes pass unchanged, for the portable
// readers to take its line ends and Ctrl-Z as they do on every platform. None of them needs
// memory.

// Writes all `size` bytes, waiting for the reader even when another program has left standard
// output non-blocking, with every control in its visible form at a terminal or a console. The
// start of a UTF-8 character that the bytes end with waits there for the next write, which
// may make it a C1 control or a character whose own bytes 80 to 9F stay.
// False when the output fails; `reason` then says why, in a few words ("No space left on
// device").
bool writeStandardOutput(const char* bytes, std::size_t size, const char*& reason);

// Writes all `size` bytes as writeStandardOutput does, but with the controls as they are,
// at a terminal too: for a writer that drives the terminal itself (a line editor's cursor
// movements), having made visible what it shows of a name. Writes first the start of a
// character that writeStandardOutput still holds back, as bytes that are no character.
bool writeStandardOutputAsIs(const char* bytes, std::size_t size, const char*& reason);

// From now on, has a console show all that is written in `encoding`, rather than each line
// as WindowsConsoleText finds it: for a program that knows the encoding of all it will write. What
// reaches a file or a pipe, and every byte on POSIX, is unchanged.
void showStandardOutputAs(TextEncoding encoding);

// Shows what a terminal or a console still holds back of the last write: the start of a cut
// character, as bytes that are no character.
void finishStandardOutput();

// Reads at most `size` bytes, at least 16, into `buffer`: the number read, 0 at the end of
// the input, or -1 when the input fails, with `reason` saying why. Waits for input even when
// another program has left standard input non-blocking.
long readStandardInput(char* buffer, std::size_t size, const char*& reason);

// Whether standard input is a console (Windows) or a terminal (POSIX), where a person types
// the input, rather than a file or a pipe.
bool standardInputIsConsole();

// Whether standard output is a console or a terminal, where a person reads what is written.
bool standardOutputIsConsole();

// Windows only, defined by StandardStreams-windows.cpp alone and open here for its test:
// whether a write that failed with the system error code `error` (the C runtime's
// _doserrno) met a pipe whose reader has gone, the broken pipe that POSIX names. Windows
// gives ERROR_NO_DATA for it, or ERROR_BROKEN_PIPE, and wine ERROR_PIPE_NOT_CONNECTED.
bool isBrokenPipeError(unsigned long error);
