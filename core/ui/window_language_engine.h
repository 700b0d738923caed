#pragma once

// The language engine: applies one column of the translation table (core/language_table.h) to
// every window that exists, in creation order, to the message catalogue and to the standard
// dialog texts, then reads the translated grid keys back into the CoreContext's row keys. It
// also builds the English template of the table from the windows (the Logger's "Create").
//
// Windows and their controls are found by objectName. A window's rows carry its name in Form; a
// frame inside it (Frame141) and the mode windows that live inside the main window (Form26,
// Form28, Form31) have rows of their own, so the walk of a window stops at them. Which rows
// apply to which kind of control, and the first- and last-match rules: docs/language.md.

#include <QList>
#include <QStringList>

#include "core/language_engine.h"
#include "core/language_table.h"
#include "core/wired.h"

class QMenuBar;
class QWidget;

namespace quorvel {

struct CoreContext;

// The program's windows in creation order, the main window first. The composition root, which
// makes them, implements it; the default knows no window.
class LanguageWindows {
  public:
    virtual ~LanguageWindows() = default;
    virtual QList<QWidget*> WindowsInOrder() = 0;
};

class NoLanguageWindows : public LanguageWindows {
  public:
    QList<QWidget*> WindowsInOrder() override { return {}; }
};

class WindowLanguageEngine : public LanguageEngine {
  public:
    // The table is looked for in ctx.paths.ProgramFolder; the translated keys go to ctx.rowKeys.
    explicit WindowLanguageEngine(CoreContext& ctx);

    // Not owned; nullptr puts the default back.
    void SetWindows(LanguageWindows* windows) { windows_.Set(windows); }

    // Column 2 English, 3 Chinese, 4 German, 5 Italian, 6 French. The table is "app_string.csv"
    // beside the program, else the built-in one (LoadLanguageTable); each application that takes
    // the file as missing names it with red line 403 and why, but for the first when the start
    // named it for the same reason. With no table nothing changes.
    void ApplyLanguage(int column) override;
    // The component rows of one window or frame.
    void ApplyLanguageToComponents(int column, QWidget* owner);
    // Reads the keys of the grids looked up by key back into the row keys; warns about equal
    // neighbours.
    void RefreshRowKeys();

    // The rows of the last application (or of the last template built).
    const LanguageTable& Table() const { return languageTable_; }
    // The dialog texts of the applied language, kept until the next application.
    const QStringList& DialogTextKeep() const { return dialogTextKeep_; }

    // The English template of the table: the header; for every window but the Logger and the
    // installer window, its caption row (not the main window's) and its components' rows; a
    // "GP-String" row for each non-empty catalogue entry up to lastCatalogueNumber; the
    // "DLG-String" rows. Labels that are never translated are left out and named in `notes`
    // ("skipping Form6 Label2.Caption"). The rows are kept as the engine's table.
    QStringList CreateTemplate(QStringList& notes, int lastCatalogueNumber);

  private:
    QList<QWidget*> Windows() const { return windows_->WindowsInOrder(); }
    void ApplyMainMenuRows(int column, QMenuBar& menu);
    void CollectComponentRows(QWidget* owner, QStringList& rows, QStringList& notes);
    void TellTableRefusal(const LanguageTableSource& source);

    CoreContext& ctx_;
    Wired<LanguageWindows, NoLanguageWindows> windows_;
    LanguageTable languageTable_;
    QStringList dialogTextKeep_;
    QString startRefusal_;  // why the start named the table file; cleared at the first application
};

}  // namespace quorvel
