/*
 * Keeps the test seam in an atomic so it can be set while entry points run; when it is null,
 * RunEntrySeam does nothing.
 */
#include "platform/visa/entry_guard.h"

#include <atomic>

namespace quorvel::visa {
namespace {

std::atomic<EntrySeam> entrySeam{nullptr};

}  // namespace

void SetEntrySeamForTests(EntrySeam seam) {
    entrySeam.store(seam);
}

void RunEntrySeam(const char* entryPoint) {
    if (const EntrySeam seam = entrySeam.load(std::memory_order_relaxed)) seam(entryPoint);
}

}  // namespace quorvel::visa
