// The Logger window's table tools, language buttons and file chores, on a temporary program
// folder; its buttons are found by objectName and clicked.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/core_context.h"
#include "core/language_table.h"
#include "core/language_tools.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/logger_window.h"
#include "core/ui/window_language_engine.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/file_read.h"
#include "platform/widgets/ui/make_named.h"
#include "qstring_printer.h"

using namespace quorvel;

namespace {

// Fixture that is both the test and the LanguageWindows source the engine asks for windows, so the
// engine sees only the four windows returned by WindowsInOrder. The Logger is built on the same
// context and engine, and its buttons are driven by objectName.
class LoggerWindowTest : public ::testing::Test, public LanguageWindows {
  protected:
    // Points the program folder at a fresh temporary directory, with a trailing slash, and starts
    // in English. The main window gets one named button so templates and language columns have a
    // Form1 row. The options window's title "Options" is what the language buttons later replace.
    void SetUp() override {
        ctx_.paths.ProgramFolder = folder_.path() + "/";
        ctx_.settings.Language = "EN";
        ctx_.language.Set(&engine_);
        engine_.SetWindows(this);
        main_.setObjectName("Form1");
        MakeNamed<QPushButton>(&main_, "Button3", QStringLiteral("Undo Zoom"));
        installer_.setObjectName("Form25");
        installer_.setWindowTitle("Install");
        options_.setObjectName("Form21");
        options_.setWindowTitle("Options");
    }
    // Rebuilds the message catalogue and restores the dialog texts after each test, because the
    // language buttons and Button42 change process-wide texts that would otherwise carry into the
    // next test.
    void TearDown() override {
        BuildMessageCatalogue();
        ResetDialogTexts();
    }
    // The Logger and installer are listed here yet left out of templates, as the Create test
    // checks.
    QList<QWidget*> WindowsInOrder() override { return {&main_, &logger_, &installer_, &options_}; }

    // Finds the button by objectName below the Logger. A missing name fails the test with that
    // name instead of dereferencing null.
    void Click(const char* name) {
        auto* button = logger_.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    QString File(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    // Splits the Logger's Memo1 text into lines and drops empty ones, so an empty memo gives an
    // empty list.
    QStringList Memo() const {
        return logger_.findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n', Qt::SkipEmptyParts);
    }
    // Puts the standard header first and then the given tab-separated rows, so tests spell out
    // only data rows.
    void WriteTable(const QString& name, const QStringList& rows) {
        ASSERT_TRUE(WriteLanguageTable(File(name), QStringList{LanguageTableHeader()} + rows));
    }

    // Members are built in declaration order and destroyed in reverse. The folder outlives
    // everything that writes into it, and the dialogs and engine exist before the Logger that uses
    // them.
    QTemporaryDir folder_;
    CoreContext ctx_;
    ScriptedDialogs dialogs_;
    // Sends application dialogs to the scripted recorder for the fixture's lifetime. Tests queue
    // answers and read the records it keeps.
    ScopedAppDialogs scoped_{dialogs_};
    WindowLanguageEngine engine_{ctx_};
    QWidget main_, installer_, options_;
    LoggerWindow logger_{ctx_, engine_};
};

}  // namespace

// With language CN, Create shows exactly one error dialog, writes no file and leaves the memo
// empty.
TEST_F(LoggerWindowTest, CreateIsRefusedUnlessTheLanguageIsEnglish) {
    ctx_.settings.Language = "CN";
    Click("Button36");
    ASSERT_EQ(dialogs_.Records().size(), 1);
    EXPECT_EQ(dialogs_.Records()[0].text, "Language is not EN, Operation aborted");
    EXPECT_EQ(dialogs_.Records()[0].kind, DialogKind::Error);
    EXPECT_FALSE(QFile::exists(File("app_string.csv")));
    EXPECT_TRUE(Memo().isEmpty());
}

TEST_F(LoggerWindowTest, CreateWritesTheEnglishTemplateBesideTheProgram) {
    // A caption like "00:00:00" is reported as skipped in the memo instead of going into the
    // template, while Button3's caption goes in.
    auto* timeLeft = MakeNamed<QLabel>(&main_, "Label5", QStringLiteral("00:00:00"));
    Q_UNUSED(timeLeft);
    Click("Button36");
    const auto lines = ReadLanguageTableFile(File("app_string.csv"));
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->first(), LanguageTableHeader());
    EXPECT_TRUE(lines->contains("Form1\tButton3.Caption\tUndo Zoom"));
    EXPECT_TRUE(lines->contains("Form21\tForm21.Caption\tOptions"));
    // Rows are tab-separated: form or group, key, English text. GP-String and DLG-String rows
    // carry program and dialog strings beside the forms.
    EXPECT_TRUE(lines->contains("GP-String\t365\tInfo: vosk ready"));
    EXPECT_TRUE(lines->contains("DLG-String\tSMsgDlgOK\tOK"));
    // Neither the Logger nor the installer window is in it.
    for (const QString& line : *lines) {
        EXPECT_FALSE(line.startsWith("Form2\t")) << line.toStdString();
        EXPECT_FALSE(line.startsWith("Form25\t")) << line.toStdString();
    }
    // The memo spells paths with a ".\\" prefix, whatever the temporary folder is.
    EXPECT_EQ(Memo(),
              (QStringList{"start creating new template.\\app_string.csv", "skipping Form1 Label5.Caption",
                           "end creating new template.\\app_string.csv"}));
}

// The reference row carries four more columns and a trailing empty field. Merge copies that whole
// row over the matching Button3 row, while Button4, absent from the reference, keeps only its
// English text.
TEST_F(LoggerWindowTest, MergeFillsTheTranslationsFromTheReferenceFile) {
    WriteTable("app_string.csv", {"Form1\tButton3.Caption\tUndo Zoom", "Form1\tButton4.Caption\tClr All"});
    WriteTable("app_string_ref.csv",
               {"Form1\tButton3.Caption\tUndo Zoom\t撤销缩放\tZoom zurück\tAnnulla zoom\tAnnuler zoom\t"});
    Click("Button43");
    EXPECT_EQ(
        ReadLanguageTableFile(File("app_string.csv")),
        (QStringList{LanguageTableHeader(),
                     "Form1\tButton3.Caption\tUndo Zoom\t撤销缩放\tZoom zurück\tAnnulla zoom\tAnnuler zoom\t",
                     "Form1\tButton4.Caption\tClr All"}));
    EXPECT_EQ(Memo(),
              (QStringList{"start merging .\\app_string_ref.csv with .\\app_string.csv", "end merging"}));
}

// Button45 asks an Ok/Abort question before copying the table onto the reference file. Abort
// leaves row 1 as "old", and Ok replaces it.
TEST_F(LoggerWindowTest, TheCopiesAskFirstAndReplaceTheirTarget) {
    WriteTable("app_string.csv", {"Form1\tButton3.Caption\tUndo Zoom"});
    WriteTable("app_string_ref.csv", {"old"});
    dialogs_.QueueAnswer(DialogButton::Abort);
    Click("Button45");
    EXPECT_EQ(ReadLanguageTableFile(File("app_string_ref.csv"))->value(1), "old");
    dialogs_.QueueAnswer(DialogButton::Ok);
    Click("Button45");
    EXPECT_EQ(ReadLanguageTableFile(File("app_string_ref.csv"))->value(1),
              "Form1\tButton3.Caption\tUndo Zoom");
    EXPECT_EQ(dialogs_.Records()[0].text, "overwrite .\\app_string_ref.csv with .\\app_string.csv?");
    EXPECT_EQ(dialogs_.Records()[0].buttons, (QList<DialogButton>{DialogButton::Ok, DialogButton::Abort}));

    dialogs_.QueueAnswer(DialogButton::Ok);
    // res did not exist before, so this copy also has to make the folder.
    Click("Button44");
    EXPECT_EQ(dialogs_.Records().last().text, "overwrite app_string.csv in project resources?");
    EXPECT_EQ(ReadLanguageTableFile(File("res/app_string.csv"))->value(1),
              "Form1\tButton3.Caption\tUndo Zoom");
}

// The row's columns after English are, in order, the CN, DE, IT and FR texts, and each button
// picks its own column.
TEST_F(LoggerWindowTest, LanguageButtonsApplyTheirColumnAndSetTheLanguage) {
    WriteTable("app_string.csv", {"Form21\tForm21.Caption\tOptions\t选项\tOptionen\tOpzioni\tOptions fr\t"});
    const std::pair<const char*, const char*> buttons[] = {
        {"Button37", "DE"}, {"Button39", "CN"}, {"Button41", "IT"}, {"Button40", "FR"}, {"Button38", "EN"}};
    const QStringList captions = {"Optionen", "选项", "Opzioni", "Options fr", "Options"};
    // Ending with EN after DE shows that EN restores the English text rather than keeping the
    // previous column.
    for (int i = 0; i < 5; ++i) {
        Click(buttons[i].first);
        EXPECT_EQ(ctx_.settings.Language, buttons[i].second);
        EXPECT_EQ(options_.windowTitle(), captions[i]);
    }
    // The setting is not stored by these buttons.
    EXPECT_FALSE(QFile::exists(File("quorvel.ini")));
}

// Button42 swaps the dialog captions, button texts and every named dialog text for non-empty
// Croatian ones. ResetDialogTexts brings back the English clipboard text, which TearDown also
// relies on.
TEST_F(LoggerWindowTest, ChangeRcStringPutsTheDialogTextsIntoCroatian) {
    Click("Button42");
    EXPECT_EQ(DialogKindCaption(DialogKind::Warning), "Upozorenje");
    EXPECT_EQ(DialogKindCaption(DialogKind::Error), "Greska");
    EXPECT_EQ(DialogButtonText(DialogButton::Yes), "Da");
    EXPECT_EQ(DialogButtonText(DialogButton::Cancel), "Odustani");
    for (const QString& name : DialogTextNames())
        EXPECT_FALSE(DialogText(name).isEmpty()) << name.toStdString();
    // The clipboard's error text is one of the platform's texts too.
    EXPECT_EQ(ClipboardErrorText(), "Ne mogu otvoriti medjuspremnik");
    ResetDialogTexts();
    EXPECT_EQ(ClipboardErrorText(), "Cannot open clipboard");
}

TEST_F(LoggerWindowTest, TheReceiverFolderIsDeletedOnlyAfterConfirmation) {
    const QString folder = File("res/src_vosk");
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    // Cancel on the question keeps res/src_vosk and its subfolder.
    dialogs_.QueueAnswer(DialogButton::Cancel);
    Click("Button52");
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(dialogs_.Records()[0].text, "Delete all .\\res\\Vosk Files? ");
    auto* files = logger_.findChild<QListWidget*>("FileListBox1");
    files->addItems({"a.seg", "b.seg"});
    dialogs_.QueueAnswer(DialogButton::Ok);
    // Button54 selects both list items and deletes the folder after the queued Ok, but keeps res
    // itself.
    Click("Button54");  // "----Do all----"
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_EQ(files->selectedItems().size(), 2);
    EXPECT_TRUE(QDir(File("res")).exists());
    // Without the folder nothing is asked.
    Click("Button52");
    // Once the folder is gone, Button52 asks nothing, so there are still only two records.
    EXPECT_EQ(dialogs_.Records().size(), 2);
    Click("Button55");
    EXPECT_EQ(files->count(), 0);
}

// The tools write and delete beside the program without a file dialog: never through a link out of
// the program folder, to nothing or in a loop. The file or folder a link leads to is left as it
// was, and the chore says why.
TEST_F(LoggerWindowTest, TheChoresGoThroughNoLinkOutOfTheProgramFolder) {
    // Second temporary folder that plays the target of every link.
    QTemporaryDir outside;
    // A table of someone else's, which Merge would read and rewrite.
    const QStringList foreignRows{LanguageTableHeader(), "Form9\tLabel1.Caption\tnot the program's"};
    const auto put = [&](const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        return WriteLanguageTable(path, foreignRows);
    };
    const auto bytesAt = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    ASSERT_TRUE(put(outside.filePath("probe.csv")));
    const QByteArray foreign = bytesAt(outside.filePath("probe.csv"));
    // Each case puts one symlink at a path below the program folder and clicks the chore that
    // would write or delete there.
    const struct {
        const char* name;
        const char* link;    // below the program folder
        const char* target;  // below the outside folder; "self" for a loop, "gone" for nothing
        const char* button;
        bool asks;  // the chore asks first (answered "Ok")
    } cases[] = {
        {"Create, table out", "app_string.csv", "table.csv", "Button36", false},
        {"Create, table to nothing", "app_string.csv", "gone", "Button36", false},
        {"Create, table in a loop", "app_string.csv", "self", "Button36", false},
        {"Merge, table out", "app_string.csv", "table.csv", "Button43", false},
        {"reference copy out", "app_string_ref.csv", "table.csv", "Button45", true},
        {"resources folder out", "res", "res", "Button44", true},
        {"receiver folder out", "res/src_vosk", "vosk", "Button52", false},
    };
    // Each case starts from emptied program and outside folders holding three foreign files. When
    // the link is not the table itself, a real table is written so the chore has input to copy.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder_.path()).removeRecursively();
        QDir(outside.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder_.path()));
        ASSERT_TRUE(put(outside.filePath("table.csv")));
        ASSERT_TRUE(put(outside.filePath("res/app_string.csv")));
        ASSERT_TRUE(put(outside.filePath("vosk/keep.txt")));
        if (QByteArray(c.link) != "app_string.csv")
            WriteTable("app_string.csv", {"Form1\tButton3.Caption\tUndo Zoom"});
        const QString link = File(QString::fromLatin1(c.link));
        QDir().mkpath(QFileInfo(link).path());
        const QByteArray target(c.target);
        // "self" points the link at its own path, making a loop, and "gone" points it at a path
        // that does not exist.
        ASSERT_TRUE(QFile::link(target == "self"   ? link
                                : target == "gone" ? outside.filePath("gone")
                                                   : outside.filePath(QString::fromLatin1(c.target)),
                                link));
        // Clearing the panel makes sure any refusal found below comes from this click.
        MainMessagePanel().ClearMessages();
        if (c.asks) dialogs_.QueueAnswer(DialogButton::Ok);
        Click(c.button);
        // The link must still be a link, every foreign file must keep its bytes, and no file may
        // appear at "gone".
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(bytesAt(outside.filePath("table.csv")), foreign);
        EXPECT_EQ(bytesAt(outside.filePath("res/app_string.csv")), foreign);
        EXPECT_EQ(bytesAt(outside.filePath("vosk/keep.txt")), foreign);
        EXPECT_FALSE(QFileInfo::exists(outside.filePath("gone")));
        // The refusal may be written to the memo or the main message panel, so both are searched
        // for the text built from the program folder.
        QStringList said = Memo();
        for (const MessageLine& line : MainMessagePanel().Lines()) said << line.text;
        EXPECT_TRUE(said.join('\n').contains(LinkRefusalText(ctx_.paths.ProgramFolder)))
            << said.join(" | ").toStdString();
        // Cleared so the next case reads only its own memo lines.
        logger_.findChild<QPlainTextEdit*>("Memo1")->clear();
    }
}
