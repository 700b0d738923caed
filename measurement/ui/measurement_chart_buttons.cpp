/*
 * Builds the measurement's chart-side controls with no parent, re-emits their clicks as this
 * object's signals, and lets callers read and set the check boxes. The row buttons, the MaxFilter
 * box and the fader page are handed out by accessors for other code to place, while the fader page
 * holds its three controls through its own grid. widgets_ tracks the five controls handed out so
 * that the destructor deletes only those still alive and still without a parent.
 */
#include "measurement/ui/measurement_chart_buttons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/ui/main_window_widgets.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel {

namespace {

// The blocker mutes every signal of the box while setChecked runs and lifts the block when it goes
// out of scope, so a programmatic tick never reaches the click handlers.
void SetTicked(QCheckBox* box, bool ticked) {
    const QSignalBlocker block(box);
    box->setChecked(ticked);
}

}  // namespace

MeasurementChartButtons::MeasurementChartButtons() {
    // In the chart's row, each sized to its caption as the chart's own buttons and switches are.
    const auto rowButton = [](const char* name, const char* caption, const char* hint) {
        // Created with no parent; the widget that places the button in its row becomes its owner.
        QPushButton* button = MakeNamed<mw::FittedButton>(nullptr, name, QString::fromLatin1(caption));
        button->setToolTip(QString::fromLatin1(hint));
        return button;
    };
    clearZero_ = rowButton("Button23", "Clr Zero", "clear zero compensation");
    displayPeaks_ = rowButton("Button8", "Displ. Peaks", "recalculate peaks");
    clearPeaks_ = rowButton("Button6", "Clr Peaks", "clear peaks");
    // No signal of this box is connected; its state is only read through MaxFilterTicked.
    maxFilter_ = MakeNamed<mw::FittedCheckBox>(nullptr, "CheckBox3", QStringLiteral("MaxFilter"));

    faderTab_ = MakeNamed<QWidget>(nullptr, "TabSheet2");
    // The grid becomes the fader page's layout, and addWidget reparents the three fader controls
    // to the page, so they are deleted with it and need no entry in widgets_.
    auto* grid = new QGridLayout(faderTab_);
    fade_ = MakeNamed<QCheckBox>(nullptr, "CheckBox36", QStringLiteral("fade"));
    clearFade_ = MakeNamed<QCheckBox>(nullptr, "CheckBox38", QStringLiteral("clr"));
    clearLastFade_ = MakeNamed<QPushButton>(nullptr, "Button14", QStringLiteral("clear last"));
    grid->addWidget(fade_, 0, 0);
    grid->addWidget(clearFade_, 1, 0);
    grid->addWidget(clearLastFade_, 2, 0);
    // The empty row 3 and column 1 take the spare space, keeping the three controls packed in the
    // top-left corner.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    widgets_ = {clearZero_, displayPeaks_, clearPeaks_, maxFilter_, faderTab_};

    connect(clearZero_, &QPushButton::clicked, this, &MeasurementChartButtons::ClearZeroClicked);
    connect(displayPeaks_, &QPushButton::clicked, this, &MeasurementChartButtons::DisplayPeaksClicked);
    connect(clearPeaks_, &QPushButton::clicked, this, &MeasurementChartButtons::ClearPeaksClicked);
    // QCheckBox::clicked fires only on user action and carries the new check state, which
    // FadeClicked passes on.
    connect(fade_, &QCheckBox::clicked, this, &MeasurementChartButtons::FadeClicked);
    connect(clearFade_, &QCheckBox::clicked, this, &MeasurementChartButtons::ClearFadeClicked);
    connect(clearLastFade_, &QPushButton::clicked, this, &MeasurementChartButtons::ClearLastFadeClicked);
}

MeasurementChartButtons::~MeasurementChartButtons() {
    for (const QPointer<QWidget>& w : widgets_)
        if (w != nullptr && w->parentWidget() == nullptr) delete w.data();
}

std::array<QWidget*, 3> MeasurementChartButtons::RowButtons() const {
    return {clearZero_, displayPeaks_, clearPeaks_};
}

QWidget* MeasurementChartButtons::MaxFilterBox() const {
    return maxFilter_;
}

QWidget* MeasurementChartButtons::FaderTab() const {
    return faderTab_;
}

bool MeasurementChartButtons::MaxFilterTicked() const {
    return maxFilter_->isChecked();
}

bool MeasurementChartButtons::FadeTicked() const {
    return fade_->isChecked();
}

bool MeasurementChartButtons::ClearFadeTicked() const {
    return clearFade_->isChecked();
}

void MeasurementChartButtons::SetFadeTicked(bool ticked) {
    SetTicked(fade_, ticked);
}

void MeasurementChartButtons::SetClearFadeTicked(bool ticked) {
    SetTicked(clearFade_, ticked);
}

}  // namespace quorvel
