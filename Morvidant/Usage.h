#pragma once

#include "CommandLine.h"

// Morvidant as its command line tells of it: its name, its version and what its usage says
// it does, each of the menu's options named from the table that the menu is written from
// (CommandLine.h answers --version and --help with it).
extern const CommandLineProgram morvidantCommandLine;
