/*
 * Builds the Options window's tabs, fills them from the stored settings and turns each control
 * change into a settings change plus its effect on the rest of the program. The constructor lays
 * out the tabs through the Build* methods. Those methods register each check box by number in
 * boxes_ through MakeBox. The constructor then calls Create, which picks the visible tabs, applies
 * the stored style and calls ShowStoredValues. Stored values reach the program by letting the
 * boxes' and spin edits' handlers run, so the same handlers serve start-up and user clicks. While
 * a run is active, ShowRunGuard keeps the switches that swap the segment tables disabled. Apply
 * writes the settings file; Exit only hides.
 */
#include "core/ui/options_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/calculator_launcher.h"
#include "core/core_context.h"
#include "core/language_table.h"
#include "core/message_catalogue.h"
#include "core/settings_files.h"
#include "core/startup.h"
#include "core/ui/main_window.h"
#include "core/ui/program_styles.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/file_read.h"
#include "platform/widgets/ui/make_named.h"
#include "platform/widgets/ui/page_control.h"
#include "platform/widgets/ui/spin_edit.h"

namespace quorvel {

namespace {

// The harmonics box takes 3 .. 100 harmonic markers per chart click.
constexpr int kHarmonicsMin = 3;
constexpr int kHarmonicsMax = 100;
// Pen widths of the Styles tab: the designer's bounds and the "default" values.
constexpr int kLineWidthMin = 1;
constexpr int kLineWidthMax = 10;
constexpr int kDefaultMarginWidth = 1;
constexpr int kDefaultLimitWidth = 2;
constexpr int kDefaultRawWidth = 1;
constexpr int kDefaultCorWidth = 1;
// What Misc's default button puts into the harmonics box.
constexpr int kDefaultHarmonics = 7;
// The title of the output folder's dialog.
constexpr int kSelectDirMessage = 287;

// The check boxes, their tab and caption ("&&" shows one "&").
enum class Tab { Path, Misc, RealTime, Labels, WorkArounds };
// number is the key into boxes_ and into OnBoxToggled's switch; name becomes the object name; tab
// picks the Build* method that lays the box out, in this array's order.
struct BoxSpec {
    int number;
    const char* name;
    Tab tab;
    const char* caption;
};
// Boxes 13 and 23 have no entry in kStoredBoxes, so they start unticked and their effect is not
// saved.
const BoxSpec kBoxes[] = {
    {20, "CheckBox20", Tab::Path, "remember path for loading && saving output files"},
    {1, "CheckBox1", Tab::Misc, "Enable dialog box to confirm closing Quorvel"},
    {2, "CheckBox2", Tab::Misc, "Load last project"},
    {3, "CheckBox3", Tab::Misc, "Show TG box to enable TG during RF measurement sweeps"},
    {4, "CheckBox4", Tab::Misc, "Enable sweep step size in %"},
    {5, "CheckBox5", Tab::Misc, "Report marked peaks only"},
    {6, "CheckBox6", Tab::Misc, "Show full file names of loaded charts and traces"},
    {7, "CheckBox7", Tab::Misc, "Keep old segments when remeasuring selected segments"},
    {8, "CheckBox8", Tab::Misc, "Show checkbox for consecutive measurement of both sets"},
    {9, "CheckBox9", Tab::Misc, "Monitor SCPI communication link"},
    {10, "CheckBox10", Tab::Misc, "Show visa errors"},
    {13, "CheckBox13", Tab::Misc, "Show readout measurement values in messages box"},
    {14, "CheckBox14", Tab::Misc, "Show checkboxes for maxhold && repeat measurement"},
    {18, "CheckBox18", Tab::Misc, "Enable simultaneous measurement of 2 traces (Device-dependent)"},
    {22, "CheckBox22", Tab::Misc, "Remeasure all peaks in autostart mode"},
    {24, "CheckBox24", Tab::Misc, "Enable file dialog for the selection of configuration files"},
    {15, "CheckBox15", Tab::RealTime, "Enable RealTimeMode (Rigol RSA  Siglent SSA-R)"},
    {11, "CheckBox11", Tab::Labels, "Draw labels transparent"},
    {12, "CheckBox12", Tab::Labels, "Update time stamp when copying to clipboard"},
    {17, "CheckBox17", Tab::WorkArounds, "Rigol RSA  : substitude  QP_BW_120kHz  with  QP_ BW_100kHz"},
    {16, "CheckBox16", Tab::WorkArounds, "Siglent Rigol Owon: add 107dB to remeasured QP value"},
    {19, "CheckBox19", Tab::WorkArounds, "Rigol: add 107dB to measurement"},
    {23, "CheckBox23", Tab::WorkArounds, "Log user operation to messages"},
};

// The stored settings of the boxes, in the order creation sets them: the second trace before
// real time, so that real time wins when both are stored.
struct StoredBox {
    int number;
    // A pointer to a Settings member, so one loop can read any flag into its box through
    // s.*setting.
    bool Settings::*setting;
};
// Box 20's handler reads the folder edit, which ShowStoredValues fills before it runs this list.
const StoredBox kStoredBoxes[] = {
    {1, &Settings::ConfirmClose},
    {2, &Settings::LoadLastProj},
    {3, &Settings::TGBox},
    {4, &Settings::SweepPercent},
    {5, &Settings::PrintMarkedPeaksOnly},
    {6, &Settings::ShowLongFileNames},
    {7, &Settings::Keep_Old_Segments},
    {8, &Settings::Show_Both_Sets_Box},
    {9, &Settings::Check_Connection},
    {10, &Settings::Show_Connection_Err_Box},
    {14, &Settings::MaxHold},
    {22, &Settings::Remeasure_All_Peaks},
    {24, &Settings::Ena_FileDialog},
    {18, &Settings::Ena_Trace2},
    {15, &Settings::Ena_RTSA},
    {11, &Settings::Transparent},
    {12, &Settings::UpdateStamp},
    {17, &Settings::Skip120kHz},
    {16, &Settings::Remeasure_Add_107dB},
    {19, &Settings::Sweep_Add_107dB},
    {20, &Settings::LoadLastOutPath},
};

// "default" on Misc: these boxes to these states, in this order.
const std::pair<int, bool> kMiscDefaults[] = {
    {1, true},   {2, true},  {3, false}, {4, false},  {5, false},  {6, false},  {7, false},
    {14, false}, {8, false}, {9, false}, {10, false}, {18, false}, {15, false}, {24, false},
};

// The language buttons: name, caption, table column, Language code, entry of the main window's
// language box.
struct LanguageButton {
    const char* name;
    const char16_t* caption;
    int column;
    const char* code;
    // Index in the main window's language box: 0 for EN, 1 for CN, 2 to 4 for the others, which
    // OnLanguageButton turns into no selection when the box is shorter.
    int boxEntry;
};
// The DE, FR and IT buttons are also collected in otherLanguages_, which Create hides outside
// developer mode.
const LanguageButton kLanguageButtons[] = {
    {"Button7", u"EN", kColumnEN, "EN", 0},    {"Button8", u"DE", kColumnDE, "DE", 2},
    {"Button9", u"FR", kColumnFR, "FR", 3},    {"Button10", u"IT", kColumnIT, "IT", 4},
    {"Button11", u"中国", kColumnCN, "CN", 1},
};

const char16_t kLanguageNote[] =
    u"Please note that the translations are machine-made. The translations will sometimes be "
    u"misleading or incorrect. Not all items are translated either. It can also happen that "
    u"overlapping effects occur. Quorvel's main language is English. The translation was only made "
    u"to make it a little easier to use in other languages.";

// Installs the layout on the tab itself, with 10-pixel margins and 4-pixel spacing, so each tab
// gets one column.
QVBoxLayout* Column(QWidget* tab) {
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    return layout;
}

// The caller's bounds are set here; each spin edit made here is 70 pixels wide.
SpinEdit* MakeSpin(const char* name, int minimum, int maximum) {
    auto* spin = MakeNamed<SpinEdit>(nullptr, name);
    spin->SetBounds(minimum, maximum);
    spin->setFixedWidth(70);
    return spin;
}

// A caption beside a spin edit.
void AddSpinRow(QGridLayout* grid, int row, const char* labelName, const QString& caption, SpinEdit* spin) {
    // Caption in column 0, spin edit in column 1; callers stretch column 2 so the pair stays at
    // the left.
    grid->addWidget(MakeNamed<QLabel>(nullptr, labelName, caption), row, 0);
    grid->addWidget(spin, row, 1, Qt::AlignLeft);
}

}  // namespace

// With no parent the window is a top-level window of its own; with one it is a plain child widget.
OptionsWindow::OptionsWindow(OptionsWindowContext context, QWidget* parent)
    : QWidget(parent, parent == nullptr ? Qt::Window : Qt::Widget), ctx_(context) {
    setObjectName(QStringLiteral("Form21"));
    setWindowTitle(QStringLiteral("Options"));
    resize(620, 560);

    auto* column = new QVBoxLayout(this);
    pages_ = MakeNamed<PageControl>(nullptr, "PageControl1");
    column->addWidget(pages_, 1);
    // Tabs are added in this order, so page indices follow it; the four kept in members are the
    // ones Create shows or hides.
    const auto addTab = [this](const char* name, const QString& caption) {
        auto* tab = MakeNamed<QWidget>(nullptr, name);
        pages_->addTab(tab, caption);
        return tab;
    };
    BuildPathTab(addTab("TabSheet1", QStringLiteral("Path")));
    BuildMiscTab(addTab("TabSheet2", QStringLiteral("Misc")));
    realTimeTab_ = addTab("TabSheet5", QStringLiteral("RealTimeMode"));
    BuildRealTimeTab(realTimeTab_);
    BuildStylesTab(addTab("TabSheet3", QStringLiteral("Styles")));
    BuildLabelsTab(addTab("TabSheet4", QStringLiteral("Labels")));
    workAroundsTab_ = addTab("TabSheet6", QStringLiteral("WorkArounds"));
    BuildWorkAroundsTab(workAroundsTab_);
    languageTab_ = addTab("TabSheet7", QStringLiteral("Language"));
    BuildLanguageTab(languageTab_);
    voskTab_ = addTab("Vosk", QStringLiteral("Vosk"));
    BuildVoskTab(voskTab_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* apply = MakeNamed<QPushButton>(nullptr, "Button2", QStringLiteral("Apply"));
    auto* exit = MakeNamed<QPushButton>(nullptr, "Button3", QStringLiteral("Exit"));
    buttons->addWidget(apply);
    buttons->addWidget(exit);
    column->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(exit, &QPushButton::clicked, this, [this] { OnExit(); });

    // Create runs last, once every control exists, because it writes stored values into the
    // controls and their handlers reach most of the others.
    Create();
}

OptionsWindow::~OptionsWindow() = default;

// Records the box under its number and routes its toggled signal: 15, 18 and 20 have their own
// handlers, and every other number goes to OnBoxToggled along with that number. boxes_ is indexed
// directly, so each number must lie inside it.
QCheckBox* OptionsWindow::MakeBox(int number, const char* name, const QString& caption) {
    auto* box = MakeNamed<QCheckBox>(nullptr, name, caption);
    boxes_[static_cast<size_t>(number)] = box;
    if (number == 15)
        connect(box, &QCheckBox::toggled, this, [this](bool on) { OnRealTimeBox(on); });
    else if (number == 18)
        connect(box, &QCheckBox::toggled, this, [this](bool on) { OnSecondTraceBox(on); });
    else if (number == 20)
        connect(box, &QCheckBox::toggled, this, [this](bool on) { OnRememberPath(on); });
    else
        connect(box, &QCheckBox::toggled, this, [this, number](bool on) { OnBoxToggled(number, on); });
    return box;
}

// ---- The tabs --------------------------------------------------------------------------------

void OptionsWindow::BuildPathTab(QWidget* tab) {
    QVBoxLayout* layout = Column(tab);
    auto* row = new QHBoxLayout;
    outputFolder_ = MakeNamed<QLineEdit>(nullptr, "Edit1");
    auto* select = MakeNamed<QPushButton>(nullptr, "Button1", QStringLiteral("..."));
    select->setFixedWidth(30);
    auto* byDefault = MakeNamed<QPushButton>(nullptr, "Button5", QStringLiteral("default"));
    row->addWidget(outputFolder_, 1);
    row->addWidget(select);
    row->addWidget(byDefault);
    layout->addLayout(row);
    // Of kBoxes, only box 20 belongs to this tab.
    for (const BoxSpec& b : kBoxes)
        if (b.tab == Tab::Path) layout->addWidget(MakeBox(b.number, b.name, QString::fromUtf8(b.caption)));
    // Shows Path_Out_Last, the last used output folder; ShowLastOutPath updates it from outside.
    lastFolder_ = MakeNamed<QLabel>(nullptr, "Label3");
    layout->addWidget(lastFolder_);
    layout->addStretch(1);
    // Every keystroke goes to OnOutputFolderEdited, which moves the working OutPath only while
    // LoadLastOutPath is off.
    connect(outputFolder_, &QLineEdit::textChanged, this,
            [this](const QString& t) { OnOutputFolderEdited(t); });
    connect(select, &QPushButton::clicked, this, [this] { OnSelectFolder(); });
    connect(byDefault, &QPushButton::clicked, this, [this] { OnDefaultFolder(); });
}

void OptionsWindow::BuildMiscTab(QWidget* tab) {
    QVBoxLayout* layout = Column(tab);
    for (const BoxSpec& b : kBoxes)
        if (b.tab == Tab::Misc) layout->addWidget(MakeBox(b.number, b.name, QString::fromUtf8(b.caption)));
    auto* grid = new QGridLayout;
    // OnHarmonicsChanged still checks 3..100 itself and marks an outside value red instead of
    // storing it.
    harmonics_ = MakeSpin("SpinEdit1", kHarmonicsMin, kHarmonicsMax);
    harmonics_->setToolTip(QStringLiteral("3..100"));
    AddSpinRow(grid, 0, "Label1", QStringLiteral("Number of harmonics"), harmonics_);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    // A member so that ShowRunGuard can disable it during a run.
    miscDefaults_ = MakeNamed<QPushButton>(nullptr, "Button6", QStringLiteral("default"));
    layout->addWidget(miscDefaults_, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(harmonics_, &SpinEdit::valueChanged, this, [this](int v) { OnHarmonicsChanged(v); });
    connect(miscDefaults_, &QPushButton::clicked, this, [this] { OnMiscDefaults(); });
}

void OptionsWindow::BuildRealTimeTab(QWidget* tab) {
    QVBoxLayout* layout = Column(tab);
    for (const BoxSpec& b : kBoxes)
        if (b.tab == Tab::RealTime)
            layout->addWidget(MakeBox(b.number, b.name, QString::fromUtf8(b.caption)));
    auto* group = MakeNamed<QGroupBox>(nullptr, "RadioGroup1", QStringLiteral("DSA Type"));
    auto* groupLayout = new QVBoxLayout(group);
    rigolRsa_ = MakeNamed<QRadioButton>(nullptr, "RadioButton1", QStringLiteral("Rigol RSA"));
    siglentSsaR_ = MakeNamed<QRadioButton>(nullptr, "RadioButton2", QStringLiteral("Siglent SSA-R"));
    groupLayout->addWidget(rigolRsa_);
    groupLayout->addWidget(siglentSsaR_);
    layout->addWidget(group);
    layout->addStretch(1);
    // Only the button that turns on reports, so switching between the two gives one OnRealTimeType
    // call with "R" or "S".
    connect(rigolRsa_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) OnRealTimeType(QStringLiteral("R"));
    });
    connect(siglentSsaR_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) OnRealTimeType(QStringLiteral("S"));
    });
}

void OptionsWindow::BuildStylesTab(QWidget* tab) {
    QVBoxLayout* layout = Column(tab);
    auto* grid = new QGridLayout;
    // All four widths start with 1..10; Create and OnLimitWidthChanged later cap the margin width
    // at the limit width.
    marginWidth_ = MakeSpin("SpinEdit3", kLineWidthMin, kLineWidthMax);
    limitWidth_ = MakeSpin("SpinEdit4", kLineWidthMin, kLineWidthMax);
    rawWidth_ = MakeSpin("SpinEdit5", kLineWidthMin, kLineWidthMax);
    corWidth_ = MakeSpin("SpinEdit6", kLineWidthMin, kLineWidthMax);
    AddSpinRow(grid, 0, "Label2", QStringLiteral("Margin line"), marginWidth_);
    AddSpinRow(grid, 1, "Label4", QStringLiteral("Lim line"), limitWidth_);
    AddSpinRow(grid, 2, "Label5", QStringLiteral("Raw data"), rawWidth_);
    AddSpinRow(grid, 3, "Label6", QStringLiteral("Cor data"), corWidth_);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    auto* lineDefaults = MakeNamed<QPushButton>(nullptr, "Button12", QStringLiteral("default"));
    layout->addWidget(lineDefaults, 0, Qt::AlignLeft);

    auto* appearance = MakeNamed<QGroupBox>(nullptr, "GroupBox1", QStringLiteral("Appearance"));
    styles_ = MakeNamed<QComboBox>(nullptr, "cbStyles");
    (new QVBoxLayout(appearance))->addWidget(styles_);
    layout->addWidget(appearance);

    auto* screen = MakeNamed<QGroupBox>(nullptr, "GroupBox2", QStringLiteral("Screen adjustment"));
    auto* screenGrid = new QGridLayout(screen);
    shift_ = MakeNamed<SpinEdit>(nullptr, "SpinEdit2");
    shift_->setFixedWidth(70);
    AddSpinRow(screenGrid, 0, "Label7", QStringLiteral("adjust right window border"), shift_);
    screenGrid->setColumnStretch(2, 1);
    layout->addWidget(screen);
    layout->addStretch(1);

    connect(marginWidth_, &SpinEdit::valueChanged, this, [this](int v) { OnMarginWidthChanged(v); });
    connect(limitWidth_, &SpinEdit::valueChanged, this, [this](int v) { OnLimitWidthChanged(v); });
    connect(rawWidth_, &SpinEdit::valueChanged, this, [this](int v) { OnRawWidthChanged(v); });
    connect(corWidth_, &SpinEdit::valueChanged, this, [this](int v) { OnCorWidthChanged(v); });
    // OnShiftChanged moves the right-hand panels by the difference from the stored shift, not by
    // the value itself.
    connect(shift_, &SpinEdit::valueChanged, this, [this](int v) { OnShiftChanged(v); });
    connect(lineDefaults, &QPushButton::clicked, this, [this] { OnLineWidthDefaults(); });
    // A user's choice applies a style; Create and ShowStyleIndex set the index with signals
    // blocked, so OnStyleChosen does not run for them.
    connect(styles_, &QComboBox::currentIndexChanged, this, [this](int i) { OnStyleChosen(i); });
}

void OptionsWindow::BuildLabelsTab(QWidget* tab) {
    QVBoxLayout* layout = Column(tab);
    for (const BoxSpec& b : kBoxes)
        if (b.tab == Tab::Labels) layout->addWidget(MakeBox(b.number, b.name, QString::fromUtf8(b.caption)));
    // Boxes 11 and 12 sit here.
    layout->addStretch(1);
}

void OptionsWindow::BuildWorkAroundsTab(QWidget* tab) {
    QVBoxLayout* layout = Column(tab);
    for (const BoxSpec& b : kBoxes)
        if (b.tab == Tab::WorkArounds)
            layout->addWidget(MakeBox(b.number, b.name, QString::fromUtf8(b.caption)));
    auto* byDefault = MakeNamed<QPushButton>(nullptr, "Button4", QStringLiteral("default"));
    layout->addWidget(byDefault, 0, Qt::AlignLeft);
    layout->addStretch(1);
    // Resets the three value workarounds and the screen shift, not the log box.
    connect(byDefault, &QPushButton::clicked, this, [this] { OnWorkAroundDefaults(); });
}

void OptionsWindow::BuildLanguageTab(QWidget* tab) {
    QVBoxLayout* layout = Column(tab);
    auto* row = new QHBoxLayout;
    for (const LanguageButton& l : kLanguageButtons) {
        auto* button = MakeNamed<QPushButton>(nullptr, l.name, QString::fromUtf16(l.caption));
        row->addWidget(button);
        const QString code = QString::fromLatin1(l.code);
        // l is captured by value because the lambda is called long after the loop has ended.
        connect(button, &QPushButton::clicked, this,
                [this, l, code] { OnLanguageButton(l.column, code, l.boxEntry); });
        // Maps DE, FR and IT to slots 0..2 of otherLanguages_; EN and CN get -1 and stay visible
        // in every mode.
        const int other = l.column == kColumnDE   ? 0
                          : l.column == kColumnFR ? 1
                          : l.column == kColumnIT ? 2
                                                  : -1;
        if (other >= 0) otherLanguages_[static_cast<size_t>(other)] = button;
    }
    row->addStretch(1);
    layout->addLayout(row);
    auto* memo = MakeNamed<QPlainTextEdit>(nullptr, "Memo1");
    memo->setPlainText(QString::fromUtf16(kLanguageNote));
    memo->setReadOnly(true);
    layout->addWidget(memo, 1);
}

void OptionsWindow::BuildVoskTab(QWidget* tab) {
    QVBoxLayout* layout = Column(tab);
    auto* group = MakeNamed<QGroupBox>(nullptr, "RadioGroup2", QStringLiteral("Mode"));
    auto* groupLayout = new QVBoxLayout(group);
    const struct {
        const char* name;
        const char* caption;
    } kModes[] = {
        {"RadioButton3", "Sweep"},
        {"RadioButton4", "FFT Pre-Measurement(AVG / PEAK)"},
        {"RadioButton5", "Parallel Sweep"},
        {"RadioButton6", "FFT Full Compliance (CISPR-AVG / QUASI PEAK)"},
    };
    // Modes are numbered 1..4 to match VOSK_MODE; receiverModes_ is indexed by mode, so its slot 0
    // is not filled here.
    for (int mode = 1; mode <= 4; ++mode) {
        auto* button = MakeNamed<QRadioButton>(nullptr, kModes[mode - 1].name,
                                               QString::fromLatin1(kModes[mode - 1].caption));
        receiverModes_[static_cast<size_t>(mode)] = button;
        groupLayout->addWidget(button);
        // Only the button turning on reports the mode.
        connect(button, &QRadioButton::toggled, this, [this, mode](bool on) {
            if (on) OnReceiverMode(mode);
        });
    }
    layout->addWidget(group);
    auto* byDefault = MakeNamed<QPushButton>(nullptr, "Button13", QStringLiteral("default"));
    layout->addWidget(byDefault, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(byDefault, &QPushButton::clicked, this, [this] { OnReceiverDefaults(); });
}

// ---- Creation --------------------------------------------------------------------------------

void OptionsWindow::Create() {
    const AppState& state = ctx_.core.state;
    const Settings& s = ctx_.core.settings;

    // 1. Tabs: the receiver's tab only in the receiver edition (or for the developer), which has
    // no real-time mode and no workarounds; the receiver mode's button.
    const bool receiver = state.ReceiverEdition;
    // The language tab shows in every edition.
    pages_->SetPageShown(languageTab_, true);
    pages_->SetPageShown(voskTab_, receiver || state.DeveloperMode);
    pages_->SetPageShown(realTimeTab_, !receiver);
    pages_->SetPageShown(workAroundsTab_, !receiver);
    // A stored mode outside 1..4 leaves every mode button unchecked. Checking one runs
    // OnReceiverMode, which writes the same mode back and updates the Play hint.
    if (s.VOSK_MODE >= 1 && s.VOSK_MODE <= 4)
        receiverModes_[static_cast<size_t>(s.VOSK_MODE)]->setChecked(true);

    // 2. The Play button's hint and picture.
    ctx_.core.segments->UpdatePlayButtonHint();

    // 3. English and Chinese only, as in the main window's language box.
    for (QPushButton* b : otherLanguages_) b->setVisible(state.DeveloperMode);

    // 4. Misc first.
    pages_->setCurrentIndex(pages_->indexOf(boxes_[1]->parentWidget()));

    // 5. The styles; a stored index inside the list applies its style to the whole program.
    {
        // Signals stay blocked while the list fills and the index is set, so OnStyleChosen and its
        // error dialog do not run; the stored style is applied directly after the block.
        const QSignalBlocker quiet(styles_);
        styles_->addItems(ProgramStyleNames());
        // Example: Style 3 with five names selects entry 3; Style 5 or -1 selects nothing, and
        // styleIndex_ becomes -1, so no style is applied.
        const int index = s.Style >= 0 && s.Style < styles_->count() ? s.Style : -1;
        styles_->setCurrentIndex(index);
        styleIndex_ = index;
    }
    if (styleIndex_ >= 0) ApplyProgramStyle(StoredStyleName(styleIndex_));

    // 6. The stored values, with the effects of the settings that are on.
    ShowStoredValues();

    // 7. The margin line is never wider than the limit line.
    marginWidth_->SetBounds(kLineWidthMin, limitWidth_->Value());

    // 8. The project grid's real-time rows follow real-time mode.
    ctx_.core.projectGrid->ShowRealTimeRows(s.Ena_RTSA);

    // 9. A first start writes a complete "quorvel.ini", with this window's folder and style. A
    // link there is no first start, even when its target is missing: the start has said why it
    // is not followed, and the defaults are not written through it.
    if (!SomethingAt(ctx_.core.paths.UserSettingsPath))
        SaveAllOptions(ctx_.core.settings, ctx_.core.paths.UserSettingsPath, WindowValues());

    // Before this point OnRealTimeBox passes false to ApplyRealTimeMode, so that routine can tell
    // the start-up fill from a later click.
    created_ = true;
    // The guard shows the run flag as it stands when creation ends.
    ShowRunGuard();
}

void OptionsWindow::ShowStoredValues() {
    Settings& s = ctx_.core.settings;
    {
        // The value is set silently and the handler is then called once by hand, so it runs even
        // when the value did not change; the spin loop below does the same.
        const QSignalBlocker quiet(harmonics_);
        harmonics_->SetValue(s.Harmonics_Order);
    }
    OnHarmonicsChanged(harmonics_->Value());

    // setText emits textChanged, so OnOutputFolderEdited runs here and moves OutPath unless
    // LoadLastOutPath is already set.
    outputFolder_->setText(s.Path_Out);
    lastFolder_->setText(s.Path_Out_Last);

    // A ticked box runs its handler as a click would; a box that stays off runs nothing and the
    // main window keeps its start-up state.
    for (const StoredBox& b : kStoredBoxes) boxes_[static_cast<size_t>(b.number)]->setChecked(s.*b.setting);
    // Except "Run both sets", which follows the setting either way.
    ctx_.core.runStrip->SetRunBothSetsVisible(s.Show_Both_Sets_Box);

    // Any other stored type leaves both buttons unchecked. Checking one runs OnRealTimeType, which
    // may reload the project's segment files.
    if (s.Ena_RTSA_Type == QLatin1String("R"))
        rigolRsa_->setChecked(true);
    else if (s.Ena_RTSA_Type == QLatin1String("S"))
        siglentSsaR_->setChecked(true);

    // The spin edits run their handlers: the line widths are applied again, the panels do not
    // move (the start-up shifted them already). The limit width comes first: it bounds the margin.
    const struct {
        SpinEdit* spin;
        int value;
        // A pointer to a member handler, so one loop can call each spin edit's own handler after
        // setting it.
        void (OptionsWindow::*handler)(int);
    } spins[] = {
        {shift_, s.HighDpi_Shift, &OptionsWindow::OnShiftChanged},
        {limitWidth_, s.LimLineWidth, &OptionsWindow::OnLimitWidthChanged},
        {marginWidth_, s.MarginLineWidth, &OptionsWindow::OnMarginWidthChanged},
        {rawWidth_, s.RawLineWidth, &OptionsWindow::OnRawWidthChanged},
        {corWidth_, s.CorLineWidth, &OptionsWindow::OnCorWidthChanged},
    };
    // Array order matters: the limit width sets the margin's bound before the margin value is
    // applied.
    for (const auto& e : spins) {
        {
            const QSignalBlocker quiet(e.spin);
            e.spin->SetValue(e.value);
        }
        (this->*e.handler)(e.spin->Value());
    }
}

// ---- Handlers --------------------------------------------------------------------------------

void OptionsWindow::OnBoxToggled(int number, bool on) {
    Settings& s = ctx_.core.settings;
    RunStripLink& run = *ctx_.core.runStrip;
    // Numbers 15, 18 and 20 never arrive here, because MakeBox routes them elsewhere; they and any
    // unlisted number fall to default.
    switch (number) {
        case 1:
            s.ConfirmClose = on;
            break;
        case 2:
            s.LoadLastProj = on;
            break;
        case 3:  // the "Tracking Gen" group
            s.TGBox = on;
            run.SetTrackingGroupVisible(on);
            break;
        case 4:  // the generator panel's "%" box
            s.SweepPercent = on;
            emit SweepPercentChanged(on);
            break;
        case 5:
            s.PrintMarkedPeaksOnly = on;
            break;
        case 6:  // the file-name labels above the chart
            s.ShowLongFileNames = on;
            ctx_.core.chartPanel->ShowLongFileNames(on);
            break;
        case 7:
            s.Keep_Old_Segments = on;
            break;
        case 8:  // "Run both sets"
            s.Show_Both_Sets_Box = on;
            run.SetRunBothSetsVisible(on);
            break;
        case 9:
            s.Check_Connection = on;
            break;
        case 10:
            s.Show_Connection_Err_Box = on;
            break;
        case 11:  // every chart label at once, and the new ones
            s.Transparent = on;
            emit LabelsTransparentChanged(on);
            break;
        case 12:
            s.UpdateStamp = on;
            break;
        case 13:  // not stored: the trace readers' read-out lines
            emit ShowReadoutValuesChanged(on);
            break;
        case 14:  // the "M" and "S" run boxes
            s.MaxHold = on;
            run.SetMaxHoldBoxesVisible(on);
            break;
        case 16:
            s.Remeasure_Add_107dB = on;
            break;
        case 17:
            s.Skip120kHz = on;
            break;
        case 19:
            s.Sweep_Add_107dB = on;
            break;
        case 22:
            s.Remeasure_All_Peaks = on;
            break;
        case 23:  // not stored: the user-operation log
            ctx_.core.state.LogUserOperation = on;
            break;
        case 24:  // the project grid's file rows
            s.Ena_FileDialog = on;
            ctx_.core.projectFiles->UseFileDialogEditors(on);
            break;
        default:
            break;
    }
}

void OptionsWindow::OnRealTimeBox(bool on) {
    Settings& s = ctx_.core.settings;
    // ShowRunModeBoxes sets the box back to Ena_RTSA with its signals blocked, so this handler
    // does not run again.
    if (ctx_.core.runFlags.RunActive) {
        // The working segment tables are the running loop's: the box stays as it was.
        ShowRunModeBoxes();
        return;
    }
    // Real time and the second trace exclude each other. The shared routine sets the same; the
    // window keeps the settings its boxes show whatever the routine behind it does.
    s.Ena_RTSA = on;
    // Example: ticking 15 with the second trace on clears Ena_Trace2 here, and ShowRunModeBoxes
    // then unticks box 18 without running OnSecondTraceBox.
    if (on) s.Ena_Trace2 = false;
    ctx_.core.segments->ApplyRealTimeMode(on, created_);
    ShowRunModeBoxes();
}

// Only the second-trace setting and the shared routine are touched; box 15 and Ena_RTSA are left
// as they are.
void OptionsWindow::OnSecondTraceBox(bool on) {
    ctx_.core.settings.Ena_Trace2 = on;
    ctx_.core.segments->ApplySecondTrace(on);
}

void OptionsWindow::OnRealTimeType(const QString& type) {
    // During a run the choice is refused: both buttons go back to the stored type with signals
    // blocked, so this handler does not run again.
    if (ctx_.core.runFlags.RunActive) {
        ShowRunGuard();
        const QSignalBlocker r(rigolRsa_), g(siglentSsaR_);
        rigolRsa_->setChecked(ctx_.core.settings.Ena_RTSA_Type == QLatin1String("R"));
        siglentSsaR_->setChecked(ctx_.core.settings.Ena_RTSA_Type == QLatin1String("S"));
        return;
    }
    ctx_.core.settings.Ena_RTSA_Type = type;
    ProjectFilesLink& project = *ctx_.core.projectFiles;
    // With a project loaded, its segment files are reloaded for the new type; otherwise the grid
    // shows the real-time files remembered for that type.
    if (project.ProjectLoaded()) {
        project.ReloadSegmentFiles();
        return;
    }
    const RealTimeFileNames names = project.RememberedRealTimeFiles(type);
    ctx_.core.projectGrid->SetRealTimeFiles(names);
}

// Settings.Path_Out is not written here; OnRememberPath stores the edit's text when that box turns
// off, and Apply passes it through WindowValues.
void OptionsWindow::OnOutputFolderEdited(const QString& text) {
    if (!ctx_.core.settings.LoadLastOutPath) ctx_.core.paths.OutPath = OutFolder(ctx_.core.paths, text);
}

void OptionsWindow::OnSelectFolder() {
    FileDialogRequest request;
    request.title = MessageText(kSelectDirMessage);
    request.folder = ctx_.core.paths.OutPath;
    // The dialog starts in the current working OutPath.
    const std::optional<QString> folder = AppDialogs().SelectFolder(request);
    // Anything but an existing folder changes nothing.
    if (!folder || folder->isEmpty() || !QFileInfo(*folder).isDir()) return;
    // setText runs OnOutputFolderEdited first; the next line then leaves OutPath as the chosen
    // folder itself, whatever remember-path says.
    outputFolder_->setText(*folder);
    ctx_.core.paths.OutPath = *folder;
}

// setText also runs OnOutputFolderEdited, which may recompute OutPath from the text through
// OutFolder.
void OptionsWindow::OnDefaultFolder() {
    DataPaths& paths = ctx_.core.paths;
    paths.OutPath = paths.DefaultOutPath;
    outputFolder_->setText(paths.OutPath);
}

// On: OutPath follows the last used folder, and the label shows it. Off: the edit's text becomes
// Path_Out and OutPath follows it.
void OptionsWindow::OnRememberPath(bool on) {
    Settings& s = ctx_.core.settings;
    DataPaths& paths = ctx_.core.paths;
    s.LoadLastOutPath = on;
    if (on) {
        paths.OutPath = OutFolder(paths, s.Path_Out_Last);
        lastFolder_->setText(s.Path_Out_Last);
    } else {
        s.Path_Out = outputFolder_->text();
        paths.OutPath = OutFolder(paths, s.Path_Out);
    }
}

// Example: typing 2 leaves Harmonics_Order at its old value and turns the box red; the next value
// in 3..100 is stored and restores the default palette.
void OptionsWindow::OnHarmonicsChanged(int value) {
    // Outside 3..100 the box turns red and the setting keeps its value.
    if (value >= kHarmonicsMin && value <= kHarmonicsMax) {
        ctx_.core.settings.Harmonics_Order = value;
        harmonics_->setPalette(QPalette());
        return;
    }
    QPalette red = harmonics_->palette();
    red.setColor(QPalette::Base, Qt::red);
    harmonics_->setPalette(red);
}

void OptionsWindow::OnShiftChanged(int value) {
    // The panels move by the change, so they stand where the next start puts them.
    Settings& s = ctx_.core.settings;
    // Example: stored 4, new value 6 moves the panels by 2 and stores 6; a value equal to the
    // stored one moves nothing.
    const int change = value - s.HighDpi_Shift;
    if (change != 0) ctx_.mainWindow.ShiftRightPanels(change);
    s.HighDpi_Shift = value;
}

// Each width handler stores its own value and reapplies all four widths to the chart.
void OptionsWindow::OnMarginWidthChanged(int value) {
    ctx_.core.settings.MarginLineWidth = value;
    ApplyLineWidths(ctx_.chart, ctx_.core.settings);
}

void OptionsWindow::OnLimitWidthChanged(int value) {
    ctx_.core.settings.LimLineWidth = value;
    ApplyLineWidths(ctx_.chart, ctx_.core.settings);
    // The margin line can never be wider than the limit line; at width 1 it cannot be stepped.
    marginWidth_->SetBounds(kLineWidthMin, value);
    // Example: margin 3 with the limit lowered to 2 gives the margin an upper bound of 2 and drops
    // its value to 2.
    if (marginWidth_->Value() > value) marginWidth_->SetValue(value);
    marginWidth_->SetIncrement(value == 1 ? 0 : 1);
}

void OptionsWindow::OnRawWidthChanged(int value) {
    ctx_.core.settings.RawLineWidth = value;
    ApplyLineWidths(ctx_.chart, ctx_.core.settings);
}

void OptionsWindow::OnCorWidthChanged(int value) {
    ctx_.core.settings.CorLineWidth = value;
    ApplyLineWidths(ctx_.chart, ctx_.core.settings);
}

void OptionsWindow::OnStyleChosen(int index) {
    // When StoredStyleName gives an empty name, nothing changes and no dialog appears.
    const QString name = StoredStyleName(index);
    if (name.isEmpty()) return;
    if (!ApplyProgramStyle(name)) {
        AppDialogs().MessageDlg(MessageText(kStyleNotAppliedMessage) + QLatin1Char(' ') + name,
                                DialogKind::Error, buttons::kOk);
        // styleIndex_ is still the old index, so the list returns to it without running this
        // handler again.
        ShowStyleIndex(styleIndex_);  // the list names the style still in effect
        return;
    }
    styleIndex_ = index;
    ctx_.core.settings.Style = index;
    // The main window's next tick shows this window again.
    ctx_.core.frame.StyleChanged = true;
}

void OptionsWindow::ShowStyleIndex(int index) {
    const QSignalBlocker quiet(styles_);
    styles_->setCurrentIndex(index);
}

void OptionsWindow::OnLanguageButton(int column, const QString& code, int boxEntry) {
    ctx_.core.language->ApplyLanguage(column);
    ctx_.core.settings.Language = code;
    // The box holds only English and Chinese; after the others it shows no selection.
    QComboBox* box = ctx_.mainWindow.Controls().languageBox;
    // Example: FR carries entry 3, which a box of two entries does not have, so the box gets -1.
    box->setCurrentIndex(boxEntry < box->count() ? boxEntry : -1);
}

void OptionsWindow::OnReceiverMode(int mode) {
    ctx_.core.settings.VOSK_MODE = mode;
    // The Play button's hint follows the chosen mode.
    ctx_.core.segments->UpdatePlayButtonHint();
}

void OptionsWindow::OnMiscDefaults() {
    if (ctx_.core.runFlags.RunActive) return;  // it would switch real time off under the run
    // Each box whose state changes runs its handler.
    for (const auto& [number, on] : kMiscDefaults) boxes_[static_cast<size_t>(number)]->setChecked(on);
    // Harmonics return to 7.
    harmonics_->SetValue(kDefaultHarmonics);
}

void OptionsWindow::OnWorkAroundDefaults() {
    // Box 23, the operation log, keeps its state.
    for (int number : {17, 16, 19}) boxes_[static_cast<size_t>(number)]->setChecked(false);
    // The right-hand panels go back to where the construction put them.
    Settings& s = ctx_.core.settings;
    // Example: a shift of 5 moves the panels by -5. The stored shift is cleared before shift_ is
    // set, so when shift_ reports 0 its handler finds no change.
    ctx_.mainWindow.ShiftRightPanels(-s.HighDpi_Shift);
    s.HighDpi_Shift = 0;
    shift_->SetValue(0);
}

void OptionsWindow::OnLineWidthDefaults() {
    // The margin goes first, to 1, which fits under any limit bound, so the limit change that
    // follows never clamps it.
    marginWidth_->SetValue(kDefaultMarginWidth);
    limitWidth_->SetValue(kDefaultLimitWidth);
    rawWidth_->SetValue(kDefaultRawWidth);
    corWidth_->SetValue(kDefaultCorWidth);
}

void OptionsWindow::OnReceiverDefaults() {
    // Written directly as well, because checking a button that is already checked emits no toggled
    // signal.
    ctx_.core.settings.VOSK_MODE = 1;
    receiverModes_[1]->setChecked(true);
}

// Writes the shown value back into the spin edit before the window saves or hides.
void OptionsWindow::SettleHarmonics() {
    harmonics_->SetValue(harmonics_->Value());
}

void OptionsWindow::OnApply() {
    SettleHarmonics();
    // Writes the whole settings file on every click, whether or not anything changed.
    SaveAllOptions(ctx_.core.settings, ctx_.core.paths.UserSettingsPath, WindowValues());
}

void OptionsWindow::OnExit() {
    SettleHarmonics();
    // Nothing is saved: the changed settings stay in memory only.
    hide();
}

// ---- What others ask of the window -----------------------------------------------------------

std::optional<OptionsWindowValues> OptionsWindow::WindowValues() {
    // Always holds a value: the folder edit's text and the style list's index, which is -1 when no
    // style is selected.
    return OptionsWindowValues{outputFolder_->text(), styles_->currentIndex()};
}

// Shows Ena_RTSA and Ena_Trace2 in boxes 15 and 18 without running their handlers.
void OptionsWindow::ShowRunModeBoxes() {
    const Settings& s = ctx_.core.settings;
    for (const auto& [number, on] : {std::pair{15, s.Ena_RTSA}, std::pair{18, s.Ena_Trace2}}) {
        QCheckBox* box = boxes_[static_cast<size_t>(number)];
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    ShowRunGuard();
}

// Lets others tick box 10 without running OnBoxToggled, so Show_Connection_Err_Box is not written
// from here.
void OptionsWindow::ShowErrorBoxFollows(bool on) {
    QCheckBox* box = boxes_[10];
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

void OptionsWindow::ShowRunGuard() {
    // While a run is active (paused ones too) the switches that swap the working segment tables
    // under the loop are not usable; Play alone says nothing ("Calculate" disables it without a
    // run, Pause enables it inside one).
    const bool usable = !ctx_.core.runFlags.RunActive;
    // Box 18 and the other boxes stay usable during a run.
    for (QWidget* w : {static_cast<QWidget*>(boxes_[15]), static_cast<QWidget*>(rigolRsa_),
                       static_cast<QWidget*>(siglentSsaR_), static_cast<QWidget*>(miscDefaults_)})
        w->setEnabled(usable);
}

void OptionsWindow::FollowRunButtons() {
    // Play sets and clears the run flag around its button changes in either order: look now and
    // once more when the handler has gone on.
    ShowRunGuard();
    // The queued call runs after the current event has been handled, by which time Play's handler
    // has finished.
    QMetaObject::invokeMethod(this, &OptionsWindow::ShowRunGuard, Qt::QueuedConnection);
}

void OptionsWindow::ShowLastOutPath(const QString& folder) {
    lastFolder_->setText(folder);
}

// The guard is checked again each time the window is shown or becomes active, since the run flag
// can change while it is hidden.
void OptionsWindow::showEvent(QShowEvent* event) {
    ShowRunGuard();
    QWidget::showEvent(event);
}

void OptionsWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ShowRunGuard();
    QWidget::changeEvent(event);
}

}  // namespace quorvel
