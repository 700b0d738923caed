#pragma once

// Partners of the RF coverage mode for tests: a scripted analyzer, a scripted GPS module that
// writes its fixes the way RD RMC does, a recording timer and view, a fixed clock.

#include <QDateTime>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "applications/coverage_mode.h"
#include "core/decimal_separator.h"

namespace quorvel {

struct FakeCoverageAnalyzer : CoverageAnalyzer {
    bool connected = true;
    int family = 1;
    bool continuousReading = false;
    QString sweepTime = QStringLiteral("0.1");
    // Marker replies in order; "-50" once they run out. A reply "?" reads as no number.
    std::deque<QString> readings;
    QStringList commands;
    // Runs inside the sweep-time query (a tick firing during the sweep wait is scripted there).
    std::function<void()> duringSweep;

    bool Connected() override { return connected; }
    int Family() override { return family; }
    bool ContinuousReading() override { return continuousReading; }
    void PresetAnalyzer(const QString& m) override { commands << "preset " + m; }
    void InitAnalyzerSpectrum() override { commands << "spectrum"; }
    void SetAnalyzerCenterFrequency(const QString& f) override { commands << "centre " + f; }
    void SetAnalyzerSpan(const QString& s) override { commands << "span " + s; }
    void SetAnalyzerRbw(const QString& b) override { commands << "rbw " + b; }
    void SetAnalyzerAttenuation(const QString& a) override { commands << "att " + a; }
    void SetAnalyzerPreamp(const QString& w) override { commands << "preamp " + w; }
    void SetAnalyzerDetector(const QString& w, int t, const QString& m) override {
        commands << QStringLiteral("detector %1 %2 %3").arg(w).arg(t).arg(m);
    }
    void SetAnalyzerSweepTimeText(const QString& t) override { commands << "sweep " + t; }
    void SetAnalyzerMarker1(const QString& f) override { commands << "marker1 " + f; }
    void SetAnalyzerContinuousOn() override { commands << "cont on"; }
    void SetAnalyzerContinuousOff() override { commands << "cont off"; }
    void StartAnalyzerSingleSweep() override { commands << "single"; }
    void QueryAnalyzerSweepTime(QString& reply) override {
        commands << "sweep?";
        reply = sweepTime;
        if (duringSweep) duringSweep();
    }
    bool ReadAnalyzerMarkerLevel(QString& level) override {
        commands << "marker?";
        level = QStringLiteral("-50");
        if (!readings.empty()) {
            level = readings.front();
            readings.pop_front();
        }
        if (level == QLatin1String("?")) {
            level.clear();
            return false;
        }
        return true;
    }
};

struct CoverageFix {
    QString lat, lon, speed;
    bool valid = true;
};

// Writes each fix into the frame's side of the mode as RD RMC does; repeats the last one.
struct FakeCoverageGps : CoverageGps {
    CoverageFixFrame* frame = nullptr;
    bool connected = true;
    std::vector<CoverageFix> fixes;
    size_t next = 0;
    int reads = 0;

    bool Connected() override { return connected; }
    void ReadFix() override {
        ++reads;
        CoverageFix fix;
        if (!fixes.empty()) fix = fixes[std::min(next++, fixes.size() - 1)];
        frame->SetFixField(FixField::LonDec, fix.lon);
        frame->SetFixField(FixField::LatDec, fix.lat);
        frame->SetFixField(FixField::Utc, QStringLiteral("051044.00"));
        frame->SetFixStatus(fix.valid ? QStringLiteral("fix") : QStringLiteral("nofix"), fix.valid);
        frame->SetFixField(FixField::Date, QStringLiteral("131226"));
        frame->SetFixField(FixField::NS, QStringLiteral("N"));
        frame->SetFixField(FixField::EW, QStringLiteral("E"));
        frame->SetFixField(FixField::SpeedKmh, fix.speed);
        SetDecimalSeparator(QLatin1Char(','));
    }
};

struct FakeCoverageTimer : CoverageTimer {
    bool enabled = false;
    int interval = 0;
    int starts = 0;
    void Start(int ms) override {
        enabled = true;
        interval = ms;
        ++starts;
    }
    void Stop() override { enabled = false; }
};

struct RecordingCoverageView : NoCoverageView {
    std::vector<std::pair<int, int>> beeps;
    void Beep(int f, int ms) override { beeps.emplace_back(f, ms); }
};

// 13 December 2026 05:10:44, day.month.year.
struct FixedDateTime : DateTimeTexts {
    QDateTime now{QDate(2026, 12, 13), QTime(5, 10, 44)};
    QDateTime Now() override { return now; }
    QString ShortDateFormat() override { return QStringLiteral("dd/MM/yyyy"); }
    QString LongTimeFormat() override { return QStringLiteral("HH:mm:ss"); }
};

}  // namespace quorvel
