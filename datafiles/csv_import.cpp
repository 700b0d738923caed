#include "datafiles/csv_import.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/decimal_separator.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/utils_waits.h"
#include "datafiles/data_file_env.h"
#include "datafiles/table_document.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/file_read.h"
#include "platform/ini/text_file.h"

namespace quorvel {

namespace {

bool IsBlank(QChar c) {
    return c.unicode() <= 0x20;
}

}  // namespace

QStringList SplitCsvFields(const QString& line) {
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && IsBlank(line[i])) ++i;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && !IsBlank(line[i]) && line[i] != QLatin1Char(';')) ++i;
        fields << line.mid(start, i - start);
        while (i < n && IsBlank(line[i])) ++i;
        if (i < n && line[i] == QLatin1Char(';')) {
            if (i + 1 == n) fields << QString();  // a ";" at the end: an empty last field
            ++i;
            while (i < n && IsBlank(line[i])) ++i;
        }
    }
    return fields;
}

int ImportCsvTable(TableDocument& table, const DataFileEnv& env, const QString& path,
                   CsvImportProgress* progress) {
    env.AddMessage(kMessageBlack, env.Text(csv_text::kReading));
    // Read as every whole text file is, up to the read limit: a FIFO picked in its place would block
    // the open until someone writes into it, and a file larger than any table is refused by its
    // size before a byte is read (1 GB of zeros held the window for seconds).
    const TextFileRead read = ReadTextFile(env.ResolvePath(path));
    const bool noText = read.status == FileReadStatus::Failed && !read.text.isText;
    if (read.status != FileReadStatus::Read && !noText) {
        const QString why = read.status == FileReadStatus::Missing
                                ? QString::fromLocal8Bit(std::strerror(ENOENT))
                                : read.error;
        env.Boxes().MessageDlg(
            env.Text(csv_text::kFileNotOpened) + QLatin1Char(' ') + path + QStringLiteral(": ") + why,
            DialogKind::Error, buttons::kOk);
        return 0;
    }
    const TextBytes& text = read.text;
    // UTF-32 or no text at all: every line would be fields split at NULs, and a bad one would
    // reach the error box with its NULs.
    if (!text.isText) {
        env.Boxes().MessageDlg(env.Text(csv_text::kNotText) + QLatin1Char(' ') + path + QStringLiteral(" (") +
                                   NulCharacterText(text.nulAt) + QLatin1Char(')'),
                               DialogKind::Error, buttons::kOk);
        return 0;
    }
    const QStringList lines = DecodeTextLines(text);

    table.ImportCancelRequested = false;
    table.ClearEditorGrid();
    int p = 1;
    QString previous;
    for (qsizetype i = 1; i < lines.size(); ++i) {  // line 1 is the header
        if (progress) progress->LinesRead(p - 1);
        ProcessMessages();
        if (table.ImportCancelRequested) break;
        QString line = lines[i];
        if (line.isEmpty()) {
            env.AddMessage(kMessageBlack, env.Text(csv_text::kEmptyLine));
            break;
        }
        line.remove(QLatin1Char('"'));
        line.replace(QLatin1Char(','), QLatin1Char('.'));
        const QStringList fields = SplitCsvFields(line);
        const auto bad = [&] {
            env.Boxes().ShowMessage(QStringLiteral("Error in CSV File: ") + line);
            if (progress) progress->LinesRead(p - 1);
            return p - 1;
        };
        if (fields.isEmpty()) return bad();
        const QString& frequency = fields[0];
        if (frequency != previous) {
            // Rows are taken without gaps: a skipped line adds none.
            if (table.RowCount() - 1 < p) table.AddRow();
            table.SetCell(0, p, QStringLiteral("Freq") + QString::number(p));
            table.SetCell(1, p, frequency);
            if (fields.size() < 2) return bad();
            table.SetCell(2, p, fields[1]);
            table.SetCurrentCell(1, p, true);
            ++p;
        } else {
            env.AddMessage(kMessageBlack, env.Text(csv_text::kDoubleFreq) + QLatin1Char(' ') + frequency);
        }
        previous = frequency;
        if (p > 100) {
            table.CheckBox1 = true;
            table.CheckBox1Click();
        }
        if (p > 200)
            table.SpinEdit1 = std::clamp(RoundHalfAway(p / 100.0), TableDocument::kMinReductionStep,
                                         TableDocument::kMaxReductionStep);
    }
    env.AddMessage(kMessageBlack, env.Text(csv_text::kImported) + QLatin1Char(':') + QString::number(p - 1));
    if (progress) progress->LinesRead(p - 1);
    return p - 1;
}

QString AskCsvPath(const DataFileEnv& env) {
    FileDialogRequest request;
    request.title = env.Text(csv_text::kLoadCsv);
    request.folder = QDir(env.ProgramFolder).filePath(QStringLiteral("out"));
    request.filter = QStringLiteral("csv|*.csv");
    request.defaultExtension = QStringLiteral("csv");
    const std::optional<QString> chosen = env.Boxes().OpenFileName(request);
    return chosen ? *chosen : QString();
}

void FormatCsvGrid(TableDocument& table) {
    SetDecimalSeparator(QLatin1Char('.'));
    for (int r = 1; r < table.RowCount(); ++r) {
        for (int c = 1; c <= 2; ++c) {
            const QString text = table.Cell(c, r);
            if (text.isEmpty()) {
                table.SetCell(c, r, QStringLiteral("0"));
                continue;
            }
            const std::optional<double> v = ParsePlainReal(text);
            if (!v) continue;  // no number: left for Verify&Show to mark
            if (c == 1 && std::fabs(*v) < 9.0e18)
                table.SetCell(c, r, QString::number(RoundHalfAway64(*v)));
            else
                table.SetCell(c, r, FormatGeneral(*v, 15, QLatin1Char('.')));
        }
    }
}

}  // namespace quorvel
