#include "core/frame_tick.h"

#include "core/message_catalogue.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

QString TwoDigits(qint64 n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

FrameState& TheFrameState() {
    static FrameState state;
    return state;
}

RunFlags& TheRunFlags() {
    static RunFlags flags;
    return flags;
}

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
    const qint64 s = qMax(seconds, 0);
    return TwoDigits(s / 3600) + QLatin1Char(':') + TwoDigits(s / 60 % 60) + QLatin1Char(':') +
           TwoDigits(s % 60);
}

FrameTickDisplay FrameTick::Tick() {
    if (frame_.StyleChanged) {
        frame_.StyleChanged = false;
        hooks_.ShowOptionsWindow();
    }

    const bool generator = hooks_.GeneratorConnected();
    if (generator != frame_.GeneratorLinkSeen) {
        frame_.GeneratorLinkSeen = generator;
        hooks_.ApplyGeneratorLink(generator);
    }

    // The last project is loaded before the language is applied and before the window shows.
    if (state_.LoadLastProjPending) {
        state_.LoadLastProjPending = false;
        frame_.AutoLoadActive = true;
        hooks_.LoadLastProject();
        hooks_.CopySegments(settings_.Ena_RTSA);
        frame_.AutoLoadActive = false;
    }

    if (state_.StartupLanguagePending) {
        state_.StartupLanguagePending = false;
        if (const int column = StartupLanguageColumn(settings_.Language); column > 0)
            hooks_.ApplyLanguage(column);
        hooks_.ShowMainWindow();
    }

    if (frame_.MissingFilePending) {
        frame_.MissingFilePending = false;
        dialogs_.MessageDlg(MessageText(20) + QLatin1Char('\r') + frame_.MissingFileName, DialogKind::Error,
                            buttons::kOk);
    }

    if (state_.StartupButtonsPending) {
        state_.StartupButtonsPending = false;
        hooks_.EnableStartupButtons();
    }

    // The counter stands still in the other modes and with the option off.
    if (state_.AppMode == 1 && settings_.Check_Connection) {
        frame_.ConnectionCheckCounter = (frame_.ConnectionCheckCounter + 1) % kConnectionCheckPeriod;
        if (frame_.ConnectionCheckCounter == kConnectionCheckPeriod - 1 && hooks_.AnalyzerConnected())
            hooks_.CheckConnection();
    }

    FrameTickDisplay display;
    display.settingsPanel = SettingsPanelText(hooks_.LastAnalyzerSettings());
    display.serialPanel = hooks_.AnalyzerSerialNumber();
    display.clockPanel = ClockPanelText(hooks_.CurrentTime());

    if (frame_.RemainingSeconds >= 1 && !flags_.PauseRequested) --frame_.RemainingSeconds;
    display.timeLeft = RemainingTimeText(frame_.RemainingSeconds);
    return display;
}

}  // namespace quorvel
