/*
 * Implements the Dialogs service with modal Qt widgets. Each Build function turns a request into a
 * configured QMessageBox, QInputDialog or QFileDialog, and the QtDialogs methods parent it to the
 * active window, run it with exec and translate the outcome back. Message boxes tag every button
 * with its DialogButton in a dynamic property, which ButtonOf reads back after the box closes.
 * File dialogs return the first selected path; cancelling, or accepting with nothing selected,
 * gives nothing.
 */
#include "platform/dialogs/ui/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace quorvel {

namespace {

// Dynamic property name under which each message-box button carries its DialogButton as an int;
// BuildMessageBox writes it and ButtonOf reads it.
constexpr const char* kButtonProperty = "quorvelDialogButton";

// Plain has no matching icon and falls through to NoIcon after the switch.
QMessageBox::Icon IconOf(DialogKind kind) {
    switch (kind) {
        case DialogKind::Information:
            return QMessageBox::Information;
        case DialogKind::Warning:
            return QMessageBox::Warning;
        case DialogKind::Error:
            return QMessageBox::Critical;
        case DialogKind::Confirmation:
            return QMessageBox::Question;
        case DialogKind::Plain:
            break;
    }
    return QMessageBox::NoIcon;
}

// One role for all buttons keeps them in the given order on every platform layout, and keeps Qt
// from choosing an escape button of its own (an Abort, say) where the box is meant to have none;
// the escape button is set explicitly.
QMessageBox::ButtonRole RoleOf(DialogButton b) {
    return b == DialogButton::Help ? QMessageBox::HelpRole : QMessageBox::ActionRole;
}

}  // namespace

// Resolve fills in caption, default and escape button before any widget exists, so this box and
// ScriptedDialogs work from the same values.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request, QWidget* parent) {
    const ResolvedMessageBox box = Resolve(request);
    auto mb = std::make_unique<QMessageBox>(parent);
    mb->setObjectName(QStringLiteral("MessageBox"));
    mb->setIcon(IconOf(box.kind));
    mb->setWindowTitle(box.caption);
    mb->setText(box.text);
    // Plain text format shows text containing tags literally instead of interpreting it as rich
    // text.
    mb->setTextFormat(Qt::PlainText);
    mb->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (DialogButton b : box.buttons) {
        QPushButton* pb = mb->addButton(DialogButtonText(b), RoleOf(b));
        pb->setObjectName(DialogButtonName(b));
        pb->setProperty(kButtonProperty, static_cast<int>(b));
        // Default and escape are matched while buttons are added; when escapeButton is None, no
        // escape button is set here.
        if (b == box.defaultButton) mb->setDefaultButton(pb);
        if (b == box.escapeButton) mb->setEscapeButton(pb);
    }
    return mb;
}

// A null pointer (no button clicked) and a button without the property both map to None.
DialogButton ButtonOf(const QAbstractButton* button) {
    if (!button) return DialogButton::None;
    const QVariant v = button->property(kButtonProperty);
    return v.isValid() ? static_cast<DialogButton>(v.toInt()) : DialogButton::None;
}

std::unique_ptr<QInputDialog> BuildInputBox(const InputBoxRequest& request, QWidget* parent) {
    auto dlg = std::make_unique<QInputDialog>(parent);
    dlg->setObjectName(QStringLiteral("InputBox"));
    dlg->setInputMode(QInputDialog::TextInput);
    dlg->setWindowTitle(request.caption);
    dlg->setLabelText(request.prompt);
    dlg->setTextValue(request.defaultText);
    // Labels come from the process-wide dialog texts, so replacements made with SetDialogText
    // apply to the input box too.
    dlg->setOkButtonText(DialogButtonText(DialogButton::Ok));
    dlg->setCancelButtonText(DialogButtonText(DialogButton::Cancel));
    return dlg;
}

std::unique_ptr<QFileDialog> BuildFileDialog(const FileDialogRequest& request, bool save, QWidget* parent) {
    auto dlg = std::make_unique<QFileDialog>(parent, request.title, request.folder);
    dlg->setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dlg->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = FileDialogNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dlg->setNameFilters(filters);
        // filterIndex is counted from 1, hence filters[index - 1]; an out-of-range value, such as
        // 3 with two pairs, falls back to the first filter.
        const int index =
            request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex : 1;
        dlg->selectNameFilter(filters[index - 1]);
    }
    dlg->setDefaultSuffix(request.defaultExtension);
    // The overwrite question stays on only for a save dialog whose request asks for it; every
    // other case sets DontConfirmOverwrite.
    dlg->setOption(QFileDialog::DontConfirmOverwrite, !(save && request.overwritePrompt));
    if (!request.fileName.isEmpty()) dlg->selectFile(request.fileName);
    if (request.homeKeyOnSelection) {
        QFileDialog* dialog = dlg.get();
        // The flag is shared with the lambda so Home is sent only on the first currentChanged, and
        // later changes return at once. The dialog is the connection's context, so the connection
        // ends with it.
        auto pending = std::make_shared<bool>(true);
        QObject::connect(dialog, &QFileDialog::currentChanged, dialog, [dialog, pending] {
            if (!*pending) return;
            *pending = false;
            if (QWidget* focused = dialog->focusWidget()) {
                QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
                // sendEvent delivers the key press synchronously to the focused control; nothing
                // is sent when no widget has focus.
                QCoreApplication::sendEvent(focused, &home);
            }
        });
    }
    return dlg;
}

// Only the request's title and folder are used; filter, name and extension are ignored.
std::unique_ptr<QFileDialog> BuildFolderDialog(const FileDialogRequest& request, QWidget* parent) {
    auto dlg = std::make_unique<QFileDialog>(parent, request.title, request.folder);
    dlg->setObjectName(QStringLiteral("FolderDialog"));
    dlg->setAcceptMode(QFileDialog::AcceptOpen);
    dlg->setFileMode(QFileDialog::Directory);
    dlg->setOption(QFileDialog::ShowDirsOnly, true);
    return dlg;
}

namespace {

std::optional<QString> RunFileDialog(const FileDialogRequest& request, bool save) {
    // activeWindow may be null, in which case the dialog has no parent.
    auto dlg = BuildFileDialog(request, save, QApplication::activeWindow());
    // An accepted dialog with an empty selection counts as cancelled.
    if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return std::nullopt;
    return dlg->selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtDialogs::OpenFileName(const FileDialogRequest& request) {
    return RunFileDialog(request, false);
}

std::optional<QString> QtDialogs::SaveFileName(const FileDialogRequest& request) {
    return RunFileDialog(request, true);
}

std::optional<QString> QtDialogs::SelectFolder(const FileDialogRequest& request) {
    auto dlg = BuildFolderDialog(request, QApplication::activeWindow());
    if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return std::nullopt;
    return dlg->selectedFiles().constFirst();
}

DialogButton QtDialogs::Ask(const MessageBoxRequest& request) {
    auto box = BuildMessageBox(request, QApplication::activeWindow());
    box->exec();
    // clickedButton is read after exec returns; if the box closed without a click, ButtonOf gives
    // None and the escape button is taken from a second Resolve, which may itself be None.
    const DialogButton pressed = ButtonOf(box->clickedButton());
    // Closed some other way (the window closed under it): the escape answer, as Esc would give.
    return pressed != DialogButton::None ? pressed : Resolve(request).escapeButton;
}

std::optional<QString> QtDialogs::InputQuery(const InputBoxRequest& request) {
    auto dlg = BuildInputBox(request, QApplication::activeWindow());
    // A rejected dialog gives nothing; an accepted one returns the edited text, which may be
    // empty.
    if (dlg->exec() != QDialog::Accepted) return std::nullopt;
    return dlg->textValue();
}

}  // namespace quorvel
