/*
 * Replaces the program's global new and delete, so the standard library's containers get their
 * blocks here too.
 */
#include "AllocationFunctions.h"

#include <cstddef>
#include <new>

namespace {

// Calls no new-handler and does not retry: one null from allocateBlock becomes one std::bad_alloc.
void* allocateOrThrow(std::size_t size) {
    void* block = allocateBlock(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

} // namespace

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
// Goes round allocateOrThrow, since an exception leaving a noexcept function would end the
// program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateBlock(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateBlock(size);
}
void operator delete(void* block) noexcept {
    releaseBlock(block);
}
void operator delete[](void* block) noexcept {
    releaseBlock(block);
}
void operator delete(void* block, std::size_t) noexcept {
    releaseBlock(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    releaseBlock(block);
}
// Runs when a constructor throws after new (std::nothrow) got its block; a plain delete does not
// choose it.
void operator delete(void* block, const std::nothrow_t&) noexcept {
    releaseBlock(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    releaseBlock(block);
}
