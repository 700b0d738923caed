#pragma once

// The colours window (Form9, "Set Colors"): 26 colour panels, "Set to Default" and "Close". Its
// creation reads "emc_color.ini" and applies the colours, so they are in force before the main
// window is shown; a panel's colour applies at once; every close writes the file. The rules and
// the file are core/colour_settings.h; this window shows the panels and reaches the main
// window's controls through ColourWindowTargets (in its constructor: the creation applies the
// colours before anything could be connected); the chart labels follow its LabelColoursChanged.

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <array>
#include <optional>

#include "core/colour_settings.h"

class QColorDialog;

namespace quorvel {

class ChartModel;
struct CoreContext;

// What the colours reach in the main window besides the chart store. The main window's side is
// MainWindowColourTargets (core/ui/main_window_colour_targets.h); tests use their own.
class ColourWindowTargets {
  public:
    virtual ~ColourWindowTargets() = default;
    // The text colour of the cursor read-out of set 1 or set 2.
    virtual void SetReadOutColour(int set, const QColor& colour) = 0;
    // The background of the "M#" box.
    virtual void SetMarkerNumberColour(const QColor& colour) = 0;
    // The marker tab's frame, in the colour of the set chosen with the "Set1"/"Set2" buttons.
    virtual void DrawMarkerTabFrame() = 0;
    virtual void RepaintProjectGrid() = 0;
    virtual void RepaintChart() = 0;
    // When "V Line" is ticked: untick and tick it again, so its line is drawn anew.
    virtual void RedrawVLine() = 0;
};

class NoColourWindowTargets : public ColourWindowTargets {
  public:
    void SetReadOutColour(int, const QColor&) override {}
    void SetMarkerNumberColour(const QColor&) override {}
    void DrawMarkerTabFrame() override {}
    void RepaintProjectGrid() override {}
    void RepaintChart() override {}
    void RedrawVLine() override {}
};

// The colour dialog: opens with `start`; the confirmed colour, or nothing when cancelled.
class ColourDialog {
  public:
    virtual ~ColourDialog() = default;
    virtual std::optional<QColor> Choose(const QColor& start) = 0;
};

// The Qt colour dialog, made at its first use, modal over its parent.
class QtColourDialog : public ColourDialog {
  public:
    explicit QtColourDialog(QWidget* parent) : parent_(parent) {}
    std::optional<QColor> Choose(const QColor& start) override;

  private:
    QWidget* parent_;
    QColorDialog* dialog_ = nullptr;  // a child of parent_
};

// One clickable colour panel: its own fill and text colour under every style, the border drawn
// by the style.
class ColourPanelBox : public QAbstractButton {
    Q_OBJECT
  public:
    ColourPanelBox(const QString& caption, QWidget* parent = nullptr);
    QColor Fill() const { return fill_; }
    QColor TextColour() const { return text_; }
    void SetColours(const QColor& fill, const QColor& text);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor fill_;
    QColor text_;
};

class ColoursWindow : public QWidget {
    Q_OBJECT
  public:
    // Reads core.paths.ColourSettingsPath and applies the colours to the chart store and to
    // `targets`, which must outlive the window.
    ColoursWindow(CoreContext& core, ChartModel& chart, ColourWindowTargets& targets,
                  QWidget* parent = nullptr);
    ~ColoursWindow() override;

    // nullptr puts the window's own Qt dialog back. Not owned.
    void SetColourDialog(ColourDialog* dialog);

    ColourPanelBox* Panel(ColourPanel panel) const { return panels_[static_cast<size_t>(panel)]; }
    const ColourPanelValues& Colours() const { return colours_; }

  signals:
    // "Labels Text", "Labels BG" or "Set to Default" changed the label colours: every chart label
    // takes them, drawn transparent when `transparent` (the [Labels] Transparent option).
    void LabelColoursChanged(const QColor& text, const QColor& background, bool transparent);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void OnPanelClicked(ColourPanel panel);
    void ApplyPanel(ColourPanel panel);
    void ShowPanelColours();
    void ShowSetColours();
    void RecolourLabels();
    void SetToDefault();
    void WriteFile();

    CoreContext& core_;
    ChartModel& chart_;
    ColourWindowTargets& targets_;
    QtColourDialog qtDialog_;
    ColourDialog* dialog_;
    QColor lastChosen_ = Qt::black;  // the colour dialog opens with the colour chosen last
    ColourPanelValues colours_;
    std::array<ColourPanelBox*, kColourPanelCount> panels_{};
};

}  // namespace quorvel
