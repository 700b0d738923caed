#pragma once

// The dB calculator ("CalcForm", caption "dB Calculator"): a level in one of eighteen units
// converted into all eighteen at an impedance, a gain from two voltages, and a VSWR, reflection
// coefficient or return loss turned into the other mismatch quantities. Made once at start-up,
// shown by Mode > Tools > "dBCalc"; closing only hides it.

#include <QWidget>

#include <array>

#include "applications/db_calculate.h"

class QCheckBox;
class QFrame;
class QPushButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace quorvel {

class CalcWindow : public QWidget {
    Q_OBJECT
  public:
    explicit CalcWindow(QWidget* parent = nullptr);

    const CalcSettings& Settings() const { return settings_; }

  protected:
    void changeEvent(QEvent* event) override;
    // The window on its screen: 800 px high where the screen has the room, else as high as the
    // screen's free area (its panels need 674 px).
    void showEvent(QShowEvent* event) override;

  private:
    // The design width of the gain and mismatch panels' caption columns, which a longer caption
    // widens.
    static constexpr int kCaptionColumnWidth = 100;
    static int CaptionColumnWidth(const QLabel* const* captions, size_t count);
    // Places the gain and mismatch panels' captions, the boxes beside them and the panels, each
    // column as wide as its longest caption, and widens the window to hold them.
    void FitCaptionColumns();
    void FormCreate();
    void Button1Click();    // conversion "Calculate"
    void Button2Click();    // "Clear"
    void Button3Click();    // mismatch "Calculate"
    void CalculateClick();  // gain "Calculate"
    void CheckBox1Click();
    void SpinEdit1Change(int value);
    void ListBox1Click();
    void ListBox2Click();
    void ResetUnitResults();
    void ResetMismatchResults();
    int SourceUnit() const;
    // One box read by the calculator's rule; nothing (and a message) when out of range.
    struct BoxRead {
        bool stop = false;  // out of range: the calculation ends here
        std::optional<double> value;
    };
    BoxRead ReadBox(QLineEdit& box);

    CalcSettings settings_;
    LevelUnitLists lists_;
    QLineEdit* edit1_ = nullptr;                             // the value
    QLabel* label2_ = nullptr;                               // the source unit's name
    QListWidget* listBox1_ = nullptr;                        // the source unit
    std::array<QLineEdit*, kLevelUnitCount> unitResults_{};  // Label1_0 .. Label1_17
    QLineEdit* edit2_ = nullptr;                             // "Z [Ohm]"
    QCheckBox* checkBox1_ = nullptr;                         // "Scient. Repr."
    QSpinBox* spinEdit1_ = nullptr;                          // "Digits"
    QFrame* gainPanel_ = nullptr;                            // Panel3
    std::array<QLabel*, 5> gainCaptions_{};                  // "Vin[V]" .. "power gain"
    QPushButton* gainCalculate_ = nullptr;                   // "Calculate"
    QFrame* mismatchPanel_ = nullptr;                        // Panel4
    std::array<QLabel*, 4> mismatchCaptions_{};              // Label3_0 .. Label3_3
    QLineEdit* edit3_ = nullptr;                             // "Vin[V]"
    QLineEdit* edit4_ = nullptr;                             // "Vout[V]"
    QLineEdit* edit5_ = nullptr;                             // "linear gain"
    QLineEdit* edit6_ = nullptr;                             // "voltage gain"
    QLineEdit* edit7_ = nullptr;                             // "power gain"
    QLineEdit* edit8_ = nullptr;                             // the mismatch input
    QListWidget* listBox2_ = nullptr;                        // the mismatch input kind
    QLabel* label10_ = nullptr;                              // the red message line
    std::array<QLineEdit*, 4> mismatchResults_{};            // Label2_0 .. Label2_3
};

}  // namespace quorvel
