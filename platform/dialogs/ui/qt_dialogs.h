#pragma once

// QtDialogs: the Dialogs service over QMessageBox and QInputDialog. The boxes are modal, parented
// to the active window (centred on it, or on the screen when there is none).

#include "platform/dialogs/dialogs.h"

#include <memory>

class QAbstractButton;
class QFileDialog;
class QInputDialog;
class QMessageBox;
class QWidget;

namespace quorvel {

class QtDialogs : public Dialogs {
  public:
    DialogButton Ask(const MessageBoxRequest& request) override;
    std::optional<QString> InputQuery(const InputBoxRequest& request) override;
    std::optional<QString> OpenFileName(const FileDialogRequest& request) override;
    std::optional<QString> SaveFileName(const FileDialogRequest& request) override;
    std::optional<QString> SelectFolder(const FileDialogRequest& request) override;
};

// The box as Ask shows it: icon, caption, text, one button per entry in order, each named by
// DialogButtonName() and labelled with DialogButtonText(), default and escape buttons set.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request, QWidget* parent = nullptr);
// The DialogButton a button of such a box stands for (None for anything else).
DialogButton ButtonOf(const QAbstractButton* button);

std::unique_ptr<QInputDialog> BuildInputBox(const InputBoxRequest& request, QWidget* parent = nullptr);

// The open (save false) or save dialog as the two requests show it: title, folder, name filters
// with the request's pair selected, default suffix, proposed name, overwrite question.
std::unique_ptr<QFileDialog> BuildFileDialog(const FileDialogRequest& request, bool save,
                                             QWidget* parent = nullptr);
// The folder dialog: title and start folder of the request, existing folders only.
std::unique_ptr<QFileDialog> BuildFolderDialog(const FileDialogRequest& request, QWidget* parent = nullptr);

}  // namespace quorvel
