/*
 * Ties ChartFiles to the main window: menu entries, the project grid's reload signal, clicks on
 * the four file labels and files dropped on the window all become ChartFiles calls. In return this
 * object is ChartFiles' view for captions, label fonts, the busy cursor, repaints and the meta
 * data window. The view is registered in the constructor and unregistered in the destructor. One
 * event filter serves both the window and the labels and tells them apart by the watched object.
 */
#include "results/ui/chart_files_panel.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "core/ui/main_window.h"
#include "measurement/ui/project_grid_strip.h"
#include "measurement/ui/run_strip.h"
#include "results/ui/chart_panel.h"
#include "results/ui/main_chart.h"

namespace quorvel {

namespace {

QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    // Null mime data gives no files; every URL becomes a local path, with no filtering.
    if (data == nullptr) return files;
    for (const QUrl& url : data->urls()) files << url.toLocalFile();
    return files;
}

}  // namespace

ChartFilesPanel::ChartFilesPanel(MainWindow& window, RunStrip& runStrip, ChartPanel& panel, MainChart& chart,
                                 ChartFiles& files, const ProjectGridStrip& grid)
    : QObject(&window), window_(window), runStrip_(runStrip), panel_(panel), chart_(chart), files_(files) {
    files_.SetView(this);
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"chartonly1", [this] { files_.SaveChartClicked(1); }},
        {"chartonly2", [this] { files_.SaveChartClicked(2); }},
        {"all1", [this] { files_.LoadAllClicked(); }},
        {"rawdata1", [this] { files_.LoadRawClicked(); }},
        {"race11", [this] { files_.LoadReferenceClicked(1); }},
        {"race21", [this] { files_.LoadReferenceClicked(2); }},
        {"race31", [this] { files_.LoadReferenceClicked(3); }},
        {"SaveasZero1", [this] { files_.SaveCompensationClicked(); }},
        {"LoadCompensation1", [this] { files_.LoadCompensationClicked(); }},
        {"oSet11", [this] { files_.SaveMathClicked(1); }},
        {"oSet21", [this] { files_.SaveMathClicked(2); }},
    };
    // MenuAction may return null; that name is then skipped and its handler stays unconnected.
    for (const auto& [name, handler] : entries)
        if (QAction* entry = window_.MenuAction(QString::fromLatin1(name)))
            connect(entry, &QAction::triggered, this, handler);
    const ChartPanelControls& p = panel_.Controls();
    connect(&grid, &ProjectGridStrip::ReloadProjectFilesClicked, this,
            [this] { files_.ReloadProjectFiles(); });
    // Index k of the labels is FileLabel(k) here, in Label() and in the filter.
    for (size_t i = 0; i < p.fileNameLabels.size(); ++i) {
        watchedLabels_[i] = p.fileNameLabels[i];
        p.fileNameLabels[i]->installEventFilter(this);
    }
    // Files dropped anywhere on the window reach it (its children take no drops of their own).
    window_.installEventFilter(this);
}

ChartFilesPanel::~ChartFilesPanel() {
    files_.SetView(nullptr);
}

QLabel* ChartFilesPanel::Label(FileLabel label) const {
    return panel_.Controls().fileNameLabels[size_t(label)];
}

QString ChartFilesPanel::WindowCaption() {
    return window_.windowTitle();
}

void ChartFilesPanel::SetWindowCaption(const QString& caption) {
    window_.setWindowTitle(caption);
}

QString ChartFilesPanel::LabelCaption(FileLabel label) {
    return Label(label)->text();
}

void ChartFilesPanel::SetLabelCaption(FileLabel label, const QString& caption, const QString& hint) {
    Label(label)->setText(caption);
    // An empty hint keeps the previous tooltip rather than clearing it.
    if (!hint.isEmpty()) Label(label)->setToolTip(hint);
}

void ChartFilesPanel::SetLabelBold(FileLabel bold) {
    for (int k = 0; k < 4; ++k) {
        QLabel* label = Label(FileLabel(k));
        QFont font = label->font();
        // Only the label whose index equals bold is made bold; the others are set plain.
        font.setBold(k == int(bold));
        label->setFont(font);
    }
}

void ChartFilesPanel::SetFaderCompensationEnabled(bool enabled) {
    runStrip_.SetFaderCompensationEnabled(enabled);
}

void ChartFilesPanel::SetBusy(bool busy) {
    if (busy) {
        // busy_ counts nested busy calls: the wait cursor is pushed on the first call and restored
        // when the count falls back to zero, so true, true, false still shows it. A false at zero
        // does nothing.
        if (busy_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busy_ > 0 && --busy_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

QSize ChartFilesPanel::LabelTextSize(const QString& text, int fontSize) {
    QFont font = window_.font();
    // A size of 0 or below keeps the window font's size.
    if (fontSize > 0) font.setPointSize(fontSize);
    return QFontMetrics(font).size(Qt::TextSingleLine, text);
}

void ChartFilesPanel::OpenMetaDataWindow() {
    // Until SetMetaDataWindow gives a window, the request is ignored.
    if (metaWindow_ == nullptr) return;
    metaWindow_->show();
    metaWindow_->raise();
    metaWindow_->activateWindow();
}

void ChartFilesPanel::Repaint() {
    chart_.RepaintChart();
}

void ChartFilesPanel::ShowLastOutPath(const QString& folder) {
    emit LastOutPathChanged(folder);
}

bool ChartFilesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        // Drops are taken only while the window accepts them: from the meta data window's
        // creation until the close starts.
        if (!window_.acceptDrops()) return false;
        if (event->type() == QEvent::DragEnter) {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            // Drag enter is consumed either way; only drags carrying URLs are accepted, and all
            // others are refused.
            if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList dropped = LocalFiles(drop->mimeData());
            // The drop is finished first; a load may ask questions.
            drop->acceptProposedAction();
            files_.FilesDropped(dropped);
            return true;
        }
        return false;
    }
    // On a label only presses and double clicks are looked at; everything else passes on.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto found = std::find(watchedLabels_.begin(), watchedLabels_.end(), watched);
    if (found == watchedLabels_.end()) return false;
    const FileLabel label = FileLabel(found - watchedLabels_.begin());
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            files_.LabelClicked(label);
            return true;
        }
        // The right button acts only on the Chart label; on the other labels the press passes on.
        if (mouse->button() == Qt::RightButton && label == FileLabel::Chart) {
            files_.ChartLabelRightClicked();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Qt sends a press before a double click, so LabelClicked has already run for the first
        // click of it. The Chart label takes no double click.
        if (mouse->button() == Qt::LeftButton && label != FileLabel::Chart) {
            files_.TraceLabelDoubleClicked(int(label));
            return true;
        }
    }
    // Other buttons are not consumed.
    return false;
}

}  // namespace quorvel
