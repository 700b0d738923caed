#pragma once

// The word rules of the analyzer command layer, free of any instrument: which bandwidth texts
// select an EMI (CISPR) filter, the video bandwidth for a resolution bandwidth, the preamplifier
// word normalisation, and the detector vocabulary with the rule that picks a family's detector
// command from its profile's columns.

#include <QString>
#include <QStringList>

#include <array>

#include "instruments/family_codes.h"

namespace quorvel {

// The two sets of bandwidth texts that select the EMI filter (exact, case-sensitive): the short
// set "9000", "9kHz", "120000", "120kHz", "200"; the long set adds "1000000" and "1Mhz".
enum class EmiWordSet { Short, Long };
bool IsEmiBandwidthWord(const QString& rbw, EmiWordSet set);

// The video bandwidth by the 1-3-10 rule for a resolution bandwidth in Hz ("." as the only
// decimal mark). "100000" when rbw is not a number; `vbw` keeps its value above 1 MHz.
void VbwForRbw(const QString& rbw, QString& vbw);

// The families' rules for the video bandwidth they set with the automatic VBW off.
enum class VbwScale {
    OneThreeTen,          // VbwForRbw (empty above 1 MHz)
    ThreeTimes,           // 3 x RBW
    ThreeTimesNarrow200,  // 3 x RBW, but 1000 Hz for the 200 Hz filter
};
// The VBW text for an RBW text by `scale`; the RBW is a number with "." or "," (the caller has
// checked it; one that is not reads as 0 for the 3 x rules).
QString VbwFor(const QString& rbw, VbwScale scale);

// The preamplifier word as the analyzers take it: a word whose upper-case form is a part of
// "ON", "ON1", "ON2" or "ON3" becomes "ON", one that is a part of "OFF" becomes "OFF"; any other
// word (empty, "YES", "PREAMP ON") comes back unchanged.
QString NormalisePreampWord(const QString& word);

// The detector words of the segment tables and the project grid.
enum class DetectorWord { NEG, NORM, POS, RMS, SAMP, VAV, AVGRMS, AVGSCAL, CAV, RAV, QPEAK };
// Compared after upper-casing; false for any other word.
bool ParseDetectorWord(const QString& word, DetectorWord& out);

// One cell of a family's detector column: the analyzer's name for a detector word, a command sent
// before it, and the prefix of a cell that uses another than its column's ("%1": the trace).
struct DetectorCell {
    const char* name;
    const char* before = nullptr;
    const char* prefix = nullptr;
};
// A family's names for the detector words, in the order of DetectorWord.
using DetectorColumn = std::array<DetectorCell, 11>;

// The detector commands for one kind of trace: the column, the prefix ("%1": the trace number),
// and whether the cells' commands before the name go out (only to model `beforeOnlyForModel`
// when that is not 0).
struct DetectorForm {
    const DetectorColumn* column = nullptr;  // nullptr: the family has no command for it
    const char* prefix = "";
    bool withBefore = false;
    int beforeOnlyForModel = 0;
};

// A family's detector commands: the main detector (trace 0), traces 1 and 2, and traces 1 and 2
// in the EMI final-scan mode (trace 0 has none in that mode).
struct DetectorForms {
    DetectorForm main;
    DetectorForm trace;
    DetectorForm emiTrace;
};

// Who the detector command goes to: the analyzer family and its model codes.
struct DetectorTarget {
    int family = kFamilyNone;
    int model = kModelNone;  // InstrumentModel (kModelRsa: Rigol RSA)
};

// The commands that choose `word` as the main detector (trace 0) or the detector of trace 1 or 2,
// in the plain ("notemi") or EMI final-scan ("emi") mode, from the family's profile; empty when
// the family has no command for that combination. The receiver's (kFamilyVoskReceiver) texts go
// over its link.
QStringList DetectorCommands(const DetectorTarget& target, DetectorWord word, int trace, bool emiMode);

// The detector name the real-time sequences use for a word (NEG, SAMP, POS or AVER).
QString RealtimeDetectorName(DetectorWord word);

}  // namespace quorvel
