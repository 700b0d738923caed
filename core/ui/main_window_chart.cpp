// The chart panel (Panel1): the read-out edits and file-name labels above the chart, the chart
// with its unit and axis boxes, and the row of chart buttons and switches below it.

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/main_window.h"
#include "core/ui/main_window_widgets.h"
#include "platform/chart/ui/chart_widget.h"

namespace quorvel {

using namespace mw;

namespace {

// Keeps the unit boxes ("dBm", "dBpW", "dBuV") and the axis boxes ("L", "R", "log") at their
// places in the lower left and right of the chart when it changes size.
class ChartSideBoxes : public QObject {
  public:
    ChartSideBoxes(QWidget* chart, QList<QCheckBox*> boxes) : QObject(chart), chart_(chart), boxes_(boxes) {
        chart->installEventFilter(this);
        for (QCheckBox* box : boxes_) box->adjustSize();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == chart_ && event->type() == QEvent::Resize) Place();
        return false;
    }

  private:
    void Place() {
        // boxes_: dBm, dBpW, dBuV, L, R, log
        const int h = boxes_[0]->height();
        const int height = chart_->height();
        boxes_[0]->move(5, height - 7 * h);
        boxes_[1]->move(5, height - 6 * h);
        boxes_[2]->move(5, height - 5 * h);
        boxes_[3]->move(20, height - 2 * h - 1);
        boxes_[4]->move(chart_->width() - boxes_[4]->width() - 2, height - 2 * h - 1);
        boxes_[5]->move(20, height - h - 1);
    }

    QWidget* chart_;
    QList<QCheckBox*> boxes_;
};

QLineEdit* MakeEdit(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

QWidget* MainWindow::BuildChartPanel() {
    panel1_ = new QWidget;
    panel1_->setObjectName(QStringLiteral("Panel1"));
    auto* column = new QVBoxLayout(panel1_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    // Cursor read-outs: Edit1, then Edit2 (Set1) and Edit3 (Set2), each with its trace selector
    // inside its right end; then the file names of the chart and the reference traces.
    auto* readOut = new QHBoxLayout;
    readOut->setSpacing(0);
    QLineEdit* edit1 = MakeEdit("Edit1");
    edit1->setFixedWidth(110);
    readOut->addWidget(edit1);
    const int selectorWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    auto addReadOut = [&](const char* editName, const char* selectorName, int gap) {
        readOut->addSpacing(gap);
        QLineEdit* edit = MakeEdit(editName);
        edit->setFixedWidth(selectorWidth + 130);
        auto* selector = new QComboBox(edit);
        selector->setObjectName(QString::fromLatin1(selectorName));
        selector->setGeometry(edit->width() - selectorWidth - 2, 0, selectorWidth, edit->sizeHint().height());
        selector->hide();
        readOut->addWidget(edit);
        return selector;
    };
    traceSelector4_ = addReadOut("Edit2", "ComboBox4", 5);
    traceSelector5_ = addReadOut("Edit3", "ComboBox5", 2);
    readOut->addSpacing(10);
    auto* names = new QGridLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setVerticalSpacing(0);
    names->addWidget(MakeLabel("Label1", QStringLiteral("Chart:")), 0, 0);
    names->addWidget(MakeLabel("Label7", QStringLiteral("Trace1:")), 1, 0);
    names->addWidget(MakeLabel("Label9", QStringLiteral("Trace2:")), 0, 1);
    names->addWidget(MakeLabel("Label10", QStringLiteral("Trace3:")), 1, 1);
    readOut->addLayout(names, 1);
    column->addLayout(readOut);

    chart1_ = new ChartWidget(ctx_.chart);
    chart1_->setObjectName(QStringLiteral("Chart1"));
    chart1_->setFocusPolicy(Qt::NoFocus);
    chart1_->setMinimumSize(400, 250);
    column->addWidget(chart1_, 1);
    QList<QCheckBox*> side;
    for (const auto& [name, caption] :
         {std::pair{"CheckBox31", "dBm"}, std::pair{"CheckBox30", "dBpW"}, std::pair{"CheckBox29", "dBuV"},
          std::pair{"CheckBox41", "L"}, std::pair{"CheckBox42", "R"}, std::pair{"CheckBox2", "log"}}) {
        QCheckBox* box = MakeBox(name, QString::fromLatin1(caption), chart1_);
        box->setAttribute(Qt::WA_TranslucentBackground);
        side << box;
    }
    new ChartSideBoxes(chart1_, side);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    const struct {
        const char* name;
        const char* caption;
    } kButtons[] = {
        {"Button3", "Undo Zoom"}, {"Button12", "Clr Chart"}, {"Button13", "Clr Traces"},
        {"Button4", "Clr All"},   {"Button23", "Clr Zero"},  {"Button8", "Displ. Peaks"},
        {"Button6", "Clr Peaks"}, {"Button25", "Clr Harm."},
    };
    for (const auto& b : kButtons) buttons->addWidget(MakeButton(b.name, QString::fromLatin1(b.caption)));
    buttons->addSpacing(20);
    const struct {
        const char* name;
        const char* caption;
    } kBoxes[] = {
        {"CheckBox3", "MaxFilter"}, {"CheckBox20", "Harm."},       {"CheckBox23", "Magnify"},
        {"CheckBox15", "Show Pk#"}, {"CheckBox12", "Zoom Y Axis"}, {"CheckBox11", "kHz/MHz"},
        {"CheckBox51", "Seg Info"}, {"CheckBox53", "Snap"},        {"CheckBox43", "Legend"},
    };
    for (const auto& b : kBoxes) buttons->addWidget(MakeBox(b.name, QString::fromLatin1(b.caption)));
    buttons->addStretch(1);
    column->addLayout(buttons);
    return panel1_;
}

}  // namespace quorvel
