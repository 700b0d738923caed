#pragma once

// Dialogs: every message box and input box of the program goes through this one service, so that
// the windows use the Qt boxes while tests script the answers and read back what was shown.
// Headless: the Qt implementation lives in platform/dialogs/ui.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The kind sets the icon and, when the caller gives none, the caption.
enum class DialogKind { Plain, Information, Warning, Error, Confirmation };

enum class DialogButton { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help };

// The usual button sets; any other list works as well (the instrument write error asks
// Abort/Ignore).
namespace buttons {
inline const QList<DialogButton> kOk{DialogButton::Ok};
inline const QList<DialogButton> kOkCancel{DialogButton::Ok, DialogButton::Cancel};
inline const QList<DialogButton> kYesNo{DialogButton::Yes, DialogButton::No};
inline const QList<DialogButton> kYesNoCancel{DialogButton::Yes, DialogButton::No, DialogButton::Cancel};
inline const QList<DialogButton> kAbortRetryIgnore{DialogButton::Abort, DialogButton::Retry,
                                                   DialogButton::Ignore};
inline const QList<DialogButton> kAbortIgnore{DialogButton::Abort, DialogButton::Ignore};
}  // namespace buttons

// Texts put into a box or a message line are cut after this many characters, ending in "…":
// a value of a damaged file (a megabyte-long name) then neither fills the screen nor takes
// seconds to lay out, and every real text is shorter.
inline constexpr qsizetype kReadableTextLength = 1024;
// The text as shown: unchanged up to kReadableTextLength characters, else its start and "…".
QString ReadableText(const QString& text);

struct MessageBoxRequest {
    DialogKind kind = DialogKind::Plain;
    QString caption;  // empty: the kind's caption (the application name for a plain box)
    QString text;
    QList<DialogButton> buttons = buttons::kOk;       // in display order; empty means OK
    DialogButton defaultButton = DialogButton::None;  // None: OK, else Yes, else Retry, else the first
};

// A request with every blank filled in: caption, buttons, default and escape button, the text as
// ReadableText shows it. The escape
// button (Esc or the close box) is Cancel, else No, else OK; None when the box has none of them,
// and then the box cannot be closed without choosing.
struct ResolvedMessageBox {
    DialogKind kind = DialogKind::Plain;
    QString caption;
    QString text;
    QList<DialogButton> buttons;
    DialogButton defaultButton = DialogButton::None;
    DialogButton escapeButton = DialogButton::None;
};
ResolvedMessageBox Resolve(const MessageBoxRequest& request);

struct InputBoxRequest {
    QString caption;
    QString prompt;
    QString defaultText;
};

// An open or save dialog. The filter is written as description and mask pairs, all joined by "|"
// ("cac|*.cac" or "Limits|*.lim|All|*.*"); several masks of one pair are joined by ";".
struct FileDialogRequest {
    QString title;
    QString folder;                // the folder shown first
    QString filter;                // empty: every file
    int filterIndex = 1;           // the pair selected first, counted from 1
    QString defaultExtension;      // without the dot; given to a typed name that has no extension
    QString fileName;              // the proposed name, without folder; empty: none
    bool overwritePrompt = false;  // save: ask before an existing file is replaced
    // DialogHomeKeyPending: the first selection change sends Home once to the dialog's focused
    // control, so that the file-name field shows the start of a long name.
    bool homeKeyOnSelection = false;
};

// The filter's pairs as Qt name filters ("cac (*.cac)"), in order.
QStringList FileDialogNameFilters(const QString& filter);

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // The chosen file's path, or nothing when the user cancelled. A service without file
    // dialogs answers every request with nothing.
    virtual std::optional<QString> OpenFileName(const FileDialogRequest& request);
    virtual std::optional<QString> SaveFileName(const FileDialogRequest& request);
    // A folder chosen in a folder dialog (only the request's title and folder count), or nothing
    // when the user cancelled. A service without file dialogs answers with nothing.
    virtual std::optional<QString> SelectFolder(const FileDialogRequest& request);

    // Shows the box and returns the button pressed.
    virtual DialogButton Ask(const MessageBoxRequest& request) = 0;
    // The text entered, or nothing when cancelled.
    virtual std::optional<QString> InputQuery(const InputBoxRequest& request) = 0;

    // A box of the given kind with that kind's caption.
    DialogButton MessageDlg(const QString& text, DialogKind kind, const QList<DialogButton>& buttonList,
                            DialogButton defaultButton = DialogButton::None);
    // A plain box with the application's name as caption and an OK button.
    void ShowMessage(const QString& text);
    // Cancel gives the default text back.
    QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText);
};

// The process-wide service. Until the program installs its own, a ScriptedDialogs without
// answers stands in: every box is recorded and answered with its default, nothing blocks.
Dialogs& AppDialogs();
// nullptr restores the stand-in. The caller keeps ownership.
void SetAppDialogs(Dialogs* dialogs);

// Installs a service for the lifetime of the object and then restores the previous one.
class ScopedAppDialogs {
  public:
    explicit ScopedAppDialogs(Dialogs& dialogs);
    ~ScopedAppDialogs();
    ScopedAppDialogs(const ScopedAppDialogs&) = delete;
    ScopedAppDialogs& operator=(const ScopedAppDialogs&) = delete;

  private:
    Dialogs* previous_;
};

// The standard captions and button texts of the boxes, process-wide so that the language engine
// can replace them. Names: SMsgDlgWarning, SMsgDlgError, SMsgDlgInformation, SMsgDlgConfirm,
// SMsgDlgYes, SMsgDlgNo, SMsgDlgOK, SMsgDlgCancel, SMsgDlgHelp, SMsgDlgHelpNone, SMsgDlgHelpHelp,
// SMsgDlgAbort, SMsgDlgRetry, SMsgDlgIgnore, SMsgDlgAll, SMsgDlgNoToAll, SMsgDlgYesToAll.
QStringList DialogTextNames();
// False (and nothing changed) for a name not in the list.
bool SetDialogText(const QString& name, const QString& text);
QString DialogText(const QString& name);  // empty for an unknown name
void ResetDialogTexts();                  // back to English, the clipboard's error text too
// The error text of a copy the clipboard did not take ("Cannot open clipboard"), a platform text
// beside the box texts; the table does not translate it.
QString ClipboardErrorText();
void SetClipboardErrorText(const QString& text);
QString DialogButtonText(DialogButton button);
QString DialogKindCaption(DialogKind kind);
// A stable name per button ("OK", "Cancel", "Yes", "NoToAll", ...), used as the objectName of the
// button in the Qt box.
QString DialogButtonName(DialogButton button);

}  // namespace quorvel
