/*
 * Builds the developer's Logger panel as a grid of named buttons. One helper lambda wires each
 * button to a member method. The buttons act on the translation-table files in the program folder:
 * the language engine makes the English template, the table helpers read, merge and write it, and
 * every write first passes MayWriteProgramFile, which refuses a path reached through a link and
 * reports it on the message panel. Progress lines and notes go to the read-only memo. "show bmp
 * form" finds its window through the FrameWindows given to SetWindows.
 */
#include "core/ui/logger_window.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

#include "core/core_context.h"
#include "core/data_file_listing.h"
#include "core/language_table.h"
#include "core/language_tools.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/path_rules.h"
#include "core/ui/window_language_engine.h"
#include "core/utils_numbers.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/file_read.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel {

namespace {

// The file names as the tools' texts name them.
const QString kTable = QStringLiteral("app_string.csv");
// Read only in merging and as the target of CreateReferenceFile.
const QString kReference = QStringLiteral("app_string_ref.csv");
// Relative to the program folder; UpdateResources creates the res folder before copying.
const QString kResourceCopy = QStringLiteral("res/app_string.csv");

}  // namespace

// Without a parent the widget is a top-level window of its own; with one it becomes an ordinary
// child.
LoggerWindow::LoggerWindow(CoreContext& ctx, WindowLanguageEngine& engine, QWidget* parent)
    : QWidget(parent, parent == nullptr ? Qt::Window : Qt::Widget), ctx_(ctx), engine_(engine) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Logger"));
    resize(760, 520);

    auto* grid = new QGridLayout(this);
    int row = 0;
    // Each button goes into the current row at the given column. The lambda captures row by
    // reference, so incrementing row between groups starts a new grid row. The action is moved
    // into the slot, so each button keeps its own copy.
    const auto button = [&](const char* name, const QString& caption, int column,
                            std::function<void()> action) {
        auto* b = MakeNamed<QPushButton>(nullptr, name, caption);
        grid->addWidget(b, row, column);
        connect(b, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
        return b;
    };

    // The translation table.
    button("Button36", QStringLiteral("Create Strings csv file"), 0, [this] { CreateStringsFile(); });
    button("Button43", QStringLiteral("Merge"), 1, [this] { MergeStringsFiles(); });
    button("Button45", QStringLiteral("Create new ref file"), 2, [this] { CreateReferenceFile(); });
    button("Button44", QStringLiteral("Update resources"), 3, [this] { UpdateResources(); });
    ++row;
    button("Button38", QStringLiteral("EN"), 0, [this] { ChooseLanguage(kColumnEN, QStringLiteral("EN")); });
    button("Button37", QStringLiteral("DE"), 1, [this] { ChooseLanguage(kColumnDE, QStringLiteral("DE")); });
    button("Button39", QStringLiteral("China"), 2,
           [this] { ChooseLanguage(kColumnCN, QStringLiteral("CN")); });
    button("Button41", QStringLiteral("IT"), 3, [this] { ChooseLanguage(kColumnIT, QStringLiteral("IT")); });
    button("Button40", QStringLiteral("FR"), 4, [this] { ChooseLanguage(kColumnFR, QStringLiteral("FR")); });
    ++row;
    button("Button42", QStringLiteral("Change RCstring"), 0, [this] { ChangeDialogTexts(); });
    button("Button47", QStringLiteral("show bmp form"), 1, [this] {
        // Form32 is looked up by name on every click; when no window comes back, the click does
        // nothing.
        if (QWidget* mirror = windows_->Window(QStringLiteral("Form32"))) mirror->show();
    });
    ++row;

    // Receiver-file chores.
    button("Button52", QStringLiteral("Del .\\res\\src_vosk"), 0, [this] { DeleteReceiverFiles(); });
    button("Button53", QStringLiteral("select all"), 1, [this] { fileList_->selectAll(); });
    button("Button55", QStringLiteral("Clr FileListBox"), 2, [this] { fileList_->clear(); });
    button("Button54", QStringLiteral("----Do all----"), 3, [this] { DoAllReceiverChores(); });
    ++row;

    // Firmware version texts as numbers, for the trace only.
    versionEdit_ = MakeNamed<QLineEdit>(nullptr, "Edit2", QStringLiteral("3.2.2.6.0R7"));
    grid->addWidget(versionEdit_, row, 0);
    button("Button60", QStringLiteral("SSA Version"), 1, [this] {
        // When the text cannot be turned into a number, nothing is logged; otherwise the number is
        // logged at level 1.
        if (const auto n = VersionToInt(versionEdit_->text())) WriteLog(1, QString::number(*n));
    });
    button("Button61", QStringLiteral("SSAPLUS"), 2, [this] {
        if (const auto n = VersionToInt5(versionEdit_->text())) WriteLog(1, QString::number(*n));
    });
    ++row;

    // The log level nothing reads.
    auto* levels = MakeNamed<QGroupBox>(nullptr, "RadioGroup1", QStringLiteral("Log Level"));
    auto* levelsLayout = new QVBoxLayout(levels);
    // Four choices with Level 1 checked. As sibling radio buttons in one group box, Qt keeps
    // exactly one of them selected.
    for (int level = 1; level <= 4; ++level) {
        auto* choice = new QRadioButton(QStringLiteral("Level %1").arg(level), levels);
        choice->setChecked(level == 1);
        levelsLayout->addWidget(choice);
    }
    // Spans two rows from here. The list and the memo span the same two, and the stretch on the
    // second row makes all three grow downward.
    grid->addWidget(levels, row, 0, 2, 1);

    fileList_ = MakeNamed<QListWidget>(nullptr, "FileListBox1");
    // Extended selection lets "select all" and shift- or control-clicks select several entries.
    fileList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(fileList_, row, 1, 2, 2);
    memo_ = MakeNamed<QPlainTextEdit>(nullptr, "Memo1");
    memo_->setReadOnly(true);
    grid->addWidget(memo_, row, 3, 2, 2);
    grid->setRowStretch(row + 1, 1);
}

void LoggerWindow::AddLine(const QString& line) {
    memo_->appendPlainText(line);
}

QString LoggerWindow::ProgramFile(const QString& name) const {
    // A name with a slash, such as res/app_string.csv, lands in a subfolder of the program folder.
    return QDir(ctx_.paths.ProgramFolder).filePath(name);
}

bool LoggerWindow::MayWriteProgramFile(const QString& path) {
    // An empty result means no link is in the way and the write may go ahead; otherwise nothing is
    // written and a red message names the path, the folder's refusal text and the link.
    const QString link = FileLinkNotFollowed(path, ctx_.paths.ProgramFolder);
    if (link.isEmpty()) return true;
    AddMessage(kMessageRed, MessageText(kLanguageFileNotSaved) + ' ' + path + QStringLiteral(" (") +
                                LinkRefusalText(ctx_.paths.ProgramFolder) + QStringLiteral(": ") + link +
                                QLatin1Char(')'));
    return false;
}

bool LoggerWindow::Confirm(const QString& question, bool abortButton) {
    // The first button is always Ok; the flag picks Abort or Cancel as the second. Any answer
    // other than Ok counts as a refusal.
    const QList<DialogButton> choice{DialogButton::Ok,
                                     abortButton ? DialogButton::Abort : DialogButton::Cancel};
    return AppDialogs().MessageDlg(question, DialogKind::Confirmation, choice) == DialogButton::Ok;
}

void LoggerWindow::CreateStringsFile() {
    // Only the built-in English texts make a template.
    if (ctx_.settings.Language != QLatin1String("EN")) {
        // Shown as an error dialog; nothing is written and the memo gets no start line.
        AppDialogs().MessageDlg(QStringLiteral("Language is not EN, Operation aborted"), DialogKind::Error,
                                buttons::kOk);
        return;
    }
    AddLine(QStringLiteral("start creating new template.\\app_string.csv"));
    QStringList notes;
    // The engine fills notes alongside the rows; the notes are echoed to the memo before the file
    // is written.
    const QStringList rows = engine_.CreateTemplate(notes, MessageCatalogue::kSize - 1);
    for (const QString& note : notes) AddLine(note);
    const QString path = ProgramFile(kTable);
    // A refused path has already produced its own message, so this second message appears only
    // when the check passed and the write itself failed.
    if (MayWriteProgramFile(path) && !WriteLanguageTable(path, rows))
        AddMessage(kMessageRed, MessageText(kLanguageFileNotSaved) + ' ' + path);
    AddLine(QStringLiteral("end creating new template.\\app_string.csv"));
}

void LoggerWindow::MergeStringsFiles() {
    AddLine(QStringLiteral("start merging .\\app_string_ref.csv with .\\app_string.csv"));
    const QString path = ProgramFile(kTable);
    // Without a readable app_string.csv nothing is merged or written; a missing reference file is
    // merged as an empty list.
    if (const auto lines = ReadLanguageTableFile(path)) {
        const QStringList reference = ReadLanguageTableFile(ProgramFile(kReference)).value_or(QStringList{});
        if (MayWriteProgramFile(path) && !WriteLanguageTable(path, MergeLanguageRows(*lines, reference)))
            AddMessage(kMessageRed, MessageText(kLanguageFileNotSaved) + ' ' + path);
    }
    AddLine(QStringLiteral("end merging"));
}

void LoggerWindow::CreateReferenceFile() {
    // The link check runs only after the user answers Ok, so a refusal is reported only for a copy
    // the user agreed to.
    if (Confirm(QStringLiteral("overwrite .\\app_string_ref.csv with .\\app_string.csv?"), true) &&
        MayWriteProgramFile(ProgramFile(kReference)))
        CopyOver(ProgramFile(kTable), ProgramFile(kReference));
}

void LoggerWindow::UpdateResources() {
    // The confirmation comes first, then the link check on the destination, and only then is the
    // folder created and the file copied.
    if (!Confirm(QStringLiteral("overwrite app_string.csv in project resources?"), true)) return;
    if (!MayWriteProgramFile(ProgramFile(kResourceCopy))) return;
    QDir(ctx_.paths.ProgramFolder).mkpath(QStringLiteral("res"));
    CopyOver(ProgramFile(kTable), ProgramFile(kResourceCopy));
}

void LoggerWindow::ChooseLanguage(int column, const QString& code) {
    // The column switches the shown language; the code stored in the setting is what
    // CreateStringsFile later compares with "EN".
    ctx_.language->ApplyLanguage(column);
    ctx_.settings.Language = code;
}

void LoggerWindow::ChangeDialogTexts() {
    static const std::pair<const char*, const char*> kCroatian[] = {
        {"SMsgDlgWarning", "Upozorenje"},
        {"SMsgDlgError", "Greska"},
        {"SMsgDlgInformation", "Obavijest"},
        {"SMsgDlgConfirm", "Potvrda"},
        {"SMsgDlgYes", "Da"},
        {"SMsgDlgNo", "Ne"},
        {"SMsgDlgOK", "OK"},
        {"SMsgDlgCancel", "Odustani"},
        {"SMsgDlgHelp", "Upute"},
        {"SMsgDlgHelpNone", "Nema uputa"},
        {"SMsgDlgHelpHelp", "Upute"},
        {"SMsgDlgAbort", "Prekini"},
        {"SMsgDlgRetry", "Ponovi"},
        {"SMsgDlgIgnore", "Zanemari"},
        {"SMsgDlgAll", "Sve"},
        {"SMsgDlgNoToAll", "Ne za sve"},
        {"SMsgDlgYesToAll", "Da za sve"},
    };
    // Each pair names a standard dialog text and gives the Croatian replacement for it.
    for (const auto& [name, text] : kCroatian)
        SetDialogText(QString::fromLatin1(name), QString::fromLatin1(text));
    SetClipboardErrorText(QStringLiteral("Ne mogu otvoriti medjuspremnik"));
}

void LoggerWindow::DeleteReceiverFiles() {
    // The folder lies under res in the program folder; when it is missing the method ends without
    // a dialog.
    QDir folder(ProgramFile(QStringLiteral("res/src_vosk")));
    if (!folder.exists()) return;
    // Through a link the deletion would empty the folder the link leads to.
    const QString link =
        FolderLinkNotFollowed(WithTrailingSlash(folder.path()), WithTrailingSlash(ctx_.paths.ProgramFolder));
    if (!link.isEmpty()) {
        AddLine(LinkRefusalText(ctx_.paths.ProgramFolder) + QStringLiteral(": ") + link);
        return;
    }
    // Cancel is the second button here. removeRecursively deletes the folder itself along with
    // everything in it.
    if (Confirm(QStringLiteral("Delete all .\\res\\Vosk Files? "), false)) folder.removeRecursively();
}

void LoggerWindow::DoAllReceiverChores() {
    // The finding, creating and copying steps between do nothing.
    DeleteReceiverFiles();
    for (int i = 0; i < 3; ++i) fileList_->selectAll();
}

}  // namespace quorvel
