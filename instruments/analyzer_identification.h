#pragma once

// Turns the analyzer's "*IDN?" reply into the values by which the command builders, trace readers
// and segment sequences pick their behaviour, by the rows of the families' files
// (instruments/identity_rows.h). Headless and free of I/O: the connection window sends "*IDN?",
// reads the reply and hands it here.

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

#include "core/message_panel.h"
#include "instruments/analyzer_profile.h"
#include "instruments/family_codes.h"
#include "instruments/instrument_state.h"
#include "qv_version.h"  // kQuorvelVersionText, kQuorvelBuildNumber

namespace quorvel {

struct Settings;

// The identity reply split into its fields: blanks removed, split at ",". The line end the
// instrument sent is not part of any field.
struct IdentityFields {
    QString maker;
    QString model;
    QString serial;
    QString firmware;
};
IdentityFields SplitIdentity(const QString& reply, const QString& firmwareDefault);

struct IdentificationResult {
    InstrumentState state;                    // every identification value after this reply
    std::optional<QString> panelText;         // the rows' model text; nothing: they give none
    QStringList memoLines;                    // added to the connection window's memo after the reply
    QVector<MessageLine> panelLines;          // added to the main message panel
    QStringList messageBoxes;                 // plain message boxes, in the order shown
    std::optional<ZeroSpanOptions> zeroSpan;  // nothing: left as they were
    IdentityFields fields;                    // as the last matching row split them
    bool Supported() const { return state.InstrumentFamily != kFamilyNone; }
};

// Identifies the analyzer from its reply (as read, line end included). Every value of the
// analyzer's identification (AnalyzerIdentity) starts afresh, as in a program just started, so
// the analyzer connected before leaves nothing behind (no big-endian flag, no generator limit a
// row does not name); `previous` gives only the external generator's values. The model's traits
// are worked out for the result. A firmware field that does not read as a version gives
// FirmwareVersion 0 and a red panel line; the identification always runs to the end.
IdentificationResult IdentifyAnalyzer(const QString& reply, const Settings& settings,
                                      const InstrumentState& previous);

// "V09.19"-style message shown for an instrument the program cannot drive.
QString UnsupportedDeviceText(const QString& reply);

}  // namespace quorvel
