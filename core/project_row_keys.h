#pragma once

// The keys of the value-list rows that the program looks up by key. The language engine
// translates the keys in the lists themselves, so every look-up by key uses these texts, which
// RefreshRowKeys reads back from the lists after each application of a language. They start in
// English.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace quorvel {

class Dialogs;
class ValueListModel;

struct ProjectRowKeys {
    // The main window's project grid (ValueListEditor1).
    QString ChartStart = QStringLiteral("Chart Start[Hz]");
    QString ChartStop = QStringLiteral("Chart Stop[Hz]");
    QString High = QStringLiteral("High[dBuV]");
    QString Low = QStringLiteral("Low[dBuV]");
    QString Limit1 = QStringLiteral("Limit1");
    QString Limit2 = QStringLiteral("Limit2");
    QString Margin1 = QStringLiteral("Margin1[dB]");
    QString Margin2 = QStringLiteral("Margin2[dB]");
    QString CableCor = QStringLiteral("Cable Cor");
    QString LisnCor = QStringLiteral("Lisn/Att Cor");
    QString AmpCor = QStringLiteral("Amp Cor");
    QString AntCor = QStringLiteral("Ant Cor");
    QString Seg1Sweep = QStringLiteral("Seg-Set1 Sweep");
    QString Seg2Sweep = QStringLiteral("Seg-Set2 Sweep");
    QString Seg1RealTime = QStringLiteral("Seg-Set1 RealTime");
    QString Seg2RealTime = QStringLiteral("Seg-Set2 RealTime");
    // Shared with the coverage grid, whose text is read last and stays.
    QString Detector = QStringLiteral("Detector");
    QString Sweep = QStringLiteral("Sweep [ms]");
    QString Rbw = QStringLiteral("RBW [Hz]");
    QString DriftSpan = QStringLiteral("DriftSpan n*RBW [Hz]");
    QString QpDwellTime = QStringLiteral("QP dwell time[s]");
    QString PreAmp = QStringLiteral("PreAmp");
    QString Attenuator = QStringLiteral("Attenuator [dB]");
    QString Report = QStringLiteral("Report");
    QString Impedance = QStringLiteral("Imp [OHM]");
    QString Memo = QStringLiteral("Memo(200 Char)");

    // The RF coverage frame's grid (Frame141, ValueListEditor2); its correction keys are keys of
    // their own with the project grid's English text.
    QString FreqA = QStringLiteral("Freq A[Hz]");
    QString FreqB = QStringLiteral("Freq B[Hz]");
    QString FreqC = QStringLiteral("Freq C[Hz]");
    QString CoverageHigh = QStringLiteral("High[dBm]");
    QString CoverageLow = QStringLiteral("Low[dBm]");
    QString CoverageCableCor = QStringLiteral("Cable Cor");
    QString CoverageAmpCor = QStringLiteral("Amp Cor");
    QString CoverageAntCor = QStringLiteral("Ant Cor");

    // The CDN calibration window's first list (Form26, ValueListEditor1).
    QString FreqStart = QStringLiteral("Freq Start[Hz]");
    QString FreqStop = QStringLiteral("Freq Stop[Hz]");
    QString FreqStep = QStringLiteral("Freq Step[%]");
    QString CalibrationLevel = QStringLiteral("Calibration Level [dBm]");

    // Its second list (Form26, ValueListEditor2).
    QString Calibration = QStringLiteral("Calibration");
    QString FreqStartSweep = QStringLiteral("Freq Start Sweep[Hz]");
    QString FreqStopSweep = QStringLiteral("Freq Stop Sweep[Hz]");
    QString FreqStepSweep = QStringLiteral("Freq Step Sweep[%]");
    QString DwellTimeSweep = QStringLiteral("Dwell Time Sweep[s]");
    QString ConstantFrequency = QStringLiteral("Constant Frequency[Hz]");
    QString Mode = QStringLiteral("Mode");
    QString LevelMa = QStringLiteral("Level [mA]");
    QString CurrentProbe = QStringLiteral("Current Probe");

    // The ClickRate window's list (Form28, ValueListEditor1).
    QString ClickRateHigh = QStringLiteral("High[dBuV]");
    QString ClickRateLow = QStringLiteral("Low[dBuV]");
    QString ClickRateFreq = QStringLiteral("Freq[Hz]");
    QString ClickRateLimit = QStringLiteral("Limit[dBuV]");
    QString ClickRateAtt = QStringLiteral("Att[dB]");
    QString ClickRateSweep = QStringLiteral("Sweep[msec]");
};

// One value list whose keys are read back: the window or frame that owns it, its name, and the
// grid rows read in order with the key each fills.
struct RowKeyGroup {
    QString form;
    QString list;
    std::vector<std::pair<int, QString ProjectRowKeys::*>> rows;
};

// The five groups, in the order they are read: the project grid, the coverage grid, the CDN
// calibration window's two lists, the ClickRate window's list.
const std::array<RowKeyGroup, 5>& RowKeyGroups();

// True when some key equals the key just before it.
bool HasAdjacentDuplicate(const QStringList& keys);

// Reads the keys of each group's list (lists[i] for RowKeyGroups()[i]; nullptr for a list that
// does not exist, whose keys are left as they are) into keys, in group order; after each group
// read, a warning box "Language doublette found" when two neighbouring keys are equal.
void RefreshRowKeys(ProjectRowKeys& keys, const std::array<const ValueListModel*, 5>& lists,
                    Dialogs& dialogs);

}  // namespace quorvel
