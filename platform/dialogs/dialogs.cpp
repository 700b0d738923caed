/*
 * Keeps the texts of message dialogs and the application's current Dialogs implementation, and
 * turns requests into fully specified dialogs. Caption and button texts come from one table keyed
 * by name, filled with English on first use and changeable by name through SetDialogText until
 * ResetDialogTexts restores it. The Dialogs in use is whichever one SetAppDialogs or the innermost
 * live ScopedAppDialogs installed, or a ScriptedDialogs when none is. Resolve fills every default
 * a MessageBoxRequest leaves open before a dialog is shown.
 */
#include "platform/dialogs/dialogs.h"

#include "platform/dialogs/scripted_dialogs.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <array>
#include <utility>

namespace quorvel {

namespace {

// The names listed here are the only ones SetDialogText accepts and DialogTextNames reports;
// ResetDialogTexts copies these texts back.
constexpr std::array<std::pair<const char*, const char*>, 17> kEnglishTexts{{
    {"SMsgDlgWarning", "Warning"},
    {"SMsgDlgError", "Error"},
    {"SMsgDlgInformation", "Information"},
    {"SMsgDlgConfirm", "Confirm"},
    {"SMsgDlgYes", "Yes"},
    {"SMsgDlgNo", "No"},
    {"SMsgDlgOK", "OK"},
    {"SMsgDlgCancel", "Cancel"},
    {"SMsgDlgHelp", "Help"},
    {"SMsgDlgHelpNone", "No help available"},
    {"SMsgDlgHelpHelp", "Help"},
    {"SMsgDlgAbort", "Abort"},
    {"SMsgDlgRetry", "Retry"},
    {"SMsgDlgIgnore", "Ignore"},
    {"SMsgDlgAll", "All"},
    {"SMsgDlgNoToAll", "No to All"},
    {"SMsgDlgYesToAll", "Yes to All"},
}};

// Built once, on the first call; SetDialogText edits it in place.
QHash<QString, QString>& Texts() {
    static QHash<QString, QString> texts = [] {
        QHash<QString, QString> t;
        for (const auto& [name, text] : kEnglishTexts)
            t.insert(QString::fromLatin1(name), QString::fromUtf8(text));
        return t;
    }();
    return texts;
}

const char* const kClipboardErrorEnglish = "Cannot open clipboard";

QString& ClipboardError() {
    static QString text = QString::fromLatin1(kClipboardErrorEnglish);
    return text;
}

// The one slot written by SetAppDialogs and by ScopedAppDialogs; nullptr means AppDialogs returns
// its ScriptedDialogs.
Dialogs*& Installed() {
    static Dialogs* installed = nullptr;
    return installed;
}

}  // namespace

// A text longer than the limit keeps its first limit minus one characters plus an ellipsis, so it
// stays at the limit. With a limit of 10, a 12-character text becomes 9 characters and "…". If the
// ninth is the first half of a surrogate pair, only 8 are kept.
QString ReadableText(const QString& text) {
    if (text.size() <= kReadableTextLength) return text;
    qsizetype keep = kReadableTextLength - 1;
    if (text.at(keep - 1).isHighSurrogate()) --keep;  // never half a character
    return text.left(keep) + QChar(0x2026);
}

ResolvedMessageBox Resolve(const MessageBoxRequest& request) {
    ResolvedMessageBox box;
    box.kind = request.kind;
    // An empty caption takes the kind's caption from the text table, or the application name for
    // Plain.
    box.caption = request.caption.isEmpty() ? DialogKindCaption(request.kind) : ReadableText(request.caption);
    box.text = ReadableText(request.text);
    // An empty button list becomes buttons::kOk, so the front() call below has a list to read.
    box.buttons = request.buttons.isEmpty() ? buttons::kOk : request.buttons;
    auto has = [&](DialogButton b) { return box.buttons.contains(b); };

    // The default is the requested button when the list has it, then the first of Ok, Yes and
    // Retry the list has, then the first button listed. For {Yes, No, Cancel} with no request, Yes
    // is the default.
    if (request.defaultButton != DialogButton::None && has(request.defaultButton))
        box.defaultButton = request.defaultButton;
    else if (has(DialogButton::Ok))
        box.defaultButton = DialogButton::Ok;
    else if (has(DialogButton::Yes))
        box.defaultButton = DialogButton::Yes;
    else if (has(DialogButton::Retry))
        box.defaultButton = DialogButton::Retry;
    else
        box.defaultButton = box.buttons.front();

    // Escape takes the first of Cancel, No and Ok the list has; for {Yes, No, Cancel} that is
    // Cancel. With none of them, escapeButton keeps its initial value.
    for (DialogButton b : {DialogButton::Cancel, DialogButton::No, DialogButton::Ok}) {
        if (has(b)) {
            box.escapeButton = b;
            break;
        }
    }
    return box;
}

// The filter alternates names and mask lists separated by '|'. "Text|*.txt;*.log|All|*" gives
// "Text (*.txt *.log)" and "All (*)". A trailing name without masks is dropped, and empty masks
// between ';' are skipped.
QStringList FileDialogNameFilters(const QString& filter) {
    QStringList names;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        names << parts[i] + QStringLiteral(" (") + masks + QLatin1Char(')');
    }
    return names;
}

// The base class offers no file dialogs: each of these three returns nothing.
std::optional<QString> Dialogs::OpenFileName(const FileDialogRequest&) {
    return std::nullopt;
}

std::optional<QString> Dialogs::SaveFileName(const FileDialogRequest&) {
    return std::nullopt;
}

std::optional<QString> Dialogs::SelectFolder(const FileDialogRequest&) {
    return std::nullopt;
}

DialogButton Dialogs::MessageDlg(const QString& text, DialogKind kind, const QList<DialogButton>& buttonList,
                                 DialogButton defaultButton) {
    return Ask(MessageBoxRequest{kind, QString(), text, buttonList, defaultButton});
}

void Dialogs::ShowMessage(const QString& text) {
    Ask(MessageBoxRequest{DialogKind::Plain, QString(), text, buttons::kOk, DialogButton::Ok});
}

// A dialog that gives no text back makes InputBox return defaultText unchanged.
QString Dialogs::InputBox(const QString& caption, const QString& prompt, const QString& defaultText) {
    return InputQuery(InputBoxRequest{caption, prompt, defaultText}).value_or(defaultText);
}

// The ScriptedDialogs is made on the first call and stays for the program's life.
Dialogs& AppDialogs() {
    static ScriptedDialogs standIn;
    Dialogs* d = Installed();
    return d ? *d : standIn;
}

void SetAppDialogs(Dialogs* dialogs) {
    Installed() = dialogs;
}

// The one installed before is restored on destruction, so nested scopes unwind in reverse order.
ScopedAppDialogs::ScopedAppDialogs(Dialogs& dialogs) : previous_(Installed()) {
    Installed() = &dialogs;
}

ScopedAppDialogs::~ScopedAppDialogs() {
    Installed() = previous_;
}

QStringList DialogTextNames() {
    QStringList names;
    for (const auto& entry : kEnglishTexts) names << QString::fromLatin1(entry.first);
    return names;
}

// Only names already in the table are changed; an unknown name adds nothing and returns false.
bool SetDialogText(const QString& name, const QString& text) {
    auto it = Texts().find(name);
    if (it == Texts().end()) return false;
    *it = text;
    return true;
}

// An unknown name gives an empty string.
QString DialogText(const QString& name) {
    return Texts().value(name);
}

// The clipboard error text is reset here too, though it lives outside the table.
void ResetDialogTexts() {
    for (const auto& [name, text] : kEnglishTexts)
        Texts()[QString::fromLatin1(name)] = QString::fromUtf8(text);
    ClipboardError() = QString::fromLatin1(kClipboardErrorEnglish);
}

QString ClipboardErrorText() {
    return ClipboardError();
}

void SetClipboardErrorText(const QString& text) {
    ClipboardError() = text;
}

// Button texts follow SetDialogText, while DialogButtonName below always gives the same English
// names. None has no text.
QString DialogButtonText(DialogButton button) {
    switch (button) {
        case DialogButton::Ok:
            return DialogText(QStringLiteral("SMsgDlgOK"));
        case DialogButton::Cancel:
            return DialogText(QStringLiteral("SMsgDlgCancel"));
        case DialogButton::Yes:
            return DialogText(QStringLiteral("SMsgDlgYes"));
        case DialogButton::No:
            return DialogText(QStringLiteral("SMsgDlgNo"));
        case DialogButton::Abort:
            return DialogText(QStringLiteral("SMsgDlgAbort"));
        case DialogButton::Retry:
            return DialogText(QStringLiteral("SMsgDlgRetry"));
        case DialogButton::Ignore:
            return DialogText(QStringLiteral("SMsgDlgIgnore"));
        case DialogButton::All:
            return DialogText(QStringLiteral("SMsgDlgAll"));
        case DialogButton::NoToAll:
            return DialogText(QStringLiteral("SMsgDlgNoToAll"));
        case DialogButton::YesToAll:
            return DialogText(QStringLiteral("SMsgDlgYesToAll"));
        case DialogButton::Help:
            return DialogText(QStringLiteral("SMsgDlgHelp"));
        case DialogButton::None:
            break;
    }
    return {};
}

QString DialogKindCaption(DialogKind kind) {
    switch (kind) {
        case DialogKind::Information:
            return DialogText(QStringLiteral("SMsgDlgInformation"));
        case DialogKind::Warning:
            return DialogText(QStringLiteral("SMsgDlgWarning"));
        case DialogKind::Error:
            return DialogText(QStringLiteral("SMsgDlgError"));
        case DialogKind::Confirmation:
            return DialogText(QStringLiteral("SMsgDlgConfirm"));
        case DialogKind::Plain:
            break;
    }
    // Plain, and any kind not listed, is captioned with the application name.
    return QCoreApplication::applicationName();
}

QString DialogButtonName(DialogButton button) {
    switch (button) {
        case DialogButton::Ok:
            return QStringLiteral("OK");
        case DialogButton::Cancel:
            return QStringLiteral("Cancel");
        case DialogButton::Yes:
            return QStringLiteral("Yes");
        case DialogButton::No:
            return QStringLiteral("No");
        case DialogButton::Abort:
            return QStringLiteral("Abort");
        case DialogButton::Retry:
            return QStringLiteral("Retry");
        case DialogButton::Ignore:
            return QStringLiteral("Ignore");
        case DialogButton::All:
            return QStringLiteral("All");
        case DialogButton::NoToAll:
            return QStringLiteral("NoToAll");
        case DialogButton::YesToAll:
            return QStringLiteral("YesToAll");
        case DialogButton::Help:
            return QStringLiteral("Help");
        case DialogButton::None:
            break;
    }
    return QStringLiteral("None");
}

}  // namespace quorvel
