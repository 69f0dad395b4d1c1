#pragma once

// The terminal's own editing characters as the user's settings hold them (stty's erase,
// kill, werase and lnext): each a byte, or -1 for one that is disabled or that the terminal
// does not have. Portable: the platform's keeper fills it.
struct TerminalKeys {
    int erase = -1;       // deletes the character before the cursor
    int kill = -1;        // deletes from the start to the cursor
    int wordErase = -1;   // deletes the word before the cursor
    int literalNext = -1; // takes the next byte as it is
};
