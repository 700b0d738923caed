// Where a table ends when it is saved: every reader stops at the first row without a frequency,
// so every writer names the rows after it and lets the user choose before anything is written,
// and writes no row a reader would not reach.
#include <functional>
#include <tuple>

#include "datafile_fixture.h"
#include "datafiles/limit_files.h"
#include "datafiles/lsc_files.h"
#include "datafiles/segment_files.h"
#include "datafiles/table_file_io.h"
#include "datafiles/table_files.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"

namespace quorvel {
namespace {

const QString kQuestion =
    "Warning: reading stops at the first row without a frequency, these rows would not be read back:";

// A frequency table of `rows` filled rows: frequency 1000 * row, level "L" + row.
TableDocument FrequencyTable(int rows) {
    TableDocument t;
    t.SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        t.SetCell(0, r, "Freq" + QString::number(r));
        t.SetCell(1, r, QString::number(1000 * r));
        t.SetCell(2, r, "L" + QString::number(r));
    }
    return t;
}

// A segment table of `rows` segments that the measurement reader takes.
TableDocument SegmentTable(int rows) {
    TableDocument t;
    t.SetColCount(kSegmentGridColumns);
    t.SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        const QStringList cells{
            QString::number(1000 * r), QString::number(1000 * r + 500), "9000", "100", "auto", "off", "POS"};
        t.SetCell(0, r, "SEG" + QString::number(r));
        for (int c = 0; c < cells.size(); ++c) t.SetCell(c + 1, r, cells[c]);
    }
    return t;
}

TEST(TableEndTest, RowsNotReadBackAreTheFilledRowsAfterTheFirstWithoutAFrequency) {
    struct Case {
        const char* name;
        int rows;                                        // filled rows of FrequencyTable
        int gridRows;                                    // data rows of the grid (>= rows)
        std::vector<std::tuple<int, int, QString>> set;  // cells changed: column, row, text
        int end;
        std::vector<int> unread;
        QString names;
    };
    const Case cases[] = {
        {"row 5's frequency deleted", 10, 10, {{1, 5, ""}}, 4, {5, 6, 7, 8, 9, 10}, "Freq5 - Freq10"},
        {"rows 5 and 7 emptied",
         10,
         10,
         {{1, 5, ""}, {2, 5, ""}, {1, 7, ""}, {2, 7, ""}},
         4,
         {6, 8, 9, 10},
         "Freq6, Freq8 - Freq10"},
        {"the first row without a frequency", 3, 3, {{1, 1, ""}}, 0, {1, 2, 3}, "Freq1 - Freq3"},
        {"empty rows after the table", 3, 6, {}, 3, {}, ""},
        {"a level alone below the table", 3, 6, {{2, 5, "7"}}, 3, {5}, "Freq5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableDocument t = FrequencyTable(c.rows);
        t.SetRowCount(c.gridRows + 1);
        for (const auto& [col, row, text] : c.set) t.SetCell(col, row, text);
        EXPECT_EQ(TableEnd(t), c.end);
        EXPECT_EQ(RowsNotReadBack(t), c.unread);
        EXPECT_EQ(RowNames(c.unread, "Freq"), c.names);
    }
}

class TableWritersTest : public DataFileTest {
  protected:
    ChartModel chart;
    ChartDisplayState display;
};

// Every table writer, a ten-row table with row 5's frequency (a segment's start) deleted, as the
// Delete key leaves it, and both answers to the question.
TEST_F(TableWritersTest, EveryWriterNamesTheRowsAReaderWouldNotReadAndLetsTheUserChoose) {
    using Save = std::function<bool(TableDocument&)>;
    using Read = std::function<bool(TableDocument&, const QString&)>;
    struct Writer {
        const char* name;
        TableDocument table;
        Save save;
        Read read;
        QString file;      // below the program folder
        QString rows;      // the rows named
        QStringList line;  // the panel's lines of the save
        int columns;       // compared when read back
    };
    const Writer writers[] = {
        {"cable",
         FrequencyTable(10),
         [&](TableDocument& t) { return SaveCableFile(t, env); },
         [&](TableDocument& t, const QString& p) { return LoadCableFile(t, env, p, QLatin1Char('n')); },
         "src/comp/others/gap.cac",
         "Freq5 - Freq10",
         {"0:Saving cable file: 4 Points"},
         3},
        {"amplifier",
         FrequencyTable(10),
         [&](TableDocument& t) { return SaveAmpFile(t, env); },
         [&](TableDocument& t, const QString& p) { return LoadAmpFile(t, env, p, QLatin1Char('n')); },
         "src/comp/amplifiers/gap.amp",
         "Freq5 - Freq10",
         {},
         3},
        {"antenna",
         FrequencyTable(10),
         [&](TableDocument& t) { return SaveAntFile(t, env); },
         [&](TableDocument& t, const QString& p) { return LoadAntFile(t, env, p, QLatin1Char('n')); },
         "src/comp/antennas/gap.ant",
         "Freq5 - Freq10",
         {},
         3},
        {"LISN",
         FrequencyTable(10),
         [&](TableDocument& t) { return SaveLscFile(t, env); },
         [&](TableDocument& t, const QString& p) { return LoadLscFile(t, env, p, QLatin1Char('n')); },
         "src/comp/lisn/gap.lsc",
         "Freq5 - Freq10",
         {},
         3},
        {"limit",
         FrequencyTable(10),
         [&](TableDocument& t) { return SaveLimFile(t, env); },
         [&](TableDocument& t, const QString& p) {
             return LoadLimFile(t, env, chart, display, 0, p, QLatin1Char('n'));
         },
         "src/gap.lim",
         "Freq5 - Freq10",
         {},
         3},
        {"segments",
         SegmentTable(10),
         [&](TableDocument& t) { return SaveSegFile(t, env); },
         [&](TableDocument& t, const QString& p) { return LoadSegFile(t, env, p); },
         "src/gap.seg",
         "SEG5 - SEG10",
         {},
         8},
    };
    for (const Writer& w : writers) {
        for (const DialogButton answer : {DialogButton::Cancel, DialogButton::Yes}) {
            SCOPED_TRACE(std::string(w.name) + (answer == DialogButton::Yes ? " yes" : " cancel"));
            QFile::remove(Path(w.file));
            boxes.ClearRecords();
            panel.ClearMessages();
            TableDocument table = w.table;
            table.SetCell(1, 5, QString());  // Delete on row 5's frequency
            boxes.QueueAnswer(answer);
            if (answer == DialogButton::Yes) boxes.QueueFileName(Path(w.file));

            EXPECT_EQ(w.save(table), answer == DialogButton::Yes);

            ASSERT_GE(boxes.Records().size(), 1);
            const DialogRecord& question = boxes.Records()[0];
            EXPECT_EQ(question.kind, DialogKind::Confirmation);
            EXPECT_EQ(question.text, kQuestion + "\n" + w.rows + "\nSave anyway?");
            EXPECT_EQ(question.buttons, (QList<DialogButton>{DialogButton::Yes, DialogButton::Cancel}));
            EXPECT_EQ(question.defaultButton, DialogButton::Cancel);
            if (answer == DialogButton::Cancel) {
                // Nothing more: no save dialog, no file, no line.
                EXPECT_EQ(boxes.Records().size(), 1);
                EXPECT_FALSE(QFileInfo::exists(Path(w.file)));
                EXPECT_TRUE(Lines().isEmpty());
                continue;
            }
            ASSERT_EQ(boxes.Records().size(), 2);
            EXPECT_EQ(boxes.Records()[1].type, DialogRecord::Type::SaveFile);
            EXPECT_EQ(Lines(), w.line);
            // What a reader reads back is what was written: rows 1 to 4.
            TableDocument back;
            if (w.columns > 3) back.SetColCount(kSegmentGridColumns);
            ASSERT_TRUE(w.read(back, Path(w.file)));
            EXPECT_EQ(Rows(back, w.columns), Rows(w.table, w.columns).mid(0, 4));
        }
    }
}

// A table without rows after its end is saved without a question.
TEST_F(TableWritersTest, ATableThatEndsWithItsRowsAsksNothing) {
    TableDocument table = FrequencyTable(3);
    table.SetRowCount(8);  // empty rows below, as AddLine leaves them
    boxes.QueueFileName(Path("src/comp/others/whole.cac"));
    ASSERT_TRUE(SaveCableFile(table, env));
    ASSERT_EQ(boxes.Records().size(), 1);
    EXPECT_EQ(boxes.Records()[0].type, DialogRecord::Type::SaveFile);
    EXPECT_EQ(Lines(), QStringList{"0:Saving cable file: 3 Points"});
}

}  // namespace
}  // namespace quorvel
