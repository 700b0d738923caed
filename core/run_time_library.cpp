/*
 * Wraps dlopen, dlclose and dlsym: each library is opened with all its symbols resolved at load,
 * and a null handle closes nothing and finds no symbol.
 */
#include "core/run_time_library.h"

#include <dlfcn.h>

namespace quorvel {

void* OpenRunTimeLibrary(const char* name, LibraryScope scope) {
    return dlopen(name, RTLD_NOW | (scope == LibraryScope::Global ? RTLD_GLOBAL : RTLD_LOCAL));
}

void CloseRunTimeLibrary(void* library) {
    if (library) dlclose(library);
}

void* RunTimeSymbol(void* library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

}  // namespace quorvel
