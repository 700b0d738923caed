// The main of a fuzz target's program in the normal build: the target's function, linked with
// only the libraries of its row in CMakeLists.txt, fed each file named on the command line, as a
// libFuzzer program replays files. That it links is the point: the corpus replay test links every
// target together with the libraries of all rows, where a row that no longer suffices goes unseen.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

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
        std::string bytes;
        char buffer[65536];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, read);
        std::fclose(file);
        // Named before it runs: a crash ends the process before any report.
        std::printf("%s\n", argv[i]);
        std::fflush(stdout);
        if (QV_FUZZ_ENTRY(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != 0) return 1;
    }
    return 0;
}
