// The signal generator panel's window offscreen: its boxes by objectName, the buttons' glyphs and
// locks, the "%" box, the AM box and the cursor-key steps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "applications/generator_boxes.h"
#include "applications/ui/generator_window.h"
#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/virtual_clock.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "qstring_printer.h"
#include "tests/applications/offline_source.h"

namespace quorvel {
namespace {

// Members are built in declaration order, so the scripted dialogs are in place and the offline
// source, panel and window are each built over objects that already exist; the window comes last.
class GeneratorWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator(QLatin1Char('.')); }
    template <typename T>
    T* Find(const char* name) {
        // findChild searches all descendants by default and gives nullptr when no child has both
        // this type and this objectName.
        return window.findChild<T*>(QString::fromLatin1(name));
    }
    // A LabeledEdit name resolves to its inner line edit, any other name to a plain QLineEdit of
    // that name, and nullptr when neither exists.
    QLineEdit* Edit(const char* name) {
        if (auto* labeled = Find<LabeledEdit>(name)) return labeled->Edit();
        return Find<QLineEdit>(name);
    }

    VirtualWaits waits;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    CoreContext core;
    OfflineSignalSource offline{core};
    // Bound to the source the offline object holds, so it can be used only after offline is built,
    // which the member order ensures.
    SignalSource& source = offline.source;
    GeneratorPanel panel{core, source};
    GeneratorWindow window{panel};
};

// The AM box CheckBox3 starts disabled; it is enabled only through ApplyGeneratorLink.
TEST_F(GeneratorWindowTest, EveryBoxIsAControlShowingItsStartValue) {
    EXPECT_EQ(window.objectName(), "Form31");
    EXPECT_EQ(window.windowTitle(), "Generator");
    for (const GeneratorBoxRow& row : GeneratorBoxTable()) {
        QLineEdit* edit = Edit(row.name);
        ASSERT_NE(edit, nullptr) << row.name;
        EXPECT_EQ(edit->text(), row.startValue) << row.name;
    }
    for (int n = 1; n <= 20; ++n) {
        // The QByteArray from toLatin1() lives until the end of the full expression, so
        // constData() stays valid through the Find call.
        auto* button = Find<QToolButton>(QStringLiteral("SpeedButton%1").arg(n).toLatin1().constData());
        ASSERT_NE(button, nullptr) << n;
        EXPECT_EQ(button->size(), QSize(25, 25));
        // The buttons carry no text; their look is the icon, which the typing test compares by
        // cacheKey.
        EXPECT_TRUE(button->text().isEmpty());
    }
    EXPECT_EQ(Find<LabeledEdit>("LabeledEdit18")->Caption(), "Amplitude[Bm]");
    // Read through the "text" property, so the check holds whatever widget class Button1 is.
    EXPECT_EQ(Find<QWidget>("Button1")->property("text").toString(), "Mark Freq by *  ");
    EXPECT_EQ(Find<LabeledEdit>("LabeledEdit13")->Caption(), "Omrik0");
    EXPECT_EQ(Edit("edit77")->width(), 10);
    EXPECT_FALSE(Find<QCheckBox>("CheckBox3")->isEnabled());
}

TEST_F(GeneratorWindowTest, PulseBoxesFitTheirCaptions) {
    // The time boxes keep 70 px; the two amplitude captions are wider and widen their boxes,
    // which stay placed by their left edges; a caption changed later is followed at the next show.
    for (const PulseBoxPlace& place : PulseBoxPlaces()) {
        auto* box = Find<LabeledEdit>(place.name);
        ASSERT_NE(box, nullptr) << place.name;
        EXPECT_GE(box->width(), 70) << place.name;
        // Each box must be at least as wide as its caption label wants, as well as at least 70 px.
        EXPECT_GE(box->width(), box->EditLabel()->sizeHint().width()) << place.name;
    }
    auto* t0 = Find<LabeledEdit>("LabeledEdit1");
    auto* low = Find<LabeledEdit>("LabeledEdit5");
    EXPECT_EQ(t0->width(), 70);
    EXPECT_GT(low->width(), 70);
    // The left edge is taken before the caption grows, so a refit that moved the box instead of
    // widening it fails.
    const int left = low->x();
    low->SetCaption(QStringLiteral("AmplitudeLow[dBm] of the pulse"));
    window.show();
    EXPECT_GE(low->width(), low->EditLabel()->sizeHint().width());
    EXPECT_EQ(low->x(), left);
}

TEST_F(GeneratorWindowTest, TypingReachesThePanelAndActionsLockColourAndSwapGlyphs) {
    // setText alone never emits textEdited, which Qt sends only for user edits, so the lambda
    // emits it to imitate typing.
    const auto type = [this](const char* name, const char* text) {
        Edit(name)->setText(QString::fromLatin1(text));
        emit Edit(name)->textEdited(QString::fromLatin1(text));
    };
    type("Edit6", "1.000");  // below the 9000 Hz start limit
    type("Edit20", "-50");
    // Set before the first click, so the action runs as if a receiver were connected.
    offline.sessions.ReceiverConnected = true;
    auto* button = Find<QToolButton>("SpeedButton1");
    // The icon's cacheKey changes when another glyph is set, so comparing it with this idle key
    // tells whether the action started.
    const qint64 idle = button->icon().cacheKey();
    button->click();
    // The refused start leaves one dialog text, the level box replaced by "-20" and coloured red,
    // a warning in Memo1 and the idle glyph.
    EXPECT_EQ(dialogs.Texts(), QStringList{"Fixed freq input error <<"});
    EXPECT_EQ(Edit("Edit20")->text(), "-20");
    EXPECT_EQ(Edit("Edit20")->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), "Warning: minimum generator frequency reached");
    EXPECT_EQ(button->icon().cacheKey(), idle);

    // "1M" is accepted as one million: Edit55 then shows 1.000.000.
    type("Edit6", "1M");
    button->click();
    EXPECT_NE(button->icon().cacheKey(), idle);
    // A running action locks Edit6 and LabeledEdit4 and disables SpeedButton2, while LabeledEdit17
    // and SpeedButton20 stay usable.
    EXPECT_TRUE(Edit("Edit6")->isReadOnly());
    EXPECT_TRUE(Edit("LabeledEdit4")->isReadOnly());
    EXPECT_FALSE(Edit("LabeledEdit17")->isReadOnly());
    EXPECT_FALSE(Find<QToolButton>("SpeedButton2")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("SpeedButton20")->isEnabled());
    EXPECT_EQ(Edit("Edit55")->text(), "1.000.000");
    // A second click stops the action and undoes both the glyph and the locks.
    button->click();
    EXPECT_EQ(button->icon().cacheKey(), idle);
    EXPECT_FALSE(Edit("Edit6")->isReadOnly());
    EXPECT_TRUE(Find<QToolButton>("SpeedButton2")->isEnabled());
}

TEST_F(GeneratorWindowTest, PercentBoxFollowsTheOptionAndSwapsTheStepColumn) {
    // isVisibleTo is used because the window is never shown; isVisible would be false in any case.
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isVisibleTo(&window));
    window.ShowPercentBox(true);
    EXPECT_TRUE(Find<QCheckBox>("CheckBox1")->isVisibleTo(&window));
    // The tick relabels the step column as % and sets Edit26 to "10"; clearing it goes back to Hz
    // with "10.000".
    Find<QCheckBox>("CheckBox1")->click();
    EXPECT_EQ(Find<QLabel>("Label3")->text(), "StepSize[%]");
    EXPECT_EQ(Edit("Edit26")->text(), "10");
    Find<QCheckBox>("CheckBox1")->click();
    EXPECT_EQ(Find<QLabel>("Label3")->text(), "StepSize[Hz]");
    EXPECT_EQ(Edit("Edit26")->text(), "10.000");

    core.settings.SweepPercent = true;  // read again at creation
    // The new window is built over the same panel and reads SweepPercent when it is created.
    GeneratorWindow second{panel};
    EXPECT_TRUE(second.findChild<QCheckBox*>("CheckBox1")->isVisibleTo(&second));
}

TEST_F(GeneratorWindowTest, AmBoxFollowsTheGeneratorLinkAndSetsTheSharedFlag) {
    auto* am = Find<QCheckBox>("CheckBox3");
    window.ApplyGeneratorLink(true);
    EXPECT_TRUE(am->isEnabled());
    am->click();
    EXPECT_TRUE(source.GeneratorAmEnabled);
    // Dropping the link unchecks and disables the box and also clears the flag on the shared
    // source.
    window.ApplyGeneratorLink(false);
    EXPECT_FALSE(am->isChecked());
    EXPECT_FALSE(am->isEnabled());
    EXPECT_FALSE(source.GeneratorAmEnabled);
}

TEST_F(GeneratorWindowTest, StepsFromTheFrameAndEnterInTheIncrementBox) {
    EXPECT_FALSE(window.StepKeysTicked());
    Find<QCheckBox>("CheckBox2")->click();
    EXPECT_TRUE(window.StepKeysTicked());
    // One step up gives -14.00 and two down give -16.00, so the level moves 1 dB per key from
    // -15.00.
    window.Step(FrameKeyAction::LevelStepUp);
    EXPECT_EQ(Edit("LabeledEdit18")->text(), "-14.00");
    window.Step(FrameKeyAction::LevelStepDown);
    window.Step(FrameKeyAction::LevelStepDown);
    EXPECT_EQ(Edit("LabeledEdit18")->text(), "-16.00");
    // Up to 250.000 and back down to 150.000: the frequency moves by 100000 per key from 150000.
    window.Step(FrameKeyAction::FrequencyStepUp);
    EXPECT_EQ(Edit("LabeledEdit17")->text(), "250.000");
    window.Step(FrameKeyAction::FrequencyStepDown);
    EXPECT_EQ(Edit("LabeledEdit17")->text(), "150.000");

    QLineEdit* increment = Edit("LabeledEdit19");
    increment->setText("200000");
    emit increment->textEdited("200000");
    // sendEvent delivers the Return press synchronously, so the box is reformatted before the
    // check: "200000" becomes "200.000".
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(increment, &enter);
    EXPECT_EQ(increment->text(), "200.000");
}

}  // namespace
}  // namespace quorvel
