/*
 * Runs the immunity test window. It has a calibration row list (list1_), a measurement row list
 * (list2_), a four-page calculator (two EN 61000-4-6 pages built by one builder, then the ISO
 * 11452-4 SM and CL pages), four run buttons and a message memo. Rows are found by key text rather
 * than by position: Key maps a row id to the language engine's key, Row1/Row2 search for that key,
 * and every Value/SetValue goes through them. Each page keeps its frequency ranges in ctx_.tables.
 * Leaving a page stores the live rows into that page's slot with StoreRanges, and ShowPage loads
 * the new page's slot back into the rows. The constructor builds the window and sets its start
 * state; FinishCreation runs afterwards through links_, loading the last package and the files
 * that the restored rows name. busy_ tracks the current work, and BusyChanged locks the Calibrate
 * button, the pages and the rows while calibration_ or run_ work.
 */
#include "applications/ui/immunity_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QTabWidget>
#include <QWheelEvent>

#include <algorithm>

#include "applications/immunity_calculators.h"
#include "applications/immunity_files.h"
#include "applications/immunity_rules.h"
#include "applications/immunity_texts.h"
#include "applications/iso_chart.h"
#include "applications/signal_source.h"
#include "applications/ui/immunity_pictures.h"
#include "applications/ui/iso_chart_window.h"
#include "core/core_context.h"
#include "core/date_time_texts.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/path_rules.h"
#include "core/utils_os.h"
#include "datafiles/lsc_files.h"
#include "datafiles/table_plotting.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/chart_series.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/ui/make_named.h"
#include "platform/widgets/ui/page_control.h"
#include "platform/widgets/ui/spin_edit.h"
#include "platform/widgets/ui/value_list_editor.h"

namespace quorvel {

namespace {

namespace r = immunity_row;
// The value a file row holds when no file is chosen. FillPickLists puts it first in each file pick
// list, and FinishCreation loads nothing for a row that holds it.
const QString kNone = QStringLiteral("none");

// The rows the window looks up by key, with the key the language engine keeps for each.
struct KeyedRow {
    // 1 for the calibration list (list1_), 2 for the measurement list (list2_).
    int list;
    // The row id from immunity_row, not the row's position in the list.
    int row;
    // Member of ProjectRowKeys that holds the row's translated key; Key() reads it through
    // ctx_.core.rowKeys.
    QString ProjectRowKeys::*key;  // nullptr: the English key stands
};
// Key() scans this table linearly. A (list, row) pair not listed here gets an empty key, so only
// these rows can be found through Row1/Row2.
constexpr KeyedRow kKeyedRows[] = {
    {1, r::kFreqStart, &ProjectRowKeys::FreqStart},
    {1, r::kFreqStop, &ProjectRowKeys::FreqStop},
    {1, r::kFreqStep, &ProjectRowKeys::FreqStep},
    {1, r::kCalibrationLevel, &ProjectRowKeys::CalibrationLevel},
    {1, r::kVswrBridge, nullptr},
    {2, r::kCalibration, &ProjectRowKeys::Calibration},
    {2, r::kStartSweep, &ProjectRowKeys::FreqStartSweep},
    {2, r::kStopSweep, &ProjectRowKeys::FreqStopSweep},
    {2, r::kStepSweep, &ProjectRowKeys::FreqStepSweep},
    {2, r::kDwell, &ProjectRowKeys::DwellTimeSweep},
    {2, r::kConstant, &ProjectRowKeys::ConstantFrequency},
    {2, r::kMode, &ProjectRowKeys::Mode},
    {2, r::kLevelMa, &ProjectRowKeys::LevelMa},
    {2, r::kCurrentProbe, &ProjectRowKeys::CurrentProbe},
};

// The first row whose key equals the text exactly; -1 when there is none.
int FindExact(const ValueListModel& list, const QString& key) {
    // Positions run from 1 to RowCount inclusive. With duplicate keys the first match wins.
    for (int row = 1; row <= list.RowCount(); ++row)
        if (list.Key(row) == key) return row;
    return -1;
}

// Four EN levels; index 3, "Level x", is the user's own level. Their voltages are
// kImmunityLevelTable entries 0 to 3.
const char* const kEnLevels[] = {"Level 1", "Level 2", "Level 3", "Level x"};
// Five ISO levels; index 4, "Level V", is the one that shows the own-level box. Their currents are
// kImmunityLevelTable entries 4 to 8 (item + 4), so "Level III", item 2, reads entry 6.
const char* const kIsoLevels[] = {"Level I", "Level II", "Level III", "Level IV", "Level V"};

}  // namespace

// calibration_ and run_ share busy_ and the dialogs. run_ also gets calibration_'s abort flag.
// runRows_ gets a lambda that turns a (list, row id) pair into the row's current position through
// Row1/Row2.
ImmunityWindow::ImmunityWindow(ImmunityWindowContext ctx, const QLabel* mainLogo, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      mainLogo_(mainLogo),
      calibration_(ctx.tables.CalibrationTable, ctx.immunitySource, ctx.measurements, *this, AppDialogs(),
                   busy_),
      runCommands_(ctx.source),
      run_(ImmunityRunLinks{ctx.tables, ctx.immunitySource, runCommands_, ctx.measurements, *this,
                            AppDialogs(), ctx.mainChart, ctx.isoChart, calibration_.CalibrationAbortRequested,
                            busy_}),
      runRows_(list1_, list2_, [this](int list, int row) { return list == 1 ? Row1(row) : Row2(row); }) {
    setObjectName(QStringLiteral("Form26"));
    busy_.SetView(this);
    // The window's runs hold the program's signal source; the generator panel's hold keeps them
    // from starting.
    busy_.SetSourceWork(&ctx.source.Work());
    logo_ = MakeNamed<QLabel>(this, "SVGIconImage1");
    logo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Column 0 holds calibration above measurement, column 1 holds the calculator across both
    // rows, and column 2 holds the logo above the messages. Only columns 1 and 2 stretch.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(BuildCalibrationGroup(), 0, 0);
    grid->addWidget(BuildMeasurementGroup(), 1, 0);
    grid->addWidget(BuildCalculatorGroup(), 0, 1, 2, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(logo_);
    right->addWidget(BuildMessagesGroup(), 1);
    grid->addLayout(right, 0, 2, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    // 1. SM mode, hidden current monitoring, run buttons.
    comboBox6_->setCurrentIndex(0);
    // Called by hand because comboBox6_ is already at index 0 and its signal is connected only
    // after its items were added, so setCurrentIndex(0) runs no handler.
    OnSmModeChanged(0);
    checkBox4_->hide();
    bitBtn_[0]->setEnabled(true);
    // Only Run starts enabled. Later states come from SetRunButtons through ApplyRunButtons.
    for (int i = 1; i < 4; ++i) bitBtn_[i]->setEnabled(false);
    // 2. The page caption.
    pageCaption_ = pages_->tabText(0);
    groupBox2_->setTitle(QStringLiteral("Immunity Measurement ") + pageCaption_);
    // 3. Ranges and tables.
    ctx_.tables.ResetRanges();
    // The calibration and bridge tables start empty, so nothing loaded before this window carries
    // over.
    ctx_.tables.CalibrationTable.SetCount(0);
    ctx_.tables.VswrBridgeTable.SetCount(0);
    // 4. Caption; nothing to save yet.
    setWindowTitle(kCalibrationCaption);
    // Save stays disabled until SetSaveEnabled turns it on.
    button3_->setEnabled(false);
    // 5. Rows.
    AppendRows();
    // 6. The CL read-outs and the SM level.
    edit9_->setText(QStringLiteral("60"));
    edit6_->setText(QStringLiteral("60"));
    spinEdit6_->SetValue(60);
    CalculateSm();
    // 7. The CDN page and its calculator.
    page_ = 0;
    ShowPage(0);
    // ShowPage shows checkBox3_ on every call, so hiding it has to come after ShowPage.
    // ApplyGeneratorLink shows it again.
    checkBox3_->hide();
    button9_->hide();
}

ImmunityWindow::~ImmunityWindow() = default;

void ImmunityWindow::SetLinks(ImmunityWindowLinks* links) {
    // A null argument falls back to noLinks_, so after SetLinks links_ is never null and its
    // callers need no check.
    links_ = links != nullptr ? links : &noLinks_;
}

// Reaches the package loader through links_, so the real links must be set with SetLinks before
// this runs.
void ImmunityWindow::FinishCreation() {
    // 8. The last package, without a dialog.
    if (ctx_.core.settings.LoadLastProj) links_->LoadImmunityPackageSilently();
    // 9. The data the restored rows name.
    if (Value2(r::kCalibration) != kNone) LoadCalibrationRow(RowLoad::Restore);
    // The bridge and probe rows load their files the same way; the probe load takes " " here,
    // where a committed edit passes ": ".
    if (Value1(r::kVswrBridge) != kNone) LoadBridgeRow(RowLoad::Restore);
    if (Value2(r::kCurrentProbe) != kNone) LoadProbeRow(QStringLiteral(" "));
}

// ---- Layout -------------------------------------------------------------------------------------

QWidget* ImmunityWindow::BuildCalibrationGroup() {
    groupBox1_ = MakeNamed<QGroupBox>(this, "GroupBox1", QStringLiteral("Immunity Test Setup Calibration"));
    auto* layout = new QVBoxLayout(groupBox1_);
    editor1_ = MakeNamed<ValueListEditor>(groupBox1_, "ValueListEditor1", list1_);
    list1_.SetTitles(QStringLiteral("Parameter"), QStringLiteral("Value"));
    layout->addWidget(editor1_);
    auto* buttons = new QHBoxLayout;
    button1_ = MakeNamed<QPushButton>(groupBox1_, "Button1", QStringLiteral("Calibrate"));
    button2_ = MakeNamed<QPushButton>(groupBox1_, "Button2", QStringLiteral("Abort Calibration"));
    button3_ = MakeNamed<QPushButton>(groupBox1_, "Button3", QStringLiteral("Save Calibration File"));
    for (QPushButton* b : {button1_, button2_, button3_}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(button1_, &QPushButton::clicked, this, &ImmunityWindow::OnCalibrate);
    // Abort goes straight to calibration_, with no busy check, so it can act while a calibration
    // holds busy_.
    connect(button2_, &QPushButton::clicked, this, [this] { calibration_.Abort(); });
    connect(button3_, &QPushButton::clicked, this, &ImmunityWindow::OnSaveCalibration);
    // A committed edit is validated, or its file loaded, in OnList1Committed.
    connect(editor1_, &ValueListEditor::ValueCommitted, this, &ImmunityWindow::OnList1Committed);
    // The edit button appears on rows that AppendRows gave EditStyle::Ellipsis; the list number
    // tells OnEllipsis which list the row belongs to.
    connect(editor1_, &ValueListEditor::EditButtonClicked, this, [this](int row) { OnEllipsis(1, row); });
    return groupBox1_;
}

QWidget* ImmunityWindow::BuildMeasurementGroup() {
    groupBox2_ = MakeNamed<QGroupBox>(this, "GroupBox2", QStringLiteral("Immunity Measurement"));
    auto* layout = new QVBoxLayout(groupBox2_);
    editor2_ = MakeNamed<ValueListEditor>(groupBox2_, "ValueListEditor2", list2_);
    list2_.SetTitles(QStringLiteral("Parameter"), QStringLiteral("Value"));
    // A long "Current Probe" path shows its end.
    editor2_->setTextElideMode(Qt::ElideLeft);
    // eventFilter turns wheel turns over this viewport into row moves.
    editor2_->viewport()->installEventFilter(this);
    layout->addWidget(editor2_);
    auto* buttons = new QHBoxLayout;
    const char* names[] = {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4"};
    const char* captions[] = {"Run", "Pause", "Stop", "Change Direction"};
    // bitBtn_ indices 0 to 3 are Run, Pause, Stop and Change Direction; ApplyRunButtons relies on
    // this order.
    for (int i = 0; i < 4; ++i) {
        bitBtn_[i] = MakeNamed<QPushButton>(groupBox2_, names[i], QString::fromLatin1(captions[i]));
        buttons->addWidget(bitBtn_[i]);
    }
    layout->addLayout(buttons);
    connect(bitBtn_[0], &QPushButton::clicked, this, [this] { run_.BitBtn1Click(); });
    connect(bitBtn_[1], &QPushButton::clicked, this, [this] { run_.BitBtn2Click(); });
    connect(bitBtn_[2], &QPushButton::clicked, this, [this] { run_.BitBtn3Click(); });
    connect(bitBtn_[3], &QPushButton::clicked, this, [this] { run_.BitBtn4Click(); });
    // Image 8 is the up arrow (see SetDirectionImage).
    SetDirectionImage(8);
    auto* boxes = new QHBoxLayout;
    checkBox1_ = MakeNamed<QCheckBox>(groupBox2_, "CheckBox1", QStringLiteral("TG ON during pause"));
    checkBox3_ = MakeNamed<QCheckBox>(groupBox2_, "CheckBox3", QStringLiteral("AM SG"));
    checkBox4_ = MakeNamed<QCheckBox>(groupBox2_, "CheckBox4", QStringLiteral("Current monitoring"));
    for (QCheckBox* b : {checkBox1_, checkBox3_, checkBox4_}) boxes->addWidget(b);
    layout->addLayout(boxes);
    progress_ = MakeNamed<QProgressBar>(groupBox2_, "ProgressBar1");
    label2_ = MakeNamed<QLabel>(groupBox2_, "Label2", QStringLiteral("Freq: "));
    layout->addWidget(progress_);
    layout->addWidget(label2_);
    // The box writes straight into the shared signal source. Unchecking it, including from
    // ApplyGeneratorLink, clears GeneratorAmEnabled.
    connect(checkBox3_, &QCheckBox::toggled, this, [this](bool on) { ctx_.source.GeneratorAmEnabled = on; });
    connect(checkBox4_, &QCheckBox::toggled, this, [this](bool on) { currentMonitoring_ = on; });
    connect(editor2_, &ValueListEditor::ValueCommitted, this, &ImmunityWindow::OnList2Committed);
    connect(editor2_, &ValueListEditor::EditButtonClicked, this, [this](int row) { OnEllipsis(2, row); });
    return groupBox2_;
}

QWidget* ImmunityWindow::BuildMessagesGroup() {
    groupBox3_ = MakeNamed<QGroupBox>(this, "GroupBox3", QStringLiteral("Messages"));
    auto* layout = new QVBoxLayout(groupBox3_);
    memo_ = MakeNamed<QPlainTextEdit>(groupBox3_, "Memo1");
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    label1_ = MakeNamed<QLabel>(groupBox3_, "Label1", QStringLiteral("TG:"));
    layout->addWidget(memo_, 1);
    layout->addWidget(label1_);
    auto* buttons = new QHBoxLayout;
    auto* clear = MakeNamed<QPushButton>(groupBox3_, "Button4", QStringLiteral("Clear"));
    auto* save = MakeNamed<QPushButton>(groupBox3_, "Button8", QStringLiteral("Save"));
    button9_ = MakeNamed<QPushButton>(groupBox3_, "Button9", QStringLiteral("Chart"));
    for (QPushButton* b : {clear, save, button9_}) buttons->addWidget(b);
    layout->addLayout(buttons);
    // Clear empties the memo directly, with no confirmation.
    connect(clear, &QPushButton::clicked, memo_, &QPlainTextEdit::clear);
    connect(save, &QPushButton::clicked, this, &ImmunityWindow::OnSaveMessages);
    connect(button9_, &QPushButton::clicked, this, &ImmunityWindow::OnChart);
    return groupBox3_;
}

QWidget* ImmunityWindow::BuildCalculatorGroup() {
    groupBox4_ = MakeNamed<QGroupBox>(this, "GroupBox4", QStringLiteral("Calibration Setup Calculator"));
    auto* layout = new QVBoxLayout(groupBox4_);
    pages_ = MakeNamed<PageControl>(groupBox4_, "PageControl1");
    pages_->addTab(BuildCdnPage(0), QStringLiteral("EN 61000-4-6 CDN"));
    pages_->addTab(BuildCdnPage(1), QStringLiteral("EN 61000-4-6 BCI "));
    pages_->addTab(BuildSmPage(), QStringLiteral("ISO 11452-4 SM"));
    pages_->addTab(BuildClPage(), QStringLiteral("ISO 11452-4 CL"));
    layout->addWidget(pages_);
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        // Ignores reselecting the current tab and the -1 that QTabWidget reports when it has no
        // tab.
        if (page == page_ || page < 0) return;
        if (busy_.Busy()) {
            // A run reads this page's rows and calculator: the page stays.
            const QSignalBlocker quiet(pages_);
            pages_->setCurrentIndex(page_);
            return;
        }
        // The leaving page's rows are stored under the old page_ before ShowPage overwrites them
        // with the new page's values. Swapping these two steps would save the new page's values
        // into the old slot.
        StoreRanges(page_);
        page_ = page;
        ShowPage(page);
    });
    return groupBox4_;
}

namespace {

// Bounds are set before the value, so the start value is clamped against the final range and not
// QSpinBox's default 0..99.
SpinEdit* MakeSpin(QWidget* parent, const char* name, int low, int high, int start) {
    auto* spin = MakeNamed<SpinEdit>(parent, name);
    spin->SetBounds(low, high);
    spin->SetValue(start);
    return spin;
}

QLineEdit* MakeResult(QWidget* parent, const char* name) {
    auto* edit = MakeNamed<QLineEdit>(parent, name);
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

QWidget* ImmunityWindow::BuildCdnPage(int page) {
    const bool bci = page == 1;
    auto* sheet = MakeNamed<QWidget>(nullptr, bci ? "TabSheet2" : "TabSheet1");
    auto* form = new QGridLayout(sheet);
    EnPage& p = en_[page];
    p.level = MakeNamed<QComboBox>(sheet, bci ? "ComboBox3" : "ComboBox2");
    for (const char* level : kEnLevels) p.level->addItem(QString::fromLatin1(level));
    p.ownLevel = MakeSpin(sheet, bci ? "SpinEdit2" : "SpinEdit5", 1, bci ? 40 : 100, bci ? 3 : 1);
    p.ownLabel = MakeNamed<QLabel>(sheet, bci ? "Label12" : "Label6", QStringLiteral("Level x[V]"));
    p.inputAtt = MakeSpin(sheet, bci ? "SpinEdit7" : "SpinEdit1", 3, 20, 6);
    p.loss = MakeSpin(sheet, bci ? "SpinEdit9" : "SpinEdit4", 0, bci ? 20 : 30, bci ? 16 : 10);
    p.analyzerAtt = MakeSpin(sheet, bci ? "SpinEdit8" : "SpinEdit3", 0, 50, 30);
    p.calibration = MakeResult(sheet, bci ? "Edit3" : "Edit1");
    p.power = MakeResult(sheet, bci ? "Edit5" : "Edit2");
    auto* picture = MakeNamed<QLabel>(sheet, bci ? "SVGIconImage3" : "SVGIconImage2");
    ShowPicture(picture, bci ? BciSetupPicture() : CdnSetupPicture());
    picture->setMinimumSize(360, 200);
    int row = 0;
    // The picture and the level combo span both columns; each later row is a caption in column 0
    // and a value in column 1.
    form->addWidget(picture, row++, 0, 1, 2);
    form->addWidget(p.level, row++, 0, 1, 2);
    form->addWidget(p.ownLabel, row, 0);
    form->addWidget(p.ownLevel, row++, 1);
    const std::pair<const char*, SpinEdit*> spins[] = {
        {bci ? "Attenuator to probe [dB]" : "Attenuator to CDN [dB]", p.inputAtt},
        {bci ? "Probe loss [dB]" : "CDN loss [dB]", p.loss},
        {"Analyzer attenuator [dB]", p.analyzerAtt}};
    for (const auto& [caption, spin] : spins) {
        form->addWidget(new QLabel(QString::fromLatin1(caption), sheet), row, 0);
        form->addWidget(spin, row++, 1);
    }
    form->addWidget(
        MakeNamed<QLabel>(sheet, bci ? "Label15" : "Label7", QStringLiteral("Calibration Level[dBm]")), row,
        0);
    form->addWidget(p.calibration, row++, 1);
    form->addWidget(
        MakeNamed<QLabel>(sheet, bci ? "Label16" : "Label8", QStringLiteral("Required RF power[dBm][W]")),
        row, 0);
    form->addWidget(p.power, row++, 1);
    // The stretch row after the last field pushes the form to the top.
    form->setRowStretch(row, 1);
    // Set before the combo's handler is connected, so no calculation runs here. BCI starts at
    // "Level 2" and CDN at "Level 1".
    p.level->setCurrentIndex(bci ? 1 : 0);
    p.ownLevel->setVisible(false);
    p.ownLabel->setVisible(false);
    // bci is captured by value, so each page's controls run only their own page's calculator.
    auto calc = [this, bci] { bci ? CalculateBci() : CalculateCdn(); };
    // A level change puts the level's voltage into the spin edit ("Level x" its start value 1),
    // which the calculation then takes.
    connect(p.level, &QComboBox::currentIndexChanged, this, [this, page, calc](int item) {
        // The blocker stops the spin edit's valueChanged from running calc too, so calc runs once
        // with the new value. The clamp keeps the -1 of an empty combo inside the table; "Level
        // 3", item 2, reads kImmunityLevelTable[2].
        const QSignalBlocker quiet(en_[page].ownLevel);
        en_[page].ownLevel->SetValue(kImmunityLevelTable[std::clamp(item, 0, 3)]);
        calc();
    });
    // Any change to the level or an attenuator recomputes the page's calibration level and power.
    for (SpinEdit* spin : {p.ownLevel, p.inputAtt, p.loss, p.analyzerAtt})
        connect(spin, &QSpinBox::valueChanged, this, calc);
    return sheet;
}

// Builds the SM page. comboBox6_ chooses between current calibration and forward-power measurement
// and is handled by OnSmModeChanged. comboBox1_ is a hidden three-item list that SmItem reads and
// OnSmListChanged handles. The level combo and the own-level and dB boxes feed CalculateSm, which
// writes RMS and peak dBm into edit7_ and edit4_.
QWidget* ImmunityWindow::BuildSmPage() {
    auto* sheet = MakeNamed<QWidget>(nullptr, "TabSheet3");
    auto* form = new QGridLayout(sheet);
    comboBox4_ = MakeNamed<QComboBox>(sheet, "ComboBox4");
    for (const char* level : kIsoLevels) comboBox4_->addItem(QString::fromLatin1(level));
    spinEdit6_ = MakeSpin(sheet, "SpinEdit6", 1, 500, 1);
    spinEdit6Label_ = MakeNamed<QLabel>(sheet, "Label20", QStringLiteral("Level x [mA]"));
    spinEdit10_ = MakeSpin(sheet, "SpinEdit10", 0, 50, 30);
    checkBox2_ = MakeNamed<QCheckBox>(sheet, "CheckBox2", QStringLiteral("AM"));
    edit7_ = MakeResult(sheet, "Edit7");
    edit4_ = MakeResult(sheet, "Edit4");
    comboBox6_ = MakeNamed<QComboBox>(sheet, "ComboBox6");
    comboBox6_->addItems(
        {QStringLiteral("SM current calibration"), QStringLiteral("SM FWD PWR Measurement")});
    comboBox1_ = MakeNamed<QComboBox>(sheet, "ComboBox1");
    comboBox1_->addItems({QStringLiteral("Mode1 SM Calibrate current only"),
                          QStringLiteral("Mode2 SM current calibration"),
                          QStringLiteral("Mode2 SM  FWD PWR Measurement")});
    // comboBox1_ stays hidden; only its index is used.
    comboBox1_->hide();
    smPicture_ = MakeNamed<QLabel>(sheet, "SVGIconImage4");
    smPicture_->setMinimumSize(360, 200);
    int row = 0;
    form->addWidget(smPicture_, row++, 0, 1, 2);
    form->addWidget(comboBox6_, row++, 0, 1, 2);
    form->addWidget(comboBox4_, row++, 0, 1, 2);
    form->addWidget(spinEdit6Label_, row, 0);
    form->addWidget(spinEdit6_, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("x dB"), sheet), row, 0);
    form->addWidget(spinEdit10_, row++, 1);
    form->addWidget(checkBox2_, row++, 0);
    form->addWidget(MakeNamed<QLabel>(sheet, "Label21", QStringLiteral("RMS [dBm]")), row, 0);
    form->addWidget(edit7_, row++, 1);
    form->addWidget(MakeNamed<QLabel>(sheet, "Label22", QStringLiteral("Peak [dBm]")), row, 0);
    form->addWidget(edit4_, row++, 1);
    form->setRowStretch(row, 1);
    spinEdit6_->setVisible(false);
    spinEdit6Label_->setVisible(false);
    connect(comboBox4_, &QComboBox::currentIndexChanged, this, [this](int item) {
        // Item 4 ("Level V") shows the own-level box; other items hide it.
        const bool own = item == 4;
        spinEdit6_->setVisible(own);
        spinEdit6Label_->setVisible(own);
        // Unlike the CL handler, this one has no blocker, so this SetValue may reach the connected
        // CalculateSm before the explicit call below.
        spinEdit6_->SetValue(kImmunityLevelTable[std::clamp(item, 0, 4) + 4]);
        CalculateSm();
    });
    connect(spinEdit6_, &QSpinBox::valueChanged, this, &ImmunityWindow::CalculateSm);
    connect(spinEdit10_, &QSpinBox::valueChanged, this, &ImmunityWindow::CalculateSm);
    connect(checkBox2_, &QCheckBox::toggled, this, [this](bool on) {
        // isoAmEnabled_ is shared with the CL page's AM box; ShowPage brings the two boxes into
        // line when a page is shown.
        isoAmEnabled_ = on;
        CalculateSm();
    });
    connect(comboBox6_, &QComboBox::currentIndexChanged, this, &ImmunityWindow::OnSmModeChanged);
    connect(comboBox1_, &QComboBox::currentIndexChanged, this, &ImmunityWindow::OnSmListChanged);
    return sheet;
}

// Builds the CL page. It has a five-level combo with an own-level box for "Level V", an AM box and
// read-only RMS and peak mA fields (edit6_, edit9_) filled by CalculateCl.
QWidget* ImmunityWindow::BuildClPage() {
    auto* sheet = MakeNamed<QWidget>(nullptr, "TabSheet4");
    auto* form = new QGridLayout(sheet);
    comboBox5_ = MakeNamed<QComboBox>(sheet, "ComboBox5");
    for (const char* level : kIsoLevels) comboBox5_->addItem(QString::fromLatin1(level));
    spinEdit13_ = MakeSpin(sheet, "SpinEdit13", 1, 500, 1);
    spinEdit13Label_ = MakeNamed<QLabel>(sheet, "Label25", QStringLiteral("Level x [mA]"));
    checkBox5_ = MakeNamed<QCheckBox>(sheet, "CheckBox5", QStringLiteral("AM"));
    edit6_ = MakeResult(sheet, "Edit6");
    edit9_ = MakeResult(sheet, "Edit9");
    auto* picture = MakeNamed<QLabel>(sheet, "SVGIconImage6");
    ShowPicture(picture, ClosedLoopPicture());
    picture->setMinimumSize(360, 200);
    int row = 0;
    form->addWidget(picture, row++, 0, 1, 2);
    form->addWidget(comboBox5_, row++, 0, 1, 2);
    form->addWidget(spinEdit13Label_, row, 0);
    form->addWidget(spinEdit13_, row++, 1);
    form->addWidget(checkBox5_, row++, 0);
    form->addWidget(MakeNamed<QLabel>(sheet, "Label26", QStringLiteral("RMS [mA]")), row, 0);
    form->addWidget(edit6_, row++, 1);
    form->addWidget(MakeNamed<QLabel>(sheet, "Label27", QStringLiteral("Peak [mA]")), row, 0);
    form->addWidget(edit9_, row++, 1);
    form->setRowStretch(row, 1);
    spinEdit13_->setVisible(false);
    spinEdit13Label_->setVisible(false);
    // A level change takes the table's current, the user's own level keeps the box's value.
    auto levelChanged = [this] {
        const int item = comboBox5_->currentIndex();
        const bool own = item == 4;
        spinEdit13_->setVisible(own);
        spinEdit13Label_->setVisible(own);
        // Blocked so that CalculateCl runs once, below, with the table value already in place.
        const QSignalBlocker quiet(spinEdit13_);
        spinEdit13_->SetValue(kImmunityLevelTable[std::clamp(item, 0, 4) + 4]);
        CalculateCl();
    };
    connect(comboBox5_, &QComboBox::currentIndexChanged, this, levelChanged);
    connect(spinEdit13_, &QSpinBox::valueChanged, this, &ImmunityWindow::CalculateCl);
    connect(checkBox5_, &QCheckBox::toggled, this, [this, levelChanged](bool on) {
        isoAmEnabled_ = on;
        // isHidden reflects this page's own hide call, whereas isVisible would be false whenever
        // the CL page is not on screen. With the own-level box shown, CL recomputes from the box;
        // otherwise levelChanged refreshes the table current first.
        if (!spinEdit13_->isHidden())
            CalculateCl();
        else
            levelChanged();
    });
    return sheet;
}

// ---- Rows ---------------------------------------------------------------------------------------

void ImmunityWindow::AppendRows() {
    // ImmunityRowRules returns the rule array and writes its length into count.
    int count = 0;
    const ImmunityRowRule* rules = ImmunityRowRules(count);
    // Slot 0 is used because the window starts on the CDN page (page 0). ShowPage later writes
    // each page's own slot into the same rows.
    const vle_start_stop& cal = ctx_.tables.CalibrationRanges[0];
    const vle_start_stop& setup = ctx_.tables.ImmunitySetups[0];
    for (int i = 0; i < count; ++i) {
        const ImmunityRowRule& rule = rules[i];
        ValueListModel& list = rule.list == 1 ? list1_ : list2_;
        QString value = QString::fromLatin1(rule.initial);
        if (rule.list == 1 && rule.row == r::kFreqStart) value = cal.start;
        if (rule.list == 1 && rule.row == r::kFreqStop) value = cal.stop;
        if (rule.list == 2 && rule.row == r::kStartSweep) value = setup.start;
        if (rule.list == 2 && rule.row == r::kStopSweep) value = setup.stop;
        if (rule.list == 2 && rule.row == r::kConstant) value = setup.fix;
        const int row = list.AppendRow(QString::fromLatin1(rule.key), value);
        // File rows get an edit button and are read-only, so they change only through the button
        // or their pick list.
        if (rule.check == ImmunityRowCheck::LoadFile) {
            list.SetStyle(row, EditStyle::Ellipsis);
            list.SetReadOnly(row, true);
        }
    }
    // Both pick-list styles are set after all rows exist, by row id. This works only because the
    // ids match the positions in a freshly built list.
    list1_.SetStyle(r::kCalibrationLevel, EditStyle::PickList);
    list1_.SetPickList(r::kCalibrationLevel,
                       {QStringLiteral("-2.6"), QStringLiteral("7.0"), QStringLiteral("17.4")});
    list2_.SetStyle(r::kMode, EditStyle::PickList);
    // Mode is read-only, so only "sweep" or "constant" can be entered.
    list2_.SetReadOnly(r::kMode, true);
    list2_.SetPickList(r::kMode, {QStringLiteral("sweep"), QStringLiteral("constant")});
    FillPickLists();
}

void ImmunityWindow::FillPickLists() {
    const QString src = SrcFolder();
    // One walk of the data folders for the three lists; at start-up the one the main window made.
    const ListingHold hold(ctx_.core.files);
    // Each list starts with kNone, so "none" can always be picked. ListFiles adds the files under
    // root that match root + mask.
    auto listed = [this](const QString& root, const QString& mask) {
        QStringList files{kNone};
        ctx_.core.files.ListFiles(root, root + mask, files);
        return files;
    };
    list1_.SetPickList(r::kVswrBridge, listed(src, QStringLiteral("*.amp")));
    list2_.SetPickList(r::kCalibration, listed(ImmunityFolder(), QStringLiteral("*.icl")));
    list2_.SetPickList(r::kCurrentProbe, listed(src, QStringLiteral("*.lsc")));
}

// Returns the translated key when the table names one, the rule's English key when the table entry
// is null, and an empty string for rows not in kKeyedRows.
QString ImmunityWindow::Key(int list, int row) const {
    for (const KeyedRow& k : kKeyedRows)
        if (k.list == list && k.row == row)
            return k.key != nullptr ? ctx_.core.rowKeys.*(k.key)
                                    : QString::fromLatin1(FindImmunityRowRule(list, row)->key);
    return {};
}

int ImmunityWindow::Row1(int row) const {
    // Gives the row's current position in list1_, or -1 when no row carries its key.
    return FindExact(list1_, Key(1, row));
}

int ImmunityWindow::Row2(int row) const {
    return FindExact(list2_, Key(2, row));
}

QString ImmunityWindow::Value1(int row) const {
    return list1_.Value(Row1(row));
}

QString ImmunityWindow::Value2(int row) const {
    return list2_.Value(Row2(row));
}

void ImmunityWindow::SetValue1(int row, const QString& value) {
    list1_.SetValue(Row1(row), value);
}

void ImmunityWindow::SetValue2(int row, const QString& value) {
    list2_.SetValue(Row2(row), value);
}

void ImmunityWindow::OnList1Committed(int row) {
    // The committed row is matched to a row id by comparing keys. The loop assumes the ids from
    // kFreqStart to kVswrBridge are consecutive.
    const QString key = list1_.Key(row);
    for (int base = r::kFreqStart; base <= r::kVswrBridge; ++base) {
        if (key != Key(1, base)) continue;
        // runRows_ refuses edits to rows it has locked (BusyChanged locks them while any work
        // runs), and then nothing is validated or loaded.
        if (runRows_.Refuse(1, base)) return;
        if (base == r::kVswrBridge) {
            LoadBridgeRow(RowLoad::Validated);
        } else {
            // ValidateImmunityRow returns the text to keep, and it replaces what was typed.
            list1_.SetValue(row, ValidateImmunityRow(1, base, list1_.Value(row)));
        }
        return;
    }
}

void ImmunityWindow::OnList2Committed(int row) {
    const QString key = list2_.Key(row);
    // Ids from kCalibration to kCurrentProbe are walked the same way as in list 1.
    for (int base = r::kCalibration; base <= r::kCurrentProbe; ++base) {
        if (key != Key(2, base)) continue;
        if (runRows_.Refuse(2, base)) return;
        if (base == r::kCalibration) {
            LoadCalibrationRow(RowLoad::Validated);
        } else if (base == r::kCurrentProbe) {
            LoadProbeRow(QStringLiteral(": "));
        } else {
            const QString value = ValidateImmunityRow(2, base, list2_.Value(row));
            list2_.SetValue(row, value);
            // Sweep and constant values go straight into the current page's slot as well, so Setup
            // for this page and a later ShowPage both see them.
            vle_start_stop& setup = ctx_.tables.ImmunitySetups[static_cast<size_t>(page_)];
            if (base == r::kStartSweep) setup.start = value;
            if (base == r::kStopSweep) setup.stop = value;
            if (base == r::kConstant) setup.fix = value;
        }
        return;
    }
}

// Copies the live range rows into the given page's slots. It must run before the rows show another
// page.
void ImmunityWindow::StoreRanges(int page) {
    vle_start_stop& cal = ctx_.tables.CalibrationRanges[static_cast<size_t>(page)];
    cal.start = Value1(r::kFreqStart);
    cal.stop = Value1(r::kFreqStop);
    vle_start_stop& setup = ctx_.tables.ImmunitySetups[static_cast<size_t>(page)];
    setup.start = Value2(r::kStartSweep);
    setup.stop = Value2(r::kStopSweep);
    setup.fix = Value2(r::kConstant);
}

void ImmunityWindow::SetPage(int page) {
    // Out-of-range pages are clamped; -1 gives page 0. The change goes through the tab handler, so
    // the busy guard and StoreRanges apply.
    pages_->setCurrentIndex(std::clamp(page, 0, kImmunityPages - 1));
}

void ImmunityWindow::ShowPage(int page) {
    const vle_start_stop& cal = ctx_.tables.CalibrationRanges[static_cast<size_t>(page)];
    const vle_start_stop& setup = ctx_.tables.ImmunitySetups[static_cast<size_t>(page)];
    SetValue1(r::kFreqStart, cal.start);
    SetValue1(r::kFreqStop, cal.stop);
    SetValue2(r::kStartSweep, setup.start);
    SetValue2(r::kStopSweep, setup.stop);
    SetValue2(r::kConstant, setup.fix);
    // The caption is the tab text, so the measurement group title names the shown page.
    pageCaption_ = pages_->tabText(page);
    groupBox2_->setTitle(QStringLiteral("Immunity Measurement ") + pageCaption_);
    ApplyRowHeights();
    const ImmunityPageLayout layout = ImmunityPageLayoutFor(page);
    groupBox1_->setVisible(layout.calibrationGroup);
    label2_->setVisible(layout.freqLabel);
    button9_->setVisible(layout.chartButton);
    checkBox4_->setVisible(layout.currentMonitoring);
    checkBox3_->show();
    // Pages up to kPageBci are EN pages and have no use for the ISO chart.
    if (page <= kPageBci && isoChart_ != nullptr) isoChart_->hide();
    // The SM page takes the CL box's state. checkBox2_'s toggled handler then sets isoAmEnabled_
    // and recalculates.
    if (page == kPageIsoSm && checkBox2_->isChecked() != checkBox5_->isChecked())
        checkBox2_->setChecked(checkBox5_->isChecked());
    if (page == kPageIsoCl && checkBox5_->isChecked() != checkBox2_->isChecked()) {
        // Blocked because checkBox5_'s handler would recalculate CL, and CL is not shown by this
        // switch anyway.
        const QSignalBlocker quiet(checkBox5_);
        checkBox5_->setChecked(checkBox2_->isChecked());
    }
    // Only the CDN, BCI and SM pages are calculated on show; the CL page keeps its last read-outs.
    switch (page) {
        case kPageCdn:
            CalculateCdn();
            break;
        case kPageBci:
            CalculateBci();
            break;
        case kPageIsoSm:
            CalculateSm();
            break;
        default:
            break;
    }
}

void ImmunityWindow::ApplyRowHeights() {
    // Reads page_, which ShowPage relies on having set before calling this.
    const ImmunityPageLayout layout = ImmunityPageLayoutFor(page_);
    // Hidden rows are one pixel high, as the grid has always drawn them.
    auto show = [](ValueListModel& list, int row, bool shown) {
        // row > 0 skips rows that Row1/Row2 did not find (-1).
        if (row > 0) list.SetRowHeight(row, shown ? ValueListModel::kDefaultHeight : 1);
    };
    show(list1_, Row1(r::kVswrBridge), layout.vswrBridgeRow);
    show(list2_, Row2(r::kCalibration), layout.calibrationRow);
    show(list2_, Row2(r::kLevelMa), layout.levelMaRow);
    show(list2_, Row2(r::kCurrentProbe), layout.currentProbeRow);
}

bool ImmunityWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched == editor2_->viewport()) {
        // One notch moves the selection one row; the grid never scrolls by itself.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Turning the wheel toward the user (negative y) moves down one row.
        const int key = wheel->angleDelta().y() < 0 ? Qt::Key_Down : Qt::Key_Up;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(editor2_, &press);
        // Returning true consumes the wheel event, so the viewport does not scroll.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ImmunityWindow::showEvent(QShowEvent* event) {
    // The main window's logo is copied each time the window is shown; with no main logo the label
    // keeps what it has.
    if (mainLogo_) logo_->setPixmap(mainLogo_->pixmap());
    QWidget::showEvent(event);
}

void ImmunityWindow::ApplyGeneratorLink(bool connected) {
    checkBox3_->show();
    checkBox3_->setEnabled(connected);
    // Unchecking fires checkBox3_'s toggled handler, which clears the source's GeneratorAmEnabled.
    if (!connected) checkBox3_->setChecked(false);
}

QStringList ImmunityWindow::MemoLines() const {
    const QString text = memo_->toPlainText();
    // An empty memo gives no lines rather than the single empty string that split would return.
    return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
}

// ---- Package and calibration host ---------------------------------------------------------------

QString ImmunityWindow::Text(const QString& name) const {
    // Looks up the package entry by the rule's English key, not the translated one, then reads the
    // row by id. An unknown name gives an empty string.
    int count = 0;
    const ImmunityRowRule* rules = ImmunityRowRules(count);
    for (int i = 0; i < count; ++i)
        if (name == QLatin1String(rules[i].key))
            return rules[i].list == 1 ? Value1(rules[i].row) : Value2(rules[i].row);
    return {};
}

void ImmunityWindow::SetText(const QString& name, const QString& value) {
    int count = 0;
    const ImmunityRowRule* rules = ImmunityRowRules(count);
    for (int i = 0; i < count; ++i) {
        if (name != QLatin1String(rules[i].key)) continue;
        // Unknown names are ignored, and only the first rule with a given key is written.
        rules[i].list == 1 ? SetValue1(rules[i].row, value) : SetValue2(rules[i].row, value);
        return;
    }
}

void ImmunityWindow::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

ImmunitySetup ImmunityWindow::Setup(int n) const {
    if (n < 0 || n >= kImmunityPages) return {};
    // The current page is read from the live rows, because its slot is refreshed only by
    // StoreRanges and by commits. Other pages are read from their slots; n outside
    // 0..kImmunityPages-1 gives an empty setup.
    if (n == page_) return {Value2(r::kStartSweep), Value2(r::kStopSweep), Value2(r::kConstant)};
    const vle_start_stop& s = ctx_.tables.ImmunitySetups[static_cast<size_t>(n)];
    return {s.start, s.stop, s.fix};
}

void ImmunityWindow::SetSetup(int n, const ImmunitySetup& setup) {
    if (n < 0 || n >= kImmunityPages) return;
    // Only the slot is written. If n is the shown page, its rows change only at the next ShowPage.
    ctx_.tables.ImmunitySetups[static_cast<size_t>(n)] = {setup.Start, setup.Stop, setup.Single};
}

void ImmunityWindow::ClearMemo() {
    memo_->clear();
}

void ImmunityWindow::AddMemoLine(const QString& line) {
    memo_->appendPlainText(line);
}

void ImmunityWindow::SetSourceLabel(const QString& text) {
    label1_->setText(text);
}

int ImmunityWindow::MemoLineCount() const {
    // An empty memo still has one text block, so emptiness is checked first to return 0.
    return memo_->toPlainText().isEmpty() ? 0 : memo_->document()->blockCount();
}

void ImmunityWindow::RemoveMemoLine(int index) {
    QStringList lines = MemoLines();
    // Out-of-range indices are ignored; otherwise the memo is rebuilt without that line.
    if (index < 0 || index >= lines.size()) return;
    lines.removeAt(index);
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
}

void ImmunityWindow::SetSaveEnabled(bool enabled) {
    button3_->setEnabled(enabled);
}

// ---- One run at a time ------------------------------------------------------------------------

void ImmunityWindow::BusyChanged(ImmunityWork work) {
    // Any work other than None locks Calibrate, the page tabs and the rows until work returns to
    // None.
    const bool busy = work != ImmunityWork::None;
    button1_->setEnabled(!busy);
    pages_->setEnabled(!busy);
    runRows_.SetLocked(busy);
    ApplyRunButtons();
}

void ImmunityWindow::ApplyRunButtons() {
    // Run resumes a paused test; none of the four acts inside a calibration or the forward-power
    // run (Stop would switch the source off under their regulation). After Stop, Run stays
    // disabled while the stopped test still winds down (a reading takes seconds), since a press
    // could start nothing then; the test's return enables it (BusyChanged).
    const ImmunityWork work = busy_.Work();
    // The run buttons act only when the window is idle or running a test.
    const bool tests = work == ImmunityWork::None || work == ImmunityWork::Test;
    bitBtn_[0]->setEnabled(runButtons_.run && tests && !run_.TestUnwinding());
    bitBtn_[1]->setEnabled(runButtons_.pause && tests);
    bitBtn_[2]->setEnabled(runButtons_.stop && tests);
    bitBtn_[3]->setEnabled(runButtons_.changeDirection && tests);
}

// ---- Test runs --------------------------------------------------------------------------------

void ImmunityWindow::SetLabel1(const QString& text) {
    label1_->setText(text);
}

void ImmunityWindow::SetLabel2(const QString& text) {
    label2_->setText(text);
}

void ImmunityWindow::SetRunButtons(const ImmunityButtonStates& states) {
    runButtons_ = states;
    ApplyRunButtons();
}

void ImmunityWindow::SetDirectionImage(int image) {
    // Pictures 8 and 7 of the button images: up and down arrows.
    bitBtn_[3]->setIcon(style()->standardIcon(image == 8 ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    // The image number is stored on the button as a property, because the icon alone does not give
    // it back.
    bitBtn_[3]->setProperty("imageIndex", image);
}

void ImmunityWindow::SetProgressRange(int minimum, int maximum) {
    progress_->setRange(minimum, maximum);
}

void ImmunityWindow::SetProgressPosition(int position) {
    progress_->setValue(position);
}

QString ImmunityWindow::TestValue(int row) const {
    return Value2(row);
}

int ImmunityWindow::SmItem() const {
    // Reads the hidden SM list.
    return comboBox1_->currentIndex();
}

bool ImmunityWindow::TgOnDuringPause() const {
    return checkBox1_->isChecked();
}

QString ImmunityWindow::CalibrationFolder() const {
    // Calibration files live in the immunity folder, the same folder FillPickLists lists for
    // *.icl.
    return ImmunityFolder();
}

void ImmunityWindow::DrawIsoTargetCurve() {
    DrawIsoClTargetCurve();
}

}  // namespace quorvel
