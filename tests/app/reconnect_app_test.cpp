// A second "Connect DSA" after the analyzer was switched off and on, in the whole program offscreen:
// the program's own VISA library against the simulated analyzer's VXI-11 server on loopback, the
// server and its instrument made anew in between. The second Connect identifies the analyzer as a
// first one does, and Play measures; no "not supported" box, no box at Play.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/virtual_clock.h"
#include "instruments/visa_binding.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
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
