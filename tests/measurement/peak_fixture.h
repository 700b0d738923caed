/*
 * Builds the measurement contexts with no windows and no instrument, for the peak-list tests.
 * Members are declared in dependency order: MeasurementContext m takes core, in, chart and editor,
 * so it is built after them. SetUp then attaches the headless views, the recording chart marks and
 * the beeper. Tests fill the limit and raw series with the static helpers, then call Evaluate.
 * EvaluatePumpedBy runs the same evaluation, with a caller's pump taking the events it dispatches.
 */
#pragma once

// The peak lists on their own contexts, without windows and without an instrument: virtual
// time, scripted boxes, a recording chart overlay and the headless peak-list view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_panel.h"
#include "core/virtual_clock.h"
#include "datafiles/editor_state.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "run_fixture.h"

namespace quorvel {

// Every mark drawn, as text.
class RecordingMarks : public ChartMarkDrawing {
  public:
    // Each mark is appended as text in the order it is drawn, so tests can compare whole
    // sequences.
    std::vector<std::string> marks;
    void DrawPeakMark(int number, const QColor& colour, double khz, double level) override {
        marks.push_back(QStringLiteral("peak %1 %2 %3 %4")
                            .arg(number)
                            .arg(colour.name())
                            .arg(khz)
                            .arg(level)
                            .toStdString());
    }
    void DrawRemeasureMark(const QColor& colour, double khz, double level) override {
        marks.push_back(QStringLiteral("qp %1 %2 %3").arg(colour.name()).arg(khz).arg(level).toStdString());
    }
    void DrawFreqMark(const QString& label, const QColor&, Qt::PenStyle style, double khz,
                      double level) override {
        // The colour is ignored here. The frequency is written with 3 decimals and the level with
        // 2, and any pen style other than Qt::DashLine is recorded as "solid".
        marks.push_back(QStringLiteral("freq '%1' %2 %3 %4")
                            .arg(label)
                            .arg(style == Qt::DashLine ? "dash" : "solid")
                            .arg(khz, 0, 'f', 3)
                            .arg(level, 0, 'f', 2)
                            .toStdString());
    }
    void DrawPeakCrosshair(double khz, double level) override {
        marks.push_back(QStringLiteral("cross %1 %2").arg(khz).arg(level).toStdString());
    }
};

class PeakFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Messages left over from an earlier test would otherwise show in this one. The '.'
        // separator makes formatted numbers match expected texts such as "150.50".
        MainMessagePanel().ClearMessages();
        SetDecimalSeparator(QLatin1Char('.'));
        m.view.Set(&view);
        m.peakView.Set(&peakView);
        m.chartMarks.Set(&marks);
        m.beeper.Set(&beeper);
        // A cap of 6 is set for each test; a test that needs a different count overrides it.
        core.settings.MaxPeaks = 6;
    }

    PeakListsImpl& Peaks() { return m.peakLists; }
    PeakSetResults& Results(int set) { return m.peakResults.Set(set); }

    static void Fill(ChartSeries& series, const std::vector<std::pair<double, double>>& points) {
        series.Clear();
        for (const auto& [x, y] : points) series.AddXY(x, y);
    }
    // A flat limit from..to kHz.
    void Limit(int role, double level, double from = 0, double to = 1e7) {
        // Two points at the same level make the limit flat over from..to. The default 0..1e7
        // covers every trace the helpers build.
        Fill(chart.Series(role), {{from, level}, {to, level}});
    }
    // Raw points at x = start, start + step, ... with the given levels.
    void Raw(int set, const std::vector<double>& levels, double start = 1000, double step = 10) {
        // Set 1 writes Raw1 and every other set number writes Raw2. For example, levels {40, 60}
        // with the defaults give (1000, 40) and (1010, 60).
        ChartSeries& raw = chart.Series(set == 1 ? ChartRole::Raw1 : ChartRole::Raw2);
        raw.Clear();
        for (std::size_t i = 0; i < levels.size(); ++i)
            raw.AddXY(start + step * static_cast<double>(i), levels[i]);
    }
    void Evaluate(int set = 1) {
        // The request pairs the set with its own limit role: Lim1 for set 1, Lim2 otherwise.
        Peaks().EvaluatePeaks(Peaks().RequestFor(set, set == 1 ? ChartRole::Lim1 : ChartRole::Lim2, true));
    }
    // Evaluate with `pump` (on `clock`) handling the events the evaluation pumps.
    void EvaluatePumpedBy(VirtualClock& clock, EventPump& pump, int set = 1) {
        Waits waits(clock, pump);
        // The previous waits are restored after the call, so later calls in the same test go back
        // to the fixture's virtual time.
        Waits* previous = SetAppWaits(&waits);
        Evaluate(set);
        SetAppWaits(previous);
    }

    VirtualWaits time;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    CoreContext core;
    InstrumentContext in{core, MainMessagePanel()};
    ChartModel chart;
    EditorState editor;
    // This member must stay declared after core, in, chart and editor. Members are constructed in
    // declaration order, so moving it earlier would hand it unbuilt objects.
    MeasurementContext m{core, in, chart, editor};
    FakeRunView view;
    HeadlessPeakListView peakView;
    RecordingMarks marks;
    RecordingBeeper beeper;
};

}  // namespace quorvel
