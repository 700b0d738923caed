#pragma once

// Libraries the program loads while it runs instead of linking them: the VISA library
// (instruments/visa_binding.h), libcurl for the mail (results/smtp_send.h) and libssl for its TLS
// (core/startup.h). One rule for all of them: the name handed to the loader is one the program
// fixes (a soname, or a file beside the program), never one read from the settings or from a file
// the user edits; the environment variable of the VISA library is the one way to name another
// (tests, and a user who chooses a VISA). A library stays loaded until the process ends, unless it
// turns out not to be one the program can use.

namespace quorvel {

// Whether the library's symbols serve the libraries loaded after it (libssl for Qt's TLS back-end)
// or only the program's own look-ups.
enum class LibraryScope { Local, Global };

// dlopen with RTLD_NOW; nullptr when the loader cannot load it.
void* OpenRunTimeLibrary(const char* name, LibraryScope scope = LibraryScope::Local);
void CloseRunTimeLibrary(void* library);
// The entry point `name` of a loaded library; nullptr when it has none.
void* RunTimeSymbol(void* library, const char* name);

// Binds `entry` to the library's entry point `name`; false (and a null entry) when it has none.
template <class F>
bool BindEntryPoint(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(RunTimeSymbol(library, name));
    return entry != nullptr;
}

}  // namespace quorvel
