// A table file that is there but cannot be read (over the read limit, a FIFO) is refused by every
// table reader: false, one red line naming the file and why, and the grid as it was. Read as an
// empty table, it would replace the project's table with nothing and report the load as done.
#include <sys/stat.h>

#include <functional>

#include "core/data_paths.h"
#include "datafile_fixture.h"
#include "datafiles/limit_files.h"
#include "datafiles/lsc_files.h"
#include "datafiles/segment_files.h"
#include "datafiles/table_files.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"
#include "platform/ini/file_read.h"

namespace quorvel {
namespace {

using Reader = std::function<bool(TableDocument&, const QString&)>;

class RefusedTableFilesTest : public DataFileTest {
  protected:
    // One byte over the read limit, as a sparse file: nothing is written to the disk.
    void PutOversized(const QString& relative) {
        QFile f(Path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxReadFileBytes + 1));
    }
    void PutFifo(const QString& relative) {
        ASSERT_EQ(mkfifo(QFile::encodeName(Path(relative)).constData(), 0600), 0);
    }

    ChartModel chart;
    ChartDisplayState display;
};

TEST_F(RefusedTableFilesTest, AreReportedAndLeaveTheGridAsItWas) {
    const struct {
        const char* extension;
        Reader read;
        bool asks;  // the segment reader asks first
    } readers[] = {
        {"cac", [this](TableDocument& t, const QString& p) { return LoadCableFile(t, env, p, 'n'); }, false},
        {"lim",
         [this](TableDocument& t, const QString& p) {
             return LoadLimFile(t, env, chart, display, 1, p, 'n');
         },
         false},
        {"lsc", [this](TableDocument& t, const QString& p) { return LoadLscFile(t, env, p, 'n'); }, false},
        {"seg", [this](TableDocument& t, const QString& p) { return LoadSegFile(t, env, p); }, true},
    };
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        QString why;
    } files[] = {
        {"over the read limit", [this](const QString& f) { PutOversized(f); }, "larger than 64 MB"},
        {"a FIFO", [this](const QString& f) { PutFifo(f); }, "not a regular file"},
    };
    for (const auto& file : files) {
        for (const auto& reader : readers) {
            SCOPED_TRACE(std::string(file.name) + " ." + reader.extension);
            const QString relative = QStringLiteral("src/refused.") + QLatin1String(reader.extension);
            QFile::remove(Path(relative));
            file.make(relative);
            TableDocument table;
            table.SetRowCount(4);
            for (int r = 1; r <= 3; ++r) {
                table.SetCell(1, r, QString::number(r * 1000));
                table.SetCell(2, r, QString::number(r));
            }
            table.Edit3 = "kept.cac";
            const QStringList before = Rows(table);
            panel.ClearMessages();
            if (reader.asks) boxes.QueueAnswer(DialogButton::Yes);
            EXPECT_FALSE(reader.read(table, Path(relative)));
            EXPECT_EQ(Lines(),
                      QStringList{QString::number(kMessageRed) + ':' + catalogue.Text(kFileNotReadText) +
                                  ' ' + Path(relative) + " (" + file.why + ')'});
            EXPECT_EQ(Rows(table), before);
            EXPECT_EQ(table.Edit3, "kept.cac");
        }
    }
}

}  // namespace
}  // namespace quorvel
