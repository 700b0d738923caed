/*
 * Reads and writes LISN and probe correction tables together with their I2E length and distance.
 * LoadLscFile lets BeginTableRead open the file and reads [General]. It then reads both I2E keys
 * through ReadI2EValue, which fills one TableDocument value and its box, and finally the [Data]
 * runs. SaveLscFile normalises the two boxes, writes them beside the frequency and level columns,
 * and leaves the result to the writer's Finish.
 */
#include "datafiles/lsc_files.h"

#include <QDir>

#include "core/decimal_separator.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "datafiles/data_file_env.h"
#include "datafiles/table_document.h"
#include "datafiles/table_file_io.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

const QString kLength = QStringLiteral("Length");
const QString kDistance = QStringLiteral("Distance");
const QString kNone = QStringLiteral("none");

// Serves both the file text and the boxes, always with '.' as the separator.
QString ShortestForm(double value) {
    return FormatGeneral(value, 15, QLatin1Char('.'));
}

// Describes one I2E key and where its result goes. The member pointers let a single reader fill
// either I2ELength/Edit6 or I2EDistance/Edit7. key is a reference, so it must name a string that
// outlives the call, as kLength and kDistance do.
struct I2EKey {
    const QString& key;
    int errorText;
    bool blankAfterError;  // the length's box text follows its message directly
    int lineText;
    double TableDocument::*value;
    QString TableDocument::*box;
};

void ReadI2EValue(TableDocument& table, const DataFileEnv& env, const IniFile& ini, const I2EKey& k) {
    const QString text = ini.ReadString(kI2ESection, k.key, QStringLiteral("0"));
    // The value is cleared first, so a missing key (read as "0"), "0", "none", an empty text and
    // an unparsable text all end as 0.0.
    table.*k.value = 0.0;
    if (!text.isEmpty() && text != QLatin1String("0") && text != kNone) {
        if (const std::optional<double> v = ParsePlainReal(text)) {
            table.*k.value = *v;
        } else {
            env.AddMessage(kMessageRed, env.Text(k.errorText));
            env.Boxes().MessageDlg(
                env.Text(k.errorText) + (k.blankAfterError ? QStringLiteral(" ") : QString()) + text,
                DialogKind::Error, buttons::kOk);
        }
    }
    const double value = table.*k.value;
    // Zero shows as "none" in the box, but the message line always shows the number. For example,
    // "2.5" gives the box "2.5" and a line ending in "2.5m".
    table.*k.box = value == 0.0 ? kNone : ShortestForm(value);
    env.AddMessage(kMessageBlack,
                   env.Text(k.lineText) + QLatin1Char(' ') + ShortestForm(value) + QLatin1Char('m'));
}

// The box text with "," as "." (put back into the box), as the file stores it: the number in
// shortest form, or "none" when the text is no number.
QString I2EValueToWrite(QString& box) {
    // The box itself is changed, so after a save it shows "." even where the number was typed with
    // ",".
    box.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<double> v = ParsePlainReal(box);
    return v ? ShortestForm(*v) : kNone;
}

}  // namespace

bool LoadLscFile(TableDocument& table, const DataFileEnv& env, const QString& path, QChar ask) {
    const std::unique_ptr<IniFile> ini = BeginTableRead(table, env, path, ask, datafile_text::kLoadLsc);
    if (!ini) return false;
    const bool focus = ask == QLatin1Char('y');
    env.AddMessage(kMessageBlack, env.Text(datafile_text::kLoadLsc));
    ReadGeneralSection(table, *ini, path, true);
    SetDecimalSeparator(QLatin1Char('.'));
    ReadI2EValue(table, env, *ini,
                 {kLength, datafile_text::kI2ELengthError, false, datafile_text::kI2ELength,
                  &TableDocument::I2ELength, &TableDocument::Edit6});
    ReadI2EValue(table, env, *ini,
                 {kDistance, datafile_text::kI2EDistanceError, true, datafile_text::kI2EDistance,
                  &TableDocument::I2EDistance, &TableDocument::Edit7});
    const SectionSnapshot data(*ini, table_file::kData);
    ReadTableRuns(table, data, focus, false, false);
    return true;
}

bool SaveLscFile(TableDocument& table, const DataFileEnv& env) {
    const std::optional<TableSaveStart> save = BeginTableSave(
        table, env, {env.LisnFolder, QStringLiteral("lsc|*.lsc"), QStringLiteral("lsc"), table_file::kFreq});
    if (!save) return false;
    TableFileWriter writer(*save);
    writer.WriteHeader(env, table.CheckBox2);
    const QString length = I2EValueToWrite(table.Edit6);
    const QString distance = I2EValueToWrite(table.Edit7);
    SetDecimalSeparator(QLatin1Char('.'));
    writer.Write(kI2ESection, kLength, length);
    writer.Write(kI2ESection, kDistance, distance);
    // Covers rows 1 to lastRow as BeginTableSave settled them. Column 1 goes under the frequency
    // key and column 2 under the level key, each numbered by its row.
    for (int row = 1; row <= save->lastRow; ++row) {
        writer.Write(table_file::kData, table_file::kFreq + QString::number(row), table.Cell(1, row));
        writer.Write(table_file::kData, table_file::kLev + QString::number(row), table.Cell(2, row));
    }
    return writer.Finish(env);
}

}  // namespace quorvel
