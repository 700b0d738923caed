#pragma once

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace tilmora {

class AboutWindow;
struct PageResult;

// Property holding a control's designed minimum width, scaled with the window.
inline constexpr char kBaseMinWidth[] = "tilmoraBaseMinWidth";

// The calculator's main window: caption, style, screen scaling, the about box and the eight pages.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Shows one message text to the user; tests pass a recorder.
    using MessageSink = std::function<void(const QString&)>;

    // arguments: the command line after the program name (only the first counts: a style name).
    explicit MainWindow(const QStringList& arguments, MessageSink showMessage = {},
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    QString styleName() const;
    int scalePercent() const { return scalePercent_; }
    double lastWavelength() const { return LastWavelength; }
    AboutWindow* aboutWindow() const { return aboutWindow_; }

    // Scales the window and its controls to percent of their designed size (not cumulative).
    void ApplyScale(int percent);

    // Handlers.
    void OnAboutClicked();
    void OnFieldFromPowerCalculate();  // Button1
    void OnPowerForFieldCalculate();   // Button2
    void OnEmissionLimitCalculate();   // Button3
    void OnFreeSpaceLossCalculate();   // Button4
    void OnEirpCalculate();            // Button5
    void OnNearFarCalculate();         // Button6
    void OnWavelengthCalculate();      // Button7
    void OnFractionChanged();          // ComboBox6
    void OnAntennaFactorCalculate();   // Button8
    void OnAntennaBeamCalculate();     // Button9

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ApplyStyleFromArguments(const QStringList& arguments);
    void BuildPages();
    void BuildNearFarPage();
    void BuildEmissionLimitPage();
    void BuildFreeSpaceLossPage();
    void BuildEirpPage();
    void BuildFieldIntensityPage();
    void BuildWavelengthPage();
    void BuildAntennaFactorPage();
    void BuildAntennaBeamPage();
    void SetControlFonts();
    void OnUnitListEntered(QObject* unitList);

    // The numbered boxes and lists ("Edit<n>", "ComboBox<n>"), as the pages made them.
    QLineEdit* edit(int number) const { return edits_.value(number); }
    QComboBox* combo(int number) const { return combos_.value(number); }
    void ClearEdits(std::initializer_list<int> numbers);
    // Writes results into the numbered boxes, or reports the box that could not be read.
    bool Show(const PageResult& result, std::initializer_list<int> numbers);

    MessageSink showMessage_;
    QTabWidget* pages_ = nullptr;
    QComboBox* styleList_ = nullptr;
    QLabel* nearLabel_ = nullptr;
    AboutWindow* aboutWindow_ = nullptr;
    double baseWindowPointSize_ = 9.0;
    int scalePercent_ = 100;
    int nextLabel_ = 1;
    int nextPicture_ = 1;
    QHash<int, QLineEdit*> edits_;
    QHash<int, QComboBox*> combos_;
    // The full wavelength of the last calculation on the wavelength page, 0 when there is none.
    double LastWavelength = 0.0;

    friend class PageBuilder;
};

}  // namespace tilmora
