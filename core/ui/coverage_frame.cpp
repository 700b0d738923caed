/*
 * Builds the coverage frame: a value grid filled from the pick lists, three editable boxes
 * (interval, speed, length) whose changes recompute the resolution and point-count read-outs,
 * read-only GPS fix fields, and a map that plots each fix as a red dot. Owners call FillRows with
 * the pick lists, SetFixStatus with each fix query's result, and AddMapPoint for each fix
 * position. The read-outs are computed once at construction and again whenever any of the three
 * boxes changes text.
 */
#include "core/ui/coverage_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

#include <qcustomplot.h>

#include "core/coverage_calc.h"
#include "core/main_window_rows.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/make_named.h"
#include "platform/widgets/ui/value_list_editor.h"

namespace quorvel {

namespace {

// The boxes are editable, so values outside the list can be typed in. The current text is set
// after the items are added, and it shows even when it is not one of the items.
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
    // The background is the inactive highlight colour lightened to 170%.
    p.setColor(QPalette::Window, p.color(QPalette::Inactive, QPalette::Highlight).lighter(170));
    setPalette(p);

    auto* row = new QHBoxLayout(this);
    // The editor works on rows_, so FillRows refreshes it through rows_.
    grid_ = MakeNamed<ValueListEditor>(nullptr, "ValueListEditor2", rows_);
    grid_->setFixedWidth(360);
    row->addWidget(grid_);

    auto* form = new QFormLayout;
    // Starting values: 1000 ms, 50 km/h, 10 km.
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
    // The frame owns it (hidden): an unparented button would leak as a window of its own.
    auto* developer = MakeNamed<QPushButton>(this, "Button2");
    developer->hide();
    row->addLayout(form);

    // The fix of the GPS module: filled by the fix query, read into the coverage log.
    auto* fix = new QGridLayout;
    struct FieldSpec {
        LabeledEdit** field;
        const char* name;
        const char* caption;
    };
    const FieldSpec fields[] = {
        {&gps_.utc, "LabeledEdit1", "UTC"},         {&gps_.status, "LabeledEdit2", "Status"},
        {&gps_.date, "LabeledEdit3", "Date"},       {&gps_.speed, "LabeledEdit6", "Speed [km/h]"},
        {&gps_.latDec, "LabeledEdit10", "Lat dec"}, {&gps_.lonDec, "LabeledEdit11", "Lon dec"},
        {&gps_.ns, "LabeledEdit18", "NS"},          {&gps_.ew, "LabeledEdit19", "EW"},
    };
    // Fields go two to a row, at row i/2 and column i%2; for example, i = 5 ("Lon dec") lands at
    // row 2, column 1. The eight fields fill rows 0 to 3, which leaves rows 4 and 5 for the check
    // boxes.
    for (int i = 0; i < static_cast<int>(std::size(fields)); ++i) {
        *fields[i].field =
            MakeNamed<LabeledEdit>(nullptr, fields[i].name, QString::fromLatin1(fields[i].caption));
        (*fields[i].field)->Edit()->setReadOnly(true);
        fix->addWidget(*fields[i].field, i / 2, i % 2);
    }
    gps_.simulateMoving = MakeNamed<QCheckBox>(nullptr, "CheckBox1", QStringLiteral("simulate moving"));
    gps_.beep = MakeNamed<QCheckBox>(nullptr, "CheckBox2", QStringLiteral("Beep"));
    gps_.skipNonMoving = MakeNamed<QCheckBox>(nullptr, "CheckBox21", QStringLiteral("skip non moving"));
    fix->addWidget(gps_.simulateMoving, 4, 0);
    fix->addWidget(gps_.beep, 4, 1);
    fix->addWidget(gps_.skipNonMoving, 5, 0);
    // The stretch on row 6 keeps the fields packed at the top.
    fix->setRowStretch(6, 1);
    row->addLayout(fix);

    // The map of the fixes: longitude across, latitude up.
    map_ = MakeNamed<QCustomPlot>(nullptr, "Chart1");
    map_->setMinimumSize(320, 240);
    map_->xAxis->setLabel(QStringLiteral("Lon"));
    map_->yAxis->setLabel(QStringLiteral("Lat"));
    track_ = new QCPCurve(map_->xAxis, map_->yAxis);
    track_->setObjectName(QStringLiteral("Series1"));
    // Points only, with no line joining them.
    track_->setLineStyle(QCPCurve::lsNone);
    track_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, Qt::red, Qt::red, 6));
    row->addWidget(map_, 1);

    for (QComboBox* box : {interval_, speed_, length_})
        connect(box, &QComboBox::currentTextChanged, this, &CoverageFrame::UpdateReadOuts);
    // The starting texts were set before the connections were made, so the read-outs are filled
    // once here.
    UpdateReadOuts();
}

void CoverageFrame::FillRows(const FilePickLists& files) {
    // Cleared first, so a second fill replaces the rows instead of adding to them.
    rows_.Clear();
    FillCoverageGrid(rows_, files);
}

void CoverageFrame::SetFixStatus(const QString& text, bool fix) {
    gps_.status->SetText(text);
    gps_.status->SetBackground(fix ? QColor(Qt::green) : QColor(Qt::red));
}

void CoverageFrame::AddMapPoint(double longitude, double latitude) {
    // Points in arrival order: a track may turn back on itself.
    track_->addData(track_->dataCount(), longitude, latitude);
    // The map shows the whole track, with a margin around a single point.
    bool found = false;
    const QCPRange keys = track_->getKeyRange(found);
    // At least one point exists at this stage, so both ranges are defined.
    const QCPRange values = track_->getValueRange(found);
    // With a single point, lower equals upper and the margin alone sets the view. For example,
    // longitude 10.0 gives an axis from 9.9995 to 10.0005.
    const double margin = 0.0005;
    map_->xAxis->setRange(keys.lower - margin, keys.upper + margin);
    map_->yAxis->setRange(values.lower - margin, values.upper + margin);
    // A queued replot merges points that arrive close together into one redraw.
    map_->replot(QCustomPlot::rpQueuedReplot);
}

void CoverageFrame::UpdateReadOuts() {
    // The texts are read as typed, so CalcCoverageResolution and CalcCoveragePoints get whatever
    // the editable boxes hold.
    resolution_->setText(CalcCoverageResolution(interval_->currentText(), speed_->currentText()));
    points_->setText(
        CalcCoveragePoints(interval_->currentText(), speed_->currentText(), length_->currentText()));
}

}  // namespace quorvel
