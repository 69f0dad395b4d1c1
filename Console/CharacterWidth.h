#pragma once

// How many columns a terminal gives a character, by a small table of its own rather than the
// C library's wcwidth, which answers only under some locales and differs between toolchains.

// The columns of `codePoint` when a terminal shows it: 2 for the East Asian wide and
// full-width characters and the emoji shown as pictures, 0 for combining marks and the
// characters that only join or shape others (zero-width space and joiners, variation
// selectors, the vowels of conjoining Hangul), 1 for every other. The table holds the main
// blocks, not every character of Unicode's: a rare pictograph that terminals themselves
// disagree on may be taken as 1 where one of them shows 2. Controls are the caller's.
int characterColumns(char32_t codePoint);
