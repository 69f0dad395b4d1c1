#pragma once

#include "CommandLine.h"

// Kestrane as its command line tells of it: its name, its version and what its usage says
// it does (CommandLine.h answers --version and --help with it).
extern const CommandLineProgram kestraneCommandLine;
