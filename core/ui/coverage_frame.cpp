#include "core/ui/coverage_frame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/coverage_calc.h"
#include "core/main_window_rows.h"
#include "platform/widgets/ui/value_list_editor.h"

namespace quorvel {

namespace {

QComboBox* MakeCombo(const char* name, const QStringList& items, const QString& current) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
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
    grid_ = new ValueListEditor(rows_);
    grid_->setObjectName(QStringLiteral("ValueListEditor2"));
    grid_->setFixedWidth(360);
    row->addWidget(grid_);

    auto* form = new QFormLayout;
    interval_ = MakeCombo("ComboBox2", {"500", "1000", "2000", "5000"}, QStringLiteral("1000"));
    speed_ = MakeCombo("ComboBox1", {"5", "30", "50", "100", "130"}, QStringLiteral("50"));
    length_ = MakeCombo("ComboBox3", {"1", "5", "10", "50", "100"}, QStringLiteral("10"));
    resolution_ = new QLineEdit;
    resolution_->setObjectName(QStringLiteral("Edit1"));
    points_ = new QLineEdit;
    points_->setObjectName(QStringLiteral("Edit2"));
    form->addRow(QStringLiteral("Interval [ms]"), interval_);
    form->addRow(QStringLiteral("Speed [km/h]"), speed_);
    form->addRow(QStringLiteral("Length [km]"), length_);
    form->addRow(QStringLiteral("Resolution [m]"), resolution_);
    form->addRow(QStringLiteral("Points"), points_);
    auto* latch = new QPushButton(QStringLiteral("Latch\r\nFile"));
    latch->setObjectName(QStringLiteral("Button1"));
    form->addRow(latch);
    auto* developer = new QPushButton(this);
    developer->setObjectName(QStringLiteral("Button2"));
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
