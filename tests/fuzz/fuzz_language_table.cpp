// Translation tables (app_string.csv): any bytes are read as the table beside the program and
// applied, in every language column, to a main window with a menu, a project grid, a tab sheet
// and the coverage frame, to a window of its own, to the catalogue and to the dialog texts. A
// table is read at every start, so nothing in it may crash the program; a value list keeps its
// rows, and the keys looked up by name are the keys the grids show.

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/core_context.h"
#include "core/language_table.h"
#include "core/ui/window_language_engine.h"
#include "fuzz_support.h"
#include "measurement/project_grid_rows.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/make_named.h"
#include "platform/widgets/ui/value_list_editor.h"

using namespace quorvel;

namespace {

// The libFuzzer program has no application yet; the windows need one with widgets. The corpus
// replay test already runs one.
void EnsureWidgetApp() {
    if (QCoreApplication::instance() == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "quorvel-fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    fuzz::EnsureApp();
}

struct Windows : LanguageWindows {
    Windows() {
        form1.setObjectName(QStringLiteral("Form1"));
        QMenuBar* bar = form1.menuBar();
        bar->setObjectName(QStringLiteral("MainMenu1"));
        QMenu* file = bar->addMenu(QStringLiteral("File"));
        file->addAction(QStringLiteral("Load Emc Proj"));
        file->addMenu(QStringLiteral("Utilities"))->addAction(QStringLiteral("Export as CSV File"));
        bar->addMenu(QStringLiteral("Device"))->addAction(QStringLiteral("SA USB"));
        auto* central = new QWidget(&form1);
        form1.setCentralWidget(central);
        auto* layout = new QVBoxLayout(central);
        layout->addWidget(MakeNamed<QPushButton>(central, "Button3", QStringLiteral("Undo Zoom")));
        layout->addWidget(MakeNamed<QLabel>(central, "Label1", QStringLiteral("Chart:")));
        layout->addWidget(MakeNamed<QCheckBox>(central, "CheckBox4", QStringLiteral("Set1")));
        auto* tabs = MakeNamed<QTabWidget>(central, "PageControl1");
        tabs->addTab(MakeNamed<QWidget>(nullptr, "TabSheet1"), QStringLiteral("Marker"));
        layout->addWidget(tabs);
        FillProjectGrid(projectRows, FilePickLists{});
        layout->addWidget(MakeNamed<ValueListEditor>(central, "ValueListEditor1", projectRows));
        auto* frame = MakeNamed<QFrame>(central, "Frame141");
        auto* frameLayout = new QVBoxLayout(frame);
        FillCoverageGrid(coverageRows, FilePickLists{});
        frameLayout->addWidget(MakeNamed<ValueListEditor>(frame, "ValueListEditor2", coverageRows));
        frameLayout->addWidget(MakeNamed<LabeledEdit>(frame, "LabeledEdit1", QStringLiteral("UTC")));
        layout->addWidget(frame);
        form21.setObjectName(QStringLiteral("Form21"));
        form21.setWindowTitle(QStringLiteral("Options"));
        MakeNamed<QPushButton>(&form21, "Button1", QStringLiteral("Apply"));
    }
    QList<QWidget*> WindowsInOrder() override { return {&form1, &form21}; }

    QMainWindow form1;
    QWidget form21;
    ValueListModel projectRows;
    ValueListModel coverageRows;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnsureWidgetApp();
    fuzz::ResetMessages();
    fuzz::WriteInput(QStringLiteral("lang/app_string.csv"), data, size);
    ScriptedDialogs boxes;
    const ScopedAppDialogs scoped(boxes);
    CoreContext ctx;
    ctx.paths.ProgramFolder = fuzz::WorkFolder() + QStringLiteral("/lang/");
    Windows windows;
    const int projectRows = windows.projectRows.RowCount();
    const int coverageRows = windows.coverageRows.RowCount();
    WindowLanguageEngine engine(ctx);
    engine.SetWindows(&windows);
    for (int column = kColumnEN; column <= kColumnFR; ++column) {
        engine.ApplyLanguage(column);
        // The table renames rows, never adds or drops one; look-ups by key follow the new keys.
        if (windows.projectRows.RowCount() != projectRows || windows.coverageRows.RowCount() != coverageRows)
            abort();
        if (ctx.rowKeys.Limit1 != windows.projectRows.Key(6) ||
            ctx.rowKeys.FreqA != windows.coverageRows.Key(1))
            abort();
    }
    BuildMessageCatalogue();
    ResetDialogTexts();
    return 0;
}
