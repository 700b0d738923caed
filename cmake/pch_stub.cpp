// Empty: the donor targets of cmake/QvPrecompile.cmake exist only to compile a precompiled header.
