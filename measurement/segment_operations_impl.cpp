/*
 * Loads segment files and switches each set's working table between its sweep, real-time and
 * pre-scan tables, all on the shared MeasurementContext. Every switch copies a source table over
 * the working table and redraws that set's borders and check list at BorderLevel.
 * ApplyRealTimeMode calls ApplySecondTrace and PrescanClicked, so the play-button look follows
 * each mode change. The time estimate is refreshed by PrescanClicked whenever it does not stop
 * early.
 */
#include "measurement/segment_operations_impl.h"

#include <QDir>
#include <QFileInfo>

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/path_rules.h"
#include "datafiles/data_file_env.h"
#include "measurement/measurement_context.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

constexpr int kNoRealtimeTable1 = 207;  // "Warning: no rt seg file set1 found,taking sweep seg file set1"
constexpr int kNoRealtimeTable2 = 208;
constexpr int kPlay2TracesRealtime = 320;
constexpr int kPlay2Traces = 321;
constexpr int kPlayRealtime = 322;
constexpr int kPlaySweep = 323;

// The four set-1 ids give 1; every other id, including any value not listed, gives 2.
int SetOf(SegmentTableId id) {
    switch (id) {
        case SegmentTableId::Set1Segments:
        case SegmentTableId::Set1RtSegments:
        case SegmentTableId::Set1SweepSegments:
        case SegmentTableId::Set1PrescanSegments:
            return 1;
        default:
            return 2;
    }
}

}  // namespace

void LoadSegmentFile(SegTable& table, const QString& path, ChartSeries& border, SegmentCheckList& list,
                     const QColor& colour, double level, RunView& view, const QString& programFolder) {
    // Everything is cleared before the file is looked for, so a missing or refused file leaves the
    // set empty instead of showing the previous file's segments.
    table.Count = 0;
    view.SetEstimatedTimeText(QString());
    border.Clear();
    list.Reset();

    // Backslashes become slashes, and a relative path is placed under the program folder when one
    // is known; the result is then resolved ignoring letter case.
    QString file = ToForwardSlashes(path);
    if (QFileInfo(file).isRelative() && !programFolder.isEmpty()) file = QDir(programFolder).filePath(file);
    file = ResolvePathCaseInsensitive(file);
    // The empty test uses the caller's text, because the rewritten path may have gained the
    // program folder.
    if (path.isEmpty() || !QFileInfo(file).isFile()) return;
    MainMessagePanel().AddMessage(kMessageBlack,
                                  MessageText(datafile_text::kLoadSeg) + QLatin1Char(' ') + FileNameOf(path));

    const SegmentFileReading reading = ReadSegmentFile(file, TheMessageCatalogue());
    if (!reading.Accepted()) {
        // Nothing of a refused file is measured: no count, no borders.
        AppDialogs().MessageDlg(reading.Error, DialogKind::Error, buttons::kOk);
        return;
    }
    const int count = static_cast<int>(reading.Segments.size());
    // The reading is 0-based and the table 1-based: segment n takes Segments[n - 1].
    for (int n = 1; n <= count; ++n) table.At(n) = reading.Segments[static_cast<std::size_t>(n - 1)];
    table.Count = count;
    table.TotalSweepMs = reading.TotalSweepMs;
    // Borders come after Count is set, since DrawSegmentBorders draws nothing for a count below 1.
    DrawSegmentBorders(table, border, colour, list, level);
}

double SegmentOperationsImpl::BorderLevel() const {
    // Read at each call, so borders drawn after an axis change follow it: an axis starting at -120
    // gives -110.
    return m_.chart.LeftAxis().Minimum() + 10;
}

void SegmentOperationsImpl::CopySegments(SegmentTableId source, SegmentTableId destination) {
    quorvel::CopySegments(m_.tables.Table(source), m_.tables.Table(destination));
}

bool SegmentOperationsImpl::DrawSegmentBorders(SegmentTableId table, int set) {
    ChartModel& chart = m_.chart;
    const bool one = set == 1;
    return quorvel::DrawSegmentBorders(
        m_.tables.Table(table), chart.Series(one ? ChartRole::SegSet1 : ChartRole::SegSet2),
        one ? chart.Colours().Set1 : chart.Colours().Set2, m_.CheckList(one ? 1 : 2), BorderLevel());
}

void SegmentOperationsImpl::DrawWorking(int set) {
    DrawSegmentBorders(set == 1 ? SegmentTableId::Set1Segments : SegmentTableId::Set2Segments, set);
}

void SegmentOperationsImpl::LoadSegmentFile(SegmentTableId id, const QString& path) {
    const int set = SetOf(id);
    ChartModel& chart = m_.chart;
    quorvel::LoadSegmentFile(m_.tables.Table(id), path,
                             chart.Series(set == 1 ? ChartRole::SegSet1 : ChartRole::SegSet2),
                             m_.CheckList(set), set == 1 ? chart.Colours().Set1 : chart.Colours().Set2,
                             BorderLevel(), *m_.view, m_.core.paths.ProgramFolder);
}

void SegmentOperationsImpl::ApplyRealTimeMode(bool on, bool warnEmptyTables) {
    Settings& s = m_.core.settings;
    RunView& view = *m_.view;
    // Stored first so that UpdatePlayButtonHint below reads the new mode.
    s.Ena_RTSA = on;
    if (on) {
        view.SetRealtimeRowsVisible(true);
        // Turning real time on switches the second trace off; turning the second trace on does not
        // clear real time.
        if (s.Ena_Trace2) ApplySecondTrace(false);
        UpdatePlayButtonHint();
        if (warnEmptyTables) {
            // The warnings only report: the copy below still runs, and CopySegments leaves a
            // working table alone when its real-time source is empty.
            if (m_.tables.Set1RtSegments.Count == 0)
                MainMessagePanel().AddMessage(kMessageRed, MessageText(kNoRealtimeTable1));
            if (m_.tables.Set2RtSegments.Count == 0)
                MainMessagePanel().AddMessage(kMessageRed, MessageText(kNoRealtimeTable2));
        }
        // "Prescan" goes off first: its handler puts the sweep tables back, which the real-time
        // tables then replace (the other order would measure the sweep tables in real time).
        if (view.PrescanTicked()) {
            view.SetPrescanBox(false, true, true);
            PrescanClicked(false);
        }
        for (int set : {1, 2}) {
            quorvel::CopySegments(m_.tables.Realtime(set), m_.tables.Working(set));
            DrawWorking(set);
        }
        view.SetPrescanBox(false, false, false);
    } else {
        view.SetRealtimeRowsVisible(false);
        UpdatePlayButtonHint();
        // The sweep tables come back even while Prescan stays ticked; the pre-scan table is not
        // reapplied here.
        for (int set : {1, 2}) {
            quorvel::CopySegments(m_.tables.Sweep(set), m_.tables.Working(set));
            DrawWorking(set);
        }
        view.SetPrescanBox(view.PrescanTicked(), true, true);
    }
}

void SegmentOperationsImpl::ApplySecondTrace(bool on) {
    m_.core.settings.Ena_Trace2 = on;
    UpdatePlayButtonHint();
}

void SegmentOperationsImpl::UpdatePlayButtonHint() {
    const Settings& s = m_.core.settings;
    RunView& view = *m_.view;
    // The receiver edition ignores both option flags; a VOSK_MODE outside 1..4 counts as 1, so the
    // look is 9 to 12.
    if (m_.core.state.ReceiverEdition) {
        // Only the picture follows the receiver mode.
        const int mode = s.VOSK_MODE >= 1 && s.VOSK_MODE <= 4 ? s.VOSK_MODE : 1;
        view.SetPlayButtonLook(QString(), 8 + mode);
        return;
    }
    if (s.Ena_Trace2 && s.Ena_RTSA)
        view.SetPlayButtonLook(MessageText(kPlay2TracesRealtime), 6);
    else if (s.Ena_Trace2)
        view.SetPlayButtonLook(MessageText(kPlay2Traces), 5);
    else if (s.Ena_RTSA)
        view.SetPlayButtonLook(MessageText(kPlayRealtime), 4);
    else
        view.SetPlayButtonLook(MessageText(kPlaySweep), 0);
}

void SegmentOperationsImpl::PrescanClicked(bool ticked) {
    RunView& view = *m_.view;
    if (ticked) {
        view.SetPrescanRateEnabled(false);
        for (int set : {1, 2}) {
            // Read again for set 2 because SetPrescanSweepTimes may have replaced an unusable rate
            // with "0.17", which set 2 then reuses.
            QString rate = view.PrescanRateText();
            const bool filled = SetPrescanSweepTimes(m_.tables.Prescan(set), rate);
            view.SetPrescanRateText(rate);
            // An empty pre-scan table ends the whole click, skipping the estimate; when set 2
            // stops here, set 1 has already been switched.
            if (!filled) return;
            quorvel::CopySegments(m_.tables.Prescan(set), m_.tables.Working(set));
            DrawSegmentBorders(
                set == 1 ? SegmentTableId::Set1PrescanSegments : SegmentTableId::Set2PrescanSegments, set);
        }
    } else {
        view.SetPrescanRateEnabled(true);
        for (int set : {1, 2}) {
            quorvel::CopySegments(m_.tables.Sweep(set), m_.tables.Working(set));
            DrawWorking(set);
        }
    }
    m_.run.UpdateEstimatedTime();
}

}  // namespace quorvel
