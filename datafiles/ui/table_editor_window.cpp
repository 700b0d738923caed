#include "datafiles/ui/table_editor_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>

#include <algorithm>
#include <utility>

#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/settings.h"
#include "core/utils_waits.h"
#include "datafiles/datafiles_context.h"
#include "datafiles/editor_checks.h"
#include "datafiles/limit_files.h"
#include "datafiles/lsc_files.h"
#include "datafiles/segment_files.h"
#include "datafiles/table_files.h"
#include "datafiles/table_plotting.h"
#include "datafiles/ui/grid_cell_delegate.h"
#include "datafiles/ui/table_grid_model.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"
#include "platform/widgets/ui/make_named.h"
#include "platform/widgets/ui/wait_cursor.h"

namespace quorvel {

namespace {

constexpr int kClientWidth = 834;
constexpr int kClientHeight = 522;
constexpr int kHeaderHeight = 20;
constexpr int kRowHeight = 24;
constexpr quint32 kImportShowMs = 100;

const QColor kRed = ColourFromPlatformValue(kCellRed);
const QColor kGreen = ColourFromPlatformValue(kCellGreen);

void SetFontColour(QLineEdit* edit, const QColor& colour) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, colour);
    edit->setPalette(palette);
}

}  // namespace

TableEditorWindow::TableEditorWindow(TableEditorContext context, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(context) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Edit Lim"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    BuildControls();

    TableDocument& table = ctx_.data.editorTable;
    // Creation, in order: the CSV group and the spare list hidden; the grid 500 rows of 8
    // columns; the pick lists into their boxes; the s1210 box unticked and hidden; the range edits
    // from the chart (their handlers run).
    for (QWidget* w : std::initializer_list<QWidget*>{fileList2_, button5_, button6_, checkBox1_, spinEdit1_,
                                                      label7_, button8_})
        w->hide();
    table.SetColCount(8);
    table.SetRowCount(500);
    model_->Reset();
    for (int n = 1; n <= 5; ++n) {
        QComboBox* box = boxes_[static_cast<size_t>(n - 1)];
        box->resize(210, box->sizeHint().height());
        box->addItems(EditorPickList(n, ctx_.data.env.ReceiverEdition));
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        box->hide();
    }
    checkBox4_->setChecked(false);
    checkBox4_->hide();
    ctx_.data.editor.SavedSeriesActive.assign(static_cast<size_t>(ctx_.chart.SeriesCount()), false);
    edit1_->setText(FormatGeneral(ctx_.chart.BottomAxis().Minimum() * 1000, 10));
    edit2_->setText(FormatGeneral(ctx_.chart.BottomAxis().Maximum() * 1000, 10));
    edit4_->setText(FormatGeneral(ctx_.chart.LeftAxis().Minimum(), 10));
    edit5_->setText(FormatGeneral(ctx_.chart.LeftAxis().Maximum(), 10));

    resize(kClientWidth, kClientHeight);
    LayOut();
    UpdateEscape();
}

TableEditorWindow::~TableEditorWindow() = default;

// ---- Controls ----------------------------------------------------------------------------------

void TableEditorWindow::BuildControls() {
    label1_ = MakeNamed<QLabel>(this, "Label1", QStringLiteral("Start Freq. Plot"));
    label2_ = MakeNamed<QLabel>(this, "Label2", QStringLiteral("Stop Freq. Plot"));
    label3_ = MakeNamed<QLabel>(this, "Label3", QStringLiteral("File"));
    label4_ = MakeNamed<QLabel>(this, "Label4", QStringLiteral("Name"));
    label5_ = MakeNamed<QLabel>(this, "Label5", QStringLiteral("Hz"));
    label6_ = MakeNamed<QLabel>(this, "Label6", QStringLiteral("dBuV"));
    label7_ = MakeNamed<QLabel>(this, "Label7", QStringLiteral("take every nth sample for saving"));
    label8_ = MakeNamed<QLabel>(this, "Label8", QStringLiteral("I2E L[m]"));
    label9_ = MakeNamed<QLabel>(this, "Label9", QStringLiteral("I2E r[m]"));

    QFont bold = font();
    bold.setBold(true);
    edit1_ = MakeNamed<QLineEdit>(this, "Edit1");
    edit2_ = MakeNamed<QLineEdit>(this, "Edit2");
    edit4_ = MakeNamed<QLineEdit>(this, "Edit4");
    edit5_ = MakeNamed<QLineEdit>(this, "Edit5");
    for (QLineEdit* e : {edit1_, edit2_, edit4_, edit5_}) e->setFont(bold);
    // The path of the table read last, shown, not typed: read-only on the window's background, so
    // that it does not look like a box to type into, and a click on it takes the keys from the
    // grid (a disabled box would leave them there, and a name typed "into" it would fill a cell).
    // The path can still be selected and copied; Tab passes it by.
    edit3_ = MakeNamed<QLineEdit>(this, "Edit3", QStringLiteral("Cisperxxx"));
    edit3_->setReadOnly(true);
    edit3_->setFocusPolicy(Qt::ClickFocus);
    edit3_->setFrame(false);
    edit3_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    edit6_ = MakeNamed<QLineEdit>(this, "Edit6", QStringLiteral("0"));
    edit7_ = MakeNamed<QLineEdit>(this, "Edit7", QStringLiteral("0"));

    checkBox1_ = MakeNamed<QCheckBox>(this, "CheckBox1", QStringLiteral("Reduction"));
    checkBox1_->setToolTip(QStringLiteral("skip points in table for saving"));
    checkBox2_ = MakeNamed<QCheckBox>(this, "CheckBox2", QStringLiteral("Level lin/log"));
    checkBox3_ = MakeNamed<QCheckBox>(this, "CheckBox3", QStringLiteral("Freq  lin/log"));
    checkBox3_->setEnabled(false);
    checkBox4_ = MakeNamed<QCheckBox>(this, "CheckBox4", QStringLiteral("Import s1210"));
    checkBox4_->setChecked(true);
    checkBox5_ = MakeNamed<QCheckBox>(this, "CheckBox5", QStringLiteral("Autoscale"));
    checkBox5_->setChecked(true);
    spinEdit1_ = MakeNamed<QSpinBox>(this, "SpinEdit1");
    spinEdit1_->setRange(TableDocument::kMinReductionStep, TableDocument::kMaxReductionStep);
    spinEdit1_->setValue(1);
    spinEdit1_->setEnabled(false);

    fileList1_ = MakeNamed<QListWidget>(this, "FileListBox1");
    fileList2_ = MakeNamed<QListWidget>(this, "FileListBox2");

    button1_ = MakeNamed<QPushButton>(this, "Button1", QStringLiteral("Close"));
    button2_ = MakeNamed<QPushButton>(this, "Button2", QStringLiteral("Verify&&Show"));
    button3_ = MakeNamed<QPushButton>(this, "Button3", QStringLiteral("Save File"));
    button3_->setEnabled(false);
    button4_ = MakeNamed<QPushButton>(this, "Button4", QStringLiteral("Clear"));
    button5_ = MakeNamed<QPushButton>(this, "Button5", QStringLiteral("Import CSV"));
    button5_->setToolTip(QStringLiteral("Format:  freq[Hz] ; value[dB]"));
    button6_ = MakeNamed<QPushButton>(this, "Button6", QStringLiteral("Cancel"));
    button6_->setToolTip(QStringLiteral("cancel import = press 'ESC'"));
    button7_ = MakeNamed<QPushButton>(this, "Button7", QStringLiteral("AddLine"));
    button8_ = MakeNamed<QPushButton>(this, "Button8", QStringLiteral("Format CSV"));
    for (QPushButton* b : {button1_, button2_, button3_, button4_, button5_, button6_, button7_, button8_})
        b->setAutoDefault(false);

    panel1_ = MakeNamed<QWidget>(this, "Panel1");
    splitter1_ = MakeNamed<QSplitter>(panel1_, "Splitter1", Qt::Horizontal);
    grid_ = MakeNamed<EditorGridView>(splitter1_, "StringGrid1");
    splitter1_->addWidget(grid_);
    splitter1_->addWidget(new QWidget(splitter1_));
    splitter1_->setChildrenCollapsible(false);
    model_ = new TableGridModel(ctx_.data.editorTable, this);
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->horizontalHeader()->setFixedHeight(kHeaderHeight);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->installEventFilter(this);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Column 0 always stays in view: sideways scrolling snaps back.
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value > 0) grid_->horizontalScrollBar()->setValue(0);
    });
    for (int n = 1; n <= 5; ++n)
        boxes_[static_cast<size_t>(n - 1)] =
            MakeNamed<QComboBox>(grid_->viewport(), QStringLiteral("ComboBox%1").arg(n));
    delegate_ = new GridCellDelegate(ctx_.data.editor, boxes_, ctx_.data.env.ReceiverEdition, this);
    grid_->SetCellDelegate(delegate_);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });

    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape_->setContext(Qt::WindowShortcut);
    connect(escape_, &QShortcut::activated, this, [this] {
        if (button6_->isVisible() && button6_->isEnabled()) button6_->click();
    });

    connect(button1_, &QPushButton::clicked, this, [this] {
        if (ctx_.data.editor.ImportRunning) return;
        RestoreMainWindow();
        hide();
        RestoreChart();
    });
    connect(button2_, &QPushButton::clicked, this, [this] { OnVerifyShow(); });
    connect(button3_, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(button4_, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(button5_, &QPushButton::clicked, this, [this] { OnImportCsv(); });
    connect(button6_, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(button7_, &QPushButton::clicked, this, [this] { OnAddLine(); });
    connect(button8_, &QPushButton::clicked, this, [this] { OnFormatCsv(); });
    connect(fileList1_, &QListWidget::itemDoubleClicked, this, [this] { LoadSelectedTableFile(); });
    connect(edit1_, &QLineEdit::textChanged, this, [this] { OnFrequencyEdit(edit1_, true); });
    connect(edit2_, &QLineEdit::textChanged, this, [this] { OnFrequencyEdit(edit2_, false); });
    connect(edit4_, &QLineEdit::textChanged, this, [this] { OnLevelEdit(edit4_, true); });
    connect(edit5_, &QLineEdit::textChanged, this, [this] { OnLevelEdit(edit5_, false); });
    connect(checkBox5_, &QCheckBox::clicked, this, [this](bool ticked) { OnAutoscaleClicked(ticked); });
    // The boxes that travel with the table write into it as the user changes them.
    TableDocument& table = ctx_.data.editorTable;
    connect(checkBox2_, &QCheckBox::toggled, this, [&table](bool ticked) { table.CheckBox2 = ticked; });
    connect(checkBox1_, &QCheckBox::toggled, this, [this, &table](bool ticked) {
        table.CheckBox1 = ticked;
        table.CheckBox1Click();
        spinEdit1_->setEnabled(table.SpinEdit1Enabled);
    });
    connect(spinEdit1_, &QSpinBox::valueChanged, this, [&table](int value) { table.SpinEdit1 = value; });
    connect(edit6_, &QLineEdit::textEdited, this, [&table](const QString& text) { table.Edit6 = text; });
    connect(edit7_, &QLineEdit::textEdited, this, [&table](const QString& text) { table.Edit7 = text; });
    // Return on a file loads it, as a double click does.
    fileList1_->installEventFilter(this);

    // Tab goes through the controls as they are laid out: the plot block on the left (range
    // edits, lin/log, Autoscale, the I2E boxes), the file list on the right with the CSV row
    // under it, the grid, then the bottom row from left to right. Hidden and disabled controls
    // are passed by; the name box takes no Tab.
    QWidget* previous = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{
             edit1_, edit2_,     edit4_,     edit5_,   checkBox3_, checkBox2_, checkBox5_, edit6_,
             edit7_, checkBox4_, fileList1_, button5_, button8_,   button6_,   checkBox1_, spinEdit1_,
             grid_,  button4_,   button7_,   button2_, button3_,   button1_}) {
        if (previous != nullptr) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void TableEditorWindow::LayOut() {
    // The designed places; the file list, the name box and the grid panel follow the window's
    // width, the grid panel its height, and the bottom row its bottom edge.
    const int w = width();
    const int h = height();
    label1_->setGeometry(8, 8, 121, 16);
    edit1_->setGeometry(8, 24, 121, 21);
    label2_->setGeometry(136, 8, 121, 16);
    edit2_->setGeometry(136, 24, 121, 21);
    label5_->setGeometry(262, 27, 24, 16);
    edit4_->setGeometry(8, 64, 121, 21);
    edit5_->setGeometry(136, 64, 121, 21);
    label6_->setGeometry(262, 67, 30, 16);
    checkBox3_->setGeometry(8, 91, 121, 20);
    checkBox2_->setGeometry(8, 114, 121, 20);
    checkBox5_->setGeometry(8, 137, 121, 20);
    label8_->setGeometry(136, 93, 52, 16);
    edit6_->setGeometry(190, 91, 70, 21);
    label9_->setGeometry(136, 116, 52, 16);
    edit7_->setGeometry(190, 114, 70, 21);
    label3_->setGeometry(294, 8, 120, 16);
    checkBox4_->setGeometry(420, 6, 110, 20);
    fileList1_->setGeometry(294, 26, std::max(120, w - 294 - 20), 113);
    fileList2_->setGeometry(294, 26, 120, 60);
    // The rows of buttons: each button as wide as designed or as its caption needs, the next one
    // after it, so that a longer caption (another language) moves the rest on rather than being cut.
    const auto buttonWidth = [](const QPushButton* button, int designed) {
        return std::max(designed, button->sizeHint().width());
    };
    int x = 294;
    for (const auto& [button, designed] : {std::pair{button5_, 72}, {button8_, 72}, {button6_, 66}}) {
        button->setGeometry(x, 144, buttonWidth(button, designed), 25);
        x += button->width() + 3;
    }
    checkBox1_->setGeometry(x + 2, 146, std::max(80, checkBox1_->sizeHint().width()), 20);
    x = checkBox1_->geometry().right() + 2;
    spinEdit1_->setGeometry(x, 145, 48, 22);
    label7_->setGeometry(x + 52, 149, std::max(184, w - x - 54), 16);
    label4_->setGeometry(8, 159, 60, 16);  // ends where the name box begins
    edit3_->setGeometry(8, 175, std::max(120, w - 28), 21);
    const int bottomRow = h - (kClientHeight - 493);
    panel1_->setGeometry(8, 206, std::max(120, w - 16), std::max(40, bottomRow - 206 - 6));
    splitter1_->setGeometry(0, 0, panel1_->width(), panel1_->height());
    x = 8;
    for (const auto& [button, designed] : {std::pair{button4_, 75}, {button7_, 75}, {button2_, 90}}) {
        button->setGeometry(x, bottomRow, buttonWidth(button, designed), 25);
        x += button->width() + 5;
    }
    // "Save" and "Close" at the right edge, "Save" 5 px before "Close".
    const int closeWidth = buttonWidth(button1_, 75);
    button1_->setGeometry(w - (kClientWidth - 744) + 75 - closeWidth, bottomRow, closeWidth, 25);
    const int saveWidth = buttonWidth(button3_, 75);
    button3_->setGeometry(button1_->x() - 5 - saveWidth, bottomRow, saveWidth, 25);
    // The grid is as wide as its columns; the panel shows what fits, as a wider window shows more.
    if (gridWidth_ > 0) {
        grid_->setMinimumWidth(gridWidth_);
        splitter1_->setGeometry(0, 0, std::max(panel1_->width(), gridWidth_ + 12), panel1_->height());
        splitter1_->setSizes({gridWidth_, std::max(0, splitter1_->width() - gridWidth_)});
    }
}

void TableEditorWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void TableEditorWindow::changeEvent(QEvent* event) {
    // A language's captions: the rows of buttons take their new widths.
    if (event->type() == QEvent::LanguageChange) LayOut();
    QWidget::changeEvent(event);
}

// ---- Opening and closing -----------------------------------------------------------------------

void TableEditorWindow::OpenEditor(int kind) {
    EditorState& editor = ctx_.data.editor;
    if (editor.ImportRunning) return;  // the import writes into this grid
    const EditorKindSetup setup =
        EditorSetupFor(kind, ctx_.settings.Import_CSV, ctx_.data.env.ReceiverEdition);
    if (setup.Kind == editor_kind::kNone) return;
    if (!editor.EditorOpen) ClearEditSeries(editor, ctx_.chart);
    editor.EditorOpen = true;
    emit OpenKindChanged(kind);
    if (kind != editor_kind::kSegments) {
        emit UnitBoxesVisibleChanged(false);
        ctx_.chart.LeftAxis().SetTitleVisible(false);
    }
    fileList1_->show();
    fileList1_->clear();
    fileList1_->addItems(ListEditorFiles(ctx_.data.env.DataFileFolder, setup.FileMask));
    label3_->setText(QStringLiteral("Files ") + QString::number(fileList1_->count()));
    ctx_.chart.Series(ChartRole::Edit).Clear();
    if (editor.EditorKind != kind) ApplyKindSetup(setup);
    if (kind != editor_kind::kSegments) ctx_.chart.Series(ChartRole::Edit).SetActive(true);
    PlaceOnScreen();
    show();
    raise();
    activateWindow();
}

void TableEditorWindow::PlaceOnScreen() {
    const QPoint beside = (placement_ ? placement_->pos() : QPoint()) + QPoint(10, 70);
    const QScreen* shownOn = placement_ ? placement_->screen() : screen();
    if (shownOn == nullptr) {
        move(beside);
        return;
    }
    const QRect room = shownOn->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    // A grid wider than the grid panel (the segment table's 13 columns) widens the window to show
    // all its columns, as far as the screen's free width allows: the grid, the splitter's 12 px
    // beside it and the panel's 8 px margins (LayOut).
    const int needed = gridWidth_ + 12 + 2 * 8;
    if (gridWidth_ > 0 && width() < needed) resize(std::min(needed, room.width() - frame.width()), height());
    // The whole window, with its frame, inside the screen's free area.
    const QSize outer = size() + frame;
    move(std::max(room.left(), std::min(beside.x(), room.right() + 1 - outer.width())),
         std::max(room.top(), std::min(beside.y(), room.bottom() + 1 - outer.height())));
}

void TableEditorWindow::ApplyKindSetup(const EditorKindSetup& setup) {
    EditorState& editor = ctx_.data.editor;
    editor.EditorKind = setup.Kind;
    if (setup.SetsUnitText) editor.EditorUnitText = setup.UnitText;
    setWindowTitle(ctx_.data.env.Text(setup.CaptionText));
    for (QWidget* w :
         std::initializer_list<QWidget*>{button5_, button8_, button6_, checkBox1_, spinEdit1_, label7_})
        w->setVisible(setup.CsvGroup);
    for (QWidget* w : std::initializer_list<QWidget*>{label8_, edit6_, label9_, edit7_})
        w->setVisible(setup.I2EGroup);
    for (QWidget* w : std::initializer_list<QWidget*>{edit1_, edit2_, edit4_, edit5_, label1_, label2_,
                                                      label5_, label6_, checkBox2_, checkBox5_, button2_})
        w->setVisible(setup.PlotGroup);
    for (QWidget* w : std::initializer_list<QWidget*>{button1_, button3_, edit3_, label3_, label4_})
        w->show();
    button3_->setEnabled(true);
    checkBox3_->hide();
    label6_->setText(setup.Label6);
    ApplyKindToTable(ctx_.data.editorTable, setup);
    ShowTable(true);
    for (int c = 0; c < setup.ColCount(); ++c)
        grid_->setColumnWidth(c, setup.ColumnWidths[static_cast<size_t>(c)]);
    gridWidth_ = setup.GridWidth();
    LayOut();
    UpdateEscape();
}

void TableEditorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hidden to visible: the chart's ranges come back at closing, whatever zoom came between.
    if (!event->spontaneous()) StoreAxisRange(ctx_.data.editor, ctx_.chart);
}

void TableEditorWindow::RestoreMainWindow() {
    ctx_.data.editor.EditorOpen = false;
    emit OpenKindChanged(editor_kind::kNone);
    emit UnitBoxesVisibleChanged(true);
    ctx_.chart.LeftAxis().SetTitleVisible(true);
}

void TableEditorWindow::RestoreChart() {
    RestoreAxisRange(ctx_.data.editor, ctx_.chart);
    LogChartSeriesList(ctx_.data.editor, ctx_.chart);
    ctx_.data.projectPickLists->FillProjectPickLists();
}

void TableEditorWindow::closeEvent(QCloseEvent* event) {
    if (ctx_.data.editor.ImportRunning) {
        event->ignore();  // Cancel ends an import; the window stays
        return;
    }
    if (isVisible()) {
        RestoreMainWindow();
        RestoreChart();
    }
    event->accept();  // hidden, never destroyed
}

// ---- The table in the controls -----------------------------------------------------------------

void TableEditorWindow::ShowTable(bool replaced) {
    TableDocument& table = ctx_.data.editorTable;
    if (replaced)
        model_->Reset();
    else
        model_->Sync();
    edit3_->setText(table.Edit3);
    {
        const QSignalBlocker b1(checkBox1_), b2(checkBox2_), b3(spinEdit1_);
        checkBox2_->setChecked(table.CheckBox2);
        checkBox1_->setChecked(table.CheckBox1);
        spinEdit1_->setValue(
            std::clamp(table.SpinEdit1, TableDocument::kMinReductionStep, TableDocument::kMaxReductionStep));
        if (!ctx_.data.editor.ImportRunning) spinEdit1_->setEnabled(table.SpinEdit1Enabled);
    }
    edit6_->setText(table.Edit6);
    edit7_->setText(table.Edit7);
    ShowCurrentCell();
}

void TableEditorWindow::ShowCurrentCell() {
    TableDocument& table = ctx_.data.editorTable;
    const QModelIndex index = model_->IndexOf(table.Col, table.Row);
    if (index.isValid()) {
        // A cell the program makes current opens no pick list.
        programMove_ = true;
        grid_->setCurrentIndex(index);
        programMove_ = false;
    }
    if (table.GridFocusRequested) {
        grid_->setFocus();
        table.GridFocusRequested = false;
    }
}

void TableEditorWindow::OnCurrentChanged(const QModelIndex& current) {
    if (!current.isValid()) return;
    TableDocument& table = ctx_.data.editorTable;
    table.Col = current.column();
    table.Row = TableGridModel::TableRow(current);
    if (programMove_ || delegate_->BoxOfColumn(current.column()) == nullptr) return;
    grid_->edit(current);
}

bool TableEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fileList1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && fileList1_->currentItem() != nullptr) {
            LoadSelectedTableFile();
            return true;
        }
    }
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = grid_->currentIndex();
        if (current.isValid() && GridCellDelegate::BlocksTyping(current.column()) && !key->text().isEmpty() &&
            key->text().front().isPrint())
            return true;  // nothing typed reaches the row labels, the preamplifier and detector cells
        // Delete and Backspace empty the current data cell (its editor is closed: it has the keys
        // while open), a pick-list cell as a text cell.
        const bool clear = (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
                           key->modifiers() == Qt::NoModifier;
        if (clear && current.isValid() && current.column() >= 1 && grid_->indexWidget(current) == nullptr) {
            model_->setData(current, QString());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TableEditorWindow::UpdateEscape() {
    escape_->setEnabled(button6_->isVisibleTo(this) && button6_->isEnabled());
}

// ---- File list, load, save, clear --------------------------------------------------------------

void TableEditorWindow::FillFileList() {
    const EditorKindSetup setup =
        EditorSetupFor(ctx_.data.editor.EditorKind, ctx_.settings.Import_CSV, ctx_.data.env.ReceiverEdition);
    fileList1_->clear();
    fileList1_->addItems(ListEditorFiles(ctx_.data.env.DataFileFolder, setup.FileMask));
    // The count says what the list holds, also after a save added a file.
    label3_->setText(QStringLiteral("Files ") + QString::number(fileList1_->count()));
}

void TableEditorWindow::LoadSelectedTableFile() {
    if (ctx_.data.editor.ImportRunning) return;
    TableDocument& table = ctx_.data.editorTable;
    const QListWidgetItem* item = fileList1_->currentItem();
    if (item == nullptr) return;
    table.ImportCancelRequested = false;
    table.ClearEditorGrid();
    table.SetRowCount(2);
    ShowTable(true);
    grid_->setFocus();
    {
        const WaitCursor busy;
        const DataFileEnv& env = ctx_.data.env;
        const QString path = env.DataFileFolder + item->text();
        switch (ctx_.data.editor.EditorKind) {
            case editor_kind::kLimit:
                LoadLimFile(table, env, ctx_.chart, ctx_.display, 0, path, QLatin1Char('y'));
                break;
            case editor_kind::kCable:
                LoadCableFile(table, env, path, QLatin1Char('y'));
                break;
            case editor_kind::kLisn:
                LoadLscFile(table, env, path, QLatin1Char('y'));
                break;
            case editor_kind::kSegments:
                LoadSegFile(table, env, path);
                break;
            case editor_kind::kAmplifier:
                LoadAmpFile(table, env, path, QLatin1Char('y'));
                break;
            case editor_kind::kAntenna:
                LoadAntFile(table, env, path, QLatin1Char('y'));
                break;
            default:
                break;
        }
    }
    ShowTable(true);
    grid_->setFocus();
}

void TableEditorWindow::OnSave() {
    const int kind = ctx_.data.editor.EditorKind;
    if (kind == editor_kind::kNone || ctx_.data.editor.ImportRunning) return;
    grid_->setFocus();
    TableDocument& table = ctx_.data.editorTable;
    const DataFileEnv& env = ctx_.data.env;
    const bool segments = kind == editor_kind::kSegments;
    // A frequency whose "." is no thousands dot would be read back as another number.
    if (const auto bad = FirstDecimalPointFrequency(table, segments)) {
        env.AddMessage(kMessageRed, env.Text(datafile_text::kDecimalFrequencyNotSaved) + QLatin1Char(' ') +
                                        (segments ? QStringLiteral("SEG") : QStringLiteral("Freq")) +
                                        QString::number(bad->row) + QStringLiteral(": ") + bad->text);
    } else {
        switch (kind) {
            case editor_kind::kLimit:
                SaveLimFile(table, env);
                break;
            case editor_kind::kCable:
                SaveCableFile(table, env);
                break;
            case editor_kind::kLisn:
                SaveLscFile(table, env);
                break;
            case editor_kind::kSegments:
                SaveSegFile(table, env);
                break;
            case editor_kind::kAmplifier:
                SaveAmpFile(table, env);
                break;
            case editor_kind::kAntenna:
                SaveAntFile(table, env);
                break;
            default:
                break;
        }
    }
    // Saved or not, the list and its count show the files now there.
    FillFileList();
    ShowTable(false);
}

void TableEditorWindow::OnClear() {
    ctx_.data.editorTable.ClearEditorGrid();
    ShowTable(true);
}

void TableEditorWindow::OnAddLine() {
    TableDocument& table = ctx_.data.editorTable;
    const int n = table.RowCount();
    table.SetRowCount(n + 1);
    const bool segments = ctx_.data.editor.EditorKind == editor_kind::kSegments;
    table.SetCell(0, n, (segments ? QStringLiteral("SEG") : QStringLiteral("Freq")) + QString::number(n));
    table.SetCurrentCell(0, n - 1, false);
    ShowTable(false);
}

// ---- Verify&Show and the range edits -----------------------------------------------------------

void TableEditorWindow::OnVerifyShow() {
    const WaitCursor busy;
    grid_->setFocus();
    if (!IsFrequencyTableKind(ctx_.data.editor.EditorKind)) return;
    TableDocument& table = ctx_.data.editorTable;
    MarkGridNumbers(table);
    model_->Sync();
    TablePlotEnv env;
    env.Chart = &ctx_.chart;
    env.HighResLimFile = ctx_.settings.ENA_HIGH_RES_LIMFILE;
    env.EditorActive = isActiveWindow();
    const auto edits = PlotGridTable(table, env, ctx_.chart.Series(ChartRole::Edit),
                                     ctx_.chart.Colours().Edit, checkBox5_->isChecked() ? 1 : 0);
    if (edits) {
        // Each edit whose text changes runs its handler, which may set its bound again.
        edit1_->setText(edits->Edit1);
        edit2_->setText(edits->Edit2);
        edit4_->setText(edits->Edit4);
        edit5_->setText(edits->Edit5);
    }
}

void TableEditorWindow::OnFrequencyEdit(QLineEdit* edit, bool start) {
    const QString text = edit->text();
    if (text.isEmpty()) return;
    const std::optional<double> hz = ParseEditorDecimal(text);
    if (!hz) {
        SetFontColour(edit, kRed);
        return;
    }
    const double khz = *hz / 1000;
    ChartAxis& axis = ctx_.chart.BottomAxis();
    const bool accepted = start ? axis.Maximum() > khz : axis.Minimum() < khz;
    if (!accepted) {
        SetFontColour(edit, kRed);
        return;
    }
    edit->setCursorPosition(static_cast<int>(text.size()));
    SetFontColour(edit, kGreen);
    if (!(start ? axis.SetMinimum(khz) : axis.SetMaximum(khz))) SetFontColour(edit, kRed);
}

void TableEditorWindow::OnLevelEdit(QLineEdit* edit, bool minimum) {
    const LevelEditValue level = ParseLevelEdit(edit->text());
    if (level.cleaned.isEmpty()) return;
    if (!level.value) {
        SetFontColour(edit, kRed);
        return;
    }
    ChartAxis& axis = ctx_.chart.LeftAxis();
    const double n = *level.value;
    const bool accepted = minimum ? axis.Maximum() > n : axis.Minimum() < n;
    if (!accepted) {
        SetFontColour(edit, kRed);
        return;
    }
    // A typed "." goes at once; the text change runs this handler once more, nested.
    edit->setText(level.cleaned);
    edit->setCursorPosition(static_cast<int>(level.cleaned.size()));
    SetFontColour(edit, kGreen);
    if (!(minimum ? axis.SetMinimum(n) : axis.SetMaximum(n))) SetFontColour(edit, kRed);
}

void TableEditorWindow::OnAutoscaleClicked(bool ticked) {
    for (QLineEdit* e : {edit1_, edit2_, edit4_, edit5_}) e->setEnabled(!ticked);
}

// ---- CSV import ----------------------------------------------------------------------------------

void TableEditorWindow::OnImportCsv() {
    if (ctx_.data.editor.ImportRunning) return;
    const QString path = AskCsvPath(ctx_.data.env);
    if (path.isEmpty()) return;
    SetImportRunning(true);
    {
        const WaitCursor busy;
        ImportCsvTable(ctx_.data.editorTable, ctx_.data.env, path, this);
    }
    SetImportRunning(false);
    ShowTable(false);
}

void TableEditorWindow::LinesRead(int rowsTaken) {
    // The rows taken so far, and the Reduction presets, before the window messages run: at the
    // start (the grid was emptied) and then ten times a second, not once a line, which would
    // repaint the grid for every line of a long file.
    const quint32 now = TickCountMs();
    if (rowsTaken > 0 && now - lastImportShow_ < kImportShowMs) return;
    lastImportShow_ = now;
    model_->Sync();
    const TableDocument& table = ctx_.data.editorTable;
    const QSignalBlocker b1(checkBox1_), b2(spinEdit1_);
    checkBox1_->setChecked(table.CheckBox1);
    spinEdit1_->setValue(
        std::clamp(table.SpinEdit1, TableDocument::kMinReductionStep, TableDocument::kMaxReductionStep));
}

void TableEditorWindow::SetImportRunning(bool running) {
    ctx_.data.editor.ImportRunning = running;
    // Every action but Cancel waits for the import, and so do the Setup openers: a kind switch
    // would empty the grid the import writes into.
    if (running) {
        savedEnabled_.clear();
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w == button6_) continue;
            savedEnabled_.emplace_back(w, w->isEnabled());
            w->setEnabled(false);
        }
    } else {
        for (const auto& [w, enabled] : savedEnabled_) w->setEnabled(enabled);
        savedEnabled_.clear();
        spinEdit1_->setEnabled(ctx_.data.editorTable.SpinEdit1Enabled);
    }
    emit ImportRunningChanged(running);
    UpdateEscape();
}

void TableEditorWindow::OnFormatCsv() {
    FormatCsvGrid(ctx_.data.editorTable);
    model_->Sync();
}

void TableEditorWindow::OnCancel() {
    grid_->setFocus();
    ctx_.data.editorTable.ImportCancelRequested = true;
    ctx_.data.env.AddMessage(kMessageBlack, ctx_.data.env.Text(csv_text::kAbort));
}

}  // namespace quorvel
