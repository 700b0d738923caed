// The receiver's own commands, in the words of its profile.
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/commands_analyzer.h"

namespace quorvel {

namespace {

// The receiver words always come from the kFamilyVoskReceiver profile, whatever the current
// instrument state; without a receiver form a default-constructed static form is returned, so
// callers need no null check.
const ReceiverForm& Words() {
    static const ReceiverForm kNone{};
    const ReceiverForm* form = ProfileFor(kFamilyVoskReceiver).receiver;
    return form ? *form : kNone;
}

}  // namespace

void AnalyzerCommands::SendReceiver(const char* words, const QString& value) {
    // A null words pointer sends nothing.
    if (words) port_.Receiver(QLatin1String(words) + value);
}

void AnalyzerCommands::SetReceiverMode(int voskMode) {
    // Modes 1 to 4 select modes[0] to modes[3]; any other number sends nothing.
    if (voskMode >= 1 && voskMode <= 4) SendReceiver(Words().modes[static_cast<std::size_t>(voskMode - 1)]);
}

void AnalyzerCommands::SetReceiverPoints(int count) {
    SendReceiver(Words().points, QString::number(count));
}

void AnalyzerCommands::SetReceiverSweepTimeManual() {
    SendReceiver(Words().manualSweepTime);
}

void AnalyzerCommands::StopReceiverMeasurement() {
    SendReceiver(Words().stop);
}

void AnalyzerCommands::AskReceiverRunning() {
    SendReceiver(Words().runningQuery);
}

void AnalyzerCommands::AskReceiverError() {
    SendReceiver(Words().errorQuery);
}

void AnalyzerCommands::FetchReceiverReading() {
    SendReceiver(Words().fetch);
}

void AnalyzerCommands::SetReceiverFilter(const QString& type, const QString& sweepTime, const QString& rise,
                                         const QString& fall, const QString& meter, quint32 waitMs) {
    const ReceiverForm& w = Words();
    // Five lines go out in this fixed order: filter type, sweep time, rise, fall and meter time.
    const std::pair<const char*, const QString*> lines[] = {{w.filterType, &type},
                                                            {w.filterSweepTime, &sweepTime},
                                                            {w.riseTime, &rise},
                                                            {w.fallTime, &fall},
                                                            {w.meterTime, &meter}};
    for (const auto& [words, value] : lines) {
        SendReceiver(words, *value);
        // The wait follows each of the five lines, including one skipped because its words are
        // null.
        WaitMs(waitMs, false, port_.Flags());
    }
}

}  // namespace quorvel
