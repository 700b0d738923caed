#pragma once

// The RF coverage mode (AppMode 2), headless: the analyzer and the GPS module as a drive-test
// logger. Every tick of the main window's Timer3 measures the corrected level at up to three
// frequencies (A, B, C), reads the GPS fix, plots levels and track, appends a line to
// out/coverage.txt and adds a point to each of three KML tracks, which are written on Stop, on
// Latch and after a chosen number of logged ticks.
//
// The frame's display boxes live here as texts (CoverageBoxes): the GPS fix query writes them
// through CoverageFixFrame, the tick reads its log line from them, the frame (applications/ui)
// shows them. Everything runs on the GUI thread; the tick's waits dispatch events, so Stop, Latch
// and a further tick can run inside a tick.

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "applications/coverage_kml.h"
#include "core/date_time_texts.h"
#include "core/wired.h"
#include "instruments/coverage_fix_frame.h"
#include "measurement/package_controls.h"
#include "measurement/project_state.h"
#include "platform/chart/chart_model.h"
#include "platform/widgets/value_list_model.h"

namespace quorvel {

struct CoreContext;

// Catalogue numbers of the mode's texts.
inline constexpr int kCoverageNoGpsMessage = 8;       // "No GPS device found"
inline constexpr int kCoverageDeleteLogMessage = 30;  // "Delete master log file"
// A log write that failed again in the same run: a line in memo2 instead of another box.
inline constexpr int kCoverageLogNotWrittenMessage = 386;
// Start with an interval that is no whole number of milliseconds above 0.
inline constexpr int kCoverageBadIntervalMessage = 401;

// Rows of the settings grid (ValueListEditor2): `CoverageRow` of the project code.

// Chart3's series: the level tracks "FRQ A", "FRQ B", "FRQ C" and the correction tables.
inline constexpr int kCoverageLevelSeries[3] = {17, 2, 3};
inline constexpr int kCoverageCableSeries = 4;
inline constexpr int kCoverageAmpSeries = 5;
inline constexpr int kCoverageAntSeries = 6;
// Chart1's series: the driven positions.
inline constexpr int kCoverageMapSeries = 1;
// "FRQ A" takes no more readings beyond this many points.
inline constexpr int kCoverageMaxPoints = 10001;
inline const QColor kCoverageTrackColours[3] = {QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0)};

// The texts of the "GPS&&Level" boxes.
struct CoverageBoxes {
    QString index;                        // "Index"
    QString status;                       // "Status": "fix" or "nofix"
    bool fix = false;                     // its colour: green for "fix", red otherwise
    QString date;                         // "Date"
    QString utc;                          // "UTC"
    QString latDec;                       // "Lat dec"
    QString lonDec;                       // "Lon dec"
    QString ns;                           // "NS"
    QString ew;                           // "EW"
    QString speed;                        // "Speed [km/h]"
    std::array<QString, 3> freq;          // "Freq A [Hz]" ..
    std::array<QString, 3> level;         // "Level A [dBm]" ..
    QString t3Err = QStringLiteral("0");  // "T3-Err"
    QString recentKml;                    // "recent kml file"
};

// The run parameters of the frame's top row and its check boxes.
struct CoverageRunBoxes {
    QString interval = QStringLiteral("2000");    // ComboBox2 "Interval [ms]"
    QString speed = QStringLiteral("30");         // ComboBox1 "Speed [km/h]"
    QString length = QStringLiteral("40");        // ComboBox3 "Length [km]"
    QString latchPoints = QStringLiteral("300");  // ComboBox4 "Latch Points"
    QString resolution;                           // Edit1 "Resulution [m]"
    QString points;                               // Edit2 "Points"
    bool skipNonMoving = false;                   // CheckBox21
    bool simulateMoving = false;                  // CheckBox1
    bool beep = false;                            // CheckBox2
};

// The analyzer operations the mode uses (over the command layer in production).
class CoverageAnalyzer {
  public:
    virtual ~CoverageAnalyzer() = default;
    virtual bool Connected() = 0;
    virtual int Family() = 0;
    // The identified model reads its level in continuous sweep, the marker placed anew (the RSA).
    virtual bool ContinuousReading() = 0;
    virtual void PresetAnalyzer(const QString& mode) = 0;
    virtual void InitAnalyzerSpectrum() = 0;
    virtual void SetAnalyzerCenterFrequency(const QString& f) = 0;
    virtual void SetAnalyzerSpan(const QString& s) = 0;
    virtual void SetAnalyzerRbw(const QString& b) = 0;
    virtual void SetAnalyzerAttenuation(const QString& a) = 0;
    virtual void SetAnalyzerPreamp(const QString& w) = 0;
    virtual void SetAnalyzerDetector(const QString& word, int trace, const QString& mode) = 0;
    virtual void SetAnalyzerSweepTimeText(const QString& t) = 0;
    virtual void SetAnalyzerMarker1(const QString& f) = 0;
    virtual void SetAnalyzerContinuousOn() = 0;
    virtual void SetAnalyzerContinuousOff() = 0;
    virtual void StartAnalyzerSingleSweep() = 0;
    virtual void QueryAnalyzerSweepTime(QString& reply) = 0;
    // False when the reply was no number.
    virtual bool ReadAnalyzerMarkerLevel(QString& level) = 0;
};

class NoCoverageAnalyzer : public CoverageAnalyzer {
  public:
    bool Connected() override { return false; }
    int Family() override { return 0; }
    bool ContinuousReading() override { return false; }
    void PresetAnalyzer(const QString&) override {}
    void InitAnalyzerSpectrum() override {}
    void SetAnalyzerCenterFrequency(const QString&) override {}
    void SetAnalyzerSpan(const QString&) override {}
    void SetAnalyzerRbw(const QString&) override {}
    void SetAnalyzerAttenuation(const QString&) override {}
    void SetAnalyzerPreamp(const QString&) override {}
    void SetAnalyzerDetector(const QString&, int, const QString&) override {}
    void SetAnalyzerSweepTimeText(const QString&) override {}
    void SetAnalyzerMarker1(const QString&) override {}
    void SetAnalyzerContinuousOn() override {}
    void SetAnalyzerContinuousOff() override {}
    void StartAnalyzerSingleSweep() override {}
    void QueryAnalyzerSweepTime(QString&) override {}
    bool ReadAnalyzerMarkerLevel(QString&) override { return false; }
};

// The GPS module: RD RMC writes the fix into the mode through its CoverageFixFrame side.
class CoverageGps {
  public:
    virtual ~CoverageGps() = default;
    virtual bool Connected() = 0;
    virtual void ReadFix() = 0;
};

class NoCoverageGps : public CoverageGps {
  public:
    bool Connected() override { return false; }
    void ReadFix() override {}
};

// The main window's Timer3.
class CoverageTimer {
  public:
    virtual ~CoverageTimer() = default;
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
};

class NoCoverageTimer : public CoverageTimer {
  public:
    void Start(int) override {}
    void Stop() override {}
};

// The frame: refreshes what changed; the beep.
class CoverageView {
  public:
    virtual ~CoverageView() = default;
    virtual void BoxesChanged() = 0;
    virtual void MemoChanged() = 0;
    // A chart's store changed (levels, corrections, positions) or Chart3's left axis.
    virtual void ChartsChanged() = 0;
    virtual void Beep(int frequencyHz, int durationMs) = 0;
};

class NoCoverageView : public CoverageView {
  public:
    void BoxesChanged() override {}
    void MemoChanged() override {}
    void ChartsChanged() override {}
    void Beep(int, int) override {}
};

// Loads a correction table (kind 0 cable *.cac, 1 amplifier *.amp, 2 antenna *.ant) from its
// path into the series, drawn in white without rescaling; false when it did not load.
class CoverageCorrections {
  public:
    virtual ~CoverageCorrections() = default;
    virtual bool Load(int kind, const QString& path, ChartSeries& series) = 0;
};

class NoCoverageCorrections : public CoverageCorrections {
  public:
    bool Load(int, const QString&, ChartSeries&) override { return false; }
};

class CoverageMode : public CoverageFixFrame, public PackageLines {
  public:
    // `core` (data root, stop flag) must outlive the mode.
    explicit CoverageMode(CoreContext& core);

    void SetAnalyzer(CoverageAnalyzer* analyzer) { analyzer_.Set(analyzer); }
    void SetGps(CoverageGps* gps) { gps_.Set(gps); }
    void SetTimer(CoverageTimer* timer) { timer_.Set(timer); }
    void SetView(CoverageView* view) { view_.Set(view); }
    void SetCorrections(CoverageCorrections* corrections) { corrections_.Set(corrections); }
    void SetDateTimeTexts(DateTimeTexts* texts) { dateTime_.Set(texts); }
    void SetDeveloperMode(bool on) { developerMode_ = on; }
    bool DeveloperMode() const { return developerMode_; }

    ValueListModel& Rows() { return rows_; }
    CoverageBoxes& Boxes() { return boxes_; }
    CoverageRunBoxes& Run() { return run_; }
    const QStringList& Memo() const { return memo2_; }
    ChartModel& LevelChart() { return levelChart_; }  // Chart3
    ChartModel& MapChart() { return mapChart_; }      // Chart1
    CoverageLists& Lists() { return lists_; }
    QString LogPath() const;

    // ---- State ---------------------------------------------------------------------------------
    bool CoverageTickBusy = false;
    int CoverageTickErrors = 0;
    int CoverageTickCount = 0;
    bool CoverageLatchRequest = false;
    bool Timer3Active = false;

    // ---- Handlers ------------------------------------------------------------------------------
    void Frame141Button14Click();  // Start
    void Frame141Button15Click();  // Stop
    void Frame141Button1Click();   // Latch FILE
    void Frame141Button17Click();  // clr master logfile
    void Frame141Button18Click();  // Init SA
    void Frame141Button2Click();   // Get Cor Data (developer mode)
    // Speed, interval or length changed: both read-outs follow (a new interval counts from the
    // next Start).
    void Frame141ComboBox1Change();
    void Frame141ComboBox2Change();
    void Frame141ComboBox3Change();
    void Frame141ComboBox4Change();  // Latch Points
    // A settings row edited; returns the row's text as it is to stay.
    void Frame141ValueListEditor2Validate(int row);
    void Timer3Timer();
    void Button16Click();  // the level reading (RD_DSA)
    // The GPS failure's timer stop (the run stays as it is; Start again resumes it).
    void StopTimer();

    // ---- CoverageFixFrame: RD RMC -------------------------------------------------------------------
    bool SimulateMoving() override { return run_.simulateMoving; }
    bool BeepOn() override { return run_.beep; }
    bool SkipNonMoving() override { return run_.skipNonMoving; }
    void SetFixField(FixField field, const QString& text) override;
    void SetFixStatus(const QString& text, bool fix) override;
    void AddMapPoint(double longitude, double latitude) override;
    void Beep(int frequencyHz, int durationMs) override { view_->Beep(frequencyHz, durationMs); }

    // ---- PackageLines: a *.cov package not written or not read, in memo2 ---------------------------
    void AddPackageLine(const QString& line) override { AddMemoLine(line); }

  private:
    void UpdateReadOuts();
    void RunTick();
    void AddMemoLine(const QString& line);
    // The 15 box texts joined by ";".
    QString LogLine() const;
    bool AppendLog(const QString& line);
    void AddKmlPoints();
    void WriteKml();
    bool RowNumber(int row, double& value) const;
    double Correction(int series, qint64 kHz) const;
    QString Now();

    CoreContext& core_;
    Wired<CoverageAnalyzer, NoCoverageAnalyzer> analyzer_;
    Wired<CoverageGps, NoCoverageGps> gps_;
    Wired<CoverageTimer, NoCoverageTimer> timer_;
    Wired<CoverageView, NoCoverageView> view_;
    Wired<CoverageCorrections, NoCoverageCorrections> corrections_;
    Wired<DateTimeTexts, SystemDateTimeTexts> dateTime_;
    bool developerMode_ = false;

    ValueListModel rows_;
    CoverageBoxes boxes_;
    CoverageRunBoxes run_;
    QStringList memo2_;
    ChartModel levelChart_;
    ChartModel mapChart_;
    CoverageLists lists_;
    // The levels memo2 shows: a frequency skipped by its row keeps its last one; a reading that
    // gave no number has none.
    std::array<std::optional<double>, 3> lastLevel_{0.0, 0.0, 0.0};
    // Ticks between their step 4 and their end: a tick that finds one waits for nothing.
    int ticksRunning_ = 0;
    // Stop came while a tick was running: that tick writes the KML file when it ends.
    bool kmlAfterTick_ = false;
    // The log write failed once in this run: further failures go to memo2.
    bool logErrorShown_ = false;
};

}  // namespace quorvel
