#include "core/ui/coverage_frame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/coverage_calc.h"
#include "core/main_window_rows.h"
#include "platform/widgets/ui/make_named.h"
#include "platform/widgets/ui/value_list_editor.h"

namespace quorvel {

namespace {

QComboBox* MakeCombo(const char* name, const QStringList& items, const QString& current) {
    auto* box = MakeNamed<QComboBox>(nullptr, name);
    box->setEditable(true);
    box->addItems(items);
    box->setCurrentText(current);
    return box;
}

}  // namespace

CoverageFrame::CoverageFrame(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Frame141"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Inactive, QPalette::Highlight).lighter(170));
    setPalette(p);

    auto* row = new QHBoxLayout(this);
    grid_ = MakeNamed<ValueListEditor>(nullptr, "ValueListEditor2", rows_);
    grid_->setFixedWidth(360);
    row->addWidget(grid_);

    auto* form = new QFormLayout;
    interval_ = MakeCombo("ComboBox2", {"500", "1000", "2000", "5000"}, QStringLiteral("1000"));
    speed_ = MakeCombo("ComboBox1", {"5", "30", "50", "100", "130"}, QStringLiteral("50"));
    length_ = MakeCombo("ComboBox3", {"1", "5", "10", "50", "100"}, QStringLiteral("10"));
    resolution_ = MakeNamed<QLineEdit>(nullptr, "Edit1");
    points_ = MakeNamed<QLineEdit>(nullptr, "Edit2");
    form->addRow(QStringLiteral("Interval [ms]"), interval_);
    form->addRow(QStringLiteral("Speed [km/h]"), speed_);
    form->addRow(QStringLiteral("Length [km]"), length_);
    form->addRow(QStringLiteral("Resolution [m]"), resolution_);
    form->addRow(QStringLiteral("Points"), points_);
    auto* latch = MakeNamed<QPushButton>(nullptr, "Button1", QStringLiteral("Latch\r\nFile"));
    form->addRow(latch);
    auto* developer = MakeNamed<QPushButton>(nullptr, "Button2");
    developer->hide();
    row->addLayout(form);
    row->addStretch(1);

    for (QComboBox* box : {interval_, speed_, length_})
        connect(box, &QComboBox::currentTextChanged, this, &CoverageFrame::UpdateReadOuts);
    UpdateReadOuts();
}

void CoverageFrame::FillRows(const FilePickLists& files) {
    rows_.Clear();
    FillCoverageGrid(rows_, files);
}

void CoverageFrame::UpdateReadOuts() {
    resolution_->setText(CalcCoverageResolution(interval_->currentText(), speed_->currentText()));
    points_->setText(
        CalcCoveragePoints(interval_->currentText(), speed_->currentText(), length_->currentText()));
}

}  // namespace quorvel
