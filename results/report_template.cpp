/*
 * Keeps the thirteen report header items (caption and text each) and moves them to and from ".rep"
 * template files. kReportItemTable supplies the captions used on creation and after Clear.
 * ReadReportTemplate and WriteReportTemplate do the file work through an IniFile.
 * ReportTemplateCommands connects them to the user: it asks before loading, clears the items
 * before a read, picks the save path through a dialog, and fills item 2 with the current time when
 * asked.
 */
#include "results/report_template.h"

#include <QDir>

#include "core/data_paths.h"
#include "core/date_time_texts.h"
#include "core/message_catalogue.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/file_read.h"
#include "platform/ini/ini_file.h"

namespace quorvel {

// Index i describes item i + 1. Its fields are the edit's name, the creation caption, the creation
// text (nullptr means the current time) and the caption after Clear.
const std::array<ReportItemRow, kReportItemCount> kReportItemTable = {{
    {"LabeledEdit1", "Title", "Quorvel Pre-Compliance Measurement Report", "Title"},
    {"LabeledEdit2", "DateTime", nullptr, "DateTime"},
    {"LabeledEdit3", "EMC Standard", "CISPRxx", "EMC Standard"},
    {"LabeledEdit4", "DUT / Serial Number", "Device under Test  SN12345678", "DUT / Serial Number "},
    {"LabeledEdit5", "Manufacturer", "my Company", "Manufacturer"},
    {"LabeledEdit6", "Operating Voltage", "12V", "Operating Voltage"},
    {"LabeledEdit7", "Temperature / Air humidity / Atmospheric pressure", "25C 78% 1024hPa",
     "Temperature / Air Humidity / atmospheric pressure"},
    {"LabeledEdit8", "Operating Condition", "Phase or Neutral", "Operating Condition"},
    {"LabeledEdit9", "Test Site", "", "Test Site"},
    {"LabeledEdit10", "Spare", "", "spare"},
    {"LabeledEdit11", "Spare", "", "spare"},
    {"LabeledEdit12", "Operator", "your name", "Operator"},
    {"LabeledEdit13", "Comment", "", "Comment"},
}};

namespace {

const QString kApplication = QStringLiteral("Application");
const QString kData = QStringLiteral("Data");

// Item numbers are 1-based. Getters and setters silently ignore anything outside 1 to 13.
bool InRange(int n) {
    return n >= 1 && n <= kReportItemCount;
}

}  // namespace

// A fresh set has the cleared captions and empty texts.
ReportItems::ReportItems() {
    Clear();
}

ReportItem ReportItems::Item(int n) const {
    // Out of range returns an empty item rather than failing.
    return InRange(n) ? items_[static_cast<size_t>(n - 1)] : ReportItem{};
}

void ReportItems::SetCaption(int n, const QString& caption) {
    if (InRange(n)) items_[static_cast<size_t>(n - 1)].caption = caption;
}

void ReportItems::SetText(int n, const QString& text) {
    if (InRange(n)) items_[static_cast<size_t>(n - 1)].text = text;
}

void ReportItems::SetCreationValues(const QString& now) {
    for (size_t i = 0; i < items_.size(); ++i) {
        const ReportItemRow& row = kReportItemTable[i];
        items_[i].caption = QString::fromUtf8(row.creationCaption);
        // Only item 2 has no fixed text, so it takes `now`.
        items_[i].text = row.creationText ? QString::fromUtf8(row.creationText) : now;
    }
}

void ReportItems::Clear() {
    for (size_t i = 0; i < items_.size(); ++i) {
        items_[i].caption = QString::fromUtf8(kReportItemTable[i].clearedCaption);
        // Captions return to the cleared column of the table, while texts are emptied.
        items_[i].text.clear();
    }
}

TemplateRead ReadReportTemplate(const QString& path, ReportItems& items, QString* why) {
    const DataFileRead read = ReadDataFile(path);
    // Missing means nothing at the path. Faulty and Read are the other two outcomes.
    if (!read.found) return TemplateRead::Missing;
    // A FIFO or a folder under that name, a link to nothing, a file too large, unreadable or no
    // text: nothing to read.
    if (read.Refused()) {
        if (why) *why = read.why;
        return TemplateRead::Faulty;
    }
    const IniFile& ini = read.file;
    ini.ReadString(kApplication, QStringLiteral("Software"), QStringLiteral("unknown"));
    // Only thirteen items exist: captions numbered 14 and on have nowhere to go.
    for (int i = 1; i <= kReportItemCount; ++i) {
        const QString caption = ini.ReadString(kData, QStringLiteral("Cap%1").arg(i), QString());
        // Reading stops at the first absent or empty caption, so the later items keep what they
        // held. With Cap1 to Cap5 present, items 6 to 13 are untouched. This is why
        // LoadReportTemplate clears first.
        if (caption.isEmpty()) break;
        items.SetCaption(i, caption);
        // A missing text key gives an empty text.
        items.SetText(i, ini.ReadString(kData, QStringLiteral("Text%1").arg(i), QString()));
    }
    return TemplateRead::Read;
}

bool WriteReportTemplate(const QString& path, const ReportItems& items, const QString& dateText,
                         QString* error) {
    IniFile ini(path);
    // Rebuilt whole: keys of the old file do not survive, and the old file stays until the new
    // one is complete.
    ini.SetAutoFlush(false);
    // Each write runs only while every earlier one succeeded, so the first failure skips the rest
    // and its reason is what gets reported.
    bool ok = ini.Clear();
    ok = ok && ini.WriteString(kApplication, QStringLiteral("Software"), QStringLiteral("Halvek QN-X47-F28"));
    ok = ok && ini.WriteString(kApplication, QStringLiteral("Version"), QStringLiteral("Release"));
    ok = ok && ini.WriteString(kApplication, QStringLiteral("Date"), dateText);
    for (int i = 1; ok && i <= kReportItemCount; ++i) {
        // Blanks at either end do not come back from a profile file written on Windows; the file
        // holds what any reader gets, not a quoted form only some readers undo.
        const ReportItem item = items.Item(i);
        ok = ini.WriteString(kData, QStringLiteral("Cap%1").arg(i), item.caption.trimmed()) &&
             ini.WriteString(kData, QStringLiteral("Text%1").arg(i), item.text.trimmed());
    }
    // Nothing reaches the disk before this, because auto-flush is off.
    ok = ok && ini.Flush();
    if (!ok && error) *error = ini.LastErrorReason();
    return ok;
}

QString ReportTemplateErrorText(const QString& path, const QString& why) {
    // The path shows with the platform's separators, followed by the reason in parentheses.
    return QString::fromLatin1(kReportTemplateError) + QDir::toNativeSeparators(path) + QStringLiteral(" (") +
           why + QLatin1Char(')');
}

ReportTemplateCommands::ReportTemplateCommands(ReportItems& items, const DataPaths& paths,
                                               DateTimeTexts& clock)
    : items_(items), paths_(paths), clock_(clock) {}

QString ReportTemplateCommands::NowText() {
    return DateTimeText(clock_, clock_.Now());
}

bool ReportTemplateCommands::LoadReportTemplate(const QString& path, QChar ask) {
    // Only 'y' asks first. Any other character loads without a question.
    if (ask == QLatin1Char('y')) {
        const DialogButton answer =
            AppDialogs().MessageDlg(MessageText(report_text::kLoadQuestion) + QStringLiteral(": ") + path,
                                    DialogKind::Information, {DialogButton::Yes, DialogButton::Abort});
        // The header the user has stays as it is until a file is really read.
        if (answer != DialogButton::Yes) return false;
    }
    if (path.isEmpty()) return false;
    // Nothing at all there; a link to nothing is something the user put there, and is named.
    if (!SomethingAt(path)) return false;
    // Cleared before the read, so a file with fewer captions leaves the cleared captions in the
    // remaining items.
    items_.Clear();
    QString why;
    // A faulty file is reported but still returns true, because something was at the path and the
    // items have been cleared.
    if (ReadReportTemplate(path, items_, &why) == TemplateRead::Faulty)
        AppDialogs().ShowMessage(ReportTemplateErrorText(path, why));
    return true;
}

QString ReportTemplateCommands::SaveReportTemplate() {
    FileDialogRequest request;
    request.title = MessageText(report_text::kSaveTitle);
    request.folder = paths_.ReportFolder;
    request.filter = QStringLiteral("rep|*.rep");
    request.defaultExtension = QStringLiteral("rep");
    request.filterIndex = 1;
    request.fileName = QStringLiteral("demo");
    request.overwritePrompt = true;
    const std::optional<QString> path = AppDialogs().SaveFileName(request);
    // A cancelled dialog and an empty name both return an empty string with nothing written.
    if (!path || path->isEmpty()) return QString();
    QString error;
    // The current time goes into the file's Date key.
    if (!WriteReportTemplate(*path, items_, NowText(), &error)) {
        AppDialogs().MessageDlg(
            MessageText(report_text::kFileNotSaved) + QLatin1Char(' ') + *path + QLatin1Char('\n') + error,
            DialogKind::Error, buttons::kOk);
        return QString();
    }
    return *path;
}

void ReportTemplateCommands::LocalDateTimeClicked(bool ticked) {
    items_.LocalDateTime = ticked;
    // Unticking leaves item 2's text as it is.
    if (ticked) items_.SetText(2, NowText());
}

void ReportTemplateCommands::EditCaption(int n) {
    // Items 1 and 2 (the title and date) are not editable through this.
    if (n < 3 || n > kReportItemCount) return;
    items_.SetCaption(
        n, AppDialogs().InputBox(QString::fromLatin1(kEnterCaption), QString(), items_.Item(n).caption));
}

}  // namespace quorvel
