// The GPS module, the relay box and the signal generator through the whole program: the Device
// menu, the connection window's buttons, the RF coverage frame and the main status bar, with the
// simulated VISA library and simulated devices behind its serial ports.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <qcustomplot.h>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/virtual_clock.h"
#include "instruments/ui/connection_window.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "qstring_printer.h"
#include "tools/analyzer_sim/qvsim_api.h"
#include "tools/sim_common/serial_peer.h"

using namespace quorvel;

namespace {

// Each test gets its own temporary folders, environment and freshly created windows. Members are
// built in declaration order and destroyed in reverse, so waits_, the folders and dialogs_ exist
// before AppContext and outlive it.
class DevicesFixture : public ::testing::Test {
  protected:
    // A fatal ASSERT here ends SetUp before CreateAppWindows, and gtest then skips the test body.
    // The environment variables are all set before the windows are created.
    void SetUp() override {
        // Two serial ports in a sysfs tree of the test's own, with a GPS module and a relay box behind
        // them in the simulated VISA library.
        ASSERT_TRUE(QDir().mkpath(ports_.path() + "/sys/class/tty/ttyUSB0"));
        ASSERT_TRUE(QDir().mkpath(ports_.path() + "/sys/class/tty/ttyUSB1"));
        // The sysfs root is the temporary "/sys", so the port list is built from exactly the two
        // ttyUSB directories. GpsFixesReachTheCoverageFrame expects two entries, the first being
        // "COM1 (/dev/ttyUSB0)".
        qputenv("QV_VISA_SYSFS_ROOT", (ports_.path() + "/sys").toLocal8Bit());
        // ASRL1 gets the GPS peer and ASRL2 the relay peer. The relay test picks port index 1 and
        // expects the resource "ASRL2::INSTR".
        qputenv("QVSIM_SERIAL_PEERS", "ASRL1=gps:navk1,ASRL2=relay:relay-9600");
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
        // The message panel is shared between tests, so it is emptied first. Otherwise lines left
        // by an earlier test would shift Line(1), which the generator test reads.
        MainMessagePanel().ClearMessages();
        // The data folder is passed with a trailing slash. Files the program keeps between starts,
        // such as aslr.ini, land directly in it.
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
        // This points at a window owned through windows_, so it is only usable until TearDown
        // resets windows_.
        form4_ = windows_->connectionWindow;
    }
    // The windows go first, then the sessions are closed while the VISA library is still loaded,
    // then the library is unloaded. The variables are unset last so the next SetUp starts from a
    // clean environment. Only a test that connected leaves a loaded library, hence the IsLoaded
    // guard.
    void TearDown() override {
        windows_.reset();
        VisaLibrary& visa = app_.instruments->visa;
        app_.instruments->sessions.CloseResourceManager();
        if (visa.IsLoaded()) visa.UnloadVisaLibrary();
        qunsetenv(kVisaLibraryEnv);
        qunsetenv("QVSIM_SERIAL_PEERS");
        qunsetenv("QV_VISA_SYSFS_ROOT");
    }

    MainWindow& Main() { return *windows_->mainWindow; }
    // This is the RF coverage frame inside the main window, the parent every InFrame lookup
    // searches.
    QWidget& Frame141() { return Main().Coverage(); }
    // Series index 1 of the coverage map chart is the model behind the "Series1" graph drawn in
    // Chart1.
    const ChartSeries& MapSeries() { return app_.applications->coverage.MapChart().Series(1); }
    QAction* Menu(const char* name) { return Main().MenuAction(QString::fromLatin1(name)); }
    template <typename T>
    T* Form4(const char* name) {
        return form4_->findChild<T*>(QString::fromLatin1(name));
    }
    template <typename T>
    T* InFrame(const char* name) {
        return Frame141().findChild<T*>(QString::fromLatin1(name));
    }
    // This reads the text of the main window label named "StatusPanel<i>", for example
    // StatusPanel4, where the generator's model and firmware appear.
    QString StatusPanel(int i) {
        return Main().findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i))->text();
    }
    // The peer lookup is resolved by dlsym in whichever VISA library the app loaded, so it only
    // finds the simulated peer after a connect has loaded the simulated library. It returns
    // nullptr when the symbol is absent.
    SerialPeer* Device(const char* resource) {
        auto peer = reinterpret_cast<QvsimSerialPeerFn>(
            dlsym(app_.instruments->visa.VisaLibraryHandle, "qvsim_serial_peer"));
        return peer ? static_cast<SerialPeer*>(peer(resource)) : nullptr;
    }

    // The pump log of waits_ records each wait the program asks for; the relay test reads the last
    // one.
    VirtualWaits waits_;
    QTemporaryDir folder_;
    QTemporaryDir ports_;
    ScriptedDialogs dialogs_;
    // The scope is constructed from dialogs_, which is declared earlier and therefore outlives it.
    ScopedAppDialogs dialogsScope_{dialogs_};
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;  // before the context it works on
    ConnectionWindow* form4_ = nullptr;
};

}  // namespace

// On a fresh start the coverage frame must show eight empty captioned fields, three unticked boxes
// and an empty map.
TEST_F(DevicesFixture, CoverageFrameHasTheFixFieldsBoxesAndMap) {
    const std::pair<const char*, const char*> fields[] = {
        {"LabeledEdit1", "UTC"},          {"LabeledEdit2", "Status"},   {"LabeledEdit3", "Date"},
        {"LabeledEdit6", "Speed [km/h]"}, {"LabeledEdit10", "Lat dec"}, {"LabeledEdit11", "Lon dec"},
        {"LabeledEdit18", "NS"},          {"LabeledEdit19", "EW"},
    };
    for (const auto& [name, caption] : fields) {
        auto* edit = InFrame<LabeledEdit>(name);
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_EQ(edit->Caption(), caption);
        // The caption must agree through both the accessor and the Qt "caption" property.
        EXPECT_EQ(edit->property("caption").toString(), caption);
        EXPECT_TRUE(edit->Text().isEmpty());
    }
    const std::pair<const char*, const char*> boxes[] = {
        {"CheckBox1", "simulate moving"}, {"CheckBox2", "Beep"}, {"CheckBox21", "skip non moving"}};
    for (const auto& [name, caption] : boxes) {
        auto* box = InFrame<QCheckBox>(name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->text(), caption);
        EXPECT_FALSE(box->isChecked());
    }
    auto* map = InFrame<QCustomPlot>("Chart1");
    ASSERT_NE(map, nullptr);
    // The "Series1" graph must exist in Chart1 before MapSeries is compared with it further down.
    ASSERT_NE(map->findChild<QCPGraph*>(QStringLiteral("Series1")), nullptr);
    EXPECT_EQ(MapSeries().Count(), 0);
}

TEST_F(DevicesFixture, GpsFixesReachTheCoverageFrame) {
    Menu("GPS1")->trigger();
    // The two trailing spaces are part of the expected title.
    EXPECT_EQ(form4_->windowTitle(), "Connect Visa GPS COM  ");
    auto* ports = Form4<QComboBox>("ComboBox1");
    ASSERT_EQ(ports->count(), 2);
    EXPECT_EQ(ports->itemText(0), "COM1 (/dev/ttyUSB0)");
    ports->setCurrentIndex(0);
    // BitBtn1 connects the GPS. If the connection fails, the assertion prints every dialog text
    // shown so far.
    Form4<QPushButton>("BitBtn1")->click();
    ASSERT_TRUE(app_.instruments->sessions.GpsConnected) << dialogs_.Texts().join(" | ").toStdString();
    // A connected button ends with the check mark U+2714.
    EXPECT_TRUE(Form4<QPushButton>("BitBtn1")->text().endsWith(QStringLiteral("\u2714")));
    // Memo1 holds the module's identification reply, compared after trimming whitespace.
    EXPECT_EQ(Form4<QPlainTextEdit>("Memo1")->toPlainText().trimmed(), "$PERDINFO,OPUS3PVT,NAVK1,FW2.04*73");

    // RD RMC, as the coverage timer calls it once per tick.
    auto* rdRmc = Form4<QPushButton>("Button4");
    // Button4 stays hidden on the form, but click() still runs its handler the same way the timer
    // does.
    EXPECT_FALSE(rdRmc->isVisible());
    InFrame<QCheckBox>("CheckBox2")->setChecked(true);
    rdRmc->click();
    EXPECT_EQ(InFrame<LabeledEdit>("LabeledEdit1")->Text(), "123519");
    EXPECT_EQ(InFrame<LabeledEdit>("LabeledEdit2")->Text(), "fix");
    EXPECT_EQ(InFrame<LabeledEdit>("LabeledEdit2")->Edit()->palette().color(QPalette::Base),
              QColor(Qt::green));
    EXPECT_EQ(InFrame<LabeledEdit>("LabeledEdit3")->Text(), "230394");
    // Speed is shown with a comma decimal, while latitude and longitude use a point and ten
    // decimals.
    EXPECT_EQ(InFrame<LabeledEdit>("LabeledEdit6")->Text(), "41,4848");
    EXPECT_EQ(InFrame<LabeledEdit>("LabeledEdit10")->Text(), "48.1173000000");
    // The longitude decimal is 11 + 31/60 = 11.51666…, shown rounded to ten places; the map
    // point's X value is checked against the same sum below.
    EXPECT_EQ(InFrame<LabeledEdit>("LabeledEdit11")->Text(), "11.5166666667");
    EXPECT_EQ(InFrame<LabeledEdit>("LabeledEdit18")->Text(), "N");
    EXPECT_EQ(InFrame<LabeledEdit>("LabeledEdit19")->Text(), "E");
    // Each RD RMC read appends one map point, with longitude as X and latitude as Y.
    ASSERT_EQ(MapSeries().Count(), 1);
    EXPECT_NEAR(MapSeries().XValue(0), 11.0 + 31.0 / 60.0, 1e-12);
    EXPECT_NEAR(MapSeries().YValue(0), 48.1173, 1e-12);
    EXPECT_EQ(InFrame<QCustomPlot>("Chart1")->findChild<QCPGraph*>(QStringLiteral("Series1"))->dataCount(),
              1);
    rdRmc->click();
    EXPECT_EQ(MapSeries().Count(), 2);
    // Neither the reads nor the Beep box raised any dialog.
    EXPECT_TRUE(dialogs_.Texts().isEmpty());

    Form4<QPushButton>("BitBtn5")->click();  // Disconnect
    EXPECT_FALSE(app_.instruments->sessions.GpsConnected);
    // Once disconnected, a read adds no point, so the count stays at 2.
    rdRmc->click();
    EXPECT_EQ(MapSeries().Count(), 2);
}

TEST_F(DevicesFixture, RelayConnectsAndSendGoesToTheBox) {
    Menu("RelaisSer1")->trigger();
    EXPECT_EQ(form4_->windowTitle(), "Connect Relay Visa SER  ");
    Form4<QComboBox>("ComboBox1")->setCurrentIndex(1);
    // Baud 19200 and stop bits 2 differ from the box's expected settings, and the peer's report
    // must list both sets.
    Form4<QComboBox>("ComboBox2")->setCurrentText("19200");
    Form4<QComboBox>("ComboBox5")->setCurrentText("2");
    // BitBtn6 connects the relay on the port chosen in ComboBox1.
    Form4<QPushButton>("BitBtn6")->click();
    ASSERT_TRUE(app_.instruments->sessions.RelayConnected);
    EXPECT_EQ(Form4<QLineEdit>("Edit2")->text(), "ASRL2::INSTR");
    EXPECT_EQ(Form4<QComboBox>("ComboBox2")->currentText(), "19200");

    // Each write the peer receives is logged as a session event starting with "write " (six
    // characters), which the loop strips.
    Form4<QPushButton>("Button3")->click();  // SEND "/$FF/$01/$01/d1000"
    SerialPeer* box = Device("ASRL2::INSTR");
    ASSERT_NE(box, nullptr);
    std::vector<std::string> writes;
    for (const auto& event : box->SessionEvents())
        if (event.rfind("write ", 0) == 0) writes.push_back(event.substr(6));
    // Only the three bytes reach the box. The "d1000" part becomes a 1000 ms wait in the pump log
    // instead of a write.
    EXPECT_EQ(writes, std::vector<std::string>{"\xFF\x01\x01"});
    ASSERT_FALSE(waits_.pump.Log().empty());
    EXPECT_EQ(waits_.pump.Log().back().ms, 1000u);
    // The report must contain, verbatim, the line settings the session used next to the ones the
    // box expects.
    const auto report = box->Report();
    EXPECT_NE(std::find(report.begin(), report.end(),
                        "line baud=19200 data=8 parity=none stop=2 flow=none "
                        "(the box expects baud=9600 data=8 parity=none stop=1 "
                        "flow=none)"),
              report.end());
    // The indexes are kept for the next start.
    EXPECT_TRUE(QFile::exists(folder_.path() + "/aslr.ini"));
}

// Connecting over TCP with a simulated generator profile typed as the address.
TEST_F(DevicesFixture, GeneratorModelAndFirmwareInStatusPanel4) {
    Menu("SGTCP1")->trigger();
    EXPECT_TRUE(form4_->windowTitle().startsWith("Connect Signal Generator Visa TCP  "));
    Form4<QLineEdit>("Edit1")->setText("ssg5083");
    Form4<QPushButton>("BitBtn7")->click();
    EXPECT_TRUE(app_.instruments->sessions.GeneratorConnected);
    // Panel 4 shows the model and the firmware, the second and fourth comma fields of the
    // identification reply.
    EXPECT_EQ(StatusPanel(4), "SSG5083A 1.1.1.4");
    EXPECT_EQ(app_.instruments->state.GeneratorLimits.MaxFreqHz, 13000000000LL);
    // The reply goes below the panel's first line.
    EXPECT_EQ(MainMessagePanel().Line(1).text, "Siglent Technologies,SSG5083A,SSG5AAAX1R0005,1.1.1.4\n");

    Form4<QPushButton>("BitBtn5")->click();
    // Disconnecting clears panel 4, but GeneratorLimits keep the values read at connect.
    EXPECT_EQ(StatusPanel(4), QString());
    EXPECT_EQ(app_.instruments->state.GeneratorLimits.MaxFreqHz, 13000000000LL);
}
