// A second "Connect DSA" or "Connect SG" in the whole program offscreen. After the analyzer was
// switched off and on (the program's own VISA library against the simulated analyzer's VXI-11
// server on loopback, the server and its instrument made anew in between) the second Connect
// identifies the analyzer as a first one does, and Play measures. A second Connect that fails
// (an address with nothing behind it, an instrument switched off; over LAN and USB, through the
// simulated VISA library) keeps the instrument connected before and its source within reach,
// and says so; where the instrument in use takes no second session, the Connect acts as
// Disconnect does and switches its source off first.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/virtual_clock.h"
#include "instruments/connection_controller.h"
#include "instruments/visa_binding.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "qvsim_api.h"
#include "sim_instrument.h"
#include "vxi11_server.h"

using namespace quorvel;

namespace {

// The analyzer on the network: switched on makes a fresh instrument behind a fresh server.
class NetworkAnalyzer {
  public:
    bool SwitchOn(std::string* error) {
        server_.reset();
        instrument_ = std::make_unique<SimInstrument>(*FindSimProfile("rigol-dsa815"));
        server_ = std::make_unique<Vxi11Server>(*instrument_);
        if (!server_->Start(0, 0, error)) return false;
        qputenv("QV_VXI11_PORTMAPPER_PORT", QByteArray::number(server_->PortmapperPort()));
        return true;
    }
    void SwitchOff() {
        server_.reset();
        instrument_.reset();
    }
    const SimInstrument& Instrument() const { return *instrument_; }

  private:
    std::unique_ptr<SimInstrument> instrument_;
    std::unique_ptr<Vxi11Server> server_;
};

class ReconnectAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString from = QStringLiteral(QV_SOURCE_DIR "/resources/example");
        ASSERT_TRUE(CopyTree(from, folder_.path()));
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa.so");
        MainMessagePanel().ClearMessages();
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
        app_.core.settings.Show_Connection_Err_Box = false;
    }
    void TearDown() override {
        windows_.reset();
        qunsetenv(kVisaLibraryEnv);
        qunsetenv("QV_VXI11_PORTMAPPER_PORT");
    }

    MainWindow& Main() { return *windows_->mainWindow; }
    // Device > SA TCP, the loopback address, Connect DSA.
    void ConnectDsa() {
        Main().MenuAction("CP1")->trigger();
        QWidget* form4 = windows_->Window("Form4");
        form4->findChild<QLineEdit*>("Edit1")->setText("127.0.0.1");
        form4->findChild<QPushButton*>("BitBtn4")->click();
    }
    int PlayedPoints() {
        app_.chart.Series(ChartRole::Set1).Clear();
        Main().findChild<QPushButton*>("BitBtn1")->click();
        return app_.chart.Series(ChartRole::Set1).Count();
    }

    VirtualWaits waits_;
    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;  // before the context it works on
};

}  // namespace

TEST_F(ReconnectAppTest, ASecondConnectAfterTheAnalyzerRestartedWorksAsAFirstOne) {
    NetworkAnalyzer analyzer;
    std::string error;
    ASSERT_TRUE(analyzer.SwitchOn(&error)) << error;
    dialogs_.QueueFileName(folder_.path() + "/src/example/example.prj");
    Main().MenuAction("load1")->trigger();
    dialogs_.ClearRecords();

    ConnectDsa();
    ASSERT_TRUE(app_.instruments->sessions.AnalyzerConnected);
    ASSERT_EQ(app_.instruments->state.InstrumentModel, 815);
    EXPECT_GT(PlayedPoints(), 0);
    EXPECT_TRUE(dialogs_.Records().isEmpty()) << dialogs_.Texts().join(" | ").toStdString();

    // Switched off and on: the link the program held is gone with the old instrument.
    analyzer.SwitchOff();
    ASSERT_TRUE(analyzer.SwitchOn(&error)) << error;
    ConnectDsa();
    EXPECT_TRUE(dialogs_.Records().isEmpty()) << dialogs_.Texts().join(" | ").toStdString();
    EXPECT_TRUE(app_.instruments->sessions.AnalyzerConnected);
    EXPECT_EQ(app_.instruments->state.InstrumentModel, 815);
    EXPECT_FALSE(analyzer.Instrument().CommandLog().empty());
    EXPECT_GT(PlayedPoints(), 0);
    EXPECT_TRUE(dialogs_.Records().isEmpty()) << dialogs_.Texts().join(" | ").toStdString();
    const QString notSupported = MessageText(306);
    for (const MessageLine& line : MainMessagePanel().Lines())
        EXPECT_FALSE(line.text.contains(notSupported)) << line.text.toStdString();
}

// A Connect SG to an address with nothing behind it, through the program's own VISA library: said
// in a red line (it said nothing at all before).
TEST_F(ReconnectAppTest, AConnectSgToAnAddressWithNothingBehindItSaysSo) {
    MainMessagePanel().ClearMessages();
    Main().MenuAction("SGTCP1")->trigger();
    QWidget* form4 = windows_->Window("Form4");
    QApplication::setActiveWindow(form4);
    auto* address = form4->findChild<QLineEdit*>("Edit1");
    QTest::mouseClick(address, Qt::LeftButton);
    QTest::keyClicks(address, "127.0.0.3");
    QTest::mouseClick(form4->findChild<QPushButton*>("BitBtn7"), Qt::LeftButton);

    EXPECT_FALSE(app_.instruments->sessions.GeneratorConnected);
    EXPECT_TRUE(dialogs_.Records().isEmpty()) << dialogs_.Texts().join(" | ").toStdString();
    QStringList failed;
    for (const MessageLine& line : MainMessagePanel().Lines())
        if (line.text.startsWith(MessageText(kConnectFailedMessage))) failed << line.text;
    ASSERT_EQ(failed.size(), 1) << MainMessagePanel().Lines().size();
    EXPECT_TRUE(failed[0].startsWith(MessageText(kConnectFailedMessage) + " TCPIP0::127.0.0.3::INSTR "))
        << failed[0].toStdString();
    EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 1);
}

// The analyzer on the network with its tracking generator on (the generator panel's fixed
// frequency 1), then Connect DSA to an address with nothing behind it: the analyzer stays
// connected, and the panel's stop switches its tracking generator off.
TEST_F(ReconnectAppTest, AFailedConnectDsaKeepsTheTrackingGeneratorWithinReach) {
    NetworkAnalyzer analyzer;
    std::string error;
    ASSERT_TRUE(analyzer.SwitchOn(&error)) << error;
    Main().OnTimer1Tick();
    ConnectDsa();
    ASSERT_TRUE(app_.instruments->sessions.AnalyzerConnected);
    Main().MenuAction("G1")->trigger();
    auto* fixed1 = windows_->Window("Form31")->findChild<QToolButton*>("SpeedButton1");
    fixed1->click();
    const auto& log = analyzer.Instrument().CommandLog();
    ASSERT_NE(std::find(log.begin(), log.end(), ":OUTP 1"), log.end());

    Main().MenuAction("CP1")->trigger();
    QWidget* form4 = windows_->Window("Form4");
    QApplication::setActiveWindow(form4);
    auto* address = form4->findChild<QLineEdit*>("Edit1");
    QTest::mouseClick(address, Qt::LeftButton);
    QTest::keyClicks(address, "127.0.0.3");
    QTest::mouseClick(form4->findChild<QPushButton*>("BitBtn4"), Qt::LeftButton);

    EXPECT_TRUE(app_.instruments->sessions.AnalyzerConnected);
    EXPECT_EQ(app_.instruments->sessions.AnalyzerResource, "TCPIP0::127.0.0.1::INSTR");
    EXPECT_EQ(Main().findChild<QLabel*>("StatusPanel3")->text(), "DSA815-119");
    const std::size_t before = analyzer.Instrument().CommandLog().size();
    fixed1->click();  // stop
    const auto& after = analyzer.Instrument().CommandLog();
    EXPECT_NE(std::find(after.begin() + static_cast<std::ptrdiff_t>(before), after.end(), ":OUTP 0"),
              after.end());
}

namespace {

// One instrument as the user reaches it: its LAN address (a profile name, for the simulated VISA
// library) and its USB resource.
struct Reach {
    const char* lan;
    const char* usb;
};

// The instruments of one kind: the one connected with its source on, another one, and names with
// nothing behind them.
struct Bench {
    const char* name;
    bool generator;  // Connect SG and the generator's output, else Connect DSA and its tracking generator
    Reach connected;
    Reach other;
    Reach nothing;
    const char* panelText;  // the connected one in its status-bar panel
};

const Bench kSgBench{"SgOutputOn",
                     true,
                     {"ssg5083", "USB0::0xF4EC::0x1103::SSG5AAAX1R0005::INSTR"},
                     {"ssg3021", "USB0::0xF4EC::0x1101::SSG3XBBX1R0001::INSTR"},
                     {"10.9.9.9", "USB0::0xF4EC::0x1199::SSG9NOTHING0001::INSTR"},
                     "SSG5083A 1.1.1.4"};
const Bench kDsaBench{"DsaTrackingGeneratorOn",
                      false,
                      {"rigol-dsa815", "USB0::0x1AB1::0x0960::DSA8A123456789::INSTR"},
                      {"siglent-ssa3021x", "USB0::0xF4EC::0x1300::SSA3XAAQ123456::INSTR"},
                      {"10.9.9.9", "USB0::0x1AB1::0x0999::DSA9NOTHING0001::INSTR"},
                      "DSA815-119"};

QString LanResource(const char* address) {
    return QStringLiteral("TCPIP0::%1::INSTR").arg(QString::fromLatin1(address));
}

// The whole program on the simulated VISA library: a bench with its source on, then a second
// Connect of the same kind.
class SecondConnectFixture {
  protected:
    void SetUpApp(const Bench& bench, bool usb) {
        bench_ = &bench;
        usb_ = usb;
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
        MainMessagePanel().ClearMessages();
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
        app_.core.settings.Show_Connection_Err_Box = false;
        VisaLibrary& visa = app_.instruments->visa;
        ASSERT_TRUE(visa.LoadVisaLibrary());
        instrument_ = reinterpret_cast<QvsimInstrumentFn>(dlsym(visa.VisaLibraryHandle, "qvsim_instrument"));
        fault_ = reinterpret_cast<QvsimSetFaultFn>(dlsym(visa.VisaLibraryHandle, "qvsim_set_fault"));
        reset_ = reinterpret_cast<QvsimResetFn>(dlsym(visa.VisaLibraryHandle, "qvsim_reset"));
        auto setUsb = reinterpret_cast<QvsimSetUsbResourcesFn>(
            dlsym(visa.VisaLibraryHandle, "qvsim_set_usb_resources"));
        ASSERT_TRUE(instrument_ && fault_ && reset_ && setUsb);
        reset_();
        const std::string names =
            std::string(bench.connected.usb) + "," + bench.other.usb + "," + bench.nothing.usb;
        setUsb(names.c_str());
        Main().OnTimer1Tick();
    }
    void TearDownApp() {
        windows_.reset();
        VisaLibrary& visa = app_.instruments->visa;
        app_.instruments->sessions.CloseResourceManager();
        if (reset_) reset_();
        if (visa.IsLoaded()) visa.UnloadVisaLibrary();
        qunsetenv(kVisaLibraryEnv);
    }

    MainWindow& Main() { return *windows_->mainWindow; }
    QWidget& Form4() { return *windows_->Window("Form4"); }
    QString StatusPanel(int i) {
        return Main().findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i))->text();
    }
    QPushButton& ConnectButton() {
        return *Form4().findChild<QPushButton*>(bench_->generator ? "BitBtn7" : "BitBtn4");
    }
    QToolButton& FixedFrequency1() {
        return *windows_->Window("Form31")->findChild<QToolButton*>("SpeedButton1");
    }
    // The instrument behind every name of a profile.
    SimInstrument& Sim(const Reach& reach) {
        return *static_cast<SimInstrument*>(instrument_(LanResource(reach.lan).toLatin1().constData()));
    }
    void Fault(const Reach& reach, const char* fault) {
        ASSERT_EQ(fault_(LanResource(reach.lan).toLatin1().constData(), fault, 1), 0) << fault;
    }
    QString Resource(const Reach& reach) const {
        return usb_ ? QString::fromLatin1(reach.usb) : LanResource(reach.lan);
    }
    bool Connected() {
        const InstrumentSessions& s = app_.instruments->sessions;
        return bench_->generator ? s.GeneratorConnected : s.AnalyzerConnected;
    }
    QString ConnectedResource() {
        const InstrumentSessions& s = app_.instruments->sessions;
        return bench_->generator ? s.GeneratorResource : s.AnalyzerResource;
    }
    QString ModelPanel() { return StatusPanel(bench_->generator ? 4 : 3); }

    // Device > SA/SG TCP or USB, the instrument chosen as a user chooses it (its address typed
    // into the box, or its entry picked from the search list), then Connect.
    void Connect(const Reach& reach) {
        const char* entry = bench_->generator ? (usb_ ? "SGUSB1" : "SGTCP1") : (usb_ ? "Visa1" : "CP1");
        Main().MenuAction(QString::fromLatin1(entry))->trigger();
        QApplication::setActiveWindow(&Form4());
        if (usb_) {
            auto* list = Form4().findChild<QListWidget*>("ListBox1");
            const QString name = QString::fromLatin1(reach.usb);
            int row = -1;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text().endsWith(QLatin1Char(' ') + name)) row = i;
            ASSERT_GE(row, 0) << reach.usb;
            list->setCurrentRow(row);
        } else {
            auto* address = Form4().findChild<QLineEdit*>("Edit1");
            QTest::mouseClick(address, Qt::LeftButton);
            QTest::keyClicks(address, QString::fromLatin1(reach.lan));
        }
        QTest::mouseClick(&ConnectButton(), Qt::LeftButton);
    }
    // The connected instrument's source on: Generator mode, fixed frequency 1.
    void SourceOn() {
        Connect(bench_->connected);
        ASSERT_TRUE(Connected()) << dialogs_.Texts().join(" | ").toStdString();
        ASSERT_EQ(ModelPanel(), bench_->panelText);
        Main().MenuAction("G1")->trigger();
        FixedFrequency1().click();
        ASSERT_TRUE(Logged(bench_->connected, ":OUTP 1"));
        Sim(bench_->connected).ClearCommandLog();
        MainMessagePanel().ClearMessages();
        dialogs_.ClearRecords();
    }
    bool Logged(const Reach& reach, const std::string& command) {
        const auto& log = Sim(reach).CommandLog();
        return std::find(log.begin(), log.end(), command) != log.end();
    }
    QStringList LinesStarting(int message) {
        QStringList found;
        for (const MessageLine& line : MainMessagePanel().Lines())
            if (line.text.startsWith(MessageText(message))) found << line.text;
        return found;
    }

    VirtualWaits waits_;
    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;
    const Bench* bench_ = nullptr;
    bool usb_ = false;

  private:
    QvsimInstrumentFn instrument_ = nullptr;
    QvsimSetFaultFn fault_ = nullptr;
    QvsimResetFn reset_ = nullptr;
};

enum class Target { NothingBehind, SwitchedOff };

struct FailedConnect {
    const Bench* bench;
    Target target;
    bool usb;
};

class FailedSecondConnect : public ::testing::TestWithParam<FailedConnect>, protected SecondConnectFixture {
  protected:
    void SetUp() override { SetUpApp(*GetParam().bench, GetParam().usb); }
    void TearDown() override { TearDownApp(); }
};

}  // namespace

// {SG with its output on, DSA with its tracking generator on} x {an address with nothing behind
// it, another instrument switched off} x {LAN, USB}: the Connect fails and says so, names the
// instrument that stays connected, the status bar still names it, and its source is still reached
// by the generator panel's stop.
TEST_P(FailedSecondConnect, KeepsTheSourceWithinReachAndSaysSo) {
    const FailedConnect& c = GetParam();
    const Bench& bench = *c.bench;
    SourceOn();
    const Reach& target = c.target == Target::NothingBehind ? bench.nothing : bench.other;
    if (c.target == Target::SwitchedOff) Fault(bench.other, "switched_off");
    const QString kept = ConnectedResource();

    Connect(target);

    EXPECT_TRUE(Connected());
    EXPECT_EQ(ConnectedResource(), kept);
    EXPECT_EQ(ModelPanel(), bench.panelText);
    EXPECT_TRUE(ConnectButton().text().endsWith(QStringLiteral("\u2714")));
    if (!bench.generator) EXPECT_EQ(StatusPanel(0), kept);
    EXPECT_TRUE(dialogs_.Records().isEmpty()) << dialogs_.Texts().join(" | ").toStdString();
    const QStringList failed = LinesStarting(kConnectFailedMessage);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].startsWith(MessageText(kConnectFailedMessage) + QLatin1Char(' ') +
                                     Resource(target) + QLatin1Char(' ')))
        << failed[0].toStdString();
    EXPECT_EQ(LinesStarting(kStillConnectedMessage),
              QStringList{MessageText(kStillConnectedMessage) + QLatin1Char(' ') + bench.panelText + " (" +
                          kept + ")"});
    EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 1);
    EXPECT_EQ(Sim(bench.connected).CommandLog(), std::vector<std::string>{});  // the source stays as it was

    FixedFrequency1().click();  // stop
    EXPECT_TRUE(Logged(bench.connected, ":OUTP 0"));
}

INSTANTIATE_TEST_SUITE_P(Benches, FailedSecondConnect,
                         ::testing::Values(FailedConnect{&kSgBench, Target::NothingBehind, false},
                                           FailedConnect{&kSgBench, Target::NothingBehind, true},
                                           FailedConnect{&kSgBench, Target::SwitchedOff, false},
                                           FailedConnect{&kSgBench, Target::SwitchedOff, true},
                                           FailedConnect{&kDsaBench, Target::NothingBehind, false},
                                           FailedConnect{&kDsaBench, Target::NothingBehind, true},
                                           FailedConnect{&kDsaBench, Target::SwitchedOff, false},
                                           FailedConnect{&kDsaBench, Target::SwitchedOff, true}),
                         [](const ::testing::TestParamInfo<FailedConnect>& info) {
                             const FailedConnect& c = info.param;
                             return std::string(c.bench->name) +
                                    (c.target == Target::NothingBehind ? "_NothingBehind" : "_SwitchedOff") +
                                    (c.usb ? "_Usb" : "_Lan");
                         });

namespace {

// A second Connect to the instrument in use: one that takes a second session is reached through
// it, its source untouched; one that takes one session at a time (a port that holds one) is
// disconnected as Disconnect does, its source switched off first, and connected afresh; one
// switched off meanwhile is no longer connected, and a red line says so.
enum class Same { SecondSession, OneSessionAtATime, SwitchedOff };

struct SameConnect {
    const Bench* bench;
    Same same;
    bool usb;
};

class SecondConnectToTheSameInstrument : public ::testing::TestWithParam<SameConnect>,
                                         protected SecondConnectFixture {
  protected:
    void SetUp() override { SetUpApp(*GetParam().bench, GetParam().usb); }
    void TearDown() override { TearDownApp(); }
};

}  // namespace

TEST_P(SecondConnectToTheSameInstrument, ActsAsTheInstrumentAllows) {
    const SameConnect& c = GetParam();
    const Bench& bench = *c.bench;
    SourceOn();
    const QString resource = ConnectedResource();
    if (c.same == Same::OneSessionAtATime) Fault(bench.connected, "exclusive");
    if (c.same == Same::SwitchedOff) Fault(bench.connected, "switched_off");

    Connect(bench.connected);

    const auto& log = Sim(bench.connected).CommandLog();
    const auto off = std::find(log.begin(), log.end(), std::string(":OUTP 0"));
    const auto identity = std::find(log.begin(), log.end(), std::string("*IDN?"));
    EXPECT_TRUE(dialogs_.Records().isEmpty()) << dialogs_.Texts().join(" | ").toStdString();
    switch (c.same) {
        case Same::SecondSession:
            EXPECT_TRUE(Connected());
            EXPECT_EQ(off, log.end());
            EXPECT_NE(identity, log.end());
            EXPECT_EQ(ModelPanel(), bench.panelText);
            EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 0);
            FixedFrequency1().click();  // stop, through the new session
            EXPECT_TRUE(Logged(bench.connected, ":OUTP 0"));
            break;
        case Same::OneSessionAtATime:
            EXPECT_TRUE(Connected());
            ASSERT_NE(off, log.end());
            ASSERT_NE(identity, log.end());
            EXPECT_LT(off, identity);  // off through the old session before the new one asks
            EXPECT_EQ(ModelPanel(), bench.panelText);
            EXPECT_EQ(ConnectedResource(), resource);
            EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 0);
            break;
        case Same::SwitchedOff:
            EXPECT_FALSE(Connected());
            EXPECT_EQ(ModelPanel(), QString());
            EXPECT_FALSE(ConnectButton().text().endsWith(QStringLiteral("\u2714")));
            EXPECT_EQ(LinesStarting(kConnectFailedMessage).size(), 1);
            EXPECT_EQ(LinesStarting(kNoLongerConnectedMessage),
                      QStringList{MessageText(kNoLongerConnectedMessage) + QLatin1Char(' ') +
                                  bench.panelText + " (" + resource + ")"});
            if (!bench.generator) {
                EXPECT_EQ(StatusPanel(0), "none");
                EXPECT_EQ(StatusPanel(8), QString());
            }
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Benches, SecondConnectToTheSameInstrument,
                         ::testing::Values(SameConnect{&kSgBench, Same::SecondSession, false},
                                           SameConnect{&kSgBench, Same::OneSessionAtATime, true},
                                           SameConnect{&kSgBench, Same::SwitchedOff, false},
                                           SameConnect{&kSgBench, Same::SwitchedOff, true},
                                           SameConnect{&kDsaBench, Same::SecondSession, true},
                                           SameConnect{&kDsaBench, Same::OneSessionAtATime, false},
                                           SameConnect{&kDsaBench, Same::SwitchedOff, false},
                                           SameConnect{&kDsaBench, Same::SwitchedOff, true}),
                         [](const ::testing::TestParamInfo<SameConnect>& info) {
                             const SameConnect& c = info.param;
                             const char* same = c.same == Same::SecondSession       ? "_SecondSession"
                                                : c.same == Same::OneSessionAtATime ? "_OneSessionAtATime"
                                                                                    : "_SwitchedOff";
                             return std::string(c.bench->name) + same + (c.usb ? "_Usb" : "_Lan");
                         });
