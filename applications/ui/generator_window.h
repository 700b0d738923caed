#pragma once

// The signal generator panel ("Form31", caption "Generator"), the window of work mode 3. It lies
// in the main window's client area and shows the headless GeneratorPanel: the fixed-frequency and
// sweep rows with their play/pause buttons, the power pulse with its timing diagram, manual
// stepping with spin buttons, the dBm read-out, the marks and the messages. It is the panel the
// main window's frame talks to (arrow keys, the generator link's AM box, the timer); its "%" box
// follows the Options window's SweepPercentChanged.

#include <QHash>
#include <QIcon>
#include <QTimer>
#include <QWidget>

#include <array>

#include "applications/generator_panel.h"
#include "core/generator_panel_link.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class QGroupBox;
class QPushButton;

namespace quorvel {

class LabeledEdit;

// The timing diagram of the power pulse (PaintBox1).
class PulseDiagram : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

class GeneratorWindow : public QWidget, public GeneratorPanelLink, private GeneratorPanelView {
    Q_OBJECT
  public:
    // Sets itself as the panel's view for its lifetime. `mainLogo`, when given, is the main
    // window's logo, copied each time this window is shown.
    GeneratorWindow(GeneratorPanel& panel, const QLabel* mainLogo = nullptr, QWidget* parent = nullptr);
    ~GeneratorWindow() override;

    GeneratorPanel& Panel() { return panel_; }
    QTimer& Timer1() { return timer_; }

    // GeneratorPanelLink
    void ApplyGeneratorLink(bool connected) override;
    bool StepKeysTicked() override;
    void Step(FrameKeyAction action) override;
    void StopTimer() override { timer_.stop(); }
    // The Options box "Enable sweep step size in %" shows or hides the "%" box.
    void ShowPercentBox(bool visible);

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // GeneratorPanelView
    void BoxChanged(const QString& name) override;
    void ButtonsChanged() override;
    void MessagesChanged() override;
    void MarksChanged() override;
    void StepUnitChanged() override;

    QGroupBox* BuildFixedGroup();
    QGroupBox* BuildSweepGroup();
    QGroupBox* BuildPulseGroup();
    QGroupBox* BuildManualGroup();
    QGroupBox* BuildReadoutGroup();
    QGroupBox* BuildMarkerGroup();
    QGroupBox* BuildMarksGroup();
    QGroupBox* BuildMessagesGroup();
    QGroupBox* BuildSettingsGroup();
    QLineEdit* AddEdit(QWidget* parent, const char* name);
    LabeledEdit* AddLabeledEdit(QWidget* parent, const char* name, const QString& caption);
    QToolButton* AddActionButton(QWidget* parent, int n);
    void PlacePulseBoxes();
    // Places the fixed-frequency and sweep groups' columns of boxes under their captions, each as
    // wide as its caption needs, and sizes the groups to them.
    void PlaceColumns();

    GeneratorPanel& panel_;
    const QLabel* mainLogo_;
    QTimer timer_;  // Timer1
    QIcon playGlyph_;
    QIcon pauseGlyph_;
    QHash<QString, QLineEdit*> edits_;
    QHash<QString, LabeledEdit*> labeledEdits_;
    std::array<QToolButton*, kGeneratorButtons + 1> buttons_{};  // SpeedButton1 .. SpeedButton20
    QLabel* logo_ = nullptr;                                     // SVGIconImage1
    QGroupBox* fixedGroup_ = nullptr;                            // GroupBox1
    QGroupBox* sweepGroup_ = nullptr;                            // GroupBox2
    std::array<QLabel*, 2> fixedColumns_{};                      // Label1, Label2
    std::array<QLabel*, 5> sweepColumns_{};                      // Label4, Label5, Label3, Label6, Label7
    QLabel* stepLabel_ = nullptr;                                // Label3
    QCheckBox* percentBox_ = nullptr;                            // CheckBox1
    QCheckBox* stepKeysBox_ = nullptr;                           // CheckBox2
    QCheckBox* amBox_ = nullptr;                                 // CheckBox3
    QRadioButton* singleShot_ = nullptr;                         // RadioButton13
    QRadioButton* periodic_ = nullptr;                           // RadioButton14
    PulseDiagram* diagram_ = nullptr;                            // PaintBox1
    QLineEdit* focusBox_ = nullptr;                              // edit77
    QPlainTextEdit* messages_ = nullptr;                         // Memo1
    QPlainTextEdit* marks_ = nullptr;                            // Memo2
};

}  // namespace quorvel
