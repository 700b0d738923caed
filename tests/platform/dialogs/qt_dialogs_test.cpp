#include "platform/dialogs/ui/qt_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using B = DialogButton;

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
        for (QAbstractButton* b : box->buttons()) EXPECT_EQ(b->text(), DialogButtonText(ButtonOf(b)));
    }
}

TEST(QtDialogsBuild, ButtonsShowTheCurrentDialogTexts) {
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
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST(QtDialogsRun, EscapeAnswersWithTheEscapeButtonOnlyWhereTheBoxHasOne) {
    QtDialogs dialogs;
    QTimer::singleShot(0, [] { PressEscape(QApplication::activeModalWidget()); });
    EXPECT_EQ(dialogs.MessageDlg("Close ?", DialogKind::Confirmation, buttons::kYesNoCancel), B::Cancel);

    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        PressEscape(modal);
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
        dlg->reject();
    });
    EXPECT_EQ(dialogs.InputBox("c", "p", "d"), "d");
}

}  // namespace
}  // namespace quorvel
