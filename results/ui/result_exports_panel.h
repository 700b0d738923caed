#pragma once

// The export commands on the main window: File > Utilities > "Import CSV", "Export as Image" >
// "png" and "svg", the "Copy Clipbd" button and the "Save to File" entries of the peak lists, the
// quasi-peak lists and the message panel. The work is ResultExports' and ChartFiles'; this binds
// it to the controls.

#include <QObject>

namespace quorvel {

class ChartFiles;
class ChartMarksPanel;
class ChartPictures;
class MainWindow;
class PeakListWindow;
class ProjectGridStrip;
class ResultExports;
struct CoreContext;

class ResultExportsPanel : public QObject {
    Q_OBJECT
  public:
    ResultExportsPanel(MainWindow& window, CoreContext& core, ResultExports& exports, ChartPictures& pictures,
                       ChartFiles& files, const ProjectGridStrip& grid, PeakListWindow* peakLists,
                       ChartMarksPanel* chartMarks);

    // Button19Click: with [Labels] UpdateStamp on the time stamp is renewed first.
    void CopyClipboardClicked();

  private:
    CoreContext& core_;
    ChartPictures& pictures_;
    ChartMarksPanel* chartMarks_;
};

}  // namespace quorvel
