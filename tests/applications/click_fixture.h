#pragma once

// The click-rate mode built on its own: the instrument objects it works with (no VISA library
// loaded unless a test loads one), a view that records what the window would show, a clock on
// virtual time and frames written as bytes.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "applications/click_list.h"
#include "applications/click_rate_mode.h"
#include "core/message_panel.h"
#include "core/run_flags.h"
#include "core/settings.h"
#include "core/virtual_clock.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/instrument_state.h"
#include "instruments/sessions.h"
#include "instruments/visa_binding.h"
#include "platform/dialogs/scripted_dialogs.h"

#include <ostream>

// QString in failure messages ("<< line").
inline std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << text.toStdString();
}

namespace quorvel {

inline QByteArray Float32(float value, bool bigEndian) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = char((bits >> (bigEndian ? (3 - i) * 8 : i * 8)) & 0xFF);
    return bytes;
}

// "#" + d + the byte count in d digits + the floats + the terminator.
inline QByteArray Block(const std::vector<float>& values, bool bigEndian, int digits = 9,
                        const QByteArray& terminator = "\n") {
    QByteArray data;
    for (float v : values) data += Float32(v, bigEndian);
    return "#" + QByteArray::number(digits) + QByteArray::number(data.size()).rightJustified(digits, '0') +
           data + terminator;
}

// A click list whose growth fails on demand, as when the memory runs out.
class TestClickList : public TMyClickList {
  public:
    int failAfter = -1;  // appends that still succeed; negative: never fail

  protected:
    void Append(const clicks& value) override {
        if (failAfter == 0) throw std::bad_alloc();
        if (failAfter > 0) --failAfter;
        TMyClickList::Append(value);
    }
};

// Everything the window would show, in order.
class RecordingClickView : public ClickRateView {
  public:
    void AddClickLine(const QString& line) override { lines << line; }
    void ClearClickLines() override { lines.clear(); }
    void ShowStartTime(const QString& text) override { startTime = text; }
    void ShowStopTime(const QString& text) override { stopTime = text; }
    void ShowDuration(const QString& text) override { duration = text; }
    void ShowFrames(const QString& text) override {
        frames << text;
        if (onPass) onPass(static_cast<int>(frames.size()));
    }
    void ShowCounters(const ClickRateCounters& c) override { counters = c; }
    void RepaintChart() override { ++repaints; }

    QStringList lines;
    QString startTime, stopTime, duration;
    QStringList frames;
    ClickRateCounters counters;
    int repaints = 0;
    // Called after each pass of the loop with the number of passes so far.
    std::function<void(int)> onPass;
};

// 13.12.2026 05:10:00 plus the virtual time.
inline QDateTime VirtualNow(const VirtualClock& clock) {
    return QDateTime(QDate(2026, 12, 13), QTime(5, 10, 0))
        .addMSecs(const_cast<VirtualClock&>(clock).TickMs());
}

class ClickModeFixture : public ::testing::Test {
  protected:
    // A window made by a derived fixture replaces the recording view as it sets itself.
    ClickModeFixture() { mode.SetView(&view); }

    void SetUp() override {
        MainMessagePanel().ClearMessages();
        MainMessagePanel().SetClickRatePanel(&clickRatePanel);
        mode.Clock().SetNowSource([this] { return VirtualNow(waits.clock); });
        mode.Clock().SetFormats(QStringLiteral("dd.MM.yyyy"), QStringLiteral("hh:mm:ss"));
    }
    void TearDown() override { MainMessagePanel().SetClickRatePanel(nullptr); }

    // The state Play leaves before its loop, without an analyzer.
    void StartAt(int sweepPoints, int sweepMs, int limit) {
        state.SweepPoints = sweepPoints;
        mode.ClickRateState.sweep = sweepMs;
        mode.ClickRateState.limit = limit;
        mode.ClickRateState.time = mode.Clock().Now();
        mode.SetClassBounds();
    }

    // A frame of `n` samples at `floor` with the given samples set.
    static std::vector<float> Frame(int n, float floor,
                                    std::initializer_list<std::pair<int, float>> set = {}) {
        std::vector<float> v(static_cast<std::size_t>(n), floor);
        for (const auto& [i, level] : set) v[static_cast<std::size_t>(i)] = level;
        return v;
    }
    // Samples first .. first + count - 1 at `level`.
    static void Raise(std::vector<float>& v, int first, int count, float level) {
        for (int i = first; i < first + count && i < static_cast<int>(v.size()); ++i)
            v[static_cast<std::size_t>(i)] = level;
    }

    void Feed(const std::vector<float>& levels, qint64 frame) {
        mode.ProcessFrame(Block(levels, false), mode.Series1(), kClickFrameColour, frame);
    }

    QStringList ClickRateTexts() const {
        QStringList texts;
        for (const MessageLine& line : clickRatePanel.Lines()) texts << line.text;
        return texts;
    }

    VirtualWaits waits;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    MessagePanel clickRatePanel;
    VisaLibrary visa;
    InstrumentSessions sessions{visa};
    InstrumentState state;
    Settings settings;
    InstrumentIo io{sessions, state, settings};
    AnalyzerCommandMemory memory;
    MeasurementSwitches switches;
    RunFlags flags;
    NullReceiverLink receiver;
    AnalyzerCommands commands{io, state, settings, memory, switches, flags, receiver};
    TestClickList clickList;
    ClickRateMode mode{ClickRateInstruments{sessions, io, state, commands, settings}, clickList};
    RecordingClickView view;
};

}  // namespace quorvel
