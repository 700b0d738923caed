// Shared set-up of the data-file tests: a temporary program folder with a "src" data folder,
// files written as bytes, the environment with its own message panel, scripted boxes and a
// fixed clock.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

#include <gtest/gtest.h>

#include "core/data_paths.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "datafiles/data_file_env.h"
#include "datafiles/table_document.h"
#include "platform/dialogs/scripted_dialogs.h"

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace quorvel {

class DataFileTest : public ::testing::Test {
  protected:
    DataFileTest() : env(catalogue) {
        env.SetFolders(BuildDataPaths(dir.path(), dir.path()));
        env.Messages = &panel;
        env.Prompts = &boxes;
        env.Now = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); };
        QDir(dir.path()).mkpath(QStringLiteral("src/comp/others"));
        QDir(dir.path()).mkpath(QStringLiteral("src/comp/amplifiers"));
        QDir(dir.path()).mkpath(QStringLiteral("src/comp/antennas"));
        QDir(dir.path()).mkpath(QStringLiteral("src/comp/lisn"));
    }

    // A path below the program folder.
    QString Path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }

    void Put(const QString& relative, const QByteArray& bytes) const {
        const QString path = Path(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Get(const QString& relative) const {
        QFile f(Path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // The panel's lines as "colour:text".
    QStringList Lines() const {
        QStringList lines;
        for (const MessageLine& l : panel.Lines())
            lines << QString::number(l.colour) + QLatin1Char(':') + l.text;
        return lines;
    }

    // The grid's data rows (1 .. RowCount-1) as "col0|col1|col2...".
    static QStringList Rows(const TableDocument& t, int columns = 3) {
        QStringList rows;
        for (int r = 1; r < t.RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c) cells << t.Cell(c, r);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    QTemporaryDir dir;
    MessageCatalogue catalogue;
    MessagePanel panel;
    ScriptedDialogs boxes;
    DataFileEnv env;
};

// CR LF line ends for fixture text written with "\n".
inline QByteArray CrLf(QByteArray text) {
    return text.replace("\n", "\r\n");
}

}  // namespace quorvel
