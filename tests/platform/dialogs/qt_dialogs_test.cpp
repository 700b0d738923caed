/*
 * Tests the Qt side of the dialog layer. The Build functions create a message box, input box, file
 * dialog or folder dialog without showing it, so the tests read its properties directly. QtDialogs
 * shows the same widgets modally and blocks until they close. Tests that run it first queue a
 * QTimer::singleShot(0, ...) whose lambda runs once the dialog's event loop starts, finds the
 * dialog through QApplication::activeModalWidget and answers it. Buttons are found by object names
 * such as "OK" and "Abort".
 */
#include "platform/dialogs/ui/qt_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using B = DialogButton;

// Lists the object names in the order the box holds its buttons, which is how button order is
// compared.
QStringList ButtonNames(const QMessageBox& box) {
    QStringList names;
    for (QAbstractButton* b : box.buttons()) names << b->objectName();
    return names;
}

TEST(QtDialogsBuild, BoxHasTheKindsIconCaptionTextAndButtonsInOrder) {
    struct Case {
        const char* name;
        DialogKind kind;
        QList<B> buttons;
        QMessageBox::Icon icon;
        QStringList names;
        QString defaultName;
        QString escapeName;  // empty: the box has no escape button
    };
    // Icons follow the kind: Error shows Critical, Confirmation shows Question, Warning shows
    // Warning and Plain shows none. The escape column is empty for Abort/Ignore and
    // Abort/Retry/Ignore, whose boxes have no escape button at all.
    const Case cases[] = {
        {"error OK", DialogKind::Error, buttons::kOk, QMessageBox::Critical, {"OK"}, "OK", "OK"},
        {"confirm Yes/No/Cancel",
         DialogKind::Confirmation,
         buttons::kYesNoCancel,
         QMessageBox::Question,
         {"Yes", "No", "Cancel"},
         "Yes",
         "Cancel"},
        {"error Abort/Ignore",
         DialogKind::Error,
         buttons::kAbortIgnore,
         QMessageBox::Critical,
         {"Abort", "Ignore"},
         "Abort",
         ""},
        {"warning Abort/Retry/Ignore",
         DialogKind::Warning,
         buttons::kAbortRetryIgnore,
         QMessageBox::Warning,
         {"Abort", "Retry", "Ignore"},
         "Retry",
         ""},
        {"plain OK/Cancel",
         DialogKind::Plain,
         buttons::kOkCancel,
         QMessageBox::NoIcon,
         {"OK", "Cancel"},
         "OK",
         "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With B::None and an empty caption, the box takes Resolve's default button and the kind's
        // caption. The two-line text must pass through unchanged.
        auto box = BuildMessageBox(MessageBoxRequest{c.kind, {}, "line 1\nline 2", c.buttons, B::None});
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->windowTitle(), DialogKindCaption(c.kind));
        EXPECT_EQ(box->text(), "line 1\nline 2");
        EXPECT_EQ(ButtonNames(*box), c.names);
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->objectName(), c.defaultName);
        if (c.escapeName.isEmpty()) {
            EXPECT_EQ(box->escapeButton(), nullptr);
        } else {
            ASSERT_NE(box->escapeButton(), nullptr);
            EXPECT_EQ(box->escapeButton()->objectName(), c.escapeName);
        }
        // ButtonOf maps a Qt button back to its DialogButton, so each button's text must equal the
        // current dialog text for that button.
        for (QAbstractButton* b : box->buttons()) EXPECT_EQ(b->text(), DialogButtonText(ButtonOf(b)));
    }
}

TEST(QtDialogsBuild, ButtonsShowTheCurrentDialogTexts) {
    // The text is replaced before the box is built and reset before the checks. The button still
    // shows "Ignorer", so texts are taken when the box is built. The reset also leaves the shared
    // texts at their defaults for later tests.
    SetDialogText("SMsgDlgIgnore", QString::fromUtf8("Ignorer"));
    auto box =
        BuildMessageBox(MessageBoxRequest{DialogKind::Error, "Own", "t", buttons::kAbortIgnore, B::None});
    ResetDialogTexts();
    EXPECT_EQ(box->windowTitle(), "Own");
    EXPECT_EQ(box->findChild<QPushButton*>("Ignore")->text(), "Ignorer");
    EXPECT_EQ(box->findChild<QPushButton*>("Abort")->text(), "Abort");
}

TEST(QtDialogsBuild, InputBoxShowsCaptionPromptAndDefault) {
    auto dlg = BuildInputBox(InputBoxRequest{"Enter caption", "Name:", "old"});
    EXPECT_EQ(dlg->windowTitle(), "Enter caption");
    EXPECT_EQ(dlg->labelText(), "Name:");
    EXPECT_EQ(dlg->textValue(), "old");
}

// Clicks a button of the next modal box as soon as its event loop runs.
void ClickInModalBox(const QString& buttonName) {
    // A zero-time timer fires only from a running event loop, and the first loop to run here is
    // the modal box's own. That is why this must be called just before the blocking MessageDlg.
    QTimer::singleShot(0, [buttonName] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        auto* button = modal->findChild<QPushButton*>(buttonName);
        ASSERT_NE(button, nullptr);
        button->click();
    });
}

TEST(QtDialogsRun, ReturnsThePressedButton) {
    QtDialogs dialogs;
    ClickInModalBox("Ignore");
    EXPECT_EQ(dialogs.MessageDlg("write error", DialogKind::Error, buttons::kAbortIgnore), B::Ignore);
}

void PressEscape(QWidget* w) {
    // sendEvent delivers the key press at once, without passing through the event queue.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST(QtDialogsRun, EscapeAnswersWithTheEscapeButtonOnlyWhereTheBoxHasOne) {
    QtDialogs dialogs;
    // Yes/No/Cancel has Cancel as its escape button, so Escape answers Cancel.
    QTimer::singleShot(0, [] { PressEscape(QApplication::activeModalWidget()); });
    EXPECT_EQ(dialogs.MessageDlg("Close ?", DialogKind::Confirmation, buttons::kYesNoCancel), B::Cancel);

    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        PressEscape(modal);
        // Abort/Ignore has no escape button, so Escape leaves the box open. The lambda must click
        // Abort itself, or MessageDlg would not return.
        EXPECT_TRUE(modal->isVisible());  // Abort/Ignore cannot be escaped
        modal->findChild<QPushButton*>("Abort")->click();
    });
    EXPECT_EQ(dialogs.MessageDlg("write error", DialogKind::Error, buttons::kAbortIgnore), B::Abort);
}

TEST(QtDialogsRun, InputBoxGivesTheTextOrNothingOnCancel) {
    QtDialogs dialogs;
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->setTextValue("typed");
        dlg->accept();
    });
    EXPECT_EQ(dialogs.InputQuery({"c", "p", "d"}), std::optional<QString>("typed"));
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // Once rejected, InputBox returns its default text "d" rather than nothing.
        dlg->reject();
    });
    EXPECT_EQ(dialogs.InputBox("c", "p", "d"), "d");
}

TEST(QtDialogsBuild, SaveDialogShowsTheRequest) {
    QTemporaryDir dir;
    FileDialogRequest request;
    request.title = "Save file";
    request.folder = dir.path();
    request.filter = "lim|*.lim|All|*.*";
    request.defaultExtension = "lim";
    request.fileName = "limit1.lim";
    request.overwritePrompt = true;
    // true builds a save dialog. false builds an open dialog that accepts only an existing file.
    auto dlg = BuildFileDialog(request, true);
    EXPECT_EQ(dlg->objectName(), "SaveDialog");
    EXPECT_EQ(dlg->windowTitle(), "Save file");
    EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
    // Folders are compared by canonical path, so a link in the temporary folder's path cannot make
    // one folder look like two.
    EXPECT_EQ(QDir(dlg->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(dlg->nameFilters(), (QStringList{"lim (*.lim)", "All (*.*)"}));
    // With no filterIndex, the first filter is selected. overwritePrompt leaves
    // DontConfirmOverwrite off, so the dialog asks before replacing a file.
    EXPECT_EQ(dlg->selectedNameFilter(), "lim (*.lim)");
    EXPECT_EQ(dlg->defaultSuffix(), "lim");
    EXPECT_FALSE(dlg->testOption(QFileDialog::DontConfirmOverwrite));

    FileDialogRequest openRequest;
    openRequest.title = "Load CSV";
    openRequest.folder = dir.path();
    openRequest.filter = "csv|*.csv|txt|*.txt";
    // filterIndex 2 selects the second of the two filters, so the index counts from 1.
    openRequest.filterIndex = 2;
    auto open = BuildFileDialog(openRequest, false);
    EXPECT_EQ(open->objectName(), "OpenDialog");
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open->selectedNameFilter(), "txt (*.txt)");
}

TEST(QtDialogsRun, SaveDialogGivesThePathWithTheDefaultExtensionOrNothingOnCancel) {
    QTemporaryDir dir;
    QtDialogs dialogs;
    FileDialogRequest request;
    request.title = "Save file";
    request.folder = dir.path();
    request.filter = "cac|*.cac";
    request.defaultExtension = "cac";
    request.overwritePrompt = true;
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // The name is given without an extension, and the default suffix from defaultExtension
        // turns "cable2" into "cable2.cac".
        dlg->selectFile("cable2");
        static_cast<QDialog*>(dlg)->accept();
    });
    const std::optional<QString> chosen = dialogs.SaveFileName(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QFileInfo(*chosen).fileName(), "cable2.cac");
    EXPECT_EQ(QFileInfo(*chosen).dir().canonicalPath(), QDir(dir.path()).canonicalPath());

    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->reject();
    });
    EXPECT_EQ(dialogs.SaveFileName(request), std::nullopt);
}

TEST(QtDialogsRun, FolderDialogGivesTheChosenFolderOrNothingOnCancel) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("results"));
    QtDialogs dialogs;
    FileDialogRequest request;
    request.title = "Select Dir";
    request.folder = dir.path();
    auto built = BuildFolderDialog(request);
    EXPECT_EQ(built->objectName(), "FolderDialog");
    EXPECT_EQ(built->windowTitle(), "Select Dir");
    EXPECT_EQ(built->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(QDir(built->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());

    QTimer::singleShot(0, [&dir] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // Selecting the "results" folder and accepting returns its path, compared by canonical
        // path as above.
        dlg->selectFile(dir.filePath("results"));
        static_cast<QDialog*>(dlg)->accept();
    });
    const std::optional<QString> chosen = dialogs.SelectFolder(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QDir(*chosen).canonicalPath(), QDir(dir.filePath("results")).canonicalPath());

    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->reject();
    });
    EXPECT_EQ(dialogs.SelectFolder(request), std::nullopt);
}

// The loop runs the same steps with homeKeyOnSelection on and off, so the only difference is the
// aid.
TEST(QtDialogsBuild, TheHomeAidMovesTheFocusedFieldToItsStartOnceOnTheFirstSelectionChange) {
    QTemporaryDir dir;
    for (const bool aid : {true, false}) {
        FileDialogRequest request;
        request.folder = dir.path();
        request.fileName = "a-long-project-name-that-does-not-fit.prj";
        request.homeKeyOnSelection = aid;
        auto dlg = BuildFileDialog(request, false);
        // The widget-based dialog is forced, so its file name field exists as a QLineEdit named
        // "fileNameEdit".
        dlg->setOption(QFileDialog::DontUseNativeDialog, true);
        auto* field = dlg->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->setText(request.fileName);
        // end(false) puts the cursor after the long name without selecting anything.
        field->end(false);
        // Emitting currentChanged by hand acts as the first selection change. With the aid the
        // cursor goes to 0; without it the cursor stays at the end.
        emit dlg->currentChanged(dir.filePath("x.prj"));
        EXPECT_EQ(field->cursorPosition(), aid ? 0 : int(request.fileName.size())) << aid;
        // Only the first change: the user's own typing is left alone afterwards.
        field->end(false);
        emit dlg->currentChanged(dir.filePath("y.prj"));
        EXPECT_EQ(field->cursorPosition(), int(request.fileName.size())) << aid;
    }
}

}  // namespace
}  // namespace quorvel
