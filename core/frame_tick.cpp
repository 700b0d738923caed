/*
 * Runs one timer tick: it finishes the start-up and builds the texts the window shows. Tick works
 * through the pending flags in the shared AppState and FrameState in a fixed order: style,
 * generator link, last project, language and window, missing file, start-up buttons. It clears
 * each flag before acting on it. It then advances the connection counter and counts down the
 * remaining seconds. Last, it formats panels 5, 8 and 9 and the time-left label through the free
 * helpers.
 */
#include "core/frame_tick.h"

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

// A field width of 2 pads but never cuts, so 5 reads "05" and 125 stays "125".
QString TwoDigits(qint64 n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

int StartupLanguageColumn(const QString& language) {
    if (language == QLatin1String("CN")) return 3;
    if (language == QLatin1String("DE")) return 4;
    if (language == QLatin1String("IT")) return 5;
    if (language == QLatin1String("FR")) return 6;
    return 0;
}

QString SettingsPanelText(const StatusSettingsFields& f) {
    struct Part {
        const QString& value;
        const char* prefix;
        const char* suffix;
    };
    const Part parts[] = {
        {f.start, "L:", "Hz "}, {f.stop, "R:", "Hz "}, {f.center, "C:", "Hz "},  {f.span, "Sp:", "Hz "},
        {f.bw, "Bw:", "Hz "},   {f.Det, "", " "},      {f.sweep, "Sw:", "sec "}, {f.preamp, "PA:", " "},
        {f.att, "ATT:", "dB "}, {f.imp, "", "\u03a9"},
    };
    QString text;
    // Empty fields are dropped with their prefix and unit; start "100" and bw "10k" alone give
    // "L:100Hz Bw:10kHz ".
    for (const Part& part : parts) {
        if (part.value.isEmpty()) continue;
        text += QString::fromUtf8(part.prefix) + part.value + QString::fromUtf8(part.suffix);
    }
    return text;
}

QString ClockPanelText(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss "));
}

QString RemainingTimeText(int seconds) {
    // Hours are not taken modulo 24: 90061 seconds give 25, 1 and 1, so "25:01:01".
    const qint64 s = qMax(seconds, 0);
    return TwoDigits(s / 3600) + QLatin1Char(':') + TwoDigits(s / 60 % 60) + QLatin1Char(':') +
           TwoDigits(s % 60);
}

FrameTickDisplay FrameTick::Tick() {
    AppState& state = ctx_.state;
    const Settings& settings = ctx_.settings;
    FrameState& frame = ctx_.frame;
    InstrumentLink& instruments = *ctx_.instruments;

    if (frame.StyleChanged) {
        frame.StyleChanged = false;
        view_.ShowOptionsWindow();
    }

    const bool generator = instruments.GeneratorConnected();
    // The panel hears only of a change; since GeneratorLinkSeen starts true, a generator missing
    // at start disables the boxes on the first tick.
    if (generator != frame.GeneratorLinkSeen) {
        frame.GeneratorLinkSeen = generator;
        ctx_.generatorPanel->ApplyGeneratorLink(generator);
    }

    // The last project is loaded before the language is applied and before the window shows. The
    // first tick ends the start-up: it finds the project's files in the start-up's listing of the
    // data folders, which is then forgotten.
    const bool firstTick = state.StartupLanguagePending;
    // firstTick is read before StartupLanguagePending is cleared below, so Resume and Release
    // bracket the project load only on the first tick.
    if (firstTick) ctx_.files.Resume();
    if (state.LoadLastProjPending) {
        state.LoadLastProjPending = false;
        // AutoLoadActive is true only while the two loads run.
        frame.AutoLoadActive = true;
        ctx_.projects->LoadLastProject();
        ctx_.projects->CopySegments(settings.Ena_RTSA);
        frame.AutoLoadActive = false;
    }
    if (firstTick) ctx_.files.Release();

    if (state.StartupLanguagePending) {
        state.StartupLanguagePending = false;
        if (const int column = StartupLanguageColumn(settings.Language); column > 0)
            ctx_.language->ApplyLanguage(column);
        view_.ShowMainWindow();
    }

    if (frame.MissingFilePending) {
        frame.MissingFilePending = false;
        dialogs_.MessageDlg(MessageText(20) + QLatin1Char('\r') + frame.MissingFileName, DialogKind::Error,
                            buttons::kOk);
    }

    if (state.StartupButtonsPending) {
        state.StartupButtonsPending = false;
        view_.EnableStartupButtons();
    }

    // The counter stands still in the other modes and with the option off.
    if (state.AppMode == 1 && settings.Check_Connection) {
        // The counter runs 0 to 14, so the check fires once every 15 ticks in mode 1 with the
        // option on, and only with the analyzer connected.
        frame.ConnectionCheckCounter = (frame.ConnectionCheckCounter + 1) % kConnectionCheckPeriod;
        if (frame.ConnectionCheckCounter == kConnectionCheckPeriod - 1 && instruments.AnalyzerConnected())
            instruments.CheckConnection();
    }

    FrameTickDisplay display;
    display.settingsPanel = SettingsPanelText(instruments.LastAnalyzerSettings());
    display.serialPanel = instruments.AnalyzerSerialNumber();
    display.clockPanel = ClockPanelText(view_.CurrentTime());

    // The count stops at 0 and stands still during a pause request; the text is still rebuilt
    // every tick.
    if (frame.RemainingSeconds >= 1 && !ctx_.runFlags.PauseRequested) --frame.RemainingSeconds;
    display.timeLeft = RemainingTimeText(frame.RemainingSeconds);
    return display;
}

}  // namespace quorvel
