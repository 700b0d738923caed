#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/virtual_clock.h"
#include "instruments/connection_settings.h"
#include "instruments/ui/connection_window.h"
#include "qstring_printer.h"
#include "sim_visa_fixture.h"

namespace quorvel {
namespace {

class ConnectionWindowTest : public SimVisaTest {
  protected:
    void SetUp() override {
        SimVisaTest::SetUp();
        controller.localAddress = [] { return QStringLiteral("10.1.2.3"); };
    }
    template <typename T>
    T* Find(const char* name) {
        auto* widget = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    bool Shown(const char* name) { return Find<QWidget>(name)->isVisible(); }

    QTemporaryDir dataRoot;
    ConnectionController controller{sessions, state, io, settings, MainMessagePanel(), dataRoot.path()};
    ConnectionWindow window{controller};
};

TEST_F(ConnectionWindowTest, EachMenuEntrySetsTheWindowUp) {
    struct Case {
        int kind;
        const char* caption;
        QStringList shown;
        QStringList hidden;
        const char* command;  // Edit3; nullptr when Edit3 is hidden
    } const cases[] = {
        {kAnalyzerUsb,
         "Connect DSA Visa USB",
         {"BitBtn4", "BitBtn2", "BitBtn3", "BitBtn5", "Button7", "ListBox1"},
         {"BitBtn1", "BitBtn6", "BitBtn7", "Edit1", "ComboBox1", "ComboBox2", "Label1", "Button4"},
         nullptr},
        {kAnalyzerLan,
         "Connect DSA Visa TCP  10.1.2.3",
         {"BitBtn4", "BitBtn2", "BitBtn5", "Button7", "Edit1", "ListBox1"},
         {"BitBtn3", "BitBtn1", "BitBtn6", "BitBtn7", "ComboBox1", "Label1"},
         nullptr},
        {kGpsSerial,
         "Connect Visa GPS COM  ",
         {"BitBtn1", "BitBtn5", "ListBox1", "ComboBox1"},
         {"BitBtn2", "BitBtn4", "BitBtn3", "BitBtn6", "BitBtn7", "Button7", "Edit1", "ComboBox2", "Label1"},
         nullptr},
        {kRelaySerial,
         "Connect Relay Visa SER  ",
         {"BitBtn6", "BitBtn5", "Edit3", "Button3", "ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4",
          "ComboBox5", "ComboBox6", "Label1", "Label5"},
         {"BitBtn2", "BitBtn4", "BitBtn3", "BitBtn1", "BitBtn7", "Button7", "ListBox1", "Edit1"},
         "/$FF/$01/$01/d1000"},
        {kGeneratorUsb,
         "Connect Signal Generator Visa USB",
         {"BitBtn3", "BitBtn5", "BitBtn7", "ListBox1"},
         {"BitBtn1", "BitBtn2", "BitBtn4", "BitBtn6", "Button7", "Edit1", "ComboBox1"},
         nullptr},
        {kGeneratorLan,
         "Connect Signal Generator Visa TCP  10.1.2.3",
         {"BitBtn7", "BitBtn5", "Button7", "Edit1", "ListBox1"},
         {"BitBtn2", "BitBtn4", "BitBtn3", "BitBtn1", "BitBtn6", "ComboBox1"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        window.OpenFor(c.kind);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.objectName(), "Form4");
        EXPECT_EQ(window.windowTitle(), QString::fromLatin1(c.caption));
        for (const QString& name : c.shown) EXPECT_TRUE(Shown(name.toLatin1())) << name.toStdString();
        for (const QString& name : c.hidden) EXPECT_FALSE(Shown(name.toLatin1())) << name.toStdString();
        EXPECT_FALSE(Shown("ListBox2"));
        EXPECT_EQ(Shown("Edit3"), c.command != nullptr);
        EXPECT_EQ(Shown("Button3"), c.command != nullptr);
        if (c.command) {
            EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), QString::fromLatin1(c.command));
        }
    }
}

TEST_F(ConnectionWindowTest, ListsAndAddressFollowTheKind) {
    // "SA USB" searches at once and lists the simulated USB analyzers; a click names the resource.
    window.OpenFor(kAnalyzerUsb);
    auto* devices = Find<QListWidget>("ListBox1");
    ASSERT_GT(devices->count(), 0);
    EXPECT_TRUE(devices->item(0)->text().startsWith("Item 1 USB0::"));
    devices->setCurrentRow(0);
    EXPECT_EQ(Find<QLineEdit>("Edit2")->text(), Find<QListWidget>("ListBox2")->item(0)->text());

    // "SA TCP": the hint line and the stored address; a typed address survives choosing it again
    // and is reloaded from the file after another kind.
    window.OpenFor(kAnalyzerLan);
    ASSERT_EQ(devices->count(), 1);
    EXPECT_EQ(devices->item(0)->text(), QString::fromLatin1(kRsLanHint));
    auto* address = Find<QLineEdit>("Edit1");
    EXPECT_EQ(address->text(), QString());
    EXPECT_EQ(address->placeholderText(), "xxx.xxx.xxx.xxx");
    address->setText("127.0.0.1");
    window.OpenFor(kAnalyzerLan);
    EXPECT_EQ(address->text(), "127.0.0.1");
    window.OpenFor(kAnalyzerUsb);
    window.OpenFor(kAnalyzerLan);
    EXPECT_EQ(address->text(), QString());  // never written: the field was not left
    address->setText("192.168.7.7");
    emit address->editingFinished();
    window.OpenFor(kAnalyzerUsb);
    window.OpenFor(kAnalyzerLan);
    EXPECT_EQ(address->text(), "192.168.7.7");

    // "Relay USB": the six serial lists at the stored item indexes.
    ASSERT_TRUE(WriteSerialListIndexes(controller.SerialFilePath(), {0, 3, 0, 2, 2, 1}));
    window.OpenFor(kRelaySerial);
    EXPECT_EQ(Find<QComboBox>("ComboBox2")->currentText(), "38400");
    EXPECT_EQ(Find<QComboBox>("ComboBox3")->currentText(), "7");
    EXPECT_EQ(Find<QComboBox>("ComboBox4")->currentText(), "odd");
    EXPECT_EQ(Find<QComboBox>("ComboBox5")->currentText(), "2");
    EXPECT_EQ(Find<QComboBox>("ComboBox6")->currentText(), "XON-XOF");
}

// The address box as a user types into it: the hint "xxx.xxx.xxx.xxx" is no text, so the typed
// address is the whole address; whatever the box holds is selected whole when it takes the focus,
// by Tab, Shift+Tab or a click, so the typing replaces it. A stored file that holds the hint
// itself (leaving the box wrote it when the box held it as text) is read as no address.
TEST_F(ConnectionWindowTest, TypingIntoTheAddressBoxReplacesWhatItHolds) {
    window.OpenFor(kAnalyzerLan);
    QApplication::setActiveWindow(&window);
    auto* address = Find<QLineEdit>("Edit1");
    auto* devices = Find<QListWidget>("ListBox1");
    EXPECT_EQ(address->placeholderText(), "xxx.xxx.xxx.xxx");

    // Into the empty box with Tab from the device list.
    QTest::mouseClick(devices->viewport(), Qt::LeftButton, {},
                      devices->visualItemRect(devices->item(0)).center());
    ASSERT_TRUE(devices->hasFocus());
    QTest::keyClick(devices, Qt::Key_Tab);
    ASSERT_TRUE(address->hasFocus());
    QTest::keyClicks(address, "127.0.0.1");
    EXPECT_EQ(address->text(), "127.0.0.1");

    // On to the resource field and back with Shift+Tab.
    QTest::keyClick(address, Qt::Key_Tab);
    ASSERT_FALSE(address->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(address->hasFocus());
    QTest::keyClicks(address, "192.168.0.9");
    EXPECT_EQ(address->text(), "192.168.0.9");

    // A click anywhere in the box.
    devices->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(address, Qt::LeftButton, {}, QPoint(address->width() / 2, address->height() / 2));
    ASSERT_TRUE(address->hasFocus());
    QTest::keyClicks(address, "10.0.0.1");
    EXPECT_EQ(address->text(), "10.0.0.1");
    // A second click in the box that has the focus places the cursor, as ever.
    QTest::mouseClick(address, Qt::LeftButton, {}, QPoint(address->width() - 2, address->height() / 2));
    QTest::keyClicks(address, "0");
    EXPECT_EQ(address->text(), "10.0.0.10");

    // The address written when the box is left, and a file holding the hint itself.
    devices->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ReadLanAddress(controller.AddressFilePath(), "ADR_DSA"), "10.0.0.10");
    ASSERT_TRUE(WriteLanAddress(controller.AddressFilePath(), "ADR_DSA", "xxx.xxx.xxx.xxx", nullptr));
    window.OpenFor(kAnalyzerUsb);
    window.OpenFor(kAnalyzerLan);
    EXPECT_EQ(address->text(), QString());
    QTest::mouseClick(address, Qt::LeftButton);
    QTest::keyClicks(address, "127.0.0.1");
    EXPECT_EQ(address->text(), "127.0.0.1");
}

TEST_F(ConnectionWindowTest, ConnectThroughTheWindowToTheSimulatedAnalyzer) {
    VirtualWaits waits;
    struct : NoConnectionEvents {
        void MainStatusChanged(const MainStatusTexts& texts) override { shown = texts; }
        MainStatusTexts shown;
    } events;
    controller.SetEvents(&events);
    const MainStatusTexts& shown = events.shown;
    window.OpenFor(kAnalyzerLan);
    Find<QLineEdit>("Edit1")->setText("rigol-dsa815");
    Find<QPushButton>("BitBtn4")->click();
    EXPECT_TRUE(sessions.AnalyzerConnected);
    EXPECT_EQ(shown.panel3, "DSA815-119");
    EXPECT_EQ(shown.panel8, "DSA8A123456789");
    Find<QPushButton>("BitBtn5")->click();
    EXPECT_FALSE(sessions.AnalyzerConnected);
    EXPECT_EQ(shown.panel3, QString());
    EXPECT_TRUE(Find<QLineEdit>("Edit2")->text().isEmpty());
}

}  // namespace
}  // namespace quorvel
