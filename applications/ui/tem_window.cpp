/*
 * Builds the EN 61000-4-20 window from a geometry group, a single-point calculator group, two
 * check boxes, two coloured panels and a row of buttons. All calculations go to mode_. The window
 * only passes it the texts of its boxes, and GeometryTexts bundles the five geometry boxes for
 * both kinds of calculation. The split option is read from mode_ when the window is built and
 * saved back on every click. Box, BoxText and SetBoxText reach the nine input boxes by object
 * name, and any close emits Closed.
 */
#include "applications/ui/tem_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/core_context.h"
#include "platform/chart/chart_model.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel {

namespace {

// A box with its caption label in the next free row of a grid.
QLineEdit* AddBox(QGridLayout* grid, QWidget* parent, const char* label, const QString& caption,
                  const char* name, const QString& start, QLabel** labelOut = nullptr) {
    // Each new box goes in the row after the grid's last used row, so calls stack label/box pairs
    // from top to bottom in call order.
    const int row = grid->rowCount();
    auto* l = MakeNamed<QLabel>(parent, label, caption);
    auto* edit = MakeNamed<QLineEdit>(parent, name, start);
    grid->addWidget(l, row, 0);
    grid->addWidget(edit, row, 1);
    // The label is handed back only on request; the Z label is the only one kept, because it is
    // hidden together with its box.
    if (labelOut) *labelOut = l;
    return edit;
}

QLabel* MakePanel(QWidget* parent, const char* name, const QColor& colour) {
    auto* panel = MakeNamed<QLabel>(parent, name);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    // Without autoFillBackground the Window colour set below would not be painted.
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
    panel->setMinimumHeight(24);
    return panel;
}

}  // namespace

// With no parent the widget is its own top-level window; with a parent it is a plain child widget.
TemWindow::TemWindow(CoreContext& core, ChartModel& chart, Wired<PeakLists, NoPeakLists>& peaks,
                     QWidget* parent)
    : QWidget(parent, parent == nullptr ? Qt::Window : Qt::Widget), mode_(core, chart, peaks), chart_(chart) {
    setObjectName(QStringLiteral("Form22"));

    auto* geometry = MakeNamed<QGroupBox>(this, "GroupBox1");
    auto* g = new QGridLayout(geometry);
    edit3_ = AddBox(g, geometry, "Label3", QStringLiteral("Distance EUT Antenna [m]"), "Edit3",
                    QStringLiteral("3"));
    edit2_ = AddBox(g, geometry, "Label2", QStringLiteral("Antenna above ground [m]"), "Edit2",
                    QStringLiteral("1"));
    edit1_ = AddBox(g, geometry, "Label1", QStringLiteral("EUT height above ground [m]"), "Edit1",
                    QStringLiteral("1"));
    edit4_ =
        AddBox(g, geometry, "Label4", QStringLiteral("Septum height[m]"), "Edit4", QStringLiteral("0.20"));
    edit10_ = AddBox(g, geometry, "Label10", QStringLiteral("TemFactor"), "Edit10", QStringLiteral("1"));

    auto* point = MakeNamed<QGroupBox>(this, "GroupBox2", QStringLiteral("TemCell single point calculator"));
    auto* p = new QGridLayout(point);
    edit8_ = AddBox(p, point, "Label8", QStringLiteral("f[kHz]"), "Edit8", QStringLiteral("150"));
    edit6_ = AddBox(p, point, "Label6", QStringLiteral("X[dBuV]"), "Edit6", QStringLiteral("7"));
    edit9_ = AddBox(p, point, "Label9", QStringLiteral("Y[dBuV]"), "Edit9", QStringLiteral("7"));
    // The Z label is captured so that CheckBox1Click can hide it together with edit5_.
    edit5_ = AddBox(p, point, "Label5", QStringLiteral("Z[dBuV]"), "Edit5", QStringLiteral("7"), &zLabel_);
    auto* calculate = MakeNamed<QPushButton>(point, "Button4", QStringLiteral("Calculate "));
    edit7_ = MakeNamed<QLineEdit>(point, "Edit7");
    // The box only shows the result written by Button4Click.
    edit7_->setReadOnly(true);
    edit7_->setMinimumWidth(280);
    // The Calculate button and its result share the row below the four point boxes.
    const int row = p->rowCount();
    p->addWidget(calculate, row, 0);
    p->addWidget(edit7_, row, 1);

    ignoreZ_ = MakeNamed<QCheckBox>(this, "CheckBox1", QStringLiteral("ignore Z"));
    ignoreZ_->setToolTip(QStringLiteral("experimental use only xy for calculation"));
    split_ = MakeNamed<QCheckBox>(this, "CheckBox2", QStringLiteral("split up vert/horiz"));
    // The panels take the chart's Set1 and Set2 colours, so each panel matches the trace it names.
    panel1_ = MakePanel(this, "Panel1", chart.Colours().Set1);
    panel3_ = MakePanel(this, "Panel3", chart.Colours().Set2);

    auto* set1 = MakeNamed<QPushButton>(this, "Button1", QStringLiteral("Calculate Set1"));
    auto* set2 = MakeNamed<QPushButton>(this, "Button3", QStringLiteral("Calculate Set2"));
    auto* exit = MakeNamed<QPushButton>(this, "Button2", QStringLiteral("Exit Mode"));

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(ignoreZ_);
    boxes->addWidget(split_);
    boxes->addStretch(1);
    auto* panels = new QHBoxLayout;
    panels->addWidget(panel1_, 1);
    panels->addWidget(panel3_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(set1);
    buttons->addWidget(set2);
    buttons->addStretch(1);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(geometry);
    layout->addWidget(point);
    layout->addLayout(boxes);
    layout->addLayout(panels);
    layout->addLayout(buttons);

    connect(set1, &QPushButton::clicked, this, &TemWindow::Button1Click);
    connect(set2, &QPushButton::clicked, this, &TemWindow::Button3Click);
    connect(calculate, &QPushButton::clicked, this, &TemWindow::Button4Click);
    connect(exit, &QPushButton::clicked, this, &TemWindow::Button2Click);
    connect(ignoreZ_, &QCheckBox::clicked, this, &TemWindow::CheckBox1Click);
    connect(split_, &QCheckBox::clicked, this, &TemWindow::CheckBox2Click);
    // FormCreate runs last, because it uses the panels and check boxes made above.
    FormCreate();
}

void TemWindow::FormCreate() {
    setWindowTitle(QStringLiteral("EN 61000-4-20 Mode"));
    panel1_->clear();
    panel3_->clear();
    // setChecked does not emit clicked, so CheckBox2Click does not run here and the option is not
    // saved back at start-up.
    split_->setChecked(mode_.SplitOption());
    ShowSplitPanels(split_->isChecked());
    // Only the check box's visibility follows IgnoreZOffered; the Z box is left as it is.
    ignoreZ_->setVisible(mode_.IgnoreZOffered());
}

void TemWindow::ShowSplitPanels(bool split) {
    if (split) {
        panel1_->setText(QStringLiteral("Horizontal"));
        panel3_->setText(QStringLiteral("Vertical"));
        panel3_->setVisible(true);
    } else {
        panel1_->setText(QStringLiteral("max [Vertical,Horziontal]"));
        panel3_->clear();
        panel3_->setVisible(false);
    }
}

TemGeometryTexts TemWindow::GeometryTexts() const {
    // The braces fill TemGeometryTexts by position: EUT height, antenna height, distance, septum
    // height, TemFactor. Reordering them changes which box feeds which field.
    return {edit1_->text(), edit2_->text(), edit3_->text(), edit4_->text(), edit10_->text()};
}

void TemWindow::CalculateSet(int set) {
    // The geometry is passed as a callable, so the boxes are parsed only if and when mode_ calls
    // it.
    mode_.CalculateSet(set, ignoreZ_->isChecked(), split_->isChecked(),
                       [this] { return ParseTemGeometry(GeometryTexts()); });
}

void TemWindow::Button1Click() {
    CalculateSet(1);
}

void TemWindow::Button3Click() {
    CalculateSet(2);
}

void TemWindow::Button4Click() {
    // The old result is gone before the new calculation runs.
    edit7_->clear();
    const TemPointTexts texts{edit8_->text(), edit6_->text(), edit9_->text(), edit5_->text(),
                              GeometryTexts()};
    edit7_->setText(mode_.CalculateSinglePoint(texts, ignoreZ_->isChecked(), split_->isChecked()));
}

void TemWindow::Button2Click() {
    close();
}

void TemWindow::CheckBox1Click() {
    const bool ignore = ignoreZ_->isChecked();
    // Hiding does not clear the Z box, and Button4Click still passes its text on with the ignore
    // flag.
    edit5_->setVisible(!ignore);
    zLabel_->setVisible(!ignore);
}

void TemWindow::CheckBox2Click() {
    ShowSplitPanels(split_->isChecked());
    // The new option is set in mode_ before it is saved, so the save stores the value just
    // clicked.
    mode_.SetSplitOption(split_->isChecked());
    mode_.SaveSplitOption();
}

void TemWindow::closeEvent(QCloseEvent* event) {
    // Closed fires both for "Exit Mode" (which calls close()) and for the window's own close box.
    event->accept();
    emit Closed();
}

QLineEdit* TemWindow::Box(const QString& objectName) const {
    // The result box edit7_ is not in the list, so it cannot be read or written by name. An
    // unknown name gives nullptr.
    for (QLineEdit* e : {edit3_, edit2_, edit1_, edit4_, edit10_, edit8_, edit6_, edit9_, edit5_})
        if (e->objectName() == objectName) return e;
    return nullptr;
}

QString TemWindow::BoxText(const QString& objectName) const {
    const QLineEdit* e = Box(objectName);
    // An unknown name yields an empty string.
    return e ? e->text() : QString();
}

bool TemWindow::SetBoxText(const QString& objectName, const QString& text) {
    QLineEdit* e = Box(objectName);
    // An unknown name changes nothing and reports false.
    if (!e) return false;
    e->setText(text);
    return true;
}

void TemWindow::SetPackageCaption(const QString& caption) {
    // The package caption replaces the title set by FormCreate.
    setWindowTitle(caption);
}

}  // namespace quorvel
