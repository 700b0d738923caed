/*
 * Maps each value list's row numbers to the ProjectRowKeys members those rows fill, and reads the
 * translated keys back from the lists. RefreshRowKeys walks the five groups in order, pairing
 * lists[g] with group g by index. For each row the list has, it stores the key through the member
 * pointer and collects it. It then warns once per group when two consecutive keys are equal.
 * Detector, Sweep, Rbw, DriftSpan, PreAmp and Attenuator sit in both of the first two groups, so
 * the coverage grid's texts overwrite the project grid's.
 */
#include "core/project_row_keys.h"

#include "platform/dialogs/dialogs.h"
#include "platform/widgets/value_list_model.h"

namespace quorvel {

const std::array<RowKeyGroup, 5>& RowKeyGroups() {
    using K = ProjectRowKeys;
    // The table is built once, on the first call. Row numbers missing from a group (5, 10, 15, 20
    // and 28 in the first) are never read. The first Form26 group reads row 4 before row 3, and
    // the neighbour check follows that order.
    static const std::array<RowKeyGroup, 5> kGroups = {{
        {QStringLiteral("Form1"),
         QStringLiteral("ValueListEditor1"),
         {{1, &K::ChartStart},   {2, &K::ChartStop},  {3, &K::High},          {4, &K::Low},
          {6, &K::Limit1},       {7, &K::Limit2},     {8, &K::Margin1},       {9, &K::Margin2},
          {11, &K::CableCor},    {12, &K::LisnCor},   {13, &K::AmpCor},       {14, &K::AntCor},
          {16, &K::Seg1Sweep},   {17, &K::Seg2Sweep}, {18, &K::Seg1RealTime}, {19, &K::Seg2RealTime},
          {21, &K::Detector},    {22, &K::Sweep},     {23, &K::Rbw},          {24, &K::DriftSpan},
          {25, &K::QpDwellTime}, {26, &K::PreAmp},    {27, &K::Attenuator},   {29, &K::Report},
          {30, &K::Impedance},   {31, &K::Memo}}},
        {QStringLiteral("Frame141"),
         QStringLiteral("ValueListEditor2"),
         {{1, &K::FreqA},
          {2, &K::FreqB},
          {3, &K::FreqC},
          {4, &K::CoverageHigh},
          {5, &K::CoverageLow},
          {6, &K::CoverageCableCor},
          {7, &K::CoverageAmpCor},
          {8, &K::CoverageAntCor},
          {9, &K::Detector},
          {10, &K::Sweep},
          {11, &K::Rbw},
          {12, &K::DriftSpan},
          {13, &K::PreAmp},
          {14, &K::Attenuator}}},
        {QStringLiteral("Form26"),
         QStringLiteral("ValueListEditor1"),
         {{1, &K::FreqStart}, {2, &K::FreqStop}, {4, &K::CalibrationLevel}, {3, &K::FreqStep}}},
        {QStringLiteral("Form26"),
         QStringLiteral("ValueListEditor2"),
         {{1, &K::Calibration},
          {2, &K::FreqStartSweep},
          {3, &K::FreqStopSweep},
          {4, &K::FreqStepSweep},
          {5, &K::DwellTimeSweep},
          {6, &K::ConstantFrequency},
          {7, &K::Mode},
          {8, &K::LevelMa},
          {9, &K::CurrentProbe}}},
        {QStringLiteral("Form28"),
         QStringLiteral("ValueListEditor1"),
         {{1, &K::ClickRateHigh},
          {2, &K::ClickRateLow},
          {3, &K::ClickRateFreq},
          {4, &K::ClickRateLimit},
          {5, &K::ClickRateAtt},
          {6, &K::ClickRateSweep}}},
    }};
    return kGroups;
}

bool HasAdjacentDuplicate(const QStringList& keys) {
    // Starting at 1 makes an empty or single-key list give false.
    for (qsizetype i = 1; i < keys.size(); ++i)
        if (keys[i] == keys[i - 1]) return true;
    return false;
}

void RefreshRowKeys(ProjectRowKeys& keys, const std::array<const ValueListModel*, 5>& lists,
                    Dialogs& dialogs) {
    const auto& groups = RowKeyGroups();
    for (size_t g = 0; g < groups.size(); ++g) {
        const ValueListModel* list = lists[g];
        if (list == nullptr) continue;
        QStringList read;
        for (const auto& [row, key] : groups[g].rows) {
            // A row the list lacks keeps its previous key text and stays out of the neighbour
            // check.
            if (!list->IsRow(row)) continue;
            keys.*key = list->Key(row);
            read << keys.*key;
        }
        // Only neighbours are compared: keys A, B, A raise no warning.
        if (HasAdjacentDuplicate(read))
            dialogs.MessageDlg(QStringLiteral("Language doublette found"), DialogKind::Warning, buttons::kOk);
    }
}

}  // namespace quorvel
