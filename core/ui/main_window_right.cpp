// The right-hand panel (Panel2): the project grid with its buttons, the view and segment groups
// (Panel3) and the page control with the marker, fade, EN 61000-4-20 and math tabs.

#include <QGridLayout>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>

#include "core/layout_rules.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_widgets.h"
#include "platform/chart/chart_model.h"
#include "platform/widgets/ui/value_list_editor.h"

namespace quorvel {

using namespace mw;

namespace {

QListWidget* MakeCheckList(const char* name) {
    auto* list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

// The colour squares beside one column of view boxes; each row lines up with its box. Painted
// from the current chart colours every time, so a colour change shows at the next repaint.
class LegendSwatchBox : public QWidget {
  public:
    LegendSwatchBox(const ChartModel& chart, int column, int rows, const QWidget* firstBox,
                    const QWidget* secondBox)
        : chart_(chart), column_(column), rows_(rows), firstBox_(firstBox), secondBox_(secondBox) {
        setFixedWidth(15);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::black);
        const int rowDistance = secondBox_->y() - firstBox_->y();
        const int top = firstBox_->y() + (firstBox_->height() - 16) / 2 - y();
        const QList<QColor> colours = LegendSwatchColours(chart_.Colours())[column_];
        for (int row = 0; row < qMin(rows_, int(colours.size())); ++row) {
            const QRect r = SwatchRect(row, rowDistance).translated(0, top);
            if (r.bottom() >= height()) break;
            painter.setBrush(colours[row]);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }

  private:
    const ChartModel& chart_;
    int column_;
    int rows_;
    const QWidget* firstBox_;
    const QWidget* secondBox_;
};

// The marker tab with its dotted frame in the active set's colour.
class MarkerTabSheet : public QWidget {
  public:
    explicit MarkerTabSheet(std::function<QColor()> frameColour) : frameColour_(std::move(frameColour)) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        const QWidget* clearDelta = findChild<QWidget*>(QStringLiteral("Button26"));
        if (clearDelta == nullptr) return;
        QPainter painter(this);
        QPen pen(frameColour_(), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRect frame = MarkerTabFrameRect(width() - 1, clearDelta->geometry().bottom());
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }

  private:
    std::function<QColor()> frameColour_;
};

QWidget* BuildMarkerTab(std::function<QColor()> frameColour) {
    auto* tab = new MarkerTabSheet(std::move(frameColour));
    tab->setObjectName(QStringLiteral("TabSheet1"));
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(1);
    // Left column: marker boxes; right column: the buttons and the delta markers.
    grid->addWidget(MakeLabel("Label11", QStringLiteral("Marker")), 0, 0);
    grid->addWidget(MakeBox("CheckBox32", QStringLiteral("M#")), 1, 0);
    grid->addWidget(MakeBox("CheckBox33", QStringLiteral("show")), 2, 0);
    grid->addWidget(MakeBox("CheckBox34", QStringLiteral("show")), 2, 0);
    grid->addWidget(MakeBox("CheckBox54", QStringLiteral("V Line")), 3, 0);
    grid->addWidget(MakeButton("Button2", QStringLiteral("Clear All")), 0, 1);
    grid->addWidget(MakeButton("Button5", QStringLiteral("Clear Last")), 1, 1);
    grid->addWidget(MakeButton("Button10", QStringLiteral("Copy Markers")), 2, 1);
    grid->setRowMinimumHeight(3, 20);
    grid->addWidget(MakeLabel("Label6", QStringLiteral("\u0394 Marker")), 4, 1);
    grid->addWidget(MakeBox("CheckBox47", QStringLiteral("Mkr A")), 5, 1);
    grid->addWidget(MakeBox("CheckBox48", QStringLiteral("Mkr B")), 6, 1);
    grid->addWidget(MakeBox("CheckBox49", QStringLiteral("Move")), 7, 1);
    grid->addWidget(MakeButton("Button26", QStringLiteral("Clear \u0394Mrk")), 8, 1);
    grid->setRowStretch(9, 1);
    return tab;
}

QWidget* BuildFadeTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet2"));
    auto* grid = new QGridLayout(tab);
    grid->addWidget(MakeBox("CheckBox36", QStringLiteral("fade")), 0, 0);
    grid->addWidget(MakeBox("CheckBox38", QStringLiteral("clr")), 1, 0);
    grid->addWidget(MakeButton("Button14", QStringLiteral("clear last")), 2, 0);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    return tab;
}

QWidget* BuildTemTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet3"));
    auto* grid = new QGridLayout(tab);
    grid->addWidget(MakeButton("Button24", QStringLiteral("Calculate")), 0, 0);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    return tab;
}

QWidget* BuildMathTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet4"));
    auto* grid = new QGridLayout(tab);
    grid->addWidget(MakeBox("CheckBox40", QStringLiteral("Math")), 0, 0);
    grid->addWidget(MakeButton("Button11", QStringLiteral("Calc")), 1, 0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    return tab;
}

}  // namespace

QWidget* MainWindow::BuildRightPanel() {
    panel2_ = new QWidget;
    panel2_->setObjectName(QStringLiteral("Panel2"));
    panel2_->setFixedWidth(380);
    auto* column = new QVBoxLayout(panel2_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    valueListEditor1_ = new ValueListEditor(projectRows_);
    valueListEditor1_->setObjectName(QStringLiteral("ValueListEditor1"));
    column->addWidget(valueListEditor1_, 1);
    auto* gridButtons = new QHBoxLayout;
    gridButtons->addWidget(MakeButton("Button18", QStringLiteral("Reload Project Files")));
    QPushButton* resize = MakeButton("Button15", QStringLiteral("Resize"));
    resize->setToolTip(QStringLiteral("rescale app to default"));
    gridButtons->addWidget(resize);
    gridButtons->addStretch(1);
    column->addLayout(gridButtons);

    auto* panel3 = new QWidget;
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto* panel3Layout = new QHBoxLayout(panel3);
    panel3Layout->setContentsMargins(0, 0, 0, 0);
    QGroupBox* view = MakeGroup("GroupBox1", QStringLiteral("View (on/off)"));
    auto* viewGrid = new QGridLayout(view);
    viewGrid->setContentsMargins(4, 2, 4, 2);
    viewGrid->setVerticalSpacing(0);
    const struct {
        const char* name;
        int row;
        int col;
    } kViewBoxes[] = {
        {"CheckBox4", 0, 0},  {"CheckBox5", 1, 0},  {"CheckBox6", 2, 0},  {"CheckBox7", 3, 0},
        {"CheckBox9", 0, 1},  {"CheckBox10", 1, 1}, {"CheckBox8", 2, 1},  {"CheckBox25", 0, 2},
        {"CheckBox26", 1, 2}, {"CheckBox27", 2, 2}, {"CheckBox28", 3, 2},
    };
    // Box columns 1, 3 and 5; the colour squares stand left of them in 0, 2 and 4.
    QList<QCheckBox*> boxes;
    for (const auto& v : kViewBoxes) {
        boxes << MakeBox(v.name, QString());
        viewGrid->addWidget(boxes.last(), v.row, 2 * v.col + 1);
    }
    // Squares only beside boxes of their own series: this group has no "Marg1", "Marg2" or "Math"
    // box, so the middle column shows two squares and the right one four.
    constexpr int kSwatchRows[3] = {4, 2, 4};
    for (int col = 0; col < 3; ++col)
        viewGrid->addWidget(new LegendSwatchBox(ctx_.chart, col, kSwatchRows[col], boxes[0], boxes[1]), 0,
                            2 * col, 4, 1);
    panel3Layout->addWidget(view);
    QGroupBox* segments = MakeGroup("GroupBox10", QStringLiteral("Segm. (on/off)"));
    auto* segLayout = new QVBoxLayout(segments);
    segLayout->setContentsMargins(4, 2, 4, 2);
    segLayout->addWidget(MakeBox("CheckBox24", QStringLiteral("Segm.")));
    QListWidget* list1 = MakeCheckList("CheckListBox1");
    QListWidget* list2 = MakeCheckList("CheckListBox2");
    list1->setMaximumHeight(60);
    list2->setMaximumHeight(60);
    segLayout->addWidget(list1);
    segLayout->addWidget(list2);
    panel3Layout->addWidget(segments, 1);
    column->addWidget(panel3);

    pageControl1_ = new QTabWidget;
    pageControl1_->setObjectName(QStringLiteral("PageControl1"));
    // The frame takes the colour of the set chosen with the "Set1"/"Set2" radio buttons.
    pageControl1_->addTab(BuildMarkerTab([this] {
                              const ChartColours& c = ctx_.chart.Colours();
                              return set2Radio_ != nullptr && set2Radio_->isChecked() ? c.Set2 : c.Set1;
                          }),
                          QStringLiteral("Marker"));
    if (set2Radio_ != nullptr) {
        QWidget* markerTab = pageControl1_->widget(0);
        connect(set2Radio_, &QRadioButton::toggled, markerTab, [markerTab] { markerTab->update(); });
    }
    pageControl1_->addTab(BuildFadeTab(), QStringLiteral("Fade"));
    pageControl1_->addTab(BuildTemTab(), QStringLiteral("EN 61000-4-20"));
    pageControl1_->addTab(BuildMathTab(), QStringLiteral("Math"));
    column->addWidget(pageControl1_);
    return panel2_;
}

}  // namespace quorvel
