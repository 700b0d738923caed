/*
 * Shows model_ in a tool window with a ChartWidget and three buttons: save as PNG, save as CSV,
 * and hide. Both saves first go through AskFile, which checks the output folder and then asks for
 * a file name. A successful save goes through Remember, which records the folder and may emit
 * LastOutPathChanged. Close only hides the window, so the widget and its chart live on and show
 * the same state when shown again.
 */
#include "applications/ui/iso_chart_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "applications/immunity_texts.h"
#include "applications/iso_chart.h"
#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel {

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the minimise, maximise
// and close buttons.
IsoChartWindow::IsoChartWindow(ChartModel& chart, CoreContext& core, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      model_(chart),
      core_(core) {
    setObjectName(QStringLiteral("Form30"));
    setWindowTitle(QStringLiteral("ISO 11452-4-Chart"));
    auto* layout = new QVBoxLayout(this);
    chart_ = MakeNamed<ChartWidget>(this, "Chart1", model_);
    chart_->legend->setVisible(false);
    chart_->xAxis->grid()->setSubGridVisible(true);
    // The axis-arrow tool: the bottom axis scrolls with the mouse.
    chart_->setInteraction(QCP::iRangeDrag, true);
    // Dragging is limited to the horizontal direction, so the mouse moves only the bottom axis
    // range and the level axis stays fixed.
    chart_->axisRect()->setRangeDrag(Qt::Horizontal);
    chart_->axisRect()->setObjectName(QStringLiteral("ChartTool1"));
    // SavePng puts this button-face background back after each export.
    chart_->setBackground(palette().button());
    layout->addWidget(chart_, 1);
    auto* buttons = new QHBoxLayout;
    auto* png = MakeNamed<QPushButton>(this, "Button1", QStringLiteral("Save chart as png"));
    auto* csv = MakeNamed<QPushButton>(this, "Button3", QStringLiteral("Save chart as csv"));
    auto* close = MakeNamed<QPushButton>(this, "Button2", QStringLiteral("Close"));
    for (QPushButton* b : {png, csv, close}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(png, &QPushButton::clicked, this, &IsoChartWindow::SavePng);
    connect(csv, &QPushButton::clicked, this, &IsoChartWindow::SaveCsv);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    resize(640, 400);
}

QString IsoChartWindow::AskFile(int title, const QString& extension) {
    // The path before the check is kept so that a change made by CheckOutPath can be detected and
    // announced.
    const QString before = core_.paths.OutPath;
    // A failed folder check returns an empty string, which both callers handle the same way as a
    // cancelled dialog.
    if (!CheckOutPath(core_, AppDialogs())) return {};
    // "OK" in the missing-folder box made DataRoot/out the remembered folder.
    if (core_.paths.OutPath != before) emit LastOutPathChanged(core_.settings.Path_Out_Last);
    FileDialogRequest request;
    request.title = MessageText(title);
    request.folder = core_.paths.OutPath;
    // The filter has the form "png|*.png": a description and a pattern, separated by '|'.
    request.filter = extension + QStringLiteral("|*.") + extension;
    request.defaultExtension = extension;
    request.filterIndex = 1;
    request.fileName = QStringLiteral("test");
    request.overwritePrompt = true;
    // A cancelled dialog yields an empty string.
    return AppDialogs().SaveFileName(request).value_or(QString());
}

void IsoChartWindow::SavePng() {
    const QString path = AskFile(309, QStringLiteral("png"));
    if (path.isEmpty()) return;
    // White only for the picture; the window keeps the button face.
    chart_->Refresh();
    chart_->setBackground(Qt::white);
    // The picture takes the widget's current width and height, so it matches the chart on screen.
    const bool saved = chart_->savePng(path, chart_->width(), chart_->height());
    // The background is restored and replotted whether or not the save worked, so a failure does
    // not leave the window white.
    chart_->setBackground(palette().button());
    chart_->replot();
    if (!saved) {
        AppDialogs().MessageDlg(MessageText(immunity_text::kFileNotSaved) + QLatin1Char(' ') + path,
                                DialogKind::Error, buttons::kOk);
        return;
    }
    Remember(path);
}

void IsoChartWindow::Remember(const QString& path) {
    RememberOutFolder(core_, path);
    // The signal goes out only when the LoadLastOutPath setting is on.
    if (core_.settings.LoadLastOutPath) emit LastOutPathChanged(core_.settings.Path_Out_Last);
}

void IsoChartWindow::SaveCsv() {
    const QString path = AskFile(310, QStringLiteral("csv"));
    if (path.isEmpty()) return;
    QString error;
    // The target and measured series are written with the current decimal separator, and the
    // writer's error text is added to the failure message.
    if (!WriteIsoChartCsv(path, model_.Series(kIsoTargetSeries), model_.Series(kIsoMeasuredSeries),
                          DecimalSeparator(), &error)) {
        AppDialogs().MessageDlg(MessageText(immunity_text::kFileNotSaved) + QLatin1Char(' ') + path +
                                    QStringLiteral(": ") + error,
                                DialogKind::Error, buttons::kOk);
        return;
    }
    Remember(path);
}

}  // namespace quorvel
