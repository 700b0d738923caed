#pragma once

// The report header: thirteen items of caption and text (items 1 and 2 the printed title line,
// 3 to 13 the header table), kept while the program runs, and the report template files (*.rep)
// that store them. The report window (Form8) shows and edits the items; the printed report reads
// them. docs/report.md.

#include <QString>

#include <array>

namespace quorvel {

class DateTimeTexts;
struct DataPaths;

inline constexpr int kReportItemCount = 13;

// One row of the item table: the edit box that shows the item, its values at creation and its
// caption in the cleared state (the texts are empty then).
struct ReportItemRow {
    const char* boxName;  // LabeledEdit1 .. LabeledEdit13
    const char* creationCaption;
    const char* creationText;  // nullptr for item 2: the date and time of creation
    const char* clearedCaption;
};
extern const std::array<ReportItemRow, kReportItemCount> kReportItemTable;

struct ReportItem {
    QString caption;
    QString text;
    bool operator==(const ReportItem&) const = default;
};

// Catalogue numbers of the report window and the printed report.
namespace report_text {
inline constexpr int kNoteFirst = 183;  // 183 .. 185: the window's note lines
inline constexpr int kNoteLast = 185;
inline constexpr int kLoadQuestion = 182;  // "Load rep file"
inline constexpr int kSaveTitle = 275;     // "Save file"
inline constexpr int kFileNotSaved = 392;  // "Error: file not saved:"
inline constexpr int kNotPrinted = 397;    // "Error: report not printed:"
}  // namespace report_text

inline constexpr const char* kReportTemplateError = "Error in report template ";
inline constexpr const char* kEnterCaption = "Enter caption";

// ReportItems: the thirteen items in item order (entry 0 is item 1) and "Local DateTime".
class ReportItems {
  public:
    ReportItems();

    // Item n, counted from 1; out of range reads as an empty item and ignores writes.
    ReportItem Item(int n) const;
    void SetCaption(int n, const QString& caption);
    void SetText(int n, const QString& text);

    // The values at creation, with the given text for item 2.
    void SetCreationValues(const QString& now);
    // ClearReportItems: every text empty, the cleared captions.
    void Clear();

    bool LocalDateTime = true;  // CheckBox1: the printed title carries the time of printing

    bool operator==(const ReportItems&) const = default;

  private:
    std::array<ReportItem, kReportItemCount> items_;
};

// The outcome of reading a template file.
enum class TemplateRead { Read, Missing, Faulty };

// Reads [Data] Cap1/Text1 .. into the items, from item 1 on, until the first empty caption or
// item 13. The items must already be cleared by the caller; a faulty file leaves what was read.
// Read as every data file is (ReadDataFile, core/data_paths.h): Faulty for anything there that is
// read as missing (a FIFO, a folder, a link to nothing or in a loop, too large, not readable, no
// text), with why in *why.
TemplateRead ReadReportTemplate(const QString& path, ReportItems& items, QString* why = nullptr);
// The box of a faulty template: kReportTemplateError, the path and why in brackets.
QString ReportTemplateErrorText(const QString& path, const QString& why);
// Writes the whole file anew ([Application], then the thirteen [Data] pairs) in one atomic step;
// the old file stays when the write fails. false with the reason in *error.
bool WriteReportTemplate(const QString& path, const ReportItems& items, const QString& dateText,
                         QString* error = nullptr);

// The report window's commands without the window: the question, the dialog and the files.
class ReportTemplateCommands {
  public:
    ReportTemplateCommands(ReportItems& items, const DataPaths& paths, DateTimeTexts& clock);

    // Reads the template at path; ask 'y' asks first. false when the user aborts or nothing is
    // there; the items change only when the file is read (cleared first). A faulty file (one
    // that is there but read as missing, a link to nothing included) gets the box
    // ReportTemplateErrorText, with the items cleared.
    bool LoadReportTemplate(const QString& path, QChar ask);
    // The save dialog, then the file; returns the path written, empty when cancelled or failed.
    QString SaveReportTemplate();
    void ClearReportItems() { items_.Clear(); }
    // "Local DateTime" ticked writes the current date and time into item 2; unticking keeps it.
    void LocalDateTimeClicked(bool ticked);
    // "edit" label of item n (3 .. 13): the caption through an input box; Cancel keeps it.
    void EditCaption(int n);
    QString NowText();

  private:
    ReportItems& items_;
    const DataPaths& paths_;
    DateTimeTexts& clock_;
};

}  // namespace quorvel
