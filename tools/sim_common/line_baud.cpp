// termios2 lives in the kernel's own headers, which clash with <termios.h>; hence a file of its own.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cstdint>

namespace quorvel {

// The line's exact output rate, also one without a B<rate> constant (57800).
std::uint32_t ReadLineBaud(int fd) {
    struct termios2 t {};
    if (::ioctl(fd, TCGETS2, &t) != 0) return 0;
    return t.c_ospeed;
}

}  // namespace quorvel
