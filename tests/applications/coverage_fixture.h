/*
 * Builds a CoverageMode on its own for each test, with no real devices. SetUp loads the message
 * catalogue, sets the decimal, date and time separators, makes an "out" folder under a temporary
 * root and points the core's data paths there. It then wires the fake analyzer, GPS, timer, view
 * and clock into the mode. The GPS fake writes each fix back into the mode through gps.frame, so
 * that pointer must be set before any tick reads a fix. Out, ReadOut and KmlFiles look into that
 * folder, and Ticks calls the timer handler directly instead of waiting on a real timer.
 */
#pragma once

// The RF coverage mode built on its own with the partners of coverage_fakes.h, a temporary data
// root and virtual time.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/core_context.h"
#include "core/date_time_separators.h"
#include "core/message_catalogue.h"
#include "core/virtual_clock.h"
#include "coverage_fakes.h"
#include "platform/dialogs/scripted_dialogs.h"

namespace quorvel {

class CoverageFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildMessageCatalogue();
        // The separators are global and FakeCoverageGps::ReadFix switches the decimal one to ',',
        // so each test starts again from '.', '/' and ':'.
        SetDecimalSeparator(QLatin1Char('.'));
        SetDateSeparator(QLatin1Char('/'));
        SetTimeSeparator(QLatin1Char(':'));
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("out")));
        core.paths = BuildDataPaths(root.path(), root.path());
        mode.SetAnalyzer(&analyzer);
        mode.SetGps(&gps);
        mode.SetTimer(&timer);
        mode.SetView(&view);
        mode.SetDateTimeTexts(&clock);
        gps.frame = &mode;
        FillRows();
        // One default fix, repeated by the fake on every read; its speed "30,5" is written with a
        // comma.
        gps.fixes = {
            {QStringLiteral("48.1234567890"), QStringLiteral("11.5000000000"), QStringLiteral("30,5")}};
    }

    void FillRows() {
        const char* rows[][2] = {
            {"Freq A[Hz]", "140000000"}, {"Freq B[Hz]", "146000000"}, {"Freq C[Hz]", "148000000"},
            {"High[dBm]", "-10"},        {"Low[dBm]", "-110"},        {"Cable Cor", "none"},
            {"Amp Cor", "none"},         {"Ant Cor", "none"},         {"Detector", "POS"},
            {"Sweep [ms]", "auto"},      {"RBW [Hz]", "9000"},        {"DriftSpan n*RBW [Hz]", "20000"},
            {"PreAmp", "off"},           {"Attenuator [dB]", "10"},
        };
        mode.Rows().Clear();
        for (const auto& row : rows)
            mode.Rows().AppendRow(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]));
    }

    QString Out(const QString& name) const { return root.path() + QStringLiteral("/out/") + name; }
    QByteArray ReadOut(const QString& name) const {
        QFile f(Out(name));
        // A missing or unreadable file gives an empty array, so a test comparing contents fails on
        // an empty result instead of stopping.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList KmlFiles() const {
        return QDir(root.path() + QStringLiteral("/out")).entryList({QStringLiteral("*.kml")}, QDir::Files);
    }
    // Start, n ticks.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) mode.Timer3Timer();
    }

    // These members come before mode, so the waits, dialogs and data root exist while the mode is
    // built and are destroyed after it.
    VirtualWaits waits;
    ScriptedDialogs dialogs;
    ScopedAppDialogs scopedDialogs{dialogs};
    QTemporaryDir root;
    CoreContext core;
    CoverageMode mode{core};
    FakeCoverageAnalyzer analyzer;
    FakeCoverageGps gps;
    FakeCoverageTimer timer;
    RecordingCoverageView view;
    FixedDateTime clock;
};

}  // namespace quorvel
