/*
 * Builds the report window's controls from kReportItemTable and keeps them in step with a shared
 * ReportItems object. Typing in a box writes straight into the items. Every command (load, clear,
 * caption edit, Local DateTime) goes through ReportTemplateCommands and then calls ShowItems, so
 * the boxes show the items again. Items 1 and 2 sit side by side on top. Each later item gets a
 * grid row with a clickable "edit" label, whose clicks reach EditLabelClicked through one event
 * filter. The template list is read from the folder and pattern in mask_; the constructor sets
 * mask_, EditReport replaces it, and a save or "Update Box" reads the list again.
 */
#include "results/ui/report_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <functional>

#include "core/data_paths.h"
#include "core/message_catalogue.h"
#include "datafiles/editor_links.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel {

namespace {

// The "edit" labels react to a click like buttons.
class LabelClicks : public QObject {
  public:
    // The parent owns the filter; clicked receives the item number stored on the label that was
    // clicked.
    LabelClicks(QObject* parent, std::function<void(int)> clicked)
        : QObject(parent), clicked_(std::move(clicked)) {}
    // A click counts on the button release, as with a button. A watched object without the
    // "reportItem" property reads as 0 and is skipped. The event is passed on and never consumed,
    // so the label still gets it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease)
            if (const int item = watched->property("reportItem").toInt(); item > 0) clicked_(item);
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void(int)> clicked_;
};

}  // namespace

// items_ and paths_ are declared before commands_, so they are bound before commands_ is built
// from the same items, paths and clock.
ReportWindow::ReportWindow(ReportItems& items, const DataPaths& paths, DateTimeTexts& clock, QWidget* parent)
    : QWidget(parent), items_(items), paths_(paths), commands_(items, paths, clock) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Report"));
    // Until EditReport replaces it, the list shows the report folder's .rep files. ReportFolder is
    // joined without adding a separator, here and in FileListDoubleClicked.
    mask_ = paths_.ReportFolder + QStringLiteral("*.rep");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* grid = new QGridLayout;
    // Item n uses table row n-1. From item 3 on, the box and its label share grid row n-3 and
    // label slot n-3: item 3 goes to row 0, slot 0, and gets the object name "Label2".
    for (int n = 1; n <= kReportItemCount; ++n) {
        const ReportItemRow& row = kReportItemTable[static_cast<size_t>(n - 1)];
        LabeledEdit* box = MakeNamed<LabeledEdit>(this, row.boxName, QString());
        boxes_[static_cast<size_t>(n - 1)] = box;
        // textEdited fires only on the user's typing, not on a programmatic SetText, so ShowItems
        // refreshing a box does not write back into the items.
        connect(box->Edit(), &QLineEdit::textEdited, this,
                [this, n](const QString& text) { items_.SetText(n, text); });
        if (n <= 2) {
            // Item 1 gets stretch 2 and item 2 stretch 1, so the first top box is about twice as
            // wide as the second.
            top->addWidget(box, n == 1 ? 2 : 1);
            continue;
        }
        auto* label = MakeNamed<QLabel>(this, QStringLiteral("Label%1").arg(n - 1), QStringLiteral("edit"));
        label->setProperty("reportItem", n);
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
        editLabels_[static_cast<size_t>(n - 3)] = label;
        grid->addWidget(box, n - 3, 0);
        grid->addWidget(label, n - 3, 1, Qt::AlignBottom);
    }
    // One filter serves all edit labels; parented to the window, it lives as long as the labels
    // do.
    auto* clicks = new LabelClicks(this, [this](int item) { EditLabelClicked(item); });
    for (QLabel* label : editLabels_) label->installEventFilter(clicks);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    middle->addLayout(grid, 3);
    auto* side = new QVBoxLayout;
    localDateTime_ = MakeNamed<QCheckBox>(this, "CheckBox1", QStringLiteral("Local DateTime"));
    localDateTime_->setChecked(items_.LocalDateTime);
    connect(localDateTime_, &QCheckBox::clicked, this, &ReportWindow::LocalDateTimeClicked);
    side->addWidget(localDateTime_);
    listLabel_ = MakeNamed<QLabel>(this, "Label1", QStringLiteral("Select Report File"));
    side->addWidget(listLabel_);
    fileList_ = MakeNamed<QListWidget>(this, "FileListBox1");
    connect(fileList_, &QListWidget::itemDoubleClicked, this, [this] { FileListDoubleClicked(); });
    side->addWidget(fileList_, 1);
    middle->addLayout(side, 2);
    layout->addLayout(middle, 1);

    notes_ = MakeNamed<QPlainTextEdit>(this, "Memo1");
    notes_->setReadOnly(true);
    QStringList noteLines;
    // Each catalogue message from kNoteFirst to kNoteLast becomes one line of the notes.
    for (int n = report_text::kNoteFirst; n <= report_text::kNoteLast; ++n) noteLines << MessageText(n);
    notes_->setPlainText(noteLines.join(QLatin1Char('\n')));
    notes_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    notes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height fits three lines: three line spacings, the document margin above and below, the
    // frame on both sides and 4 spare pixels. With both scroll bars off, any further lines lie
    // below the visible area.
    notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 3 +
                           static_cast<int>(2 * notes_->document()->documentMargin()) +
                           2 * notes_->frameWidth() + 4);
    layout->addWidget(notes_);

    auto* buttons = new QHBoxLayout;
    save_ = MakeNamed<QPushButton>(this, "BitBtn1", QStringLiteral("Save Report"));
    clear_ = MakeNamed<QPushButton>(this, "Button1", QStringLiteral("Clear Values"));
    update_ = MakeNamed<QPushButton>(this, "Button3", QStringLiteral("Update Box"));
    close_ = MakeNamed<QPushButton>(this, "Button2", QStringLiteral("Close"));
    for (QPushButton* b : {save_, clear_, update_, close_}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, &ReportWindow::SaveReportClicked);
    connect(clear_, &QPushButton::clicked, this, &ReportWindow::ClearValuesClicked);
    connect(update_, &QPushButton::clicked, this, &ReportWindow::UpdateBoxClicked);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);

    // FormCreate: the creation values.
    items_.SetCreationValues(commands_.NowText());
    // The creation values must be in the items before ShowItems copies them into the boxes.
    ShowItems();
    FillFileList();
    resize(900, 560);
}

// Copies each item's caption and text into its box. A box whose text already matches is left
// untouched.
void ReportWindow::ShowItems() {
    for (int n = 1; n <= kReportItemCount; ++n) {
        LabeledEdit* box = boxes_[static_cast<size_t>(n - 1)];
        const ReportItem item = items_.Item(n);
        box->SetCaption(item.caption);
        if (box->Text() != item.text) box->SetText(item.text);
    }
    localDateTime_->setChecked(items_.LocalDateTime);
}

void ReportWindow::FillFileList() {
    fileList_->clear();
    const QFileInfo mask(mask_);
    QDir folder(mask.path());
    QStringList names = folder.entryList({mask.fileName()}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    fileList_->addItems(names);
}

// The ask character is passed on to the commands unchanged; the boxes are refreshed afterwards
// because the load changes the items.
void ReportWindow::LoadReportTemplate(const QString& path, QChar ask) {
    commands_.LoadReportTemplate(path, ask);
    ShowItems();
}

void ReportWindow::EditReport(const QString& caption, const QString& mask) {
    setWindowTitle(caption);
    mask_ = mask;
    FillFileList();
    // Modality is set before show, since Qt applies a changed modality only when the window is
    // next shown.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void ReportWindow::SaveReportClicked() {
    commands_.SaveReportTemplate();
    FillFileList();
    // Refilling clears the list's selection, so the first entry is chosen again when there is one.
    if (fileList_->count() > 0) fileList_->setCurrentRow(0);
    // A new template shows up in the project grid's "Report" row.
    if (pickLists_) pickLists_->FillProjectPickLists();
}

void ReportWindow::ClearValuesClicked() {
    commands_.ClearReportItems();
    ShowItems();
}

void ReportWindow::UpdateBoxClicked() {
    FillFileList();
    if (fileList_->count() > 0) fileList_->setCurrentRow(0);
}

void ReportWindow::FileListDoubleClicked() {
    const QListWidgetItem* entry = fileList_->currentItem();
    if (entry == nullptr || !entry->isSelected()) return;
    // A double click counts only when the current entry is also selected. The template is loaded
    // with ask 'y'.
    LoadReportTemplate(paths_.ReportFolder + entry->text(), QLatin1Char('y'));
}

// The caption edit changes the items, so the boxes are shown again.
void ReportWindow::EditLabelClicked(int item) {
    commands_.EditCaption(item);
    ShowItems();
}

// The ticked state goes to the commands, and ShowItems then sets the box from the items, not from
// the click.
void ReportWindow::LocalDateTimeClicked(bool ticked) {
    commands_.LocalDateTimeClicked(ticked);
    ShowItems();
}

}  // namespace quorvel
