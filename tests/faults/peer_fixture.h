#pragma once

// The GPS module, relay box and signal generator behind the simulated VISA library, and the RF
// coverage mode reading its fixes through the connection window's RD RMC, on virtual time. The
// coverage mode's analyzer is a scripted stand-in: the faults under test are the GPS module's.

#include <QFile>

#include "applications/coverage_links.h"
#include "applications/coverage_mode.h"
#include "core/core_context.h"
#include "core/date_time_separators.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "tests/applications/coverage_fakes.h"
#include "tests/instruments/device_fixture.h"

namespace quorvel {

// The GPS reading's timer stop reaches the coverage mode, as the main window's events do.
struct CoverageTimerStop : NoInstrumentIoEvents {
    void StopCoverageTimer() override {
        ++stops;
        if (mode) mode->StopTimer();
    }
    CoverageMode* mode = nullptr;
    int stops = 0;
};

class PeerFaultsTest : public SimDeviceTest {
  protected:
    static constexpr const char* kGpsPort = "ASRL2::INSTR";
    static constexpr const char* kRelayPort = "ASRL3::INSTR";

    void SetUp() override {
        SimDeviceTest::SetUp();
        BuildMessageCatalogue();
        SetDecimalSeparator(QLatin1Char('.'));
        SetDateSeparator(QLatin1Char('/'));
        SetTimeSeparator(QLatin1Char(':'));
        ASSERT_TRUE(QDir(dataRoot.path()).mkpath(QStringLiteral("out")));
        core.paths = BuildDataPaths(dataRoot.path(), dataRoot.path());
        mode.SetAnalyzer(&analyzer);
        mode.SetGps(&coverageGps);
        mode.SetTimer(&timer);
        mode.SetDateTimeTexts(&clockTexts);
        controller.SetCoverageFrame(&mode);
        timerStop.mode = &mode;
        io.SetEvents(&timerStop);
        const char* rows[][2] = {
            {"Freq A[Hz]", "140000000"}, {"Freq B[Hz]", "none"},    {"Freq C[Hz]", "none"},
            {"High[dBm]", "-10"},        {"Low[dBm]", "-110"},      {"Cable Cor", "none"},
            {"Amp Cor", "none"},         {"Ant Cor", "none"},       {"Detector", "POS"},
            {"Sweep [ms]", "auto"},      {"RBW [Hz]", "9000"},      {"DriftSpan n*RBW [Hz]", "20000"},
            {"PreAmp", "off"},           {"Attenuator [dB]", "10"},
        };
        mode.Rows().Clear();
        for (const auto& row : rows)
            mode.Rows().AppendRow(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]));
    }

    // Connect GPS on the module behind kGpsPort.
    void ConnectGps() {
        ChooseSerialKind(kGpsSerial, "COM2 (/dev/ttyUSB1)");
        controller.ConnectGps();
    }
    // The coverage log's lines (header first), as on disk.
    QStringList CoverageLines() const {
        QFile file(mode.LogPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    QStringList Boxes() { return dialogs.Texts(); }

    CoreContext core;
    CoverageMode mode{core};
    FakeCoverageAnalyzer analyzer;
    ConnectionCoverageGps coverageGps{controller, sessions};
    FakeCoverageTimer timer;
    FixedDateTime clockTexts;
    CoverageTimerStop timerStop;
};

}  // namespace quorvel
