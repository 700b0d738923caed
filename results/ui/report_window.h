#pragma once

// The report window (Form8, "Report"): the thirteen header items of the printed report, the
// "edit" labels of their captions, "Local DateTime", the note lines and the list of report
// templates with "Save Report", "Clear Values", "Close" and "Update Box". The items live in a
// ReportItems object the printed report reads; the boxes show and edit it. The window is the
// project grid's ReportTemplates: a project's "Report" row loads its template here.

#include <QWidget>

#include <array>

#include "measurement/package_controls.h"
#include "results/report_template.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quorvel {

class DateTimeTexts;
class LabeledEdit;
class ProjectPickLists;
struct DataPaths;

class ReportWindow : public QWidget, public ReportTemplates {
    Q_OBJECT
  public:
    ReportWindow(ReportItems& items, const DataPaths& paths, DateTimeTexts& clock, QWidget* parent = nullptr);

    // The project grid's pick lists, rebuilt after a save; not owned.
    void SetPickLists(ProjectPickLists* pickLists) { pickLists_ = pickLists; }

    // ReportTemplates.
    void LoadReportTemplate(const QString& path, QChar ask) override;
    void EditReport(const QString& caption, const QString& mask) override;

    // Handlers (connected to the controls; also called by tests).
    void SaveReportClicked();                // BitBtn1
    void ClearValuesClicked();               // Button1
    void UpdateBoxClicked();                 // Button3
    void FileListDoubleClicked();            // FileListBox1
    void EditLabelClicked(int item);         // Label2 .. Label12: items 3 .. 13
    void LocalDateTimeClicked(bool ticked);  // CheckBox1

    // The boxes show the items again (after a load, a clear or a caption edit).
    void ShowItems();
    ReportItems& Items() { return items_; }

  private:
    void FillFileList();

    ReportItems& items_;
    const DataPaths& paths_;
    ReportTemplateCommands commands_;
    ProjectPickLists* pickLists_ = nullptr;
    QString mask_;  // the template list's folder and mask

    std::array<LabeledEdit*, kReportItemCount> boxes_{};      // LabeledEdit1 .. LabeledEdit13
    std::array<QLabel*, kReportItemCount - 2> editLabels_{};  // Label2 .. Label12
    QCheckBox* localDateTime_;                                // CheckBox1
    QPlainTextEdit* notes_;                                   // Memo1
    QLabel* listLabel_;                                       // Label1 "Select Report File"
    QListWidget* fileList_;                                   // FileListBox1
    QPushButton* save_;                                       // BitBtn1
    QPushButton* clear_;                                      // Button1
    QPushButton* close_;                                      // Button2
    QPushButton* update_;                                     // Button3
};

}  // namespace quorvel
