// quorvel_strings: the developer's command for the translation table (docs/language.md). It
// starts the program's windows as for a new user, in a temporary data root, without showing them,
// and compares what the Logger's "Create" makes of them (less the rows the shipped table leaves
// out on purpose: RowsLeftOut and the catalogue entries that stay English) with a table file.
//
//   quorvel_strings missing [TABLE]   rows of the current windows that TABLE lacks (exit 1 if any)
//   quorvel_strings update [TABLE]    TABLE rebuilt from the windows, translations kept
//   quorvel_strings create OUT        the English template of those rows alone
//   quorvel_strings shot LANG PNG     the main window after a language, as a screenshot (X only)
//
// TABLE defaults to resources/app_string.csv of the source tree. For "shot", LANG is "CN" or "EN"
// (chosen in the language box after the first show) or "DE", "IT", "FR" (stored before the start).

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>

#include <clocale>
#include <cstdio>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/language_tools.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/utils_waits.h"

using namespace quorvel;

namespace {

QTextStream& Out() {
    static QTextStream out(stdout);
    return out;
}
QTextStream& Err() {
    static QTextStream err(stderr);
    return err;
}

int Usage() {
    Err() << "usage: quorvel_strings missing [TABLE] | update [TABLE] | create OUT | shot LANG PNG\n";
    return 2;
}

// The windows of a fresh start in a temporary data root.
struct FreshStart {
    explicit FreshStart(const QByteArray& userSettings = {}) {
        if (!userSettings.isEmpty()) {
            QFile ini(folder.filePath(QStringLiteral("quorvel.ini")));
            if (ini.open(QIODevice::WriteOnly)) ini.write(userSettings);
        }
        windows = CreateAppWindows(app, folder.path() + QLatin1Char('/'), {});
    }
    // The rows the shipped table should have: the template of the windows as they are now.
    QStringList Template() {
        QStringList notes;
        return WithoutRowsLeftOut(windows->language->CreateTemplate(notes, MessageCatalogue::kSize - 1));
    }
    QTemporaryDir folder;
    AppContext app;
    std::unique_ptr<AppWindows> windows;
};

int Missing(const QString& tablePath) {
    const auto table = ReadLanguageTableFile(tablePath);
    if (!table) {
        Err() << "not a translation table: " << tablePath << "\n";
        return 2;
    }
    FreshStart start;
    const QStringList missing = RowsMissingFrom(start.Template(), *table);
    for (const QString& row : missing) Out() << row << "\n";
    Err() << missing.size() << " rows missing from " << tablePath << "\n";
    return missing.isEmpty() ? 0 : 1;
}

int Update(const QString& tablePath) {
    const auto table = ReadLanguageTableFile(tablePath);
    if (!table) {
        Err() << "not a translation table: " << tablePath << "\n";
        return 2;
    }
    FreshStart start;
    const QStringList rows = start.Template();
    const QStringList merged = MergeLanguageRows(rows, *table);
    // Rows new to the table or whose English text changed: they carry the English text only.
    for (qsizetype i = 1; i < merged.size(); ++i)
        if (!table->contains(merged[i])) Out() << "new: " << merged[i] << "\n";
    for (const QString& old : RowsMissingFrom(*table, rows)) Out() << "dropped: " << old << "\n";
    if (!WriteLanguageTable(tablePath, merged)) {
        Err() << "could not write " << tablePath << "\n";
        return 2;
    }
    return 0;
}

int Create(const QString& outPath) {
    FreshStart start;
    return WriteLanguageTable(outPath, start.Template()) ? 0 : 2;
}

int Shot(const QString& language, const QString& pngPath) {
    const bool stored = language != QLatin1String("CN") && language != QLatin1String("EN");
    FreshStart start(stored ? "[Option]\r\nLanguage=" + language.toLatin1() + "\r\n" : QByteArray());
    MainWindow& main = *start.windows->mainWindow;
    main.OnTimer1Tick();  // the first tick applies a stored language and shows the window
    main.move(0, 0);
    if (!stored) {
        // As chosen in the language box: CN, then (for EN) back to EN.
        QComboBox* box = main.Controls().languageBox;
        for (int index : language == QLatin1String("CN") ? QList<int>{1} : QList<int>{1, 0}) {
            box->setCurrentIndex(index);
            emit box->activated(index);
        }
    }
    if (QAction* mode = main.MenuAction(QStringLiteral("Mode1"));
        mode != nullptr && mode->menu() != nullptr) {
        const QRect entry = main.menuBar()->actionGeometry(mode);
        mode->menu()->popup(main.menuBar()->mapToGlobal(entry.bottomLeft()));
    }
    for (int i = 0; i < 20; ++i) DelayMs(50, true);
    const QRect area = main.frameGeometry();
    const QPixmap screen =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return screen.save(pngPath) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool shot = argc > 1 && QByteArray(argv[1]) == "shot";
    if (!shot && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList args = qtApp.arguments().mid(1);
    const QString defaultTable = QStringLiteral(QV_SOURCE_DIR "/resources/app_string.csv");
    if (args.isEmpty()) return Usage();
    const QString command = args[0];
    if (command == QLatin1String("missing")) return Missing(args.value(1, defaultTable));
    if (command == QLatin1String("update")) return Update(args.value(1, defaultTable));
    if (command == QLatin1String("create") && args.size() == 2) return Create(args[1]);
    if (command == QLatin1String("shot") && args.size() == 3) return Shot(args[1], args[2]);
    return Usage();
}
