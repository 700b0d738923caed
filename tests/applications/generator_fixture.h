#pragma once

// The generator panel against the simulated analyzer or signal generator, on virtual time: the
// commands the peer received with the waits merged in, the boxes shown, the error boxes and the
// Mode entries.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "applications/generator_boxes.h"
#include "applications/generator_panel.h"
#include "applications/signal_source.h"
#include "core/core_context.h"
#include "core/message_panel.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "tests/instruments/commands_fixture.h"

namespace quorvel {

// The Mode entries as the panel's actions hold the signal source ("Generator" stays enabled).
class RecordedModeMenu : public SourceModeMenu {
  public:
    void SetModeEntriesEnabled(bool entries, bool generatorEntry) override {
        calls.push_back(entries);
        EXPECT_TRUE(generatorEntry);
    }
    std::vector<bool> calls;
};

class GeneratorSim : public CommandsTest {
  protected:
    void SetUp() override {
        CommandsTest::SetUp();
        panel.Source().Work().SetMenu(&menu);
        core.state.AppMode = 3;
    }

    // The analyzer's tracking generator is the source.
    void UseAnalyzer(const Device& device, TrackingGeneratorLimitsRec limits = {-20, 0, 9000, 1500000000LL}) {
        Prepare(device, {}, {});
        state.TrackingGeneratorLimits = limits;
    }
    // The signal generator is the source; no analyzer link.
    void UseGenerator(GeneratorLimitsRec limits = {-110, 20, 9000, 1500000000LL}) {
        CaseFlags flags;
        flags.connected = false;
        flags.generator = true;
        Prepare(dev::Dsa815, flags, {});
        state.GeneratorFamily = kGeneratorSiglentSsg;
        state.GeneratorLimits = limits;
    }
    void Set(const char* box, const char* text) {
        panel.EditText(QString::fromLatin1(box), QString::fromUtf8(text));
    }
    QString Box(const char* box) const { return panel.Text(QString::fromLatin1(box)); }
    bool Red(const char* box) const { return panel.Box(QString::fromLatin1(box)).red; }

    // The log after the source set-up (everything from the first command that names `from`).
    std::vector<std::string> LogFrom(const std::string& from) {
        auto log = GoldenLog();
        auto it =
            std::find_if(log.begin(), log.end(), [&](const std::string& s) { return s.rfind(from, 0) == 0; });
        return {it, log.end()};
    }
    // The commands that start with `prefix`, without it.
    std::vector<std::string> Sent(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& s : GoldenLog())
            if (s.rfind(prefix, 0) == 0) out.push_back(s.substr(prefix.size()));
        return out;
    }
    // The merged log from position `mark` on (the log only grows).
    std::vector<std::string> Since(size_t mark) {
        const auto log = GoldenLog();
        return {log.begin() + static_cast<std::ptrdiff_t>(std::min(mark, log.size())), log.end()};
    }
    void ClickAt(quint32 tick, int n) {
        pump_.At(tick, [this, n] { panel.GeneratorButtonClick(n); });
    }
    QStringList BoxTexts() const { return dialogs.Texts(); }

    CoreContext core;
    SignalSource source{SignalSourceLinks{core.state.SourceLimits, sessions, state, commands, core.runFlags}};
    GeneratorPanel panel{core, source};
    RecordedModeMenu menu;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
};

}  // namespace quorvel
