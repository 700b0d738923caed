#pragma once

// The Logger window (Form2): the developer's panel for the translation table (create the English
// template, merge a reference table's translations into it, copy it to the reference and to the
// resource folder), the language buttons, a dialog-text test and a few file chores. Only the
// main window's "Show Log" button opens it, and that button shows only in developer mode, which
// this program never sets. The table itself belongs to the language engine.

#include <QWidget>

#include "core/ui/main_window_frame.h"
#include "core/wired.h"

class QListWidget;
class QLineEdit;
class QPlainTextEdit;

namespace quorvel {

struct CoreContext;
class WindowLanguageEngine;

class LoggerWindow : public QWidget {
    Q_OBJECT
  public:
    LoggerWindow(CoreContext& ctx, WindowLanguageEngine& engine, QWidget* parent = nullptr);

    // The windows "show bmp form" opens; not owned, nullptr puts the default back.
    void SetWindows(FrameWindows* windows) { windows_.Set(windows); }

    // "Create Strings csv file": a fresh app_string.csv beside the program, English column only;
    // refused unless the language setting is "EN".
    void CreateStringsFile();
    // "Merge": the translations of app_string_ref.csv into app_string.csv.
    void MergeStringsFiles();
    // "Create new ref file": app_string.csv over app_string_ref.csv, after confirmation.
    void CreateReferenceFile();
    // "Update resources": app_string.csv over res/app_string.csv, after confirmation.
    void UpdateResources();
    // The language buttons: apply the column and set the language setting (not stored).
    void ChooseLanguage(int column, const QString& code);
    // "Change RCstring": the standard dialog texts and the clipboard's error text in Croatian, a
    // test of the dialog-text patching.
    void ChangeDialogTexts();
    // "Del .\res\src_vosk": deletes that folder beside the program after confirmation.
    void DeleteReceiverFiles();
    // "----Do all----": of the receiver-file chores only the deletion and the selections act.
    void DoAllReceiverChores();

  private:
    void AddLine(const QString& line);
    QString ProgramFile(const QString& name) const;
    // The tools' files beside the program are written without a dialog: never through a link out
    // of the program folder, to nothing or in a loop. False for such a path, with red line 372
    // naming the path and the link.
    bool MayWriteProgramFile(const QString& path);
    bool Confirm(const QString& question, bool abortButton);

    CoreContext& ctx_;
    WindowLanguageEngine& engine_;
    Wired<FrameWindows, NoFrameWindows> windows_;
    QPlainTextEdit* memo_;    // Memo1
    QListWidget* fileList_;   // FileListBox1
    QLineEdit* versionEdit_;  // Edit2
};

}  // namespace quorvel
