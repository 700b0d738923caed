#pragma once

// The ISO 11452-4 chart ("Form30", "ISO 11452-4-Chart"): the closed-loop target current and the
// measured currents over frequency, from the chart store the immunity window and the closed-loop
// sweep write. It stays on top of the main window without title-bar buttons, and saves the chart
// as a PNG picture or as a CSV table.

#include <QWidget>

class QPushButton;

namespace quorvel {

class ChartModel;
class ChartWidget;
struct CoreContext;

class IsoChartWindow : public QWidget {
    Q_OBJECT
  public:
    IsoChartWindow(ChartModel& chart, CoreContext& core, QWidget* parent = nullptr);

    ChartWidget& Chart() { return *chart_; }
    // "Save chart as png" and "Save chart as csv".
    void SavePng();
    void SaveCsv();

  signals:
    // A save remembered its folder (Path_Out_Last); the Options window's "last folder" label
    // shows it.
    void LastOutPathChanged(const QString& folder);

  private:
    // The save dialog in OutPath after the folder check; empty when cancelled.
    QString AskFile(int title, const QString& extension);
    // After a save: the output folder rules, and the folder remembered goes out.
    void Remember(const QString& path);

    ChartModel& model_;
    CoreContext& core_;
    ChartWidget* chart_ = nullptr;
};

}  // namespace quorvel
