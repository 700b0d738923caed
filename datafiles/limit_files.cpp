/*
 * Reads and writes limit files: INI-style files with a General section, numbered Freq and Lev
 * entries in the Data section, and further limit lines in numbered extra sections. LoadLimFile
 * reads the main line into the table, then, by mode, either keeps each extra section's entries in
 * the table's store so that SaveLimFile writes them back unchanged (mode 0), or plots them into
 * one of two groups of chart series (modes 1 and 2). The level unit read from General also resets
 * the chart's unit text, unit boxes and axis title.
 */
#include "datafiles/limit_files.h"

#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "datafiles/data_file_env.h"
#include "datafiles/limit_line_style.h"
#include "datafiles/table_document.h"
#include "datafiles/table_file_io.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"
#include "platform/ini/ini_values.h"

namespace quorvel {

namespace {

const QString kUnits = QStringLiteral("Units");
const QString kCaption = QStringLiteral("Caption");
const QString kColor = QStringLiteral("Color");
const QString kStyle = QStringLiteral("Style");
const QString kBreak = QStringLiteral("Break");
const QString kDefaultCaption = QStringLiteral("dummy");
const QString kDefaultColor = QStringLiteral("clBlack");
const QString kDefaultStyle = QStringLiteral("pssolid");

// Extra sections are named by the prefix and a number from 1 to kExtraLimitLineCount, so the third
// is the prefix followed by "3".
QString ExtraSection(int k) {
    return kExtraLimitSectionPrefix + QString::number(k);
}

void ReportSkippedPoint(const DataFileEnv& env, const QString& fileName, const QString& section,
                        const QString& key, const QString& value) {
    // The red line names the file, section and key with the raw value, as in "<text 371> a.lim
    // [section] Freq4=12,5".
    env.AddMessage(kMessageRed, env.Text(datafile_text::kLimitPointSkipped) + QLatin1Char(' ') + fileName +
                                    QStringLiteral(" [") + section + QStringLiteral("] ") + key +
                                    QLatin1Char('=') + value);
}

}  // namespace

QString LimitUnitsText(const IniFile& ini) {
    const QString units = ini.ReadString(table_file::kGeneral, kUnits, QString());
    // A value decoded as Windows-1252 is turned back into its bytes and read as UTF-8: a µ stored
    // as UTF-8 bytes then shows as µ, while bytes that are not UTF-8 become replacement
    // characters.
    if (ini.ValueEncoding(table_file::kGeneral, kUnits) == IniTextEncoding::Windows1252)
        return QString::fromUtf8(ini::EncodeWindows1252(units));
    return units;
}

void ResetLevelUnitDisplay(ChartDisplayState& display, ChartAxis& leftAxis, const QString& unitsText) {
    // An empty unit falls back to the default limit units for the axis title; the chart unit text
    // starts as dBµV with the boxes visible, changed below only for the four known words.
    const QString units = unitsText.isEmpty() ? kDefaultLimitUnits : unitsText;
    leftAxis.SetTitle(units);

    display.ChartUnitText = QStringLiteral(u"dB\u00B5V");
    display.UnitBoxesVisible = true;
    display.ChartUnitOffset = 0.0;
    // The dBpW and dBm handlers are held off while their boxes are unticked; the dBuV box keeps
    // its handler, which runs only when that box becomes ticked now.
    const bool dbuvWasTicked = display.CheckBox29;
    display.CheckBox30 = false;
    display.CheckBox31 = false;
    if (dbuvWasTicked)
        display.CheckBox29 = true;
    else
        TickLevelUnitBox(display, leftAxis, LevelUnitBox::Dbuv);

    struct UnitWord {
        const char16_t* u;
        const char16_t* micro;
        const char16_t* word;
        bool boxesVisible;
    };
    static constexpr UnitWord kWords[] = {
        {u"dBuV", u"dB\u00B5V", u"dB\u00B5V", true},
        {u"dBuV/m", u"dB\u00B5V/m", u"dB\u00B5V/m", false},
        {u"dBuA", u"dB\u00B5A", u"dB\u00B5A", false},
        {u"dBuA/m", u"dB\u00B5A/m", u"dB\u00B5A/m", false},
    };
    // The ASCII "u" and the µ spelling both match: "dBuV/m" gives the chart text "dBµV/m" and
    // hides the unit boxes, and only dBuV keeps them visible. Any other unit keeps dBµV and
    // visible boxes.
    for (const UnitWord& w : kWords) {
        if (units == QStringView(w.u) || units == QStringView(w.micro)) {
            display.ChartUnitText = QString::fromUtf16(w.word);
            display.UnitBoxesVisible = w.boxesVisible;
            break;
        }
    }
}

void KeepExtraLimitLine(TableDocument& table, const IniFile& ini, const QString& section) {
    const SectionSnapshot s(ini, section);
    // A section whose Freq1 is empty is not kept at all; otherwise Caption, Color and Style are
    // stored, with their defaults when they are missing.
    if (s.Numbered(table_file::kFreq, 1).isEmpty()) return;
    table.AddExtraLimitEntry(section, kCaption, s.Value(kCaption, kDefaultCaption));
    table.AddExtraLimitEntry(section, kColor, s.Value(kColor, kDefaultColor));
    table.AddExtraLimitEntry(section, kStyle, s.Value(kStyle, kDefaultStyle));
    // Points are kept in order up to the first k with an empty Lev or Freq; later ones are
    // dropped, so with Freq1 to Freq3 and Lev2 empty only point 1 is kept.
    for (int k = 1;; ++k) {
        const QString lev = s.Numbered(table_file::kLev, k);
        if (lev.isEmpty()) break;
        const QString freq = s.Numbered(table_file::kFreq, k);
        if (freq.isEmpty()) break;
        table.AddExtraLimitEntry(section, table_file::kFreq + QString::number(k), freq);
        table.AddExtraLimitEntry(section, table_file::kLev + QString::number(k), lev);
        // Kept so that a saved file still breaks the line where the file read did.
        if (s.HasNumbered(kBreak, k))
            table.AddExtraLimitEntry(section, kBreak + QString::number(k), s.Numbered(kBreak, k));
    }
}

void PlotExtraLimitLine(const IniFile& ini, const QString& section, int seriesNumber, ChartSeries& series,
                        ChartDisplayState& display, const DataFileEnv& env, const QString& fileName) {
    const SectionSnapshot s(ini, section);
    // Stops on the same rule as KeepExtraLimitLine, but a point that does not parse is reported
    // and skipped and the loop goes on.
    for (int k = 1;; ++k) {
        const QString lev = s.Numbered(table_file::kLev, k);
        if (lev.isEmpty()) break;
        const QString freq = s.Numbered(table_file::kFreq, k);
        if (freq.isEmpty()) break;
        // Frequencies are whole Hz with thousands dots: "150.000" is read as 150000.
        const std::optional<qint64> hz = ParsePlainInt64(WithoutDots(freq));
        if (!hz) {
            ReportSkippedPoint(env, fileName, section, table_file::kFreq + QString::number(k), freq);
            continue;
        }
        const std::optional<double> level = ParsePlainReal(lev);
        if (!level) {
            ReportSkippedPoint(env, fileName, section, table_file::kLev + QString::number(k), lev);
            continue;
        }
        // x is the frequency in kHz rounded half away from zero: 150000 Hz gives 150, and 1500 Hz
        // (1.5) gives 2.
        const double x = static_cast<double>(RoundHalfAway64(static_cast<double>(*hz) / 1000.0));
        // These are set inside the loop, so a section without a single valid point leaves the
        // series' pen, marks and caption as they were.
        const QColor colour = ColourFromText(s.Value(kColor, kDefaultColor));
        series.SetPenStyle(PenStyleFromName(s.Value(kStyle, kDefaultStyle)));
        SeriesMarks marks;
        marks.Visible = true;
        marks.FontColour = colour;
        marks.FontSize = 9;
        marks.FrameVisible = false;
        marks.ArrowVisible = false;
        marks.Angle = 0;
        marks.Alignment = Qt::AlignLeft;
        marks.ArrowLength = -25;
        series.SetMarks(marks);
        display.SetExtraLimitCaption(seriesNumber, s.Value(kCaption, kDefaultCaption));
        series.AddXY(x, *level, colour);
        // A Break value of "1" adds a null point at the same x, so the line breaks after this
        // point.
        if (s.Numbered(kBreak, k) == QLatin1String("1")) series.AddNullXY(x, colour);
    }
}

bool LoadLimFile(TableDocument& table, const DataFileEnv& env, ChartModel& chart, ChartDisplayState& display,
                 int mode, const QString& path, QChar ask) {
    const std::unique_ptr<IniFile> ini = BeginTableRead(table, env, path, ask, datafile_text::kLoadLim);
    // A null reader ends the load with false before any message is written here.
    if (!ini) return false;
    const QString fileName = FileNameOf(path);
    env.AddMessage(kMessageBlack, env.Text(datafile_text::kLoadLim) + QLatin1Char(' ') + fileName);
    ReadGeneralSection(table, *ini, path, true);
    // A save writes back the text as shown, unless showing it replaced bytes that are no UTF-8 (a
    // µ stored as a code-page byte): then the text as read, so the µ stays a µ.
    const QString shown = LimitUnitsText(*ini);
    const QString read = ini->ReadString(table_file::kGeneral, kUnits, QString());
    const QChar replaced = QChar::ReplacementCharacter;
    // With a µ stored as a lone code-page byte, shown holds U+FFFD while read holds µ, so Units
    // takes read.
    table.Units = shown.contains(replaced) && !read.contains(replaced) ? read : shown;
    ResetLevelUnitDisplay(display, chart.LeftAxis(), shown);
    // Columns 1 and 2 are emptied before the Data entries are read.
    table.EmptyCells(1, 2, table.RowCount());

    const SectionSnapshot data(*ini, table_file::kData);
    ReadTableRuns(table, data, ask == QLatin1Char('y'), false, false);

    // The store is cleared in every mode, and only mode 0 refills it, so after a plotting load a
    // save writes no extra sections.
    table.ClearExtraLimitStore();
    for (int k = 1; k <= kExtraLimitLineCount; ++k) {
        const QString section = ExtraSection(k);
        if (mode == 0) {
            KeepExtraLimitLine(table, *ini, section);
        } else if (mode == 1 || mode == 2) {
            // Mode 1 puts extra line k in series ExtraLimit1First + k - 1 and mode 2 in the second
            // group; any other mode reads the main line only.
            const int n = (mode == 1 ? ChartRole::ExtraLimit1First : ChartRole::ExtraLimit2First) + k - 1;
            PlotExtraLimitLine(*ini, section, n, chart.Series(n), display, env, fileName);
        }
    }
    return true;
}

bool SaveLimFile(const TableDocument& table, const DataFileEnv& env) {
    const std::optional<TableSaveStart> save = BeginTableSave(
        table, env,
        {env.DataFileFolder, QStringLiteral("lim|*.lim"), QStringLiteral("lim"), table_file::kFreq});
    // Without a save start nothing is written and the save returns false.
    if (!save) return false;
    TableFileWriter writer(*save);
    writer.WriteHeader(env, table.CheckBox2);
    if (!table.Units.isEmpty()) writer.Write(table_file::kGeneral, kUnits, table.Units);
    // Rows 1 to lastRow become Freq1/Lev1 onwards in Data with the cell text as it stands, so
    // "150.000" is written with its dot.
    for (int row = 1; row <= save->lastRow; ++row) {
        writer.Write(table_file::kData, table_file::kFreq + QString::number(row), table.Cell(1, row));
        writer.Write(table_file::kData, table_file::kLev + QString::number(row), table.Cell(2, row));
    }
    // The kept extra sections are written back entry by entry in their stored order: Caption,
    // Color, Style, then each point's Freq, Lev and Break.
    for (int i = 0; i < table.ExtraLimitCount(); ++i)
        writer.Write(table.ExtraLimitSections[i], table.ExtraLimitKeys[i], table.ExtraLimitValues[i]);
    return writer.Finish(env);
}

}  // namespace quorvel
