#include "measurement/ui/project_grid_binding.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>

#include "core/calculator_launcher.h"
#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "instruments/instrument_context.h"
#include "measurement/projects.h"
#include "platform/widgets/ui/make_named.h"
#include "platform/widgets/ui/value_list_editor.h"

namespace quorvel {

namespace {

constexpr int kFileRows[] = {ProjectRow::Limit1,      ProjectRow::Limit2,    ProjectRow::Cable,
                             ProjectRow::Lisn,        ProjectRow::Amp,       ProjectRow::Ant,
                             ProjectRow::Seg1Sweep,   ProjectRow::Seg2Sweep, ProjectRow::Seg1RealTime,
                             ProjectRow::Seg2RealTime};

constexpr int kFileNotOpenedText = 377;  // "Error: the file could not be opened:"

// The pop-up file list's place in the client area and its least width.
constexpr QPoint kFileListPlace(300, 300);
constexpr int kFileListWidth = 500;

bool IsFileRow(int row) {
    return std::find(std::begin(kFileRows), std::end(kFileRows), row) != std::end(kFileRows);
}

// The desktop's program for the file (a text editor for the data files). Where the desktop has
// none (no launcher, no program for the type), a red line names the file.
void OpenWithDesktop(ProcessLauncher& launcher, const QString& path) {
    if (launcher.OpenDocument(path)) return;
    AddMessage(kMessageRed,
               MessageText(kFileNotOpenedText) + QLatin1Char(' ') + QDir::toNativeSeparators(path));
}

// The key column with the colour square of the series a file row feeds.
class KeyColourDelegate : public QStyledItemDelegate {
  public:
    KeyColourDelegate(Projects& projects, const Settings& settings, QObject* parent)
        : QStyledItemDelegate(parent), projects_(projects), settings_(settings) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const int row = index.row() + 1;
        const bool realTime = row == ProjectRow::Seg1RealTime || row == ProjectRow::Seg2RealTime;
        if (realTime && !settings_.Ena_RTSA) return;
        const QColor colour = projects_.RowColour(row);
        if (!colour.isValid()) return;
        const QRect r = option.rect;
        painter->save();
        painter->setBrush(colour);
        painter->setPen(Qt::black);
        painter->drawRect(QRect(QPoint(r.right() - 12, r.top() + 5), QPoint(r.right() - 3, r.bottom() - 5)));
        painter->restore();
    }

  private:
    Projects& projects_;
    const Settings& settings_;
};

}  // namespace

ProjectGridBinding::ProjectGridBinding(ValueListEditor& grid, QListWidget& popupList, Projects& projects,
                                       CoreContext& core, InstrumentContext& instruments)
    : QObject(&grid),
      grid_(grid),
      popupList_(popupList),
      projects_(projects),
      core_(core),
      instruments_(instruments),
      menu_(MakeNamed<QMenu>(&grid, "PopupMenu4")) {
    QAction* edit = menu_->addAction(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("Edit6"));
    connect(edit, &QAction::triggered, this, [this] { EditSelectedFile(); });
    connect(&grid, &ValueListEditor::ValueCommitted, this, [this](int row) {
        projects_.ValidateEdit(row, grid_.Rows().Value(row), instruments_.sessions.AnalyzerConnected);
    });
    connect(&grid, &ValueListEditor::EditButtonClicked, this,
            [this](int row) { projects_.EditButtonClick(row); });
    grid.setItemDelegateForColumn(0, new KeyColourDelegate(projects, core.settings, &grid));
    // File names show their end when the column is narrower than the name.
    grid.setTextElideMode(Qt::ElideLeft);
    viewport_ = grid.viewport();
    viewport_->installEventFilter(this);
    connect(&popupList, &QListWidget::itemClicked, this, [this] { OpenPickedFile(); });
}

void ProjectGridBinding::OpenPickedFile() {
    const QListWidgetItem* item = popupList_.currentItem();
    const QString path = PickedFilePath(item != nullptr ? item->text() : QString(),
                                        core_.frame.SelectedGridFile, core_.paths.DataFileFolder);
    popupList_.clear();
    popupList_.hide();
    OpenWithDesktop(*core_.launcher, path);
}

bool ProjectGridBinding::SelectRow(int row) {
    ValueListModel& rows = grid_.Rows();
    if (!rows.IsRow(row)) return false;
    const QString value = rows.Value(row);
    projects_.state.SelectedGridFile = value;
    core_.frame.SelectedGridFile = value;
    return !value.isEmpty() && value != QLatin1String("none") && IsFileRow(row);
}

void ProjectGridBinding::EditSelectedFile() {
    if (popupList_.isVisible()) {
        popupList_.hide();
        return;
    }
    popupList_.clear();
    const QStringList files = projects_.FindDataFiles(projects_.state.SelectedGridFile);
    popupList_.addItems(files);
    if (files.size() == 1) {
        core_.frame.SelectedGridFile = files.front();
        OpenWithDesktop(*core_.launcher, files.front());
        return;
    }
    if (popupList_.parentWidget() != listHolder_) {
        if (listHolder_ != nullptr) listHolder_->removeEventFilter(this);
        listHolder_ = popupList_.parentWidget();
        if (listHolder_ != nullptr) listHolder_->installEventFilter(this);
    }
    PlaceFileList();
    popupList_.show();
    popupList_.raise();
}

void ProjectGridBinding::PlaceFileList() {
    // One row per file, and wide enough for the longest path: namesakes differ only in their
    // folders, which are read from the whole path.
    popupList_.ensurePolished();
    const int frame = 2 * popupList_.frameWidth();
    const int rowHeight = popupList_.sizeHintForRow(0) > 0 ? popupList_.sizeHintForRow(0) : 16;
    QSize wanted(std::max(kFileListWidth, popupList_.sizeHintForColumn(0) + frame),
                 popupList_.count() * rowHeight + frame);
    const QWidget* holder = popupList_.parentWidget();
    if (holder == nullptr) {
        popupList_.setGeometry(QRect(kFileListPlace, wanted));
        return;
    }
    // Inside the holder whatever its size: moved up and left as far as needed, and where the
    // holder is smaller still, cut down to it with scroll bars for the rest.
    const QSize room = holder->size();
    if (wanted.height() > room.height())
        wanted.rwidth() += popupList_.verticalScrollBar()->sizeHint().width();
    const QSize size = wanted.boundedTo(room);
    const QPoint place(std::clamp(kFileListPlace.x(), 0, room.width() - size.width()),
                       std::clamp(kFileListPlace.y(), 0, room.height() - size.height()));
    popupList_.setGeometry(QRect(place, size));
}

bool ProjectGridBinding::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listHolder_) {
        if (event->type() == QEvent::Resize && popupList_.isVisible()) PlaceFileList();
        return false;
    }
    if (watched != viewport_) return false;
    if (event->type() == QEvent::Wheel) {
        // The wheel moves the selection one row, as the arrow keys do.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int key = wheel->angleDelta().y() < 0 ? Qt::Key_Down : Qt::Key_Up;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&grid_, &press);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton) return false;
        const int row = grid_.rowAt(mouse->position().toPoint().y()) + 1;
        if (SelectRow(row)) menu_->popup(grid_.viewport()->mapToGlobal(mouse->position().toPoint()));
        return true;
    }
    return false;
}

}  // namespace quorvel
