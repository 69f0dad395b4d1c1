#pragma once

#include "TerminalKeys.h"

#include <cstddef>
#include <string_view>

// What changed at the terminal while a read waited.
struct TerminalEvents {
    // The terminal was given away (a stop, the background) or the program was continued, and
    // it is back in front with its mode: whatever was shown may be covered, so redraw it.
    bool redraw = false;
    // The window's width changed (SIGWINCH, or found after a stop); `columns` is the new one.
    bool resized = false;
    // The width in columns when `resized`, 0 when the terminal does not say.
    int columns = 0;
};

// Keeps the settings of the terminal on standard input for a program that reads it key by
// key (POSIX only: TerminalKeeper-posix.cpp). From construction to destruction it holds a
// state rather than following events: whenever the program is in the terminal's foreground,
// the terminal holds the program's mode; whenever it is behind (stopped, in the background),
// it holds the shell's settings. Each stop that a terminal sends (Ctrl-Z's SIGTSTP, and
// SIGTTIN and SIGTTOU, which kill can send too) gives them back and stops the program; each
// signal whose default ends the process gives them back first; either, unless it was ignored
// at the start (then it stays ignored). What stty set while the program was behind is what it gives
// back. The handlers never run inside one another, and nothing sets the mode after destruction.
//
// At most one keeper exists at a time, since the signal handlers share its state: one made
// while another holds the terminal takes nothing (holds() is false).
class TerminalKeeper {
public:
    enum class Mode {
        // The pause's: no canonical mode, no echo, a byte at a time, signals on. Keys typed
        // before it are dropped when it is first set, and the rest of a key that sends
        // several bytes when it is given back at the end.
        singleKey,
        // A line editor's: no canonical mode, echo or extended input processing, a byte at a
        // time; signals on (Ctrl-C, Ctrl-\ and Ctrl-Z still send theirs), flow control
        // (Ctrl-S and Ctrl-Q) and CR's turning into LF as the shell had them, but while
        // takeSignalKeysAsBytes says otherwise; output processing as it was. So what is
        // typed ahead of the shell reaches it with the line ends it takes. Nothing typed is
        // ever dropped.
        lineEditing,
    };

    // Takes the terminal on standard input and, in front, sets `mode`. It takes nothing, and
    // holds() is false, when another keeper holds it, when standard input is no terminal,
    // when the terminal is another session's, when the program was started in the
    // background with SIGTTOU ignored or blocked (so started to keep off the terminal), or
    // when the terminal refuses the mode.
    explicit TerminalKeeper(Mode mode);
    TerminalKeeper(const TerminalKeeper&) = delete;
    TerminalKeeper& operator=(const TerminalKeeper&) = delete;
    // Gives the shell's settings back, and the signals the actions they had at the start;
    // a signal that comes meanwhile waits until then and takes that action.
    ~TerminalKeeper();

    // Whether it holds the terminal: the reads below are for a keeper that does.
    bool holds() const;

    // The window's width in columns, 0 when the terminal does not say.
    static int columns();

    // The shell's erase, kill, werase and lnext characters, from the settings that the mode
    // was last set from: what stty set while the program was behind counts once it is back.
    TerminalKeys shellKeys() const;

    // Waits in front, with the mode set, until bytes are typed, and reads at most `size` of
    // them into `buffer`. Returns the number read; or 0 with `events` set when the terminal
    // changed before any byte came (redraw, resize: the caller acts and reads again); or 0
    // with no event at the end of the input; or -1 when reading fails, with `reason` saying
    // why in a few words. Behind, it waits to be brought to the front: stopped by the
    // terminal (SIGTTIN) until fg, or, with SIGTTIN ignored or blocked, looking again every
    // tenth of a second; a terminal left non-blocking is waited on all the same. It reads
    // no byte after the first one of `lastBytes` (none when empty): the bytes typed after it
    // stay the terminal's, for the next read or, once the program has ended, the shell.
    long readTyped(char* buffer, std::size_t size, TerminalEvents& events, const char*& reason,
                   std::string_view lastBytes);

    // Whether the mode keeps signals and flow control off (`asBytes`), so that Ctrl-C,
    // Ctrl-\, Ctrl-Z, Ctrl-S and Ctrl-Q come as bytes (for a line editor's insert of the
    // next key as it is), or on again as the shell had them; set at once in front, and from
    // then on whenever the mode is set again. The keeper's other promises hold either way:
    // the settings given back are still the shell's, and each signal sent another way (kill)
    // acts as before. Keys typed before the call are the terminal's already, taken as it
    // took them.
    void takeSignalKeysAsBytes(bool asBytes);

    // Where the cursor goes, from where it stands now, before a signal ends or stops the
    // program, so that nothing written then covers the answer shown: `toItsEnd` to just
    // after the answer's end, where the line mode's cursor would stand (Ctrl-C and Ctrl-\ then
    // show their caret forms there, as the line mode echoes them, and any SIGINT or SIGQUIT
    // ends there), `below` to the start of the row below it (every other end, and each stop;
    // the caller draws the answer again after fg). Cursor moves and line ends only, a few
    // bytes each (none are kept when they are more than 64). Kept until forgotten, or the
    // stop or SIGCONT after which the caller draws the answer again; written only in front.
    // Nothing is written while none is kept, as before the first call.
    void keepWayPastTheAnswer(std::string_view toItsEnd, std::string_view below);
    // No answer is shown (or the cursor is about to move): a signal writes nothing.
    void forgetWayPastTheAnswer();

    // Waits for one key (single-key mode), ignoring every other event. False when the input
    // ended or failed first.
    bool waitForKey();

    // Waits in front, for at most `milliseconds`, until bytes are typed or the terminal changes
    // as readTyped reports it (a stop or the background, a new width), leaving both to it: true
    // when either came, false when the time passed without them. Signals act during the wait
    // as during readTyped's, and a failure of the terminal is true, for the read to report.
    bool waitForTyped(int milliseconds) const;

private:
    bool holding = false;
    // The width last reported, so that a SIGWINCH that leaves it is no event.
    int knownColumns = 0;
};
