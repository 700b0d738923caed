#pragma once

// The chart files on the main window: the File > Utilities entries (save and load chart files,
// reference traces, zero compensation, math), "Reload Project Files", the four file labels on the
// chart (click, double click, right button on "Chart:") and files dropped on the window. The
// work is ChartFiles' (results/chart_files.h); this binds it to the controls and shows its
// results.

#include <array>

#include <QObject>

#include "results/chart_files.h"

class QLabel;
class QWidget;

namespace quorvel {

class MainChart;
class MainWindow;
class RunStrip;
class ChartPanel;
class ProjectGridStrip;

class ChartFilesPanel : public QObject, public ChartFilesView {
    Q_OBJECT
  public:
    ChartFilesPanel(MainWindow& window, RunStrip& runStrip, ChartPanel& panel, MainChart& chart,
                    ChartFiles& files, const ProjectGridStrip& grid);
    ~ChartFilesPanel() override;

    // The meta data window (Form24) the right button on "Chart:" opens.
    void SetMetaDataWindow(QWidget* window) { metaWindow_ = window; }

    // ChartFilesView
    QString WindowCaption() override;
    void SetWindowCaption(const QString& caption) override;
    QString LabelCaption(FileLabel label) override;
    void SetLabelCaption(FileLabel label, const QString& caption, const QString& hint) override;
    void SetLabelBold(FileLabel label) override;
    void SetFaderCompensationEnabled(bool enabled) override;
    void SetBusy(bool busy) override;
    QSize LabelTextSize(const QString& text, int fontSize) override;
    void OpenMetaDataWindow() override;
    void Repaint() override;
    // Emits LastOutPathChanged.
    void ShowLastOutPath(const QString& folder) override;

  signals:
    // A save or load remembered its folder; the Options window's "last folder" label shows it.
    void LastOutPathChanged(const QString& folder);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* Label(FileLabel label) const;

    MainWindow& window_;
    RunStrip& runStrip_;
    ChartPanel& panel_;
    MainChart& chart_;
    ChartFiles& files_;
    // The four file labels, kept here: the filter still sees their events while the main window
    // is being destroyed, when its controls can no longer be asked for.
    std::array<QObject*, 4> watchedLabels_{};
    QWidget* metaWindow_ = nullptr;
    int busy_ = 0;
};

}  // namespace quorvel
