/*
 * Drives the whole program through repeated measurement passes against a simulated analyzer served
 * over VXI-11 in this process. Start must succeed before RunPass: it sets up the work folder,
 * virtual waits and scripted dialogs, then the server and the environment that points the program
 * at it. It then builds the windows, connects over LAN, loads a generated segment file and sets a
 * limit line and peak re-measurement. Each pass clicks Play, optionally saves a chart file and
 * exports a CSV, and turns every message box shown and every red panel line into a problem. It
 * records resident and heap memory around the pass.
 */
#include "soak_run.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <malloc.h>

#include <cmath>
#include <string>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/virtual_clock.h"
#include "instruments/connection_controller.h"
#include "instruments/visa_binding.h"
#include "measurement/measurement_context.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "sim_instrument.h"
#include "sim_profile.h"
#include "vxi11_server.h"

namespace quorvel {

namespace {

// The simulated instrument's profile, looked up by this name in Start.
constexpr const char* kProfile = "rigol-dsa815";
// The segment span in Hz; the limit line divides these by 1000 because the chart's x axis is in
// kHz.
constexpr double kStartHz = 150000;
constexpr double kStopHz = 1000000000;

}  // namespace

// A line reads like "VmRSS:   12345 kB": mid(6) drops the label, and trimming then splitting on
// spaces leaves 12345 as the first field. It returns 0 when the file cannot be opened or has no
// such line.
long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:")) continue;
        return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

SoakRun::SoakRun(SoakOptions options) : options_(options) {}

// The windows, made from *app_, go first; the VISA resource manager is closed while the app
// context still exists; the server stops only after the program side is gone.
SoakRun::~SoakRun() {
    windows_.reset();
    if (app_) app_->instruments->sessions.CloseResourceManager();
    app_.reset();
    if (server_) server_->Stop();
}

// The "out" subfolder that Start creates and sets as the program's output path; both saved files
// go here.
QString SoakRun::OutFolder() const {
    return folder_.path() + QStringLiteral("/out");
}

bool SoakRun::WriteSegmentFile(const QString& path) const {
    // Log-spaced segments over the whole span: the comb below 30 MHz, the 48 MHz harmonics and
    // the 100 MHz carrier all fall into some segment.
    QString text = QStringLiteral("[Data]\r\n");
    const int count = options_.segments;
    qint64 start = static_cast<qint64>(kStartHz);
    // Segment i ends at 150 kHz · (1e9 / 150e3)^(i / count), so each segment covers the same
    // frequency ratio. With 24 segments the first ends near 216 kHz, and the last ends exactly at
    // 1 GHz.
    for (int i = 1; i <= count; ++i) {
        const qint64 stop =
            static_cast<qint64>(std::llround(kStartHz * std::pow(kStopHz / kStartHz, double(i) / count)));
        const QString n = QString::number(i);
        text +=
            QStringLiteral("FRQa__") + n + QLatin1Char('=') + QString::number(start) + QStringLiteral("\r\n");
        text +=
            QStringLiteral("FRQb__") + n + QLatin1Char('=') + QString::number(stop) + QStringLiteral("\r\n");
        text += QStringLiteral("BW____") + n +
                (stop <= 30000000 ? QStringLiteral("=9000\r\n") : QStringLiteral("=120000\r\n"));
        text += QStringLiteral("Sweep_") + n + QStringLiteral("=100\r\n");
        text += QStringLiteral("Att___") + n + QStringLiteral("=10\r\n");
        text += QStringLiteral("PreAmp") + n + QStringLiteral("=off\r\n");
        text += QStringLiteral("Detector") + n + QStringLiteral("=POS\r\n");
        // Each segment starts where the last one stopped, so the segments leave no gap.
        start = stop;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // It fails if nothing could be written.
    return file.write(text.toLatin1()) > 0;
}

bool SoakRun::Start() {
    if (!folder_.isValid()) {
        problems_ << QStringLiteral("no work folder");
        return false;
    }
    QDir(folder_.path()).mkpath(QStringLiteral("out"));
    waits_ = std::make_unique<VirtualWaits>();
    dialogs_ = std::make_unique<ScriptedDialogs>();
    dialogsScope_ = std::make_unique<ScopedAppDialogs>(*dialogs_);

    instrument_ = std::make_unique<SimInstrument>(*FindSimProfile(kProfile));
    server_ = std::make_unique<Vxi11Server>(*instrument_);
    std::string error;
    // The portmapper port the server ended up with is read back on the next line and handed to the
    // program through the environment, which must happen before the program connects.
    if (!server_->Start(0, 0, &error)) {
        problems_ << QStringLiteral("the VXI-11 server did not start: ") + QString::fromStdString(error);
        return false;
    }
    qputenv("QV_VXI11_PORTMAPPER_PORT", QByteArray::number(server_->PortmapperPort()));
    // Our own VISA library, as on a machine without a system VISA.
    qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa.so");

    // The panel starts empty, so the first pass sees only its own lines.
    MainMessagePanel().ClearMessages();
    app_ = std::make_unique<AppContext>();
    windows_ = CreateAppWindows(*app_, folder_.path() + QLatin1Char('/'), {});
    app_->core.paths.OutPath = OutFolder();
    windows_->mainWindow->resize(1400, 900);
    windows_->mainWindow->show();
    // Delivers the events that show() and resize() posted, before connecting.
    QApplication::sendPostedEvents();

    ConnectionController& connection = app_->instruments->connection;
    connection.ChooseKind(kAnalyzerLan);
    connection.MutablePanel().addressText = QStringLiteral("127.0.0.1");
    connection.ConnectDsa();
    // When the connection fails, the texts of any boxes the program showed become the reason.
    if (!app_->instruments->sessions.AnalyzerConnected) {
        problems_ << QStringLiteral("the analyzer did not connect over LAN: ") +
                         dialogs_->Texts().join(" | ");
        return false;
    }

    const QString segments = folder_.path() + QStringLiteral("/soak.seg");
    if (!WriteSegmentFile(segments)) {
        problems_ << QStringLiteral("the segment file was not written");
        return false;
    }
    app_->measurement->segmentOps.LoadSegmentFile(SegmentTableId::Set1Segments, segments);
    // The count of loaded rows must equal the count written; otherwise loading failed, and the
    // shown boxes tell why.
    if (app_->measurement->tables.Working(1).Count != options_.segments) {
        problems_ << QStringLiteral("the segments did not load: ") + dialogs_->Texts().join(" | ");
        return false;
    }
    // A limit that the comb's first lines, the clock harmonics and the carrier cross.
    ChartSeries& limit = app_->chart.Series(ChartRole::Lim1);
    limit.Clear();
    // Both x values are in kHz: the line runs from 150 kHz at 50 to 1,000,000 kHz at 45.
    limit.AddXY(kStartHz / 1000, 50);
    limit.AddXY(kStopHz / 1000, 45);

    // Every peak re-measured after each pass, ignoring drift.
    app_->core.settings.Remeasure_All_Peaks = true;
    windows_->runStrip->Widget()
        ->findChild<QCheckBox*>(QStringLiteral("CheckBox35"))
        ->setChecked(true);  // "ND"
    // Boxes shown while starting are dropped, so they are not charged to pass 1.
    dialogs_->ClearRecords();
    return true;
}

// Posted events are delivered first, so boxes they raise are caught. Only Message records count as
// problems, tagged with the step. The records are then cleared, so each step sees only its own.
void SoakRun::TakeDialogs(SoakPass& result, const char* step) {
    ReturnToEventLoop();
    for (const DialogRecord& record : dialogs_->Records()) {
        if (record.type != DialogRecord::Type::Message) continue;
        result.problems << QStringLiteral("%1: box \"%2\"").arg(QLatin1String(step), record.text);
    }
    dialogs_->ClearRecords();
}

// The checks after the click expect the run to have ended by the time the click and its posted
// events are done. Play must be enabled again, RunActive false, and Raw1 must hold at least 600
// points per segment (14,400 for 24).
void SoakRun::Play(SoakPass& result) {
    auto* play = windows_->runStrip->Widget()->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    play->click();
    TakeDialogs(result, "play");
    const MessagePanel& panel = MainMessagePanel();
    // The whole panel is scanned, so with clearMessages off a red line from an earlier pass is
    // reported again.
    for (const MessageLine& line : panel.Lines())
        if (line.colour == kMessageRed) result.problems << QStringLiteral("red line: ") + line.text;
    if (!play->isEnabled()) result.problems << QStringLiteral("Play stays disabled");
    if (app_->core.runFlags.RunActive) result.problems << QStringLiteral("the run is still active");
    result.rawPoints = app_->chart.Series(ChartRole::Raw1).Count();
    const PeakSetResults& set1 = app_->measurement->peakResults.Set(1);
    result.peaks = set1.peakLines.size();
    result.remeasured = set1.qpLines.size();
    if (result.rawPoints < options_.segments * 600)
        result.problems << QStringLiteral("only %1 raw points").arg(result.rawPoints);
    if (result.peaks == 0) result.problems << QStringLiteral("no peaks");
    if (result.remeasured == 0) result.problems << QStringLiteral("no peak re-measured");
}

void SoakRun::SaveChartFile(SoakPass& result) {
    const QString path = OutFolder() + QStringLiteral("/soak.drw");
    // The path is queued before the menu action, so the save dialog can take it.
    dialogs_->QueueFileName(path);
    windows_->mainWindow->MenuAction(QStringLiteral("chartonly2"))->trigger();
    TakeDialogs(result, "chart file");
    result.chartFileBytes = QFileInfo(path).size();
    // A missing file reads as size 0, so it is reported too.
    if (result.chartFileBytes <= 0) result.problems << QStringLiteral("no chart file");
}

void SoakRun::ExportCsv(SoakPass& result) {
    const QString path = OutFolder() + QStringLiteral("/soak.csv");
    windows_->mainWindow->MenuAction(QStringLiteral("SaveasCSV1"))->trigger();
    // The export menu action brings up Form10, where the four boxes are ticked before Button1
    // exports with the queued path.
    QWidget& form10 = *windows_->Window(QStringLiteral("Form10"));
    for (const char* box : {"CheckBox4", "CheckBox1", "CheckBox2", "CheckBox13"})
        form10.findChild<QCheckBox*>(QLatin1String(box))->setChecked(true);
    dialogs_->QueueFileName(path);
    form10.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    form10.hide();
    TakeDialogs(result, "CSV export");
    QFile file(path);
    // csvLines stays 0 when the file cannot be read, which the check below then reports.
    if (file.open(QIODevice::ReadOnly)) result.csvLines = file.readAll().count('\n');
    // A header line, then one line per point of the longest column.
    if (result.csvLines < app_->chart.Series(ChartRole::Set1).Count())
        result.problems << QStringLiteral("the CSV file holds %1 lines").arg(result.csvLines);
}

void SoakRun::ReturnToEventLoop() {
    // Between two user actions the program is back in Qt's event loop, which delivers what the
    // action posted (queued signals, deferred deletes); without it they would pile up here.
    QApplication::sendPostedEvents();
    // sendPostedEvents() with no type does not deliver DeferredDelete events, so they are asked
    // for explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

SoakPass SoakRun::RunPass(int pass) {
    SoakPass result;
    result.pass = pass;
    if (options_.clearMessages) MainMessagePanel().ClearMessages();
    // The test harness's own records would grow for ever: the simulator's command log, the
    // virtual clock's wait log.
    instrument_->ClearCommandLog();
    waits_->pump.ClearLog();
    result.rssStartKb = ResidentKb();
    Play(result);
    if (options_.chartFile) SaveChartFile(result);
    if (options_.csvExport) ExportCsv(result);
    result.messageLines = MainMessagePanel().MessageCount();
    result.rssEndKb = ResidentKb();
    // mallinfo2's uordblks counts allocated heap bytes; divided by 1024 it gives kB.
    result.heapEndKb = static_cast<long>(mallinfo2().uordblks / 1024);
    return result;
}

}  // namespace quorvel
