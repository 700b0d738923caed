// The receiver through the whole program, on virtual time: every window made offscreen, the remote
// window's Connect, and Play of a two-segment plan measured by the simulated receiver application
// (its core in-process behind the link's transport), with its screen mirrored row by row.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/virtual_clock.h"
#include "instruments/ui/receiver_screen_window.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "tests/instruments/receiver_fixture.h"

using namespace quorvel;

namespace {

// Builds every window of the program in a temporary folder, then swaps the receiver link's
// transport for a simulated one that runs the receiver core in-process on the virtual pump and
// clock.
class ReceiverAppTest : public ::testing::Test {
  protected:
    // The windows exist before the transport is set, so the simulated transport replaces whatever
    // link they were built with; its raw pointer is taken before the move so tests can still read
    // its log once the link owns it.
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        app_.core.exit.Set(&exit_);
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
        auto t = std::make_unique<SimReceiverTransport>(sim_, time_.pump, time_.clock);
        transport_ = t.get();
        app_.instruments->receiverLink.SetTransport(std::move(t));
        form23_ = windows_->Window("Form23");
        ASSERT_NE(form23_, nullptr);
    }
    // Destroys the windows here, while the context, the simulator and the scripted dialogs they
    // use are all still alive.
    void TearDown() override { windows_.reset(); }

    template <typename T>
    T* In(QWidget* window, const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Reads the text of the main window's label named "StatusPanel" plus the index, for example
    // index 3 reads "StatusPanel3".
    QString StatusPanel(int i) {
        return windows_->mainWindow->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i))->text();
    }
    // Writes a two-segment plan in Hz: 150 kHz to 30 MHz at 9 kHz bandwidth, preamp off, then 30
    // MHz to 100 MHz at 120 kHz with the second preamp; it loads into the Set1 segment table.
    void LoadPlan() {
        const QString path = folder_.path() + "/plan.seg";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "[Data]\r\n"
            "FRQa__1=150000\r\nFRQb__1=30000000\r\nBW____1=9000\r\nSweep_1=1000\r\nAtt___1=10\r\n"
            "PreAmp1=off\r\nDetector1=POS\r\n"
            "FRQa__2=30000000\r\nFRQb__2=100000000\r\nBW____2=120000\r\nSweep_2=2000\r\nAtt___2=0\r\n"
            "PreAmp2=on2\r\nDetector2=POS\r\n");
        file.close();
        app_.measurement->segmentOps.LoadSegmentFile(SegmentTableId::Set1Segments, path);
    }
    // Counts x values, in kHz, inside the closed range; the 1e-6 slack keeps stepped values that
    // land a hair off an edge inside it.
    int PointsWithin(const ChartSeries& s, double fromKhz, double toKhz) {
        int n = 0;
        // The comparison adds 1 for each point inside and 0 for each point outside.
        for (double x : s.XValues()) n += x >= fromKhz - 1e-6 && x <= toKhz + 1e-6;
        return n;
    }

    // Ignores any exit the program asks for, so the test process keeps running.
    struct RecordedExit : ProcessExit {
        void ExitNow(int) override {}
    } exit_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    VirtualWaits time_;
    QTemporaryDir folder_;
    // The simulated receiver's state, built from the "vosk-r7" profile; the lookup's result is
    // dereferenced without a check.
    sim::ReceiverSimCore sim_{*sim::FindReceiverProfile("vosk-r7")};
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;
    // Not owned: the receiver link owns the transport after SetUp.
    SimReceiverTransport* transport_ = nullptr;
    QWidget* form23_ = nullptr;
};

TEST_F(ReceiverAppTest, RemoteWindowAsMadeAtStartUp) {
    EXPECT_EQ(form23_->windowTitle(), "Vosk");
    EXPECT_NE(qobject_cast<QDialog*>(form23_), nullptr);
    // Equal minimum and maximum sizes mean the remote window cannot be resized.
    EXPECT_EQ(form23_->minimumSize(), form23_->maximumSize());
    const std::pair<const char*, const char*> buttons[] = {{"Button4", "Start Receiver App"},
                                                           {"Button1", "Connect"},
                                                           {"Button3", "Disconnect"},
                                                           {"Button5", "Get Info"},
                                                           {"Button6", "Stop Receiver App"}};
    for (const auto& [name, text] : buttons) EXPECT_EQ(In<QPushButton>(form23_, name)->text(), text);
    EXPECT_TRUE(In<QCheckBox>(form23_, "CheckBox1")->isChecked());
    EXPECT_TRUE(In<QCheckBox>(form23_, "CheckBox1")->isHidden());
    EXPECT_TRUE(In<QCheckBox>(form23_, "CheckBox2")->isHidden());
    EXPECT_TRUE(In<QPushButton>(form23_, "Button2")->isHidden());
    EXPECT_EQ(In<QCheckBox>(form23_, "CheckBox3")->text(), "Show vosk app.");
    QAction* entry = windows_->mainWindow->MenuAction(QStringLiteral("Receiver1"));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isVisible());
    EXPECT_FALSE(entry->isEnabled());
    QWidget* form32 = windows_->Window("Form32");
    ASSERT_NE(form32, nullptr);
    EXPECT_EQ(form32->windowTitle(), "Form32");
    // Its picture: a red outline around white.
    const QImage& picture = qobject_cast<ReceiverScreenWindow*>(form32)->Picture();
    // One pixel on the outline is at each far corner and one on the top edge at x 200; the white
    // samples sit one pixel inside the corners and in the middle.
    for (const QPoint at : {QPoint(0, 0), QPoint(kMirrorWidth - 1, kMirrorHeight - 1), QPoint(200, 0)})
        EXPECT_EQ(picture.pixelColor(at), QColor(Qt::red)) << at.x() << "," << at.y();
    for (const QPoint at : {QPoint(1, 1), QPoint(240, 160), QPoint(kMirrorWidth - 2, kMirrorHeight - 2)})
        EXPECT_EQ(picture.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
}

TEST_F(ReceiverAppTest, ConnectThenPlayMeasuresBothSegmentsOverTheLink) {
    // Connect alone fills status panels 0 and 3 and starts the remote window's memo with messages
    // 212 and 215.
    In<QPushButton>(form23_, "Button1")->click();
    EXPECT_EQ(StatusPanel(0), "connected");
    EXPECT_EQ(StatusPanel(3), "V1.1.35");
    EXPECT_TRUE(In<QPlainTextEdit>(form23_, "Memo1")
                    ->toPlainText()
                    .startsWith(MessageText(212) + "\n" + MessageText(215)));
    // No dialog may be shown on any of these steps.
    EXPECT_TRUE(dialogs_.Records().isEmpty());
    // Get Info asks again and writes both panels.
    windows_->mainWindow->findChild<QLabel*>(QStringLiteral("StatusPanel0"))->clear();
    windows_->mainWindow->findChild<QLabel*>(QStringLiteral("StatusPanel3"))->clear();
    transport_->log.clear();
    In<QPushButton>(form23_, "Button5")->click();
    EXPECT_EQ(StatusPanel(0), "connected");
    EXPECT_EQ(StatusPanel(3), "V1.1.35");
    // Get Info takes exactly two exchanges over the transport.
    EXPECT_EQ(transport_->log.size(), 2);

    LoadPlan();
    transport_->log.clear();
    sim_.log.clear();
    windows_->mainWindow->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    EXPECT_TRUE(dialogs_.Records().isEmpty()) << dialogs_.Texts().join('|').toStdString();

    const ChartSeries& raw = app_.chart.Series(ChartRole::Raw1);
    // 751 points per segment; the stepped x of segment 1's last point is not exactly segment 2's
    // start, so the two meet as two points.
    EXPECT_EQ(raw.Count(), 2 * 751);
    EXPECT_DOUBLE_EQ(raw.XValue(0), 150.0);
    EXPECT_NEAR(raw.XValue(raw.Count() - 1), 100000.0, 1e-6);
    // Segment 1 gives 751 points from 150 kHz up to about 30000 kHz; its last point lies above
    // 29999 kHz, so 750 fall in this range.
    EXPECT_EQ(PointsWithin(raw, 150, 29999), 750);

    // The commands of each segment, without the times (the pass's start belongs to the loop).
    QStringList commands;
    for (const QString& l : sim_.log) commands << l;
    const QStringList segment2{":FREQ:STAR 30000000Hz",
                               ":FREQ:STOP 100000000Hz",
                               ":BAND:VID:AUTO ON",
                               ":SWE:TIME:AUTO OFF",
                               ":BAND:BWID 120000Hz",
                               ":SYS:FLT 6dB",
                               ":SWE:TIME 376",
                               ":EMI:TAUR 0.001",
                               ":EMI:TAUF 0.55",
                               ":EMI:TAUM 0.1",
                               ":POW:ATT -20DB",
                               ":SWE:TIME:AUTO OFF",
                               ":SWE:TIME 2s",
                               ":SENS:DET:FUNC POS",
                               ":SYS:MSTOP",
                               ":INIT:IMM",
                               ":STAT:MRUN?",
                               ":STAT:MRUN?",
                               ":STAT:MERR?",
                               ":INIT:DATA"};
    // Segment 1 starts at 150000 Hz, so the last start at 30 MHz belongs to segment 2; the two
    // entries just before it are the screen sent to the receiver.
    const qsizetype at = commands.lastIndexOf(":FREQ:STAR 30000000Hz");
    ASSERT_GE(at, 0);
    EXPECT_EQ(commands.mid(at, segment2.size()), segment2);
    EXPECT_EQ(commands.at(at - 1), ":DISPLAY:SHOW");
    EXPECT_EQ(commands.at(at - 2), "DISPLAY rows 320");
    // One screen is shown for each segment, and 640 row heads are twice the 320 rows logged before
    // a show.
    EXPECT_EQ(commands.count(":DISPLAY:SHOW"), 2);
    EXPECT_EQ(transport_->rowHeads.size(), 640);

    // The receiver's screen shows what the screen window drew for segment 2.
    auto* form32 = qobject_cast<ReceiverScreenWindow*>(windows_->Window("Form32"));
    ASSERT_NE(form32, nullptr);
    // The picture is converted to RGB888 before being compared with the image the simulator shows.
    const QImage drawn = form32->Picture().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(sim_.shownScreen, drawn);
    int blue = 0;
    // The blue count covers x 10 to 399 and y 35 to 299 of the shown screen and must exceed 100
    // pixels.
    for (int y = 35; y < 300; ++y)
        for (int x = 10; x < 400; ++x) blue += sim_.shownScreen.pixelColor(x, y) == QColor(Qt::blue);
    EXPECT_GT(blue, 100);
}

}  // namespace
