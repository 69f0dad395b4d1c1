#pragma once

#include <cstddef>

// The count that the fault twins keep of their allocations, and the failures the environment
// asks for (see FaultyAllocator.cpp). Shared by the allocation functions of C++ and, where
// the C library lets a program replace them, of C (FaultyMalloc.cpp).

// Counts one allocation; true when it is the one to fail.
bool allocationFails() noexcept;

// Counts a block that has come into use, or out of it.
void blockAllocated() noexcept;
void blockReleased() noexcept;

// Starts the count anew, once the libraries have started: the blocks they hold from then
// on are theirs for the life of the process, and their allocations before it no program
// could survive the loss of.
void startCounting() noexcept;
