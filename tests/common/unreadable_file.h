#pragma once

// A file that is there but may not be read, for tests that run as root (CI does): root reads a
// file of mode 0000 all the same, so the process also gives up the two capabilities that let it
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH). It stays the owner of its temporary folders and writes
// there as before. Only ever in a forked child (RunInGuardedChild): the test process keeps them.

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quorvel::test {

// Gives up reading files whose mode forbids it; false when the capabilities could not be changed.
inline bool GiveUpReadingEveryFile() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        const unsigned bit = 1u << (cap % 32);
        data[cap / 32].effective &= ~bit;
        data[cap / 32].permitted &= ~bit;
    }
    return syscall(SYS_capset, &header, data) == 0;
}

// Takes every permission of the file away (mode 0000).
inline bool MakeUnreadable(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::Permissions());
}

}  // namespace quorvel::test
