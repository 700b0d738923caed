/*
 * Builds the project grid's widgets without parents and hands them out through accessors so
 * another part of the program can place them. The constructor fills the rows model, which returns
 * the indexes of the two real-time rows, and then makes the editor over that model. The three
 * buttons' clicks are re-emitted as the strip's own signals, and Bind creates the grid's behaviour
 * separately. The ProjectGridLink overrides work on the rows model and the pop-up list, and the
 * destructor deletes only those widgets that still have no parent.
 */
#include "measurement/ui/project_grid_strip.h"

#include <QListWidget>
#include <QPushButton>

#include "measurement/ui/project_grid_binding.h"
#include "platform/widgets/ui/make_named.h"
#include "platform/widgets/ui/value_list_editor.h"

namespace quorvel {

ProjectGridStrip::ProjectGridStrip(const FilePickLists& files) {
    // The rows are filled before the editor is made over them, and the indexes of the two
    // real-time rows are kept for ShowRealTimeRows and SetRealTimeFiles.
    realtimeRows_ = FillProjectGrid(rows_, files);
    c_.valueListEditor1 = MakeNamed<ValueListEditor>(nullptr, "ValueListEditor1", rows_);
    c_.reloadProjectFiles =
        MakeNamed<QPushButton>(nullptr, "Button18", QStringLiteral("Reload Project Files"));
    c_.reloadProjectFiles->setToolTip(QStringLiteral("Update Cable Ampl Ant Lisn Seg Lim"));
    c_.resize = MakeNamed<QPushButton>(nullptr, "Button15", QStringLiteral("Resize"));
    c_.resize->setToolTip(QStringLiteral("rescale app to default"));
    c_.copyClipboard = MakeNamed<QPushButton>(nullptr, "Button19", QStringLiteral("Copy Clipbd"));
    // Over the client area, outside its layout; the grid's binding places it when it shows it.
    c_.popupFileList = MakeNamed<QListWidget>(nullptr, "FileListBox2");
    c_.popupFileList->hide();
    // These are held as QPointer, so the destructor sees null for any widget already deleted with
    // its parent and skips it.
    widgets_ = {c_.valueListEditor1, c_.reloadProjectFiles, c_.resize, c_.copyClipboard, c_.popupFileList};
    connect(c_.reloadProjectFiles, &QPushButton::clicked, this, &ProjectGridStrip::ReloadProjectFilesClicked);
    connect(c_.resize, &QPushButton::clicked, this, &ProjectGridStrip::ResizeClicked);
    connect(c_.copyClipboard, &QPushButton::clicked, this, &ProjectGridStrip::CopyClipboardClicked);
}

ProjectGridStrip::~ProjectGridStrip() {
    // Only widgets that were never placed are still here.
    for (const QPointer<QWidget>& w : widgets_)
        if (w != nullptr && w->parentWidget() == nullptr) delete w.data();
}

QWidget* ProjectGridStrip::Grid() const {
    return c_.valueListEditor1;
}

std::array<QWidget*, 3> ProjectGridStrip::Buttons() const {
    return {c_.reloadProjectFiles, c_.resize, c_.copyClipboard};
}

QWidget* ProjectGridStrip::FileList() const {
    return c_.popupFileList;
}

ProjectGridBinding* ProjectGridStrip::Bind(Projects& projects, CoreContext& core,
                                           InstrumentContext& instruments) {
    // Each call makes a new binding over the same editor and pop-up list.
    return new ProjectGridBinding(*c_.valueListEditor1, *c_.popupFileList, projects, core, instruments);
}

void ProjectGridStrip::SetGridEnabled(bool enabled) {
    c_.valueListEditor1->setEnabled(enabled);
}

void ProjectGridStrip::ShowRealTimeRows(bool visible) {
    // The Set1 and Set2 real-time rows always hide and show together.
    rows_.SetHidden(realtimeRows_.set1Row, !visible);
    rows_.SetHidden(realtimeRows_.set2Row, !visible);
}

void ProjectGridStrip::SetRealTimeFiles(const RealTimeFileNames& names) {
    rows_.SetValue(realtimeRows_.set1Row, names.set1);
    rows_.SetValue(realtimeRows_.set2Row, names.set2);
}

void ProjectGridStrip::Repaint() {
    // The cells are drawn in the scroll area's viewport, so the repaint is requested there.
    c_.valueListEditor1->viewport()->update();
}

void ProjectGridStrip::CloseFileList() {
    // Does nothing when the list is already hidden; otherwise its entries are dropped before it
    // hides, so the next fill starts from an empty list.
    if (!c_.popupFileList->isVisible()) return;
    c_.popupFileList->clear();
    c_.popupFileList->hide();
}

}  // namespace quorvel
