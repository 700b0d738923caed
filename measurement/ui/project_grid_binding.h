#pragma once

// The project grid on screen (ValueListEditor1 of the main window) bound to the project code:
// committed edits are validated, the "..." button asks for a file, file names show their end,
// the file rows carry their series' colour, the wheel moves the selection one row, and a right
// click on a file row offers "Edit" (PopupMenu4), which opens the file in the desktop's editor or
// lists several matches in the pop-up list FileListBox2, where a click opens the picked one.

#include <QObject>
#include <QPointer>

class QListWidget;
class QMenu;
class QWidget;

namespace quorvel {

class Projects;
class ValueListEditor;
struct CoreContext;
struct InstrumentContext;

class ProjectGridBinding : public QObject {
    Q_OBJECT
  public:
    ProjectGridBinding(ValueListEditor& grid, QListWidget& popupList, Projects& projects, CoreContext& core,
                       InstrumentContext& instruments);

    QMenu& PopupMenu() { return *menu_; }
    // The "Edit" entry of PopupMenu4 for the selected file.
    void EditSelectedFile();
    // A right click on a grid row: the row's value becomes the selected file; file rows holding a
    // file offer the menu (true).
    bool SelectRow(int row);
    // A click in the pop-up file list: opens the picked file and hides the list.
    void OpenPickedFile();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The pop-up list at its place inside the widget that holds it (the window's client area),
    // as wide as its longest path.
    void PlaceFileList();

    ValueListEditor& grid_;
    // Kept here: the filter still sees the viewport's events while the grid is being destroyed.
    QObject* viewport_ = nullptr;
    QListWidget& popupList_;
    // The pop-up list's holder, followed while the list shows: the list stays inside it.
    QPointer<QWidget> listHolder_;
    Projects& projects_;
    CoreContext& core_;
    InstrumentContext& instruments_;
    QMenu* menu_;
};

}  // namespace quorvel
