/*
 * Tests the platform-neutral dialog layer. Resolve turns a MessageBoxRequest into the caption,
 * buttons, default and escape button a box shows, and ReadableText caps the shown text. Named
 * dialog texts can be replaced and reset. ScriptedDialogs answers message boxes, input boxes and
 * file dialogs from queues and records each call. AppDialogs, ScopedAppDialogs and SetAppDialogs
 * pick the process-wide service, and FileDialogNameFilters turns a pipe-separated filter into Qt
 * name filters. Dialog texts and the installed service are shared by the whole process, so tests
 * that change them put them back before ending.
 */
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/scripted_dialogs.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using B = DialogButton;

// Each row gives a button set and a requested default, then the default and escape buttons Resolve
// must pick; B::None asks for the box's own default. A requested default that is not on the box
// (Retry on OK/Cancel) falls back to the usual one.
TEST(DialogsResolve, DefaultAndEscapeButtonsFollowThePlatformRules) {
    struct Case {
        const char* name;
        QList<B> buttons;
        B requestedDefault;
        B expectedDefault;
        B expectedEscape;
    };
    const Case cases[] = {
        {"OK", buttons::kOk, B::None, B::Ok, B::Ok},
        {"OK/Cancel", buttons::kOkCancel, B::None, B::Ok, B::Cancel},
        {"Yes/No", buttons::kYesNo, B::None, B::Yes, B::No},
        {"Yes/No, default No", buttons::kYesNo, B::No, B::No, B::No},
        {"Yes/No/Cancel", buttons::kYesNoCancel, B::None, B::Yes, B::Cancel},
        {"Abort/Retry/Ignore", buttons::kAbortRetryIgnore, B::None, B::Retry, B::None},
        {"Abort/Ignore", buttons::kAbortIgnore, B::None, B::Abort, B::None},
        {"Yes/Abort", {B::Yes, B::Abort}, B::None, B::Yes, B::None},
        {"default not on the box", buttons::kOkCancel, B::Retry, B::Ok, B::Cancel},
        {"no buttons given", {}, B::None, B::Ok, B::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResolvedMessageBox box =
            Resolve(MessageBoxRequest{DialogKind::Warning, {}, "t", c.buttons, c.requestedDefault});
        // Resolve replaces an empty button list with buttons::kOk, so the expected list switches
        // on isEmpty.
        EXPECT_EQ(box.buttons, c.buttons.isEmpty() ? buttons::kOk : c.buttons);
        EXPECT_EQ(box.defaultButton, c.expectedDefault);
        EXPECT_EQ(box.escapeButton, c.expectedEscape);
    }
}

// With an empty caption, Resolve takes the kind's caption. For Plain that is the application name,
// so that row reads QCoreApplication::applicationName instead of a fixed word.
TEST(DialogsResolve, CaptionComesFromTheKindUnlessGiven) {
    struct Case {
        DialogKind kind;
        QString caption;
        QString expected;
    };
    const Case cases[] = {
        {DialogKind::Warning, {}, "Warning"},
        {DialogKind::Error, {}, "Error"},
        {DialogKind::Information, {}, "Information"},
        {DialogKind::Confirmation, {}, "Confirm"},
        {DialogKind::Plain, {}, QCoreApplication::applicationName()},
        {DialogKind::Error, "Own caption", "Own caption"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Resolve(MessageBoxRequest{c.kind, c.caption, "t", buttons::kOk, B::None}).caption,
                  c.expected);
    }
}

TEST(ReadableText, LongTextsAreCutWithAnEllipsis) {
    // A text of exactly kReadableTextLength characters comes back unchanged, and so does an empty
    // one.
    const QString exact(kReadableTextLength, 'a');
    EXPECT_EQ(ReadableText(exact), exact);
    EXPECT_EQ(ReadableText(""), "");
    // This is 16 characters of prefix plus 1 << 20 letters. The result keeps exactly
    // kReadableTextLength characters, and the last of them is U+2026, the ellipsis.
    const QString megabyte = "File not found: " + QString(1 << 20, 'A');
    const QString cut = ReadableText(megabyte);
    EXPECT_EQ(cut.size(), kReadableTextLength);
    EXPECT_TRUE(cut.startsWith("File not found: AAAA"));
    EXPECT_EQ(cut.back(), QChar(0x2026));
    // A character outside the basic plane across the cut is left out whole.
    const QString emoji = QString(kReadableTextLength - 2, 'x') + QString::fromUtf8("\U0001F600") + "tail";
    // The emoji is a surrogate pair at indexes kReadableTextLength - 2 and - 1, so keeping
    // kReadableTextLength - 1 characters before the ellipsis would split it. The pair is dropped
    // whole instead, and the result is one character short of the cap.
    const QString emojiCut = ReadableText(emoji);
    EXPECT_EQ(emojiCut, QString(kReadableTextLength - 2, 'x') + QChar(0x2026));
}

TEST(ScriptedDialogs, ABoxShowsALongTextCut) {
    ScriptedDialogs dialogs;
    // The record holds the text as the box shows it, after the same cut: kReadableTextLength - 1
    // letters and the ellipsis.
    dialogs.MessageDlg(QString(1 << 20, 'A'), DialogKind::Error, buttons::kOk);
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].text, QString(kReadableTextLength - 1, 'A') + QChar(0x2026));
}

TEST(DialogTexts, ReplacedTextsReachCaptionsAndButtonsUntilReset) {
    // Seventeen names can be replaced. An unknown name is refused and reads as an empty string.
    EXPECT_EQ(DialogTextNames().size(), 17);
    EXPECT_TRUE(SetDialogText("SMsgDlgYes", "Ja"));
    EXPECT_TRUE(SetDialogText("SMsgDlgWarning", "Warnung"));
    EXPECT_FALSE(SetDialogText("SMsgDlgNope", "x"));
    EXPECT_EQ(DialogText("SMsgDlgNope"), "");
    // A replaced text reaches the button text and also the caption Resolve picks, while names that
    // were not set keep their defaults.
    EXPECT_EQ(DialogButtonText(B::Yes), "Ja");
    EXPECT_EQ(DialogButtonText(B::No), "No");
    EXPECT_EQ(Resolve(MessageBoxRequest{DialogKind::Warning, {}, "t", buttons::kOk, B::None}).caption,
              "Warnung");
    // The texts are shared, so they must be reset here or later tests would see "Ja" and
    // "Warnung".
    ResetDialogTexts();
    EXPECT_EQ(DialogButtonText(B::Yes), "Yes");
    EXPECT_EQ(DialogKindCaption(DialogKind::Warning), "Warning");
}

// Queued answers are used first in, first out, one per box, and every box is recorded whether or
// not its answer was queued.
TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryBox) {
    ScriptedDialogs d;
    d.QueueAnswer(B::Ignore);
    d.QueueAnswer(B::No);
    EXPECT_EQ(d.MessageDlg("write failed", DialogKind::Error, buttons::kAbortIgnore), B::Ignore);
    EXPECT_EQ(d.MessageDlg("Close ?", DialogKind::Confirmation, buttons::kYesNo), B::No);
    // Queue empty: the box's default.
    EXPECT_EQ(d.MessageDlg("again ?", DialogKind::Confirmation, buttons::kYesNo, B::No), B::No);
    // ShowMessage is recorded as a Plain box with only OK, and it is answered Ok without taking a
    // queued answer.
    d.ShowMessage("plain");
    EXPECT_EQ(d.PendingAnswers(), 0);

    const QList<DialogRecord>& r = d.Records();
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(d.Texts(), (QStringList{"write failed", "Close ?", "again ?", "plain"}));
    EXPECT_EQ(r[0].kind, DialogKind::Error);
    EXPECT_EQ(r[0].caption, "Error");
    EXPECT_EQ(r[0].buttons, buttons::kAbortIgnore);
    // The recorded default is the one Resolve chose for Abort/Ignore.
    EXPECT_EQ(r[0].defaultButton, B::Abort);
    EXPECT_TRUE(r[0].scripted);
    EXPECT_EQ(r[2].answer, B::No);
    // scripted is false when the queue was empty and the box's default answered.
    EXPECT_FALSE(r[2].scripted);
    EXPECT_EQ(r[3].kind, DialogKind::Plain);
    EXPECT_EQ(r[3].buttons, buttons::kOk);
    EXPECT_EQ(r[3].answer, B::Ok);
    EXPECT_FALSE(r[3].scripted);
}

// A queued std::nullopt means Cancel. InputBox then returns its default text, while InputQuery
// returns std::nullopt. With nothing queued, InputQuery answers with the default text.
TEST(ScriptedDialogs, InputBoxesTakeScriptedTextsCancelOrTheDefault) {
    ScriptedDialogs d;
    d.QueueInput(QStringLiteral("new caption"));
    d.QueueInput(std::nullopt);
    d.QueueInput(std::nullopt);
    EXPECT_EQ(d.InputBox("Enter caption", "", "old"), "new caption");
    EXPECT_EQ(d.InputBox("Enter caption", "", "old"), "old");  // Cancel keeps the default
    EXPECT_EQ(d.InputQuery({"Enter mark", "", "lbl"}), std::nullopt);
    EXPECT_EQ(d.InputQuery({"Enter mark", "Prompt", "lbl"}), std::optional<QString>("lbl"));  // unscripted

    // All four calls are recorded, Cancel included, each with the caption, prompt and default text
    // of its request.
    ASSERT_EQ(d.Records().size(), 4);
    const DialogRecord& last = d.Records().back();
    EXPECT_EQ(last.type, DialogRecord::Type::Input);
    EXPECT_EQ(last.caption, "Enter mark");
    EXPECT_EQ(last.prompt, "Prompt");
    EXPECT_EQ(last.defaultText, "lbl");
    EXPECT_FALSE(last.scripted);
    EXPECT_TRUE(d.Records()[0].scripted);
}

// With no service installed, AppDialogs does not wait for a user: the Yes/No/Cancel box returns
// its default, Yes.
TEST(AppDialogs, StandInAnswersDefaultsAndScopedServiceIsRestored) {
    // Without an installed service nothing blocks: the default comes back.
    EXPECT_EQ(AppDialogs().MessageDlg("q", DialogKind::Confirmation, buttons::kYesNoCancel), B::Yes);
    // The address of this built-in service is kept, so the test can later check that removing an
    // installed service returns to it.
    Dialogs* standIn = &AppDialogs();

    ScriptedDialogs outer;
    {
        // ScopedAppDialogs installs a service for its scope and, on leaving, restores whichever
        // service was active before, so scopes nest.
        ScopedAppDialogs install(outer);
        outer.QueueAnswer(B::Cancel);
        EXPECT_EQ(AppDialogs().MessageDlg("q", DialogKind::Confirmation, buttons::kYesNoCancel), B::Cancel);
        ScriptedDialogs inner;
        {
            ScopedAppDialogs nested(inner);
            AppDialogs().ShowMessage("inner");
        }
        // Leaving the inner scope restores outer, not the built-in service.
        EXPECT_EQ(&AppDialogs(), &outer);
        EXPECT_EQ(inner.Texts(), QStringList{"inner"});
    }
    EXPECT_EQ(&AppDialogs(), standIn);
    // Only the Cancel box reached outer; the inner ShowMessage went to inner alone.
    EXPECT_EQ(outer.Records().size(), 1);

    // SetAppDialogs installs a service without a scope, and passing nullptr goes back to the
    // built-in one.
    SetAppDialogs(&outer);
    EXPECT_EQ(&AppDialogs(), &outer);
    SetAppDialogs(nullptr);
    EXPECT_EQ(&AppDialogs(), standIn);
}

// A filter is name|mask pairs joined by '|', and masks separated by ';' become one space-separated
// Qt filter. An empty filter, or text with no '|', gives no filters. A name with an empty mask
// gives empty parentheses.
TEST(FileDialogs, FilterPairsBecomeQtNameFilters) {
    struct Case {
        QString filter;
        QStringList names;
    };
    const Case cases[] = {
        {"cac|*.cac", {"cac (*.cac)"}},
        {"Limits|*.lim|All|*.*", {"Limits (*.lim)", "All (*.*)"}},
        {"Segments|*.seg;*.seg_rt*", {"Segments (*.seg *.seg_rt*)"}},
        {"", {}},
        {"odd|", {"odd ()"}},
        {"no mask", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        EXPECT_EQ(FileDialogNameFilters(c.filter), c.names);
    }
}

// File and folder dialogs share one queue of file names. std::nullopt means Cancel, and an empty
// queue also answers Cancel, recorded as unscripted.
TEST(FileDialogs, ScriptedAnswersAreQueuedAndRecordedAndTheDefaultIsCancel) {
    ScriptedDialogs d;
    FileDialogRequest request;
    request.title = "Save file";
    request.folder = "/data/src/comp/others";
    request.filter = "cac|*.cac";
    request.defaultExtension = "cac";
    request.fileName = "c1.cac";
    request.overwritePrompt = true;
    d.QueueFileName(QStringLiteral("/data/src/comp/others/new.cac"));
    d.QueueFileName(std::nullopt);
    EXPECT_EQ(d.PendingFileNames(), 2);
    EXPECT_EQ(d.SaveFileName(request), std::optional<QString>("/data/src/comp/others/new.cac"));
    EXPECT_EQ(d.SaveFileName(request), std::nullopt);
    FileDialogRequest open;
    open.title = "Load CSV";
    open.folder = "/tmp";
    open.filter = "csv|*.csv";
    EXPECT_EQ(d.OpenFileName(open), std::nullopt);

    // Each record holds the request's fields in its file member, and Texts lists the dialog titles
    // in call order.
    ASSERT_EQ(d.Records().size(), 3);
    const DialogRecord& first = d.Records()[0];
    EXPECT_EQ(first.type, DialogRecord::Type::SaveFile);
    EXPECT_TRUE(first.scripted);
    EXPECT_EQ(first.file.folder, "/data/src/comp/others");
    EXPECT_EQ(first.file.filter, "cac|*.cac");
    EXPECT_EQ(first.file.defaultExtension, "cac");
    EXPECT_EQ(first.file.fileName, "c1.cac");
    EXPECT_TRUE(first.file.overwritePrompt);
    EXPECT_TRUE(d.Records()[1].scripted);
    EXPECT_EQ(d.Records()[2].type, DialogRecord::Type::OpenFile);
    EXPECT_FALSE(d.Records()[2].scripted);
    EXPECT_EQ(d.Texts(), (QStringList{"Save file", "Save file", "Load CSV"}));
}

// A service that overrides only Ask and InputQuery still has SaveFileName, OpenFileName and
// SelectFolder from Dialogs, and each of them answers std::nullopt.
TEST(FileDialogs, AServiceWithoutFileDialogsAnswersCancel) {
    struct BoxesOnly : Dialogs {
        DialogButton Ask(const MessageBoxRequest&) override { return B::Ok; }
        std::optional<QString> InputQuery(const InputBoxRequest&) override { return std::nullopt; }
    } boxes;
    EXPECT_EQ(boxes.SaveFileName(FileDialogRequest()), std::nullopt);
    EXPECT_EQ(boxes.OpenFileName(FileDialogRequest()), std::nullopt);
    EXPECT_EQ(boxes.SelectFolder(FileDialogRequest()), std::nullopt);
}

// SelectFolder takes its answer from the QueueFileName queue and is recorded with type Folder and
// the request's folder.
TEST(FileDialogs, FolderDialogsShareTheFileQueueAndAreRecordedAsFolders) {
    ScriptedDialogs d;
    FileDialogRequest request;
    request.title = "Select Dir";
    request.folder = "/data/out";
    d.QueueFileName(QStringLiteral("/data/results"));
    EXPECT_EQ(d.SelectFolder(request), std::optional<QString>("/data/results"));
    EXPECT_EQ(d.SelectFolder(request), std::nullopt);  // nothing queued: cancelled
    ASSERT_EQ(d.Records().size(), 2);
    EXPECT_EQ(d.Records()[0].type, DialogRecord::Type::Folder);
    EXPECT_EQ(d.Records()[0].file.folder, "/data/out");
    EXPECT_FALSE(d.Records()[1].scripted);
    EXPECT_EQ(d.Texts(), (QStringList{"Select Dir", "Select Dir"}));
}

}  // namespace
}  // namespace quorvel
