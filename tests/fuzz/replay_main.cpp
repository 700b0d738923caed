// The main of a fuzz target's program in the normal build: the target's function, linked with
// only the libraries of its row in CMakeLists.txt, fed each file named on the command line, as a
// libFuzzer program replays files. That it links is the point: the corpus replay test links every
// target together with the libraries of all rows, where a row that no longer suffices goes unseen.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Only the C library: this file is compiled once per target, and <string> alone would cost most
// of a second each time.

extern "C" int QV_FUZZ_ENTRY(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        std::FILE* file = std::fopen(argv[i], "rb");
        if (file == nullptr) {
            std::fprintf(stderr, "%s: cannot be opened\n", argv[i]);
            return 1;
        }
        const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
        auto* bytes = static_cast<unsigned char*>(std::malloc(size > 0 ? size_t(size) : 1));
        const bool read = size >= 0 && bytes != nullptr && std::fseek(file, 0, SEEK_SET) == 0 &&
                          std::fread(bytes, 1, size_t(size), file) == size_t(size);
        std::fclose(file);
        if (!read) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            return 1;
        }
        // Named before it runs: a crash ends the process before any report.
        std::printf("%s\n", argv[i]);
        std::fflush(stdout);
        const int result = QV_FUZZ_ENTRY(bytes, size_t(size));
        std::free(bytes);
        if (result != 0) return 1;
    }
    return 0;
}
