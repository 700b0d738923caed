/*
 * Runs the coverage mode on the GUI thread. The constructor sets up both charts. Start checks the
 * GPS and the interval and starts Timer3. Each tick reads the three levels into the boxes, asks
 * the GPS for a fix, joins the boxes into a log line, appends it and adds KML points. Stop writes
 * the KML file. Because waits dispatch events, Stop, Latch and further ticks can run inside a
 * tick. ticksRunning_, CoverageTickBusy and kmlAfterTick_ keep the analyzer with one tick at a
 * time and hold the file write until the outermost tick ends.
 */
#include "applications/coverage_mode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "applications/coverage_log.h"
#include "core/core_context.h"
#include "core/coverage_calc.h"
#include "core/data_file_listing.h"
#include "core/date_time_separators.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/number_format.h"
#include "core/path_rules.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/instrument_state.h"
#include "measurement/series_value.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

// Indexed like kCoverageLevelSeries and kFreqRows: 0 is A, 1 is B, 2 is C.
const char* const kLevelTitles[3] = {"FRQ A", "FRQ B", "FRQ C"};
const int kFreqRows[3] = {CoverageRow::FreqA, CoverageRow::FreqB, CoverageRow::FreqC};

// A level as the boxes, the log and the KML heights show it: 4 significant digits, 2 decimals.
QString LevelText(double level, QChar separator) {
    return FormatFixed(level, 2, 4, separator);
}

}  // namespace

CoverageMode::CoverageMode(CoreContext& core) : core_(core) {
    rows_.SetTitles(QStringLiteral("Parameter"), QStringLiteral("Value"));
    for (int i = 0; i < 3; ++i) {
        ChartSeries& s = levelChart_.Series(kCoverageLevelSeries[i]);
        s.SetTitle(QString::fromLatin1(kLevelTitles[i]));
        s.SetColour(kCoverageTrackColours[i]);
        s.SetActive(true);
    }
    const std::pair<int, const char*> corrections[] = {
        {kCoverageCableSeries, "Cable"}, {kCoverageAmpSeries, "Amp"}, {kCoverageAntSeries, "Ant"}};
    for (const auto& [number, title] : corrections) {
        ChartSeries& s = levelChart_.Series(number);
        s.SetTitle(QString::fromLatin1(title));
        s.SetColour(Qt::white);
        s.SetActive(true);
    }
    // Only the coverage series are shown on this chart.
    for (int n = 1; n <= levelChart_.SeriesCount(); ++n)
        if (n != 17 && n > 6) levelChart_.Series(n).SetActive(false);
    // The loop above turns off only series above 6 other than 17, so series 1 needs its own line.
    // Series 2 to 6 (levels B and C and the three corrections) and 17 (level A) stay shown.
    levelChart_.Series(1).SetActive(false);
    // The starting range; the High and Low rows move it later through
    // Frame141ValueListEditor2Validate.
    levelChart_.LeftAxis().SetMinMax(-110, -10);
    levelChart_.LeftAxis().SetTitle(QStringLiteral("dBm"));
    // x is the reading's number, not a frequency.
    levelChart_.BottomAxis().SetLogarithmic(false);
    levelChart_.BottomAxis().SetMinMax(0, 100);

    // Only the position series stays shown on the map chart.
    for (int n = 1; n <= mapChart_.SeriesCount(); ++n) mapChart_.Series(n).SetActive(n == kCoverageMapSeries);
    ChartSeries& map = mapChart_.Series(kCoverageMapSeries);
    map.SetTitle(QString());
    map.SetColour(Qt::red);
    // Fills Resolution and Points from the default texts before any Start.
    UpdateReadOuts();
}

QString CoverageMode::LogPath() const {
    return CoverageLogPath(core_.paths.DefaultOutPath);
}

QString CoverageMode::Now() {
    return TimeText(*dateTime_, dateTime_->Now());
}

bool CoverageMode::RowNumber(int row, double& value) const {
    // Accepts a dot or a comma as the decimal sign; false leaves the row out of the tick.
    return TryStrToFloatDotComma(rows_.Value(row), value);
}

double CoverageMode::Correction(int series, qint64 kHz) const {
    // Whether kHz lies inside the table is not looked at; only the value SeriesValueAt returns is
    // used.
    int inRange = 0;
    return SeriesValueAt(levelChart_.Series(series), inRange, kHz);
}

void CoverageMode::AddMemoLine(const QString& line) {
    memo2_ << line;
    view_->MemoChanged();
}

// ---- Start, Stop, Latch ----------------------------------------------------------------------------

void CoverageMode::Frame141Button14Click() {
    // Only the GPS is required. Without an analyzer, Button16Click returns at once and the ticks
    // still log fixes with the old level texts.
    if (!gps_->Connected()) {
        AppDialogs().MessageDlg(MessageText(kCoverageNoGpsMessage), DialogKind::Error, buttons::kOk);
        return;
    }
    // For example, "2000" gives a 2000 ms tick.
    const std::optional<int> interval = ParsePlainInt(run_.interval.trimmed());
    if (!interval || *interval <= 0) {
        // A timer needs a whole number of milliseconds above 0; "1500.0" or "0" would not tick.
        AppDialogs().MessageDlg(MessageText(kCoverageBadIntervalMessage) + QLatin1Char(' ') + run_.interval,
                                DialogKind::Error, buttons::kOk);
        return;
    }
    // The first log failure of this run gets a dialog again.
    logErrorShown_ = false;
    timer_->Start(*interval);
    // The latch count starts again from each Start, Latch included.
    CoverageTickCount = 0;
}

void CoverageMode::Frame141Button15Click() {
    // The timer stops first so no new tick is started while the file is written.
    timer_->Stop();
    view_->Beep(2000, 100);
    view_->Beep(1000, 100);
    // A running tick waits inside a dispatching wait below this handler and cannot finish while
    // Stop waits; it writes the file when it ends. A busy flag left by a failed log write has
    // no tick behind it: nothing is to be waited for.
    if (CoverageTickBusy && ticksRunning_ > 0) {
        kmlAfterTick_ = true;
        return;
    }
    // WriteKml returns without a file or a message when track A holds no lines.
    WriteKml();
}

void CoverageMode::Frame141Button1Click() {
    // Stop writes the file, which empties the lists, so the next tick begins a new document. If
    // Start then fails (no GPS, bad interval), the timer stays stopped.
    Frame141Button15Click();
    DelayMs(1000, false);
    Frame141Button14Click();
}

void CoverageMode::StopTimer() {
    timer_->Stop();
}

void CoverageMode::UpdateReadOuts() {
    // Both read-outs are recomputed from the three texts on any change among them.
    run_.resolution = CalcCoverageResolution(run_.interval, run_.speed);
    run_.points = CalcCoveragePoints(run_.interval, run_.speed, run_.length);
    view_->BoxesChanged();
}

void CoverageMode::Frame141ComboBox1Change() {
    UpdateReadOuts();
}

void CoverageMode::Frame141ComboBox2Change() {
    UpdateReadOuts();
}

void CoverageMode::Frame141ComboBox3Change() {
    UpdateReadOuts();
}

void CoverageMode::Frame141ComboBox4Change() {
    // A new latch value counts from zero, so it is not compared with a count already past it.
    CoverageTickCount = 0;
}

// ---- The tick ----------------------------------------------------------------------------------

void CoverageMode::Timer3Timer() {
    Timer3Active = true;
    // Dispatches pending events first, so a Stop or Latch click queued before this tick is handled
    // before it measures.
    ProcessMessages();
    // Set by the tick that reached the latch count. The latch runs here at the start of the next
    // tick, before ticksRunning_ is raised, so its Stop can write the file at once instead of
    // deferring it. This tick then measures nothing.
    if (CoverageLatchRequest) {
        CoverageLatchRequest = false;
        Frame141Button1Click();
        return;
    }
    // Busy on entry means either a tick is still running under this one or the last tick's log
    // write failed. Both count as a T3 error.
    if (CoverageTickBusy) {
        ++CoverageTickErrors;
        boxes_.t3Err = QString::number(CoverageTickErrors);
        view_->BoxesChanged();
        // A tick waiting for its sweep owns the analyzer: measuring now would re-program it under
        // that tick, which would then log this tick's reading as its own.
        if (ticksRunning_ > 0) return;
        // No tick is behind the flag, so it is cleared and this tick measures normally.
        CoverageTickBusy = false;
    }
    CoverageTickBusy = true;
    // ticksRunning_ brackets only RunTick, so Stop can tell a running tick from a flag left by a
    // failed write.
    ++ticksRunning_;
    RunTick();
    --ticksRunning_;
    // Only the outermost tick writes a deferred file, after every nested tick has ended.
    if (kmlAfterTick_ && ticksRunning_ == 0) {
        kmlAfterTick_ = false;
        WriteKml();
    }
}

void CoverageMode::RunTick() {
    // The levels are read before the fix, and the log line joins whatever both left in the boxes.
    Button16Click();
    if (gps_->Connected()) gps_->ReadFix();
    const QString line = LogLine();
    // On a standing vehicle the tick ends here: no log line, no KML point, no latch count.
    // Button16Click has already kept the levels off the chart.
    if (run_.skipNonMoving && boxes_.speed == QLatin1String("0")) {
        CoverageTickBusy = false;
        return;
    }
    // A failed write leaves the busy flag set: the next tick counts it.
    if (!AppendLog(line)) return;
    AddKmlPoints();
    ++CoverageTickCount;
    // The text is parsed on every tick. A value that is not a number, or 0 or less, never matches,
    // because the count is at least 1 here. With "300", the 300th logged tick sets the request and
    // the next tick runs the Latch.
    const std::optional<int> latch = ParsePlainInt(run_.latchPoints.trimmed());
    if (latch && CoverageTickCount == *latch) {
        CoverageTickCount = 0;
        CoverageLatchRequest = true;
    }
    CoverageTickBusy = false;
}

QString CoverageMode::LogLine() const {
    // The order follows kCoverageLogHeader field by field; an empty box gives an empty field
    // between two ";".
    const QStringList fields{boxes_.index,    boxes_.status,  boxes_.date,     boxes_.utc,
                             boxes_.latDec,   boxes_.ns,      boxes_.lonDec,   boxes_.ew,
                             boxes_.speed,    boxes_.freq[0], boxes_.level[0], boxes_.freq[1],
                             boxes_.level[1], boxes_.freq[2], boxes_.level[2]};
    return fields.join(QLatin1Char(';'));
}

bool CoverageMode::AppendLog(const QString& line) {
    QString error;
    // The log and the tracks are the program's own files (DataFileListing::MayWriteOwnFile): the
    // refusal is the write's error, shown as a failed write is.
    if (core_.files.MayWriteOwnFile(LogPath(), &error) && AppendCoverageLog(LogPath(), line, error))
        return true;
    const QString text = MessageText(kCoverageLogNotWrittenMessage) + QLatin1Char(' ') + LogPath();
    // Only the first failure opens a dialog, and only it carries the reason; later ones add a memo
    // line with the time and the path.
    if (!logErrorShown_) {
        logErrorShown_ = true;
        AppDialogs().MessageDlg(text + QStringLiteral("\n") + error, DialogKind::Error, buttons::kOk);
    } else {
        AddMemoLine(Now() + QLatin1Char(' ') + text);
    }
    return false;
}

void CoverageMode::AddKmlPoints() {
    // An empty document list means no file has been begun since the last successful write, which
    // empties all four lists. Each placemark takes its name from the frequency box at that moment,
    // so an Init SA with new frequencies shows in the next file.
    if (lists_.KmlDocumentLines.isEmpty()) {
        KmlBeginDocument(lists_.KmlDocumentLines);
        for (int i = 0; i < 3; ++i) {
            KmlAddTrackStyle(lists_.Track(i), QString::fromLatin1(kKmlTrackColours[i]));
            KmlBeginPlacemark(lists_.Track(i), boxes_.freq[static_cast<size_t>(i)] + QStringLiteral("Hz"));
        }
    }
    // A tick without a position (no fix, or a damaged sentence) is logged with empty Lat and Long;
    // a track point needs both.
    if (boxes_.latDec.isEmpty() || boxes_.lonDec.isEmpty()) return;
    for (int i = 0; i < 3; ++i) {
        double f = 0;
        // A frequency whose reading gave no number has no height for this point.
        if (!RowNumber(kFreqRows[i], f) || boxes_.level[static_cast<size_t>(i)].isEmpty()) continue;
        KmlAddCoordinate(lists_.Track(i), boxes_.lonDec, boxes_.latDec, boxes_.level[static_cast<size_t>(i)]);
    }
}

void CoverageMode::WriteKml() {
    // These are exactly the characters KmlStamp removes, so the stamp holds no "." or ":"; the
    // separators stay set after this call.
    SetDateSeparator(QLatin1Char('.'));
    SetTimeSeparator(QLatin1Char(':'));
    const QString stamp = KmlStamp(DateTimeText(*dateTime_, dateTime_->Now()));
    const QString path = WithTrailingSlash(core_.paths.DefaultOutPath) + QStringLiteral("out_") + stamp +
                         QStringLiteral(".kml");
    // An empty track A writes nothing and shows nothing; the path above is then unused.
    if (lists_.KmlTrackA.isEmpty()) return;
    QString error;
    // On failure the lists keep their points, so the next Stop tries again with a new stamp and
    // more points.
    if (!core_.files.MayWriteOwnFile(path, &error) || !WriteKmlFile(lists_, stamp, path, error)) {
        AppDialogs().MessageDlg(path + QStringLiteral("\n") + error, DialogKind::Error, buttons::kOk);
        return;
    }
    boxes_.recentKml = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    view_->BoxesChanged();
}

// ---- The level reading --------------------------------------------------------------------------

void CoverageMode::Button16Click() {
    // A missing analyzer changes nothing: the level and index boxes keep their last texts.
    CoverageAnalyzer& sa = *analyzer_;
    if (!sa.Connected()) return;
    // Past the cap no frequency is read this tick; the boxes keep their previous levels.
    if (levelChart_.Series(kCoverageLevelSeries[0]).Count() > kCoverageMaxPoints) {
        AddMemoLine(Now() + QStringLiteral("Warning!!!, out of points "));
        return;
    }
    // Continuous-reading models get 1 s before each frequency, continuous sweep on, 2 s more after
    // the sweep wait, and the marker placed anew.
    const bool rsa = sa.ContinuousReading();
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        if (rsa) DelayMs(1000, false);
        double f = 0;
        // A frequency row that is no number is skipped, and its box and lastLevel_ keep their old
        // values.
        if (!RowNumber(kFreqRows[i], f)) continue;
        // The row's own text goes to the analyzer, not the parsed number.
        const QString fText = rows_.Value(kFreqRows[i]);
        sa.SetAnalyzerCenterFrequency(fText);
        if (ProfileFor(sa.Family()).markerBeforeCoverageSweep) sa.SetAnalyzerMarker1(fText);
        if (rsa) sa.SetAnalyzerContinuousOn();
        sa.StartAnalyzerSingleSweep();

        QString reply;
        sa.QueryAnalyzerSweepTime(reply);
        // Only a reply from just above 0 to 1000 waits. The value is rounded half away from zero:
        // "1.5" waits 2000 ms, and "0.4" rounds to 0 and does not wait.
        if (const std::optional<double> s = ParsePlainReal(reply.trimmed()); s && *s > 0 && *s <= 1000) {
            const int seconds = RoundHalfAway(*s);
            if (seconds > 0) WaitMs(static_cast<quint32>(seconds) * 1000u, true, core_.runFlags);
        }
        // A fixed 50 ms, then the model profile's own settle time if it has one.
        DelayMs(50, false);
        if (const quint32 settleMs = ProfileFor(sa.Family()).coverageSettleMs) DelayMs(settleMs, false);
        if (rsa) {
            DelayMs(2000, false);
            sa.SetAnalyzerMarker1(QString());
        }

        QString reading;
        double value = 0;
        if (!sa.ReadAnalyzerMarkerLevel(reading) || !TryStrToFloatDotComma(reading.trimmed(), value)) {
            // No number: no level for this tick, never a made-up one (nor the last good one).
            boxes_.level[k].clear();
            lastLevel_[k].reset();
            continue;
        }
        // Hz to kHz, rounded half away from zero: 433920500 Hz gives 433920.5, which becomes
        // 433921 kHz.
        const qint64 kHz = RoundHalfAway64(f / 1000.0);
        // The reading minus cable loss plus antenna value minus amplifier gain: -60 dBm with cable
        // 2, antenna 5 and amp 10 gives -60 - 2 + 5 - 10 = -67 dBm.
        const double level = value - Correction(kCoverageCableSeries, kHz) +
                             Correction(kCoverageAntSeries, kHz) - Correction(kCoverageAmpSeries, kHz);
        // Kept for the memo even when the point is not plotted.
        lastLevel_[k] = level;
        if (!(run_.skipNonMoving && boxes_.speed == QLatin1String("0"))) {
            // A reading without a fix is a red point; the track and its legend keep their colour.
            ChartSeries& series = levelChart_.Series(kCoverageLevelSeries[i]);
            // x is the series' own count, so points are numbered 0, 1, 2 and so on. A status other
            // than exactly "fix" still adds the point, only in red.
            if (boxes_.status == QLatin1String("fix"))
                series.AddXY(series.Count(), level);
            else
                series.AddXYInOwnColour(series.Count(), level, QColor(Qt::red));
        }
        // The box, and with it the log and the KML, always uses "."; the memo line below uses the
        // locale's separator.
        boxes_.level[k] = LevelText(level, QLatin1Char('.'));
    }
    // Series A's last index, -1 if A has no points; B and C are not looked at.
    boxes_.index = QString::number(levelChart_.Series(kCoverageLevelSeries[0]).Count() - 1);
    view_->BoxesChanged();
    view_->ChartsChanged();
    const QChar sep = DecimalSeparator();
    // A frequency whose reading gave no number shows as a blank in the memo.
    auto memoLevel = [&](size_t k) { return lastLevel_[k] ? LevelText(*lastLevel_[k], sep) : QString(); };
    AddMemoLine(Now() + QStringLiteral(": A ") + memoLevel(0) + QStringLiteral(" B ") + memoLevel(1) +
                QStringLiteral(" C ") + memoLevel(2) + QStringLiteral(" dBm"));
}

// ---- Init SA, clear log, Get Cor Data -----------------------------------------------------------------

void CoverageMode::Frame141Button18Click() {
    // Init SA clears both charts and the error count along with programming the analyzer.
    for (int n : kCoverageLevelSeries) levelChart_.Series(n).Clear();
    mapChart_.Series(kCoverageMapSeries).Clear();
    CoverageTickErrors = 0;
    boxes_.t3Err = QStringLiteral("0");
    CoverageAnalyzer& sa = *analyzer_;
    // The frequency boxes are copied from the rows only here. Later row edits change what
    // Button16Click measures, but not the Freq boxes, which the log and the KML names use.
    sa.PresetAnalyzer(QString());
    sa.InitAnalyzerSpectrum();
    for (int i = 0; i < 3; ++i) {
        boxes_.freq[static_cast<size_t>(i)] = rows_.Value(kFreqRows[i]);
        boxes_.level[static_cast<size_t>(i)].clear();
    }
    view_->BoxesChanged();
    view_->ChartsChanged();
    sa.SetAnalyzerSpan(rows_.Value(CoverageRow::DriftSpan));
    sa.SetAnalyzerRbw(rows_.Value(CoverageRow::Rbw));
    sa.SetAnalyzerAttenuation(rows_.Value(CoverageRow::Attenuator));
    sa.SetAnalyzerPreamp(rows_.Value(CoverageRow::PreAmp));
    sa.InitAnalyzerSpectrum();
    sa.SetAnalyzerDetector(rows_.Value(CoverageRow::Detector), 0, QStringLiteral("notemi"));
    sa.SetAnalyzerSweepTimeText(rows_.Value(CoverageRow::Sweep));
    sa.SetAnalyzerMarker1(QString());
    sa.SetAnalyzerContinuousOff();
}

void CoverageMode::Frame141Button17Click() {
    const QString path = LogPath();
    // With no log file there is nothing to confirm or delete.
    if (!QFile::exists(path)) return;
    // Behind an "out" linked elsewhere the file is someone else's: it is not deleted.
    if (QString why; !core_.files.MayWriteOwnFile(path, &why)) {
        AddMemoLine(Now() + QLatin1Char(' ') + why);
        return;
    }
    if (AppDialogs().MessageDlg(MessageText(kCoverageDeleteLogMessage), DialogKind::Information,
                                buttons::kOkCancel) == DialogButton::Ok)
        QFile::remove(path);
}

void CoverageMode::Frame141Button2Click() {
    std::array<qint64, 3> kHz{};
    for (int i = 0; i < 3; ++i) {
        // Here the frequency must be a whole number of Hz; a decimal text, which a tick would
        // measure, gives 0 kHz instead.
        const std::optional<qint64> f = ParsePlainInt64(rows_.Value(kFreqRows[i]).trimmed());
        kHz[static_cast<size_t>(i)] = f ? RoundHalfAway64(static_cast<double>(*f) / 1000.0) : 0;
    }
    auto values = [&](int series) {
        QString line;
        // The correction at each of the three frequencies, in the order A, B, C.
        for (qint64 k : kHz) line += QLatin1Char(' ') + FormatFixed(Correction(series, k), 2, 5);
        return line;
    };
    AddMemoLine(QStringLiteral("A      B       C"));
    AddMemoLine(QStringLiteral("Cable") + values(kCoverageCableSeries));
    AddMemoLine(QStringLiteral("Amp  ") + values(kCoverageAmpSeries));
    AddMemoLine(QStringLiteral("Ant   ") + values(kCoverageAntSeries));
}

// ---- Settings validation --------------------------------------------------------------------------

void CoverageMode::Frame141ValueListEditor2Validate(int row) {
    if (row == CoverageRow::High || row == CoverageRow::Low) {
        QString text = rows_.Value(row);
        // Every "." is removed before the number is parsed.
        text.remove(QLatin1Char('.'));
        if (text.isEmpty()) return;
        ChartAxis& axis = levelChart_.LeftAxis();
        const std::optional<int> value = ParsePlainInt(text);
        const bool low = row == CoverageRow::Low;
        // Low must stay below the current maximum and High above the current minimum. With an axis
        // of -110 to -10, a High of "-115" is not valid and the axis is not changed.
        if (value && (low ? *value < axis.Maximum() : *value > axis.Minimum())) {
            rows_.SetValue(row, text);
            if (low)
                axis.SetMinimum(*value);
            else
                axis.SetMaximum(*value);
            view_->ChartsChanged();
        } else {
            rows_.SetValue(row, QStringLiteral("not valid"));
        }
        return;
    }
    const std::pair<int, int> tables[] = {{CoverageRow::Cable, kCoverageCableSeries},
                                          {CoverageRow::Amp, kCoverageAmpSeries},
                                          {CoverageRow::Ant, kCoverageAntSeries}};
    for (int kind = 0; kind < 3; ++kind) {
        if (row != tables[kind].first) continue;
        ChartSeries& series = levelChart_.Series(tables[kind].second);
        // Cleared before loading, so "none", an empty name or a failed load leaves no correction
        // drawn in the series.
        series.Clear();
        const QString name = rows_.Value(row);
        if (name != QLatin1String("none") && !name.isEmpty()) {
            // The file name is taken from the data folder; Load's result is not used, since the
            // series is already cleared.
            corrections_->Load(kind, WithTrailingSlash(core_.paths.DataFileFolder) + name, series);
        }
        view_->ChartsChanged();
    }
}

// ---- RD RMC's side ----------------------------------------------------------------------------------

void CoverageMode::SetFixField(FixField field, const QString& text) {
    switch (field) {
        case FixField::Utc:
            boxes_.utc = text;
            break;
        case FixField::Date:
            boxes_.date = text;
            break;
        case FixField::SpeedKmh:
            boxes_.speed = text;
            break;
        case FixField::LatDec:
            boxes_.latDec = text;
            break;
        case FixField::LonDec:
            boxes_.lonDec = text;
            break;
        case FixField::NS:
            boxes_.ns = text;
            break;
        case FixField::EW:
            boxes_.ew = text;
            break;
    }
    // The view is refreshed once for each field the GPS writes.
    view_->BoxesChanged();
}

void CoverageMode::SetFixStatus(const QString& text, bool fix) {
    boxes_.status = text;
    boxes_.fix = fix;
    view_->BoxesChanged();
}

void CoverageMode::AddMapPoint(double longitude, double latitude) {
    // The view redraws after each driven position.
    mapChart_.Series(kCoverageMapSeries).AddXY(longitude, latitude, Qt::red);
    view_->ChartsChanged();
}

}  // namespace quorvel
