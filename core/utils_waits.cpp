#include "core/utils.h"
#include "core/waits.h"

namespace quorvel {

void DelayMs(quint32 ms, bool pump) {
    AppWaits().DelayMs(ms, pump);
}

void WaitMs(quint32 ms, bool pump, const RunFlags& flags) {
    AppWaits().WaitMs(ms, pump, flags);
}

quint32 TickCountMs() {
    return AppWaits().TickMs();
}

void ProcessMessages() {
    AppWaits().ProcessMessages();
}

}  // namespace quorvel
