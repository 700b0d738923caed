// The C boundary of our VISA libraries: every exported function runs its body through a guard, so
// no C++ exception (a failed allocation, a lock error, a library bug) ever reaches the caller,
// which may be C and cannot unwind it. The caller gets a VISA error status instead.
#pragma once

#include <new>

#include "platform/visa/visa_api.h"

namespace quorvel::visa {

// Test seam: when set, every guarded entry point calls it first, inside the guard, with its own
// name; a test makes it throw to see what the caller gets. Never set outside tests.
using EntrySeam = void (*)(const char* entryPoint);
void SetEntrySeamForTests(EntrySeam seam);
void RunEntrySeam(const char* entryPoint);

// A failed allocation gives VI_ERROR_ALLOC, any other exception VI_ERROR_SYSTEM_ERROR.
template <typename Body>
ViStatus GuardedEntry(const char* entryPoint, Body&& body) noexcept {
    try {
        RunEntrySeam(entryPoint);
        return body();
    } catch (const std::bad_alloc&) {
        return VI_ERROR_ALLOC;
    } catch (...) {
        return VI_ERROR_SYSTEM_ERROR;
    }
}

// The same for exported functions that return no status: `failed` when the body throws.
template <typename Result, typename Body>
Result GuardedCall(const char* entryPoint, Result failed, Body&& body) noexcept {
    try {
        RunEntrySeam(entryPoint);
        return body();
    } catch (...) {
        return failed;
    }
}

template <typename Body>
void GuardedCall(const char* entryPoint, Body&& body) noexcept {
    try {
        RunEntrySeam(entryPoint);
        body();
    } catch (...) {
    }
}

}  // namespace quorvel::visa
