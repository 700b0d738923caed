#pragma once

// The project grid of the main window's right-hand panel: ValueListEditor1 over the grid's rows
// (measurement/project_grid_rows.h), the buttons under it, "Reload Project Files" (Button18),
// "Resize" (Button15) and "Copy Clipbd" (Button19), and the grid's pop-up file list FileListBox2.
// Built here, placed by app/ in the areas MainArea::ProjectGrid, MainArea::ProjectGridButtons and
// MainArea::ProjectGridPopup. The grid's behaviour is ProjectGridBinding's (Bind); the buttons'
// clicks are signalled to those they serve (the chart files, the frame, the result exports).

#include <QObject>
#include <QPointer>

#include <array>

#include "core/project_grid_link.h"
#include "measurement/project_grid_rows.h"
#include "platform/widgets/value_list_model.h"

class QListWidget;
class QPushButton;
class QWidget;

namespace quorvel {

class ProjectGridBinding;
class Projects;
class ValueListEditor;
struct CoreContext;
struct InstrumentContext;

// The strip's controls; only the strip reaches them (its neighbours use its accessors and
// signals).
struct ProjectGridControls {
    ValueListEditor* valueListEditor1 = nullptr;  // ValueListEditor1, the project grid
    QPushButton* reloadProjectFiles = nullptr;    // Button18
    QPushButton* resize = nullptr;                // Button15
    QPushButton* copyClipboard = nullptr;         // Button19 "Copy Clipbd"
    // FileListBox2: hidden until the grid's "Edit" entry fills and shows it; each entry is a
    // file's path, absolute or under the data-file folder.
    QListWidget* popupFileList = nullptr;
};

class ProjectGridStrip : public QObject, public ProjectGridLink {
    Q_OBJECT
  public:
    // Makes the grid with its rows, their pick lists taken from `files`.
    explicit ProjectGridStrip(const FilePickLists& files);
    // The widgets go with the main window that holds them; those never placed go here.
    ~ProjectGridStrip() override;
    ProjectGridStrip(const ProjectGridStrip&) = delete;
    ProjectGridStrip& operator=(const ProjectGridStrip&) = delete;

    // The grid and the three buttons in their row's order, for MainWindow::PlaceArea.
    QWidget* Grid() const;
    std::array<QWidget*, 3> Buttons() const;
    QWidget* FileList() const;

    ValueListModel& Rows() { return rows_; }
    RealtimeRowIndex RealtimeRows() const { return realtimeRows_; }

    // The grid's behaviour on its editor and pop-up list (owned by the grid).
    ProjectGridBinding* Bind(Projects& projects, CoreContext& core, InstrumentContext& instruments);
    // The grid takes edits (not during a run).
    void SetGridEnabled(bool enabled);

    // ---- ProjectGridLink ----------------------------------------------------------------------
    void ShowRealTimeRows(bool visible) override;
    void SetRealTimeFiles(const RealTimeFileNames& names) override;
    void Repaint() override;
    void CloseFileList() override;

  signals:
    // "Reload Project Files", "Resize" and "Copy Clipbd" clicked.
    void ReloadProjectFilesClicked();
    void ResizeClicked();
    void CopyClipboardClicked();

  private:
    // The grid shows these rows: they outlive it, the main window going first.
    ValueListModel rows_;
    RealtimeRowIndex realtimeRows_;
    ProjectGridControls c_;
    std::array<QPointer<QWidget>, 5> widgets_;
};

}  // namespace quorvel
