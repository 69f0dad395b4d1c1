#pragma once

#include <cstddef>

// The global allocation functions of a test program, every form the program can call, over
// the two that the program defines: each new takes its block from allocateBlock, and its
// throwing forms throw std::bad_alloc where that gives null; each delete gives its block to
// releaseBlock. Linked into the fault twins (FaultyAllocator.cpp) and the line editor's
// memory test, never into a program that ships.

// A block of at least `size` bytes, or null for an allocation that fails.
void* allocateBlock(std::size_t size) noexcept;

// Takes back a block of allocateBlock's; null is none.
void releaseBlock(void* block) noexcept;
