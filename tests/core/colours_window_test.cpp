// The colours window (Form9), offscreen, with a scripted colour dialog and recording targets.

#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QQueue>
#include <QTemporaryDir>

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/ui/colours_window.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/ini_file.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// Fake colour dialog. It records the colour each call starts from and gives back queued answers in
// order. When the queue is empty it returns nullopt, which the window treats as a cancel.
class ScriptedColourDialog : public ColourDialog {
  public:
    // The start colour is appended before an answer is taken, so starts also records the calls
    // that end in a cancel.
    std::optional<QColor> Choose(const QColor& start) override {
        starts.append(start);
        return answers.isEmpty() ? std::nullopt : answers.dequeue();
    }
    QQueue<std::optional<QColor>> answers;
    QList<QColor> starts;
};

// Keeps the last colour each read-out and the marker box received, and counts each repaint
// request. Tests can then check which targets a panel reached and how often.
struct RecordingTargets : ColourWindowTargets {
    // A set of 1 goes to readOut1; any other value, including 2, goes to readOut2.
    void SetReadOutColour(int set, const QColor& colour) override {
        (set == 1 ? readOut1 : readOut2) = colour;
    }
    void SetMarkerNumberColour(const QColor& colour) override { markerNumbers = colour; }
    void DrawMarkerTabFrame() override { ++tabFrames; }
    void RepaintProjectGrid() override { ++gridRepaints; }
    void RepaintChart() override { ++chartRepaints; }
    void RedrawVLine() override { ++vLines; }
    QColor readOut1, readOut2, markerNumbers;
    int tabFrames = 0, gridRepaints = 0, chartRepaints = 0, vLines = 0;
};

// What the window's LabelColoursChanged told the chart labels.
struct RecordingLabels {
    // The window is the connection's context, so the lambda is disconnected when the window is
    // destroyed. Each emission adds one to calls and overwrites the previous values.
    void Listen(ColoursWindow& window) {
        QObject::connect(&window, &ColoursWindow::LabelColoursChanged, &window,
                         [this](const QColor& t, const QColor& b, bool tr) {
                             ++calls;
                             text = t;
                             background = b;
                             transparent = tr;
                         });
    }
    int calls = 0;
    QColor text, background;
    bool transparent = false;
};

const QColor kLime(0, 255, 0), kFuchsia(255, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0);

class ColoursWindowTest : public ::testing::Test {
  protected:
    // The settings path points into the temporary folder, so no test reads or writes a real file.
    // The file does not exist until a test calls WriteFile.
    void SetUp() override {
        BuildMessageCatalogue();
        core_.paths.ColourSettingsPath = dir_.path() + "/emc_color.ini";
    }
    // Creating the window reads the file and applies the colours, so WriteFile and any settings
    // change must come before Make. The listener is attached after construction, so emissions made
    // during creation are not counted in calls.
    void Make() {
        window_ = std::make_unique<ColoursWindow>(core_, chart_, targets_);
        window_->SetColourDialog(&dialog_);
        labels_.Listen(*window_);
    }
    // Finds the panel by the object name "Panel<n>" and returns nullptr when there is none. The
    // creation test asserts against that nullptr.
    ColourPanelBox* Panel(int n) {
        return window_->findChild<ColourPanelBox*>(QStringLiteral("Panel%1").arg(n));
    }
    // Clicks panel n (file order, 1-based) and answers the dialog.
    void Choose(int n, std::optional<QColor> answer) {
        // The answer is queued before the click because the click opens the dialog straight away.
        // A nullopt answer scripts a cancel.
        dialog_.answers.enqueue(answer);
        Panel(n)->click();
    }
    void WriteFile(const QByteArray& bytes) {
        QFile f(core_.paths.ColourSettingsPath);
        // A failed ASSERT here only returns from this helper, and the test keeps running. The
        // bytes are written exactly as given, CRLF line ends included.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir_;
    CoreContext core_;
    ChartModel chart_;
    RecordingTargets targets_;
    RecordingLabels labels_;
    ScriptedColourDialog dialog_;
    // Declared last so it is destroyed first. The window holds core_, chart_ and targets_, and a
    // pointer to dialog_, so all of them must outlive it.
    std::unique_ptr<ColoursWindow> window_;
};

TEST_F(ColoursWindowTest, CreationShowsTheDefaultsWhenThereIsNoFile) {
    Make();
    EXPECT_EQ(window_->objectName(), "Form9");
    EXPECT_EQ(window_->windowTitle(), "Set Colors");
    EXPECT_EQ(window_->findChild<QGroupBox*>("GroupBox1")->title(), "Lines");
    EXPECT_EQ(window_->findChild<QGroupBox*>("GroupBox2")->title(), "Chart");
    EXPECT_EQ(window_->findChild<QPushButton*>("Button1")->text(), "Set to Default");
    EXPECT_EQ(window_->findChild<QPushButton*>("Button2")->text(), "Close");
    const ColourPanelValues defaults = DefaultColourPanels();
    for (int i = 0; i < kColourPanelCount; ++i) {
        ColourPanelBox* panel = Panel(i + 1);
        ASSERT_NE(panel, nullptr) << i;
        // Captions come from ColourPanelTable in order: table entry i is the panel named
        // Panel(i+1).
        EXPECT_EQ(panel->text(), QString::fromLatin1(ColourPanelTable()[i].caption)) << i;
        EXPECT_EQ(panel->Fill(), defaults[i]) << i;
        EXPECT_EQ(panel->TextColour(), TextColourFor(defaults[i])) << i;
    }
    EXPECT_EQ(Panel(3)->TextColour(), kWhite);   // maroon
    EXPECT_EQ(Panel(14)->TextColour(), kBlack);  // white background
    // Gray is 128+128+128 = 384 as a channel sum, and it still gets white text.
    EXPECT_EQ(Panel(1)->TextColour(), kWhite);   // gray: 384
    // In force at once: the store, the read-outs and the "M#" box.
    EXPECT_EQ(chart_.BackColour(), kWhite);
    EXPECT_EQ(chart_.Series(ChartRole::Edit).Colour(), QColor(255, 0, 0));
    EXPECT_EQ(targets_.readOut1, kLime);
    EXPECT_EQ(targets_.readOut2, kFuchsia);
    EXPECT_EQ(targets_.markerNumbers, kLime);
    // Creating the window only reads the file; it never writes one.
    EXPECT_FALSE(QFile::exists(core_.paths.ColourSettingsPath));
}

TEST_F(ColoursWindowTest, CreationAppliesTheStoredColours) {
    // Stored integers keep red in the low byte. So 255 gives red for Ser7, which is Set1, and
    // 16711680 (0xFF0000) gives blue for Ser1, which is Raw1.
    WriteFile("[Colors]\r\nSer7=255\r\nSer1=16711680\r\nChartGrid=0\r\n");
    Make();
    EXPECT_EQ(Panel(7)->Fill(), QColor(255, 0, 0));
    EXPECT_EQ(chart_.Colours().Set1, QColor(255, 0, 0));
    EXPECT_EQ(chart_.Series(ChartRole::Set1).Colour(), QColor(255, 0, 0));
    EXPECT_EQ(chart_.Series(ChartRole::Raw1).Colour(), QColor(0, 0, 255));
    EXPECT_EQ(chart_.GridColour(), kBlack);
    EXPECT_EQ(targets_.readOut1, QColor(255, 0, 0));
    EXPECT_EQ(targets_.markerNumbers, QColor(255, 0, 0));
}

TEST_F(ColoursWindowTest, AChosenColourAppliesAtOnce) {
    Make();
    // The point takes the Raw1 colour when added. Choosing panel 1 must then recolour this
    // existing point, not only later ones.
    chart_.Series(ChartRole::Raw1).AddXY(100, 40, chart_.Colours().Raw1);
    Choose(1, QColor(0, 0, 255));
    EXPECT_EQ(Panel(1)->Fill(), QColor(0, 0, 255));
    EXPECT_EQ(Panel(1)->TextColour(), kWhite);
    EXPECT_EQ(chart_.Series(ChartRole::Raw1).DrawColour(), QColor(0, 0, 255));
    EXPECT_EQ(chart_.Colours().Raw1, QColor(0, 0, 255));
    EXPECT_EQ(targets_.gridRepaints, 1);
}

TEST_F(ColoursWindowTest, CancellingLeavesThePanelAndStillReappliesIt) {
    Make();
    // Something else changed the points meanwhile; the panel's colour comes back.
    chart_.Series(ChartRole::Lim1).SetPointColour(kBlack);
    chart_.Series(ChartRole::Margin1).SetPointColour(kBlack);
    // A cancelled dialog keeps the panel's fill, but the window still pushes that fill onto the
    // Lim1 and Margin1 points and asks for one grid repaint.
    Choose(2, std::nullopt);
    EXPECT_EQ(Panel(2)->Fill(), QColor(255, 0, 0));
    EXPECT_EQ(chart_.Series(ChartRole::Lim1).PointColour(), QColor(255, 0, 0));
    EXPECT_EQ(chart_.Series(ChartRole::Margin1).PointColour(), QColor(255, 0, 0));
    EXPECT_EQ(targets_.gridRepaints, 1);
}

TEST_F(ColoursWindowTest, TheDialogOpensWithTheColourChosenLast) {
    Make();
    Choose(2, QColor(1, 2, 3));
    Choose(5, std::nullopt);
    Choose(9, QColor(4, 5, 6));
    Choose(1, std::nullopt);
    // Not the panel's own colour: the last confirmed one.
    EXPECT_EQ(dialog_.starts, (QList<QColor>{kBlack, QColor(1, 2, 3), QColor(1, 2, 3), QColor(4, 5, 6)}));
}

TEST_F(ColoursWindowTest, AntCorRecoloursTheAntennaPointsOnTheChart) {
    Make();
    ChartSeries& ant = chart_.Series(ChartRole::Ant);
    ant.AddXY(30, 10, chart_.Colours().Ant);
    ant.AddXY(300, 12, chart_.Colours().Ant);
    const QColor own = ant.Colour();
    Choose(11, QColor(0, 0, 128));
    EXPECT_EQ(ant.DrawColour(), QColor(0, 0, 128));
    // Only the drawn colour of the points changes; the series' own colour stays as it was.
    EXPECT_EQ(ant.Colour(), own);
    EXPECT_EQ(chart_.Colours().Ant, QColor(0, 0, 128));
    EXPECT_EQ(targets_.gridRepaints, 1);
}

TEST_F(ColoursWindowTest, SetColoursReachTheReadOutsTheMarkerBoxAndTheTabFrame) {
    Make();
    Choose(7, QColor(10, 20, 30));
    EXPECT_EQ(targets_.readOut1, QColor(10, 20, 30));
    EXPECT_EQ(targets_.markerNumbers, QColor(10, 20, 30));
    // Panel 7 reaches read-out 1, the marker numbers, the tab frame and the SegSet1 points.
    EXPECT_EQ(targets_.tabFrames, 1);
    EXPECT_EQ(chart_.Series(ChartRole::SegSet1).PointColour(), QColor(10, 20, 30));
    Choose(9, QColor(40, 50, 60));
    EXPECT_EQ(targets_.readOut2, QColor(40, 50, 60));
    // Panel 9 reaches read-out 2 and the tab frame but leaves the marker numbers at panel 7's
    // colour.
    EXPECT_EQ(targets_.markerNumbers, QColor(10, 20, 30));
    EXPECT_EQ(targets_.tabFrames, 2);
}

TEST_F(ColoursWindowTest, ChartPanelsRepaintWhatTheyReach) {
    Make();
    Choose(12, QColor(1, 1, 1));  // Marker o Set1
    EXPECT_EQ(targets_.chartRepaints, 1);
    EXPECT_EQ(chart_.Colours().PeakMark1, QColor(1, 1, 1));
    Choose(14, QColor(2, 2, 2));  // Chart BG
    EXPECT_EQ(chart_.BackColour(), QColor(2, 2, 2));
    // The chart background also redraws the vertical line and repaints the grid, once each.
    EXPECT_EQ(targets_.vLines, 1);
    EXPECT_EQ(targets_.gridRepaints, 1);
    Choose(24, QColor(3, 3, 3));  // Chart Grid
    EXPECT_EQ(chart_.GridColour(), QColor(3, 3, 3));
    // None of the non-label chart panels emits LabelColoursChanged.
    EXPECT_EQ(labels_.calls, 0);
}

TEST_F(ColoursWindowTest, LabelPanelsRecolourTheChartLabels) {
    // Transparent is set before Make and is then passed with every label emission.
    core_.settings.Transparent = true;
    Make();
    Choose(25, QColor(7, 7, 7));  // Labels Text
    EXPECT_EQ(labels_.calls, 1);
    EXPECT_EQ(labels_.text, QColor(7, 7, 7));
    // Changing only the text sends the current background too, still the default yellow.
    EXPECT_EQ(labels_.background, QColor(255, 255, 0));
    EXPECT_TRUE(labels_.transparent);
    Choose(26, QColor(8, 8, 8));  // Labels BG
    EXPECT_EQ(labels_.background, QColor(8, 8, 8));
    EXPECT_EQ(chart_.LabelColours().Text, QColor(7, 7, 7));
    EXPECT_EQ(chart_.LabelColours().Background, QColor(8, 8, 8));
}

TEST_F(ColoursWindowTest, SetToDefaultRestoresEveryColourAndPoint) {
    // All four stored colours are zero, so every one of them differs from its default.
    WriteFile("[Colors]\r\nSer2=0\r\nSer9=0\r\nLabelsBG=0\r\nChartBG=0\r\n");
    Make();
    chart_.Series(ChartRole::Margin1).AddXY(1, 1, chart_.Colours().Lim1);
    chart_.Series(ChartRole::SegSet2).AddXY(1, 1, chart_.Colours().Set2);
    window_->findChild<QPushButton*>("Button1")->click();
    EXPECT_EQ(window_->Colours(), DefaultColourPanels());
    EXPECT_EQ(Panel(2)->Fill(), QColor(255, 0, 0));
    EXPECT_EQ(Panel(2)->TextColour(), kWhite);
    EXPECT_EQ(chart_.Series(ChartRole::Margin1).PointColour(), QColor(255, 0, 0));
    EXPECT_EQ(chart_.Series(ChartRole::SegSet2).PointColour(), kFuchsia);
    EXPECT_EQ(chart_.BackColour(), kWhite);
    EXPECT_EQ(targets_.readOut2, kFuchsia);
    // Set to Default emits the label colours once and redraws the tab frame and chart once each,
    // not once per panel.
    EXPECT_EQ(labels_.calls, 1);
    EXPECT_EQ(labels_.background, QColor(255, 255, 0));
    EXPECT_EQ(targets_.tabFrames, 1);
    EXPECT_EQ(targets_.chartRepaints, 1);
    // Written only when the window closes.
    EXPECT_EQ(IniFile(core_.paths.ColourSettingsPath).ReadInteger("Colors", "Ser2", -1), 0);
}

TEST_F(ColoursWindowTest, ClosingWritesTheFileAndTheNextStartReadsItBack) {
    // The file holds a key that no panel owns and a second section. Both are gone after the close.
    WriteFile("[Colors]\r\nForeign=1\r\n[Other]\r\nA=1\r\n");
    Make();
    Choose(1, QColor(0, 128, 255));
    window_->findChild<QPushButton*>("Button2")->click();
    IniFile ini(core_.paths.ColourSettingsPath);
    // Closing rewrites the whole file: only the Colors section remains, holding every panel key in
    // table order.
    EXPECT_EQ(ini.ReadSections(), QStringList{"Colors"});
    QStringList keys;
    for (const ColourPanelInfo& info : ColourPanelTable()) keys << QString::fromLatin1(info.key);
    EXPECT_EQ(ini.ReadSection("Colors"), keys);
    // QColor(0,128,255) is stored as blue 0xFF in the high byte, green 0x80 in the middle and red
    // 0 in the low byte, giving 0xFF8000.
    EXPECT_EQ(ini.ReadInteger("Colors", "Ser1", -1), 0xFF8000);

    // A new start: a fresh chart store takes the colour back.
    ChartModel chart;
    // Built without Make, so no dialog or listener is attached. Only construction runs here: it
    // reads the file and applies the colours.
    ColoursWindow again(core_, chart, targets_);
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Colour(), QColor(0, 128, 255));
    EXPECT_EQ(again.findChild<ColourPanelBox*>("Panel1")->Fill(), QColor(0, 128, 255));
}

TEST_F(ColoursWindowTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    // A name at the length limit: the replacement cannot be made beside it.
    core_.paths.ColourSettingsPath = dir_.path() + "/" + QString(250, u'c') + ".ini";
    WriteFile("[Colors]\r\nSer1=255\r\n");
    ScriptedDialogs dialogs;
    // Application dialogs are routed to the scripted recorder for this scope, so the error is
    // recorded instead of shown.
    ScopedAppDialogs scoped(dialogs);
    Make();
    Choose(1, QColor(0, 0, 255));
    // Closing through close() rather than Button2 still triggers the write.
    window_->close();
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].kind, DialogKind::Error);
    EXPECT_TRUE(dialogs.Records()[0].text.startsWith(MessageText(kColourFileNotSaved) + " " +
                                                     core_.paths.ColourSettingsPath));
    QFile f(core_.paths.ColourSettingsPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The failed write leaves the old bytes exactly as they were, so the original Ser1 value
    // survives.
    EXPECT_EQ(f.readAll(), "[Colors]\r\nSer1=255\r\n");
}

}  // namespace
}  // namespace quorvel
