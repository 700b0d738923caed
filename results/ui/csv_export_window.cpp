/*
 * Builds the CSV export window in code: one check box per CSV block, three radio groups for
 * separator, enclosure and decimal mark, and Save and Cancel buttons. Each group's buttons are
 * kept in a vector in the order of its choice list. Choices turns each group into the index of its
 * ticked button and packs these indices with the block ticks into a CsvChoices. Save hands that
 * value to ResultExports, and Cancel only closes the window.
 */
#include "results/ui/csv_export_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/widgets/ui/make_named.h"
#include "results/result_exports.h"

namespace quorvel {

namespace {

// Returns the position of the first ticked button. If none is ticked, or the list is empty, it
// returns 0, the first choice.
int CheckedIndex(const std::vector<QRadioButton*>& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return int(i);
    return 0;
}

}  // namespace

CsvExportWindow::CsvExportWindow(ResultExports& exports, QWidget* parent)
    : QWidget(parent, Qt::Window), exports_(exports) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Save as CSV File"));

    auto* data = MakeNamed<QGroupBox>(nullptr, "GroupBox1", QStringLiteral("Data"));
    auto* dataLayout = new QVBoxLayout(data);
    // The order of this table is the order of boxes_, and so of CsvChoices::blocks: index 0 is
    // "Data Set 1", index 4 is "Math", index 6 is "Peaks Set2".
    const struct {
        const char* name;
        const char* caption;
    } kBoxes[kCsvBlockCount] = {
        {"CheckBox3", "Data Set 1"},     {"CheckBox4", "Data Set 2"}, {"CheckBox1", "Raw Data Set 1"},
        {"CheckBox2", "Raw Data Set 2"}, {"CheckBox12", "Math"},      {"CheckBox13", "Peaks Set1"},
        {"CheckBox14", "Peaks Set2"},
    };
    for (int i = 0; i < kCsvBlockCount; ++i) {
        // The boxes are made without a parent; adding them to dataLayout, which belongs to the
        // group box, makes the group box their parent.
        boxes_[size_t(i)] =
            MakeNamed<QCheckBox>(nullptr, kBoxes[i].name, QString::fromLatin1(kBoxes[i].caption));
        dataLayout->addWidget(boxes_[size_t(i)]);
    }
    dataLayout->addStretch(1);

    auto* groups = new QVBoxLayout;
    groups->addWidget(
        RadioGroup("RadioGroup2", QStringLiteral("Seperator"), SeparatorChoices(), separators_));
    groups->addWidget(
        RadioGroup("RadioGroup1", QStringLiteral("Enclosure"), EnclosureChoices(), enclosures_));
    groups->addWidget(
        RadioGroup("RadioGroup3", QStringLiteral("Decimal mark"), DecimalMarkChoices(), decimalMarks_));

    save_ = MakeNamed<QPushButton>(nullptr, "Button1", QStringLiteral("Save"));
    cancel_ = MakeNamed<QPushButton>(nullptr, "Button2", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);

    auto* top = new QHBoxLayout;
    top->addWidget(data);
    top->addLayout(groups);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(save_, &QPushButton::clicked, this, &CsvExportWindow::SaveClicked);
    connect(cancel_, &QPushButton::clicked, this, &CsvExportWindow::CancelClicked);
    // This must run after the radio groups are filled, because it ticks the front button of each
    // vector.
    FormCreate();
}

// A button's index in buttons equals its choice's index in choices, and CheckedIndex relies on
// this. Buttons are appended, so each vector has to start empty.
QGroupBox* CsvExportWindow::RadioGroup(const char* name, const QString& caption,
                                       const std::vector<RG>& choices, std::vector<QRadioButton*>& buttons) {
    auto* group = MakeNamed<QGroupBox>(nullptr, name, caption);
    auto* groupLayout = new QVBoxLayout(group);
    for (const RG& choice : choices) {
        auto* button = new QRadioButton(choice.caption, group);
        buttons.push_back(button);
        groupLayout->addWidget(button);
    }
    return group;
}

void CsvExportWindow::FormCreate() {
    // "Data Set 1" ticked and the first choice of each group, as at every start.
    for (int i = 0; i < kCsvBlockCount; ++i) boxes_[size_t(i)]->setChecked(i == 0);
    for (auto* list : {&separators_, &enclosures_, &decimalMarks_})
        if (!list->empty()) list->front()->setChecked(true);
}

CsvChoices CsvExportWindow::Choices() const {
    CsvChoices c;
    for (int i = 0; i < kCsvBlockCount; ++i) c.blocks[size_t(i)] = boxes_[size_t(i)]->isChecked();
    // If the second separator button is ticked, separator becomes 1.
    c.separator = CheckedIndex(separators_);
    c.enclosure = CheckedIndex(enclosures_);
    c.decimalMark = CheckedIndex(decimalMarks_);
    return c;
}

void CsvExportWindow::SaveClicked() {
    exports_.SaveCsvClicked(Choices());
}

void CsvExportWindow::CancelClicked() {
    close();
}

}  // namespace quorvel
