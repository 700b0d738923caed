// The eight calculator pages of the main window: their controls and their Calculate handlers.
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSvgWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calculator/formulas.h"
#include "calculator/number_format.h"
#include "calculator/ui/main_window.h"

namespace tilmora {

// Lays out one page: a column of rows (label, box, unit list), Calculate buttons and the formula
// pictures on the right.
class PageBuilder {
  public:
    // Adds the page as the next tab, so the order of the Build calls fixes each page's tab index;
    // the picture column, with stretch 1, takes any extra width. NewGroup runs here so a grid
    // exists before the first row.
    PageBuilder(MainWindow* window, const QString& caption, const QString& sheetName) : window_(window) {
        page_ = new QWidget(window->pages_);
        page_->setObjectName(sheetName);
        auto* outer = new QHBoxLayout(page_);
        outer->setContentsMargins(12, 12, 12, 12);
        outer->setSpacing(16);
        left_ = new QVBoxLayout;
        outer->addLayout(left_, 0);
        pictures_ = new QVBoxLayout;
        outer->addLayout(pictures_, 1);
        NewGroup();
        window->pages_->addTab(page_, caption);
    }

    // Starts a new block of rows (the field-intensity page has two calculators).
    void NewGroup() {
        // grid_ is null only before the first group, so the spacing separates groups and never
        // precedes the first one.
        if (grid_) left_->addSpacing(14);
        grid_ = new QGridLayout;
        grid_->setHorizontalSpacing(8);
        grid_->setVerticalSpacing(6);
        left_->addLayout(grid_);
        row_ = 0;
    }

    QLabel* Label(const QString& text, const QString& name = {}) {
        auto* label = new QLabel(text, page_);
        // Unnamed labels take the next "LabelN" from a counter kept on the window, so the names
        // run on across all pages.
        label->setObjectName(name.isEmpty() ? NextLabelName() : name);
        grid_->addWidget(label, row_, 0);
        return label;
    }

    QLineEdit* Box(int number, const QString& text, bool result) {
        auto* edit = new QLineEdit(text, page_);
        // The width is only recorded as a property under kBaseMinWidth here, not applied to the
        // box.
        edit->setProperty(kBaseMinWidth, 150);
        edit->setObjectName(QStringLiteral("Edit%1").arg(number));
        edit->setReadOnly(result);
        grid_->addWidget(edit, row_, 1);
        // Handlers find the box again through edit(number); the numbers given on the pages below
        // are all distinct.
        window_->edits_.insert(number, edit);
        return edit;
    }

    QLineEdit* Input(const QString& label, int number, const QString& text) {
        // Label does not advance the row, so the label and its box share row_ and the increment
        // after them moves on.
        Label(label);
        QLineEdit* edit = Box(number, text, false);
        ++row_;
        return edit;
    }

    QLineEdit* Result(const QString& label, int number, const QString& labelName = {}) {
        Label(label, labelName);
        QLineEdit* edit = Box(number, QString(), true);
        ++row_;
        return edit;
    }

    // A box with its unit list beside it.
    QComboBox* InputWithUnit(const QString& label, int editNumber, const QString& text, int comboNumber,
                             const QStringList& units, const QString& unit, bool editable = false) {
        // Label, box and list take columns 0, 1 and 2 of one row before the row advances.
        Label(label);
        Box(editNumber, text, false);
        QComboBox* list = Combo(comboNumber, units, unit, editable);
        grid_->addWidget(list, row_, 2);
        ++row_;
        return list;
    }

    // A list standing on its own in the box column.
    QComboBox* ListRow(const QString& label, int comboNumber, const QStringList& items, const QString& text,
                       bool editable) {
        // A null label, not merely an empty one, means no label, and the list takes column 0
        // itself. The row stays open, so the caller follows with NextRow or ResultBesideList.
        if (!label.isNull()) Label(label);
        QComboBox* list = Combo(comboNumber, items, text, editable);
        grid_->addWidget(list, row_, label.isNull() ? 0 : 1);
        return list;
    }

    void NextRow() { ++row_; }

    QLineEdit* ResultBesideList(int number) {
        // The box goes in column 1 of the current row: beside the near-field label on the first
        // page, beside the fraction list on the wavelength page.
        QLineEdit* edit = Box(number, QString(), true);
        ++row_;
        return edit;
    }

    QPushButton* Calculate(int number, void (MainWindow::*handler)()) {
        auto* button = new QPushButton(QStringLiteral("Calculate"), page_);
        button->setObjectName(QStringLiteral("Button%1").arg(number));
        // The click runs the member handler on the main window, not on the builder, which ends
        // when its Build method returns.
        QObject::connect(button, &QPushButton::clicked, window_, handler);
        grid_->addWidget(button, row_, 1);
        ++row_;
        return button;
    }

    void Picture(const QString& resource, QSize size) {
        auto* picture = new QSvgWidget(resource, page_);
        // The picture counter also lives on the window, so the SVGIconImage names stay distinct
        // across pages; the base size is kept as a property beside the fixed size.
        picture->setObjectName(QStringLiteral("SVGIconImage%1").arg(window_->nextPicture_++));
        picture->setProperty("tilmoraBaseSize", size);
        picture->setFixedSize(size);
        pictures_->addWidget(picture, 0, Qt::AlignHCenter);
    }

    void Finish() {
        left_->addStretch(1);
        pictures_->addStretch(1);
    }

  private:
    QComboBox* Combo(int number, const QStringList& items, const QString& text, bool editable) {
        auto* list = new QComboBox(page_);
        list->setObjectName(QStringLiteral("ComboBox%1").arg(number));
        list->setEditable(editable);
        list->addItems(items);
        // The default entry is also the one marked when the list opens; an editable list shows the
        // default text even where it is no entry.
        list->setCurrentIndex(std::max<qsizetype>(0, items.indexOf(text)));
        // Only an editable list takes the default text as typed; a non-editable one keeps the
        // entry chosen above.
        if (editable) list->setCurrentText(text);
        list->setProperty(kBaseMinWidth, 80);
        window_->combos_.insert(number, list);
        return list;
    }

    QString NextLabelName() {
        // The skip happens once, when the counter reaches 33, so automatic naming never produces
        // "Label33".
        if (window_->nextLabel_ == 33) ++window_->nextLabel_;  // the near-field label has its own
        return QStringLiteral("Label%1").arg(window_->nextLabel_++);
    }

    MainWindow* window_;
    QWidget* page_;
    QVBoxLayout* left_;
    QVBoxLayout* pictures_;
    // Null until the constructor's first NewGroup call; NewGroup relies on that to skip the
    // spacing.
    QGridLayout* grid_ = nullptr;
    int row_ = 0;
};

// The event filter and the fraction connection come after the pages because combo(n) finds a list
// only once its page is built.
void MainWindow::BuildPages() {
    BuildNearFarPage();
    BuildEmissionLimitPage();
    BuildFreeSpaceLossPage();
    BuildEirpPage();
    BuildFieldIntensityPage();
    BuildWavelengthPage();
    BuildAntennaFactorPage();
    BuildAntennaBeamPage();
    // Index 6 is the seventh page built above, so reordering the Build calls changes the page
    // shown first.
    pages_->setCurrentIndex(6);  // "Antenna Factor"
    // Lists 1 to 5 are the distance, frequency and power unit lists of four pages; focusing one
    // clears its page's results in OnUnitListEntered.
    for (int n : {1, 2, 3, 4, 5}) combo(n)->installEventFilter(this);
    connect(combo(6), &QComboBox::currentIndexChanged, this, &MainWindow::OnFractionChanged);
}

void MainWindow::BuildNearFarPage() {
    PageBuilder b(this, QStringLiteral("Near Field - Far Field"), QStringLiteral("TabSheet1"));
    b.Input(QStringLiteral("Antenna Length [m]"), 24, defaults::kAntennaLength);
    b.InputWithUnit(QStringLiteral("Frequency [..]"), 25, defaults::kNearFarFrequency, 4, FrequencyUnits(),
                    defaults::kNearFarFrequencyUnit);
    b.Calculate(6, &MainWindow::OnNearFarCalculate);
    b.Result(QStringLiteral("λ [m]"), 26);
    // Placed with Label, which leaves the row open, so box 27 lands beside it; the label is kept
    // to change its text after each calculation.
    nearLabel_ = b.Label(kNearLabel, QStringLiteral("Label33"));
    b.ResultBesideList(27);
    b.Result(QStringLiteral("Radiaded Far Field [m]"), 28);
    b.Picture(QStringLiteral(":/tilmora/near_far_field.svg"), QSize(300, 230));
    b.Finish();
}

void MainWindow::BuildEmissionLimitPage() {
    PageBuilder b(this, QStringLiteral("Emmision Limit Conversion"), QStringLiteral("TabSheet2"));
    b.Input(QStringLiteral("Du[m]"), 11, defaults::kDistanceUsed);
    b.Input(QStringLiteral("Ds[m]"), 12, defaults::kDistanceSpecified);
    b.Calculate(3, &MainWindow::OnEmissionLimitCalculate);
    b.Result(QStringLiteral("offset[dB]"), 13);
    b.Picture(QStringLiteral(":/tilmora/emission_limit.svg"), QSize(300, 120));
    b.Finish();
}

void MainWindow::BuildFreeSpaceLossPage() {
    PageBuilder b(this, QStringLiteral("Free Space Loss"), QStringLiteral("TabSheet3"));
    b.InputWithUnit(QStringLiteral("Distance[..]"), 10, defaults::kLossDistance, 1, DistanceUnits(),
                    defaults::kLossDistanceUnit);
    b.InputWithUnit(QStringLiteral("Frequency[..]"), 14, defaults::kLossFrequency, 2, FrequencyUnits(),
                    defaults::kLossFrequencyUnit);
    b.Input(QStringLiteral("Trans. Ant. Gain[dB]"), 15, defaults::kTransmitGain);
    b.Input(QStringLiteral("Rec. Ant. Gain [dB]"), 16, defaults::kReceiveGain);
    b.Calculate(4, &MainWindow::OnFreeSpaceLossCalculate);
    b.Result(QStringLiteral("FSPL[dB]"), 17);
    b.Picture(QStringLiteral(":/tilmora/free_space_loss.svg"), QSize(360, 150));
    b.Finish();
}

void MainWindow::BuildEirpPage() {
    PageBuilder b(this, QStringLiteral("EIRP"), QStringLiteral("TabSheet4"));
    b.InputWithUnit(QStringLiteral("Trans.Output Power [..]"), 18, defaults::kEirpPower, 3, PowerUnits(),
                    defaults::kEirpPowerUnit);
    b.Input(QStringLiteral("Cable Loss [dB]"), 19, defaults::kCableLoss);
    b.Input(QStringLiteral("Antenna Gain [dB]"), 20, defaults::kEirpAntennaGain);
    b.Calculate(5, &MainWindow::OnEirpCalculate);
    b.Result(QStringLiteral("EIRP [dBm]"), 21);
    b.Result(QStringLiteral("EIRP [W]"), 22);
    b.Result(QStringLiteral("EIRP [mW]"), 23);
    b.Picture(QStringLiteral(":/tilmora/eirp.svg"), QSize(300, 170));
    b.Finish();
}

void MainWindow::BuildFieldIntensityPage() {
    PageBuilder b(this, QStringLiteral("Field Intensity"), QStringLiteral("TabSheet5"));
    b.Input(QStringLiteral("Power[W]"), 1, defaults::kFieldPower);
    b.Input(QStringLiteral("Antenna Gain[dBi]"), 2, defaults::kFieldGain);
    b.Input(QStringLiteral("Distance[m]"), 3, defaults::kFieldDistance);
    b.Calculate(1, &MainWindow::OnFieldFromPowerCalculate);
    b.Result(QStringLiteral("E[V/m]"), 4);
    b.Result(QStringLiteral("S[W/m2]"), 5);
    b.NewGroup();
    b.Input(QStringLiteral("Desired E[V/m]"), 6, defaults::kDesiredField);
    b.Input(QStringLiteral("Antenna Gain [dBi]"), 7, defaults::kDesiredFieldGain);
    b.Input(QStringLiteral("Distance[m]"), 8, defaults::kDesiredFieldDistance);
    b.Calculate(2, &MainWindow::OnPowerForFieldCalculate);
    b.Result(QStringLiteral("Power[W]"), 9);
    b.Picture(QStringLiteral(":/tilmora/field_from_power.svg"), QSize(300, 150));
    b.Picture(QStringLiteral(":/tilmora/power_for_field.svg"), QSize(300, 110));
    b.Finish();
}

void MainWindow::BuildWavelengthPage() {
    PageBuilder b(this, QStringLiteral("Freq Wavelength"), QStringLiteral("TabSheet6"));
    b.InputWithUnit(QStringLiteral("Frequency [..]"), 29, defaults::kWaveFrequency, 5, FrequencyUnits(),
                    defaults::kWaveFrequencyUnit);
    // Editable, so a value can be typed instead of chosen; ListRow leaves the row open, hence
    // NextRow.
    b.ListRow(QStringLiteral("ϵᵣ"), 7, PermittivityEntries(), defaults::kPermittivity, true);
    b.NextRow();
    b.ListRow(QStringLiteral("μᵣ"), 8, PermeabilityEntries(), defaults::kPermeability, true);
    b.NextRow();
    b.Calculate(7, &MainWindow::OnWavelengthCalculate);
    // A null label puts the fraction list in column 0; result box 31 fills column 1 of the same
    // row.
    b.ListRow(QString(), 6, WaveFractions(), WaveFractions().first(), false);
    b.ResultBesideList(31);
    b.Picture(QStringLiteral(":/tilmora/wavelength.svg"), QSize(300, 150));
    b.Finish();
}

void MainWindow::BuildAntennaFactorPage() {
    PageBuilder b(this, QStringLiteral("Antenna Factor"), QStringLiteral("TabSheet7"));
    b.InputWithUnit(QStringLiteral("Frequency [..]"), 30, defaults::kFactorFrequency, 9, FrequencyUnits(),
                    defaults::kFactorFrequencyUnit, true);
    b.InputWithUnit(QStringLiteral("Gain[..]"), 32, defaults::kFactorGain, 10, GainUnits(),
                    defaults::kFactorGainUnit, true);
    b.Calculate(8, &MainWindow::OnAntennaFactorCalculate);
    b.Result(QStringLiteral("AF [dB/m]"), 33);
    b.Picture(QStringLiteral(":/tilmora/antenna_factor.svg"), QSize(320, 150));
    b.Finish();
}

void MainWindow::BuildAntennaBeamPage() {
    PageBuilder b(this, QStringLiteral("Antenna Beam"), QStringLiteral("TabSheet8"));
    b.Input(QStringLiteral("3dB Beamwidth [Degree]"), 34, defaults::kBeamwidth);
    b.Input(QStringLiteral("Distance [m]"), 35, defaults::kBeamDistance);
    b.Calculate(9, &MainWindow::OnAntennaBeamCalculate);
    b.Result(QStringLiteral("Coverage [m]"), 36);
    b.Picture(QStringLiteral(":/tilmora/antenna_beam.svg"), QSize(300, 200));
    b.Finish();
}

// Clearing before each calculation means a failed one leaves its boxes empty rather than showing
// earlier values.
void MainWindow::ClearEdits(std::initializer_list<int> numbers) {
    for (int n : numbers) edit(n)->clear();
}

// Boxes are filled in the order given, from values[0] on; values.at throws std::out_of_range if a
// result has fewer values than boxes. An out-of-range result shows its message, then, like no
// result, returns false.
bool MainWindow::Show(const PageResult& result, std::initializer_list<int> numbers) {
    if (result.kind == PageResult::Kind::OutOfRange) showMessage_(result.Message());
    if (!result.HasResults()) return false;
    size_t i = 0;
    for (int n : numbers) edit(n)->setText(FormatGeneral(result.values.at(i++)));
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only the five unit lists have this filter, so only their focus-in reaches the handler; the
    // base call lets the event go on to the list.
    if (event->type() == QEvent::FocusIn) OnUnitListEntered(watched);
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::OnUnitListEntered(QObject* unitList) {
    // Each list empties only its own page's results: 26-28 near field, 17 free space loss, 21-23
    // EIRP, 31 wavelength.
    if (unitList == combo(4)) ClearEdits({26, 27, 28});
    if (unitList == combo(1) || unitList == combo(2)) ClearEdits({17});
    if (unitList == combo(3)) ClearEdits({21, 22, 23});
    if (unitList == combo(5)) {
        ClearEdits({31});
        // Zeroing the stored wavelength stops OnFractionChanged from filling box 31 again from the
        // old frequency.
        LastWavelength = 0.0;
    }
}

void MainWindow::OnNearFarCalculate() {
    ClearEdits({26, 27, 28});
    // The plain label goes back first, so a failed calculation drops the "<" or ">" of the
    // previous one.
    nearLabel_->setText(kNearLabel);
    const PageResult r = CalcNearFarField(edit(24)->text(), edit(25)->text(), combo(4)->currentText());
    // "<" marks an antenna no longer than half a wavelength, ">" a longer one.
    if (Show(r, {26, 27, 28})) nearLabel_->setText(r.smallAntenna ? kNearLabelSmall : kNearLabelLarge);
}

void MainWindow::OnEmissionLimitCalculate() {
    ClearEdits({13});
    Show(CalcEmissionLimit(edit(11)->text(), edit(12)->text()), {13});
}

void MainWindow::OnFreeSpaceLossCalculate() {
    ClearEdits({17});
    Show(CalcFreeSpaceLoss(edit(10)->text(), combo(1)->currentText(), edit(14)->text(),
                           combo(2)->currentText(), edit(15)->text(), edit(16)->text()),
         {17});
}

void MainWindow::OnEirpCalculate() {
    ClearEdits({21, 22, 23});
    Show(CalcEirp(edit(18)->text(), combo(3)->currentText(), edit(19)->text(), edit(20)->text()),
         {21, 22, 23});
}

void MainWindow::OnFieldFromPowerCalculate() {
    ClearEdits({4, 5});
    Show(CalcFieldFromPower(edit(1)->text(), edit(2)->text(), edit(3)->text()), {4, 5});
}

void MainWindow::OnPowerForFieldCalculate() {
    ClearEdits({9});
    Show(CalcPowerForField(edit(6)->text(), edit(7)->text(), edit(8)->text()), {9});
}

// Not through Show: the full wavelength must be kept in LastWavelength while the box shows it
// scaled by the chosen fraction.
void MainWindow::OnWavelengthCalculate() {
    ClearEdits({31});
    // An emptied result leaves no wavelength behind: a fraction chosen next must not show the
    // previous frequency's.
    LastWavelength = 0.0;
    const PageResult r = CalcWavelength(edit(29)->text(), combo(5)->currentText(), combo(7)->currentText(),
                                        combo(8)->currentText());
    if (r.kind == PageResult::Kind::OutOfRange) showMessage_(r.Message());
    if (!r.HasResults()) return;
    // values.front() is the full wavelength; with fraction index 0 (full wave) the box shows it
    // unscaled.
    LastWavelength = r.values.front();
    edit(31)->setText(FormatGeneral(LastWavelength * WaveFraction(combo(6)->currentIndex())));
}

void MainWindow::OnFractionChanged() {
    // Zero stands for no current wavelength (cleared on Calculate, on a failed one, or on entering
    // the frequency unit list), so changing the fraction then leaves the box empty.
    if (LastWavelength > 0)
        edit(31)->setText(FormatGeneral(LastWavelength * WaveFraction(combo(6)->currentIndex())));
}

void MainWindow::OnAntennaFactorCalculate() {
    ClearEdits({33});
    Show(CalcAntennaFactor(edit(30)->text(), combo(9)->currentText(), edit(32)->text(),
                           combo(10)->currentText()),
         {33});
}

void MainWindow::OnAntennaBeamCalculate() {
    ClearEdits({36});
    Show(CalcAntennaBeam(edit(34)->text(), edit(35)->text()), {36});
}

}  // namespace tilmora
