#include "instruments/command_port.h"

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

// The RSA's mode reply is read whole, terminator included; the comparison ignores the line end so
// an analyzer already in the wanted mode is not switched again (and kept waiting 8 s).
QString WithoutLineEnd(QString text) {
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    return text;
}

}  // namespace

void CommandPort::Analyzer(const QString& command) {
    io_.WriteAnalyzer(command);
}

void CommandPort::Receiver(const QString& command) {
    receiver_.WriteReceiver(command);
}

void CommandPort::Send(const QString& command) {
    ProfileFor(state_).viaReceiverLink ? Receiver(command) : Analyzer(command);
}

InstrumentReply CommandPort::Read() {
    return io_.ReadAnalyzer(ConnectedTest::Required);
}

InstrumentReply CommandPort::ReadChecked() {
    return io_.ReadAnalyzerReplyChecked();
}

bool CommandPort::AnalyzerConnected() const {
    return io_.Sessions().AnalyzerConnected;
}

void CommandPort::SwitchModeUnless(const QString& wanted, const QString& tag, quint32 queryWaitMs,
                                   quint32 switchWaitMs, int announceMessage) {
    Analyzer(QStringLiteral(":INST:SEL?"));
    if (queryWaitMs > 0) DelayMs(queryWaitMs, false);
    const InstrumentReply mode = Read();
    if (mode.Received() && WithoutLineEnd(mode.Text(tag)) == wanted) return;
    Analyzer(QStringLiteral(":INST:SEL ") + wanted);
    if (announceMessage != 0) AddMessage(kMessageBlack, MessageText(announceMessage));
    DelayMs(switchWaitMs, true);
}

}  // namespace quorvel
