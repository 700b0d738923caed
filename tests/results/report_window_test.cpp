// The report window (Form8) offscreen: its controls by objectName, the boxes following the items,
// saving and loading templates through the list, the caption edits and "Clear Values".

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/data_paths.h"
#include "core/date_time_texts.h"
#include "datafiles/editor_links.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "qstring_printer.h"
#include "results/ui/report_window.h"

namespace quorvel {
namespace {

// Drives the report window offscreen through the controls it finds by objectName. A fixed clock
// keeps date texts predictable, and scripted dialogs answer file, yes/no and input prompts in the
// order they were queued. Each test builds a fresh window in SetUp over a temporary data root
// whose rep folder holds the templates. The window shares the ReportItems object, so typing into a
// box can be checked directly on the items. A fake counts how often the pick lists are refreshed,
// and the tests click buttons and labels, then check the boxes, the items and the listed files.
class FixedClock : public DateTimeTexts {
  public:
    QDateTime Now() override { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); }
    QString ShortDateFormat() override { return QStringLiteral("dd/MM/yyyy"); }
    QString LongTimeFormat() override { return QStringLiteral("HH:mm:ss"); }
};

// Counts each request to refill the project pick lists; the save test expects exactly one call for
// one saved template.
struct CountingPickLists : ProjectPickLists {
    void FillProjectPickLists() override { ++calls; }
    int calls = 0;
};

class ReportWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The trailing slash matters because ReportFolder is built by appending to DataRoot, and
        // the tests append bare file names to ReportFolder.
        paths_.DataRoot = dir_.path() + "/";
        paths_.ReportFolder = paths_.DataRoot + "rep/";
        // Creates the rep folder that the save, list and mask tests write into.
        QDir(dir_.path()).mkdir("rep");
        window_ = std::make_unique<ReportWindow>(items_, paths_, clock_);
        window_->SetPickLists(&pickLists_);
    }
    template <class T>
    T* Find(const QString& name) {
        // Uses EXPECT rather than ASSERT, so a missing control is reported with its name and null
        // is returned.
        T* control = window_->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    // Box n is the labeled edit for report item n; for example, Box(9) looks up LabeledEdit9.
    LabeledEdit* Box(int n) { return Find<LabeledEdit>(QStringLiteral("LabeledEdit%1").arg(n)); }

    QTemporaryDir dir_;
    DataPaths paths_;
    FixedClock clock_;
    ReportItems items_;
    CountingPickLists pickLists_;
    ScriptedDialogs dialogs_;
    // Installs the scripted dialogs for the fixture's lifetime. Because it is declared before
    // window_, and members are destroyed in reverse order, the window goes first.
    ScopedAppDialogs scoped_{dialogs_};
    std::unique_ptr<ReportWindow> window_;
};

TEST_F(ReportWindowTest, CreationShowsTheItemsAndTheNotes) {
    EXPECT_EQ(window_->objectName(), "Form8");
    EXPECT_EQ(window_->windowTitle(), "Report");
    EXPECT_EQ(Box(1)->Caption(), "Title");
    EXPECT_EQ(Box(1)->Text(), "Quorvel Pre-Compliance Measurement Report");
    EXPECT_EQ(Box(2)->Text(), items_.Item(2).text);
    EXPECT_FALSE(Box(2)->Text().isEmpty());
    EXPECT_EQ(Box(4)->Text(), "Device under Test  SN12345678");
    EXPECT_EQ(Box(13)->Caption(), "Comment");
    EXPECT_TRUE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(),
              "INFO:Please use the print report menue item with a pdf printer \n"
              "e.g. pdf factory, ms print to pdf\nIt is not tested against any hardware printer");
    EXPECT_TRUE(Find<QPlainTextEdit>("Memo1")->isReadOnly());
    // Labels 2 to 12 are the clickable edit markers beside the boxes, and the check below expects
    // no Label13 at all.
    for (int n = 2; n <= 12; ++n) EXPECT_EQ(Find<QLabel>(QStringLiteral("Label%1").arg(n))->text(), "edit");
    // Calling Find alone checks that each button exists.
    for (const char* b : {"BitBtn1", "Button1", "Button2", "Button3"}) Find<QPushButton>(b);
    EXPECT_EQ(window_->findChild<QLabel*>("Label13"), nullptr);
}

TEST_F(ReportWindowTest, TypingChangesTheItems) {
    QTest::keyClicks(Box(5)->Edit(), "ACME");
    // The key clicks append after the default text already in the box. Item 5 therefore reads the
    // default followed by the typed text, which shows the box writes straight through to the
    // shared items.
    EXPECT_EQ(items_.Item(5).text, "my CompanyACME");
}

TEST_F(ReportWindowTest, SaveListLoadAndClear) {
    // Clearing first makes the saved value exactly the typed name.
    Box(12)->Edit()->clear();
    QTest::keyClicks(Box(12)->Edit(), "Jo Tester");
    // The queued name answers the save dialog that BitBtn1 opens.
    dialogs_.QueueFileName(paths_.ReportFolder + "lab.rep");
    Find<QPushButton>("BitBtn1")->click();
    EXPECT_EQ(pickLists_.calls, 1);
    QListWidget* list = Find<QListWidget>("FileListBox1");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "lab.rep");
    EXPECT_EQ(list->currentRow(), 0);

    Find<QPushButton>("Button1")->click();  // "Clear Values"
    // Clearing empties the entered values and also puts the captions back to their defaults, as
    // item 4's shows.
    EXPECT_EQ(Box(12)->Text(), "");
    EXPECT_EQ(Box(4)->Caption(), "DUT / Serial Number ");

    // A double click on the entry asks, then loads.
    dialogs_.QueueAnswer(DialogButton::Yes);
    // Called directly rather than through a mouse event. The queued Yes answers the confirmation
    // whose text is checked below.
    window_->FileListDoubleClicked();
    EXPECT_EQ(Box(12)->Text(), "Jo Tester");
    EXPECT_EQ(Box(1)->Text(), "Quorvel Pre-Compliance Measurement Report");
    EXPECT_EQ(dialogs_.Texts().last(), "Load rep file: " + paths_.ReportFolder + "lab.rep");

    // "Update Box" finds a file that came later.
    QFile::copy(paths_.ReportFolder + "lab.rep", paths_.ReportFolder + "a.rep");
    // Rescanning the folder picks up the copied file, and a.rep is listed first.
    Find<QPushButton>("Button3")->click();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "a.rep");
}

TEST_F(ReportWindowTest, EditLabelsAndLocalDateTime) {
    dialogs_.QueueInput(QStringLiteral("Site"));
    // The label to the left of box n is Label n-1, so clicking Label8 renames the caption of item
    // 9 with the queued input.
    QTest::mouseClick(Find<QLabel>("Label8"), Qt::LeftButton);  // item 9
    EXPECT_EQ(Box(9)->Caption(), "Site");
    EXPECT_EQ(items_.Item(9).caption, "Site");

    QCheckBox* local = Find<QCheckBox>("CheckBox1");
    Box(2)->Edit()->clear();
    QTest::keyClicks(Box(2)->Edit(), "typed");
    // Turning the option off also clears LocalDateTime on the shared items.
    local->click();  // off: item 2 stays
    EXPECT_EQ(Box(2)->Text(), "typed");
    EXPECT_FALSE(items_.LocalDateTime);
    // Turning it on writes the clock's current time into item 2, and the fixed year 2026 shows
    // that the injected clock was used.
    local->click();  // on: now
    EXPECT_TRUE(items_.LocalDateTime);
    EXPECT_NE(Box(2)->Text(), "typed");
    EXPECT_TRUE(Box(2)->Text().contains("2026"));
}

TEST_F(ReportWindowTest, EditReportShowsTheWindowWithCaptionAndMask) {
    QFile f(paths_.ReportFolder + "x.rep");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile g(paths_.ReportFolder + "y.txt");
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    // The mask limits the list to .rep files, so y.txt is left out.
    window_->EditReport("Edit report file", paths_.ReportFolder + "*.rep");
    EXPECT_TRUE(window_->isVisible());
    // The window is shown application-modal, with the given caption as its title.
    EXPECT_EQ(window_->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window_->windowTitle(), "Edit report file");
    QListWidget* list = Find<QListWidget>("FileListBox1");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "x.rep");
    // Closes the modal window before the fixture destroys it.
    window_->close();
}

}  // namespace
}  // namespace quorvel
