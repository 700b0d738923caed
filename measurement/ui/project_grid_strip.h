#pragma once

// The project grid of the main window's right-hand panel: ValueListEditor1 over the grid's rows
// (measurement/project_grid_rows.h), the buttons under it, "Reload Project Files" (Button18),
// "Resize" (Button15) and "Copy Clipbd" (Button19), and the grid's pop-up file list FileListBox2.
// Built here, placed by app/ in the areas MainArea::ProjectGrid, MainArea::ProjectGridButtons and
// MainArea::ProjectGridPopup. The grid's behaviour is
// ProjectGridBinding's; the buttons are bound by those they serve (the chart files, the frame, the
// result exports).

#include <QPointer>

#include <array>

#include "core/project_grid_link.h"
#include "measurement/project_grid_rows.h"
#include "platform/widgets/value_list_model.h"

class QListWidget;
class QPushButton;
class QWidget;

namespace quorvel {

class ValueListEditor;

struct ProjectGridControls {
    ValueListEditor* valueListEditor1 = nullptr;  // ValueListEditor1, the project grid
    QPushButton* reloadProjectFiles = nullptr;    // Button18
    QPushButton* resize = nullptr;                // Button15
    QPushButton* copyClipboard = nullptr;         // Button19 "Copy Clipbd"
    // FileListBox2: hidden until the grid's "Edit" entry fills and shows it; each entry is a
    // file's path, absolute or under the data-file folder.
    QListWidget* popupFileList = nullptr;
};

class ProjectGridStrip : public ProjectGridLink {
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
    const ProjectGridControls& Controls() const { return c_; }

    ValueListModel& Rows() { return rows_; }
    RealtimeRowIndex RealtimeRows() const { return realtimeRows_; }

    // ---- ProjectGridLink ----------------------------------------------------------------------
    void ShowRealTimeRows(bool visible) override;
    void SetRealTimeFiles(const RealTimeFileNames& names) override;
    void Repaint() override;
    void CloseFileList() override;

  private:
    // The grid shows these rows: they outlive it, the main window going first.
    ValueListModel rows_;
    RealtimeRowIndex realtimeRows_;
    ProjectGridControls c_;
    std::array<QPointer<QWidget>, 5> widgets_;
};

}  // namespace quorvel
