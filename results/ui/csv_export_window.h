#pragma once

// The CSV export window Form10 "Save as CSV File": which traces and peak lists go into the file,
// and its separator, enclosure and decimal mark. Made once at start-up and kept, so the choices
// last while the program runs; shown without blocking the main window and left open after a save.

#include <QWidget>

#include <array>
#include <vector>

#include "results/csv_export.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace quorvel {

class ResultExports;

class CsvExportWindow : public QWidget {
    Q_OBJECT
  public:
    explicit CsvExportWindow(ResultExports& exports, QWidget* parent = nullptr);

    // The choices as the window shows them.
    CsvChoices Choices() const;

    void SaveClicked();    // Button1Click
    void CancelClicked();  // Button2Click

  private:
    void FormCreate();
    QGroupBox* RadioGroup(const char* name, const QString& caption, const std::vector<RG>& choices,
                          std::vector<QRadioButton*>& buttons);

    ResultExports& exports_;
    // CheckBox3, CheckBox4, CheckBox1, CheckBox2, CheckBox12, CheckBox13, CheckBox14.
    std::array<QCheckBox*, kCsvBlockCount> boxes_{};
    std::vector<QRadioButton*> separators_;    // RadioGroup2
    std::vector<QRadioButton*> enclosures_;    // RadioGroup1
    std::vector<QRadioButton*> decimalMarks_;  // RadioGroup3
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace quorvel
