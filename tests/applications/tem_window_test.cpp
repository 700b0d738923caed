// The EN 61000-4-20 window, offscreen, found by objectName.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "applications/ui/tem_window.h"
#include "core/core_context.h"
#include "core/message_panel.h"
#include "platform/chart/chart_model.h"
#include "platform/ini/ini_file.h"

namespace quorvel {
namespace {

// window_ is declared last, so it is destroyed before the panel, chart and context it was built
// on.
class TemWindowTest : public testing::Test {
  protected:
    // Settings changed in core_ before Make decide how the window starts.
    void Make() {
        core_.paths.UserSettingsPath = folder_.filePath("quorvel.ini");
        window_ = std::make_unique<TemWindow>(core_, chart_, peaks_);
    }
    // A missing widget is reported by name but still returns null.
    template <class T>
    T* Find(const char* name) {
        T* w = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString Panel(const char* name) { return Find<QLabel>(name)->text(); }

    QTemporaryDir folder_;
    CoreContext core_;
    ChartModel chart_;
    Wired<PeakLists, NoPeakLists> peaks_;
    MessagePanel panel_;
    ScopedMainMessagePanel scope_{panel_};
    std::unique_ptr<TemWindow> window_;
};

TEST_F(TemWindowTest, StartsWithItsValuesAndTheOptionsAsStored) {
    Make();
    EXPECT_EQ(window_->objectName(), "Form22");
    EXPECT_EQ(window_->windowTitle(), "EN 61000-4-20 Mode");
    const std::pair<const char*, const char*> starts[] = {
        {"Edit3", "3"},   {"Edit2", "1"}, {"Edit1", "1"}, {"Edit4", "0.20"}, {"Edit10", "1"},
        {"Edit8", "150"}, {"Edit6", "7"}, {"Edit9", "7"}, {"Edit5", "7"}};
    for (const auto& [name, text] : starts) {
        EXPECT_EQ(Find<QLineEdit>(name)->text(), text) << name;
        // BoxText must report the same text as the line edit of that name.
        EXPECT_EQ(window_->BoxText(QString::fromLatin1(name)), text) << name;
    }
    EXPECT_TRUE(Find<QLineEdit>("Edit7")->text().isEmpty());
    EXPECT_TRUE(Find<QCheckBox>("CheckBox1")->isHidden());  // only with EN6000_Ignore_z
    EXPECT_FALSE(Find<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_EQ(Panel("Panel1"), "max [Vertical,Horziontal]");
    EXPECT_TRUE(Find<QLabel>("Panel3")->isHidden());
    EXPECT_EQ(Find<QLabel>("Panel1")->palette().color(QPalette::Window), chart_.Colours().Set1);
    EXPECT_EQ(Find<QLabel>("Panel3")->palette().color(QPalette::Window), chart_.Colours().Set2);

    // The window is rebuilt with both options set, to check they are read at construction.
    window_.reset();
    core_.settings.EN6000_Ignore_z = true;
    core_.settings.Split_61000_4_20 = true;
    Make();
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isHidden());
    EXPECT_TRUE(Find<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_EQ(Panel("Panel1"), "Horizontal");
    EXPECT_EQ(Panel("Panel3"), "Vertical");
    EXPECT_FALSE(Find<QLabel>("Panel3")->isHidden());
}

// Each click updates the panels and writes the option to the settings file immediately.
TEST_F(TemWindowTest, SplitClicksSetThePanelsAndWriteTheOption) {
    Make();
    auto* split = Find<QCheckBox>("CheckBox2");
    split->click();
    EXPECT_EQ(Panel("Panel1"), "Horizontal");
    EXPECT_EQ(IniFile(core_.paths.UserSettingsPath).ReadString("Option", "Split-61000-4-20", ""), "1");
    split->click();
    EXPECT_EQ(Panel("Panel1"), "max [Vertical,Horziontal]");
    EXPECT_TRUE(Panel("Panel3").isEmpty());
    EXPECT_EQ(IniFile(core_.paths.UserSettingsPath).ReadString("Option", "Split-61000-4-20", ""), "0");
}

// Button4 computes the single point into Edit7. CheckBox1 hides the z edit and its label and makes
// the result use the two-axis form.
TEST_F(TemWindowTest, TheSinglePointAndIgnoreZ) {
    core_.settings.EN6000_Ignore_z = true;
    Make();
    Find<QPushButton>("Button4")->click();
    EXPECT_EQ(Find<QLineEdit>("Edit7")->text(), "-56.25 dBuV/m");
    Find<QCheckBox>("CheckBox1")->click();
    EXPECT_TRUE(Find<QLineEdit>("Edit5")->isHidden());
    EXPECT_TRUE(Find<QLabel>("Label5")->isHidden());
    Find<QPushButton>("Button4")->click();
    EXPECT_EQ(Find<QLineEdit>("Edit7")->text(), "-58.01 dBuV/m");
    Find<QCheckBox>("CheckBox1")->click();
    EXPECT_FALSE(Find<QLineEdit>("Edit5")->isHidden());

    // SetBoxText accepts a comma value that the calculation then rejects. It refuses Edit7, the
    // result box.
    ASSERT_TRUE(window_->SetBoxText("Edit4", "0,20"));  // as a package load would
    Find<QPushButton>("Button4")->click();
    EXPECT_TRUE(Find<QLineEdit>("Edit7")->text().isEmpty());
    EXPECT_EQ(panel_.Lines().last().text, "Warning: incorrect input data EN61000");
    EXPECT_FALSE(window_->SetBoxText("Edit7", "x"));
}

// Button2 emits Closed once and hides the shown window.
TEST_F(TemWindowTest, ExitModeClosesTheWindow) {
    Make();
    window_->show();
    QSignalSpy closed(window_.get(), &TemWindow::Closed);
    Find<QPushButton>("Button2")->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window_->isVisible());
}

}  // namespace
}  // namespace quorvel
