#pragma once

// The click-rate window ("Form28", caption "ClickRate"), the window of work mode 5. It lies in the
// main window's client area and shows the click-rate mode (applications/click_rate_mode.h): its
// settings list, the frame chart with the red click level, the counters, the mode's own message
// box (message target 28) and the list of recorded clicks, which calls a click back onto the chart.

#include <QWidget>

#include <array>

#include "applications/click_rate_mode.h"
#include "core/message_panel.h"

class QCheckBox;
class QCPItemStraightLine;
class QLabel;
class QListWidget;
class QPushButton;

namespace quorvel {

class ChartWidget;
class LabeledEdit;
class MessagePanelWidget;
class ValueListEditor;

class ClickRateWindow : public QWidget, private ClickRateView {
    Q_OBJECT
  public:
    // Sets itself as the mode's view for its lifetime. `mainLogo`, when given, is the main window's
    // logo, copied each time this window is shown.
    ClickRateWindow(ClickRateMode& mode, const QLabel* mainLogo = nullptr, QWidget* parent = nullptr);
    ~ClickRateWindow() override;

    ClickRateMode& Mode() { return mode_; }
    // The box the mode's messages go to (target 28 of AddMessageTo once the root attaches it).
    MessagePanel& Messages() { return messages_; }
    ChartWidget& Chart() const { return *chart_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // ClickRateView
    void AddClickLine(const QString& line) override;
    void ClearClickLines() override;
    void ShowStartTime(const QString& text) override;
    void ShowStopTime(const QString& text) override;
    void ShowDuration(const QString& text) override;
    void ShowFrames(const QString& text) override;
    void ShowCounters(const ClickRateCounters& counters) override;
    void RepaintChart() override;

    QWidget* BuildTopStrip();
    QWidget* BuildSettingsColumn();
    QWidget* BuildBottom();
    void BuildChart();
    void OnSettingCommitted(int row);
    void PlaceLevelLine();

    ClickRateMode& mode_;
    const QLabel* mainLogo_;
    MessagePanel messages_;
    QLabel* logo_ = nullptr;                     // SVGIconImage1
    ValueListEditor* settings_ = nullptr;        // ValueListEditor1
    QPushButton* play_ = nullptr;                // Button2
    QPushButton* stop_ = nullptr;                // Button3
    QPushButton* freezeOff_ = nullptr;           // Button4
    ChartWidget* chart_ = nullptr;               // Chart1
    QCPItemStraightLine* levelLine_ = nullptr;   // the click level, red
    QCheckBox* sampleNumbers_ = nullptr;         // CheckBox5
    MessagePanelWidget* messageBox_ = nullptr;   // RichEdit1 in its group box
    LabeledEdit* startTime_ = nullptr;           // StartTime
    LabeledEdit* stopTime_ = nullptr;            // StopTime
    LabeledEdit* frames_ = nullptr;              // Frames
    LabeledEdit* duration_ = nullptr;            // LabeledEdit5
    std::array<LabeledEdit*, 4> classCounts_{};  // LabeledEdit1 .. LabeledEdit4
    std::array<QCheckBox*, 4> freezeBoxes_{};    // CheckBox1 .. CheckBox4
    LabeledEdit* irregular_ = nullptr;           // LabeledEdit6
    LabeledEdit* rate_ = nullptr;                // LabeledEdit7
    QListWidget* clickLines_ = nullptr;          // ListBox1
};

}  // namespace quorvel
