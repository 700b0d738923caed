/*
 * Tests the immunity calibration file functions on files in a temporary directory: written tables
 * read back, two saves compared byte for byte with a fixture, the reading rules for gaps, letter
 * case and the table's thousand-point bound, the forward-power and bridge variants, a failed
 * write, and the dialog-mode check. The fixture writes raw text with Write, reads raw bytes with
 * Read, and prepares each saved table with Fill.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "applications/immunity_files.h"
#include "platform/ini/ini_file.h"

namespace quorvel {
namespace {

class ImmunityFiles : public ::testing::Test {
  protected:
    // Every file name is resolved inside the test's own temporary directory, so tests never see
    // each other's files.
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // An unreadable file yields an empty array, so a missing file never equals expected non-empty
    // bytes.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Row 0 holds the level in p, and the points fill rows 1 to n with frequency and power; three
    // points set the count to 3.
    static void Fill(FrepowTable& t, const QString& level,
                     const std::vector<std::pair<QString, QString>>& points) {
        t[0].p = level;
        for (size_t i = 0; i < points.size(); ++i) {
            t[static_cast<int>(i) + 1].f = points[i].first;
            t[static_cast<int>(i) + 1].p = points[i].second;
        }
        t.SetCount(static_cast<int>(points.size()));
    }
    QTemporaryDir dir_;
};

TEST_F(ImmunityFiles, ThreePointCalibrationReadsBackAsWritten) {
    FrepowTable saved;
    Fill(saved, "-27.45", {{"150000", "-12.00"}, {"165000", "-11.50"}, {"80000000", "0"}});
    ASSERT_TRUE(WriteCalibrationFile(saved, Path("cal.icl"), "14.12.2026 17:00:00"));
    FrepowTable read;
    // Set before loading, to check that loading keeps it.
    read[2].s = QStringLiteral("kept");
    const TableRead r = LoadCalibrationFile(read, Path("cal.icl"));
    EXPECT_EQ(r.points, 3);
    EXPECT_FALSE(r.truncated);
    EXPECT_EQ(read.Count(), 3);
    EXPECT_EQ(read[0].p, "-27.45");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(read[i].f, saved[i].f);
        EXPECT_EQ(read[i].p, saved[i].p);
        EXPECT_EQ(read[i].mark, "NaN");
    }
    EXPECT_EQ(read[2].s, "kept");  // fields a file does not hold are left alone
    const IniFile ini(Path("cal.icl"));
    EXPECT_EQ(ini.ReadString("Application", "Software", ""), "Halvek QN-X47-F28");
    EXPECT_EQ(ini.ReadString("Application", "Version", ""), "Quorvel V09.19");
    EXPECT_EQ(ini.ReadString("Application", "Date", ""), "14.12.2026 17:00:00");
}

TEST_F(ImmunityFiles, TwoSavesToOneNameLeaveOnlyTheSecond) {
    FrepowTable t;
    Fill(t, "-2.6", {{"150000", "-10.00"}, {"165000", "-9.00"}, {"181500", "-8.00"}});
    ASSERT_TRUE(WriteCalibrationFile(t, Path("twice.icl"), "14.12.2026 17:00:00"));
    FrepowTable second;
    Fill(second, "-7.45", {{"1000000", "-12.50"}, {"400000000", "-20"}});
    ASSERT_TRUE(WriteCalibrationFile(second, Path("twice.icl"), "14.12.2026 17:05:00"));
    // The second table is shorter than the first, so the fixture match shows that no third point
    // survives from the first save.
    EXPECT_EQ(Read(Path("twice.icl")),
              Read(QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/immunity/two_saves.icl")));
}

TEST_F(ImmunityFiles, ReadingStopsAtTheFirstMissingFrequency) {
    struct Case {
        const char* name;
        QByteArray text;
        int points;
        const char* level;
    };
    // A gap after Freq2 stops reading, so Freq4 is never seen (2 points); an empty Freq1 counts as
    // missing (0 points); section and key names match in any case; a file with no Data section
    // yields no points and an empty level.
    const Case cases[] = {
        {"gap.icl", "[Data]\r\nLevel=1\r\nFreq1=100\r\nTG1=-1\r\nFreq2=200\r\nFreq4=400\r\nTG4=-4\r\n", 2,
         "1"},
        {"empty.icl", "[Data]\r\nFreq1=\r\nFreq2=200\r\n", 0, ""},
        {"mixed.icl", "[DATA]\r\nlevel=3\r\nFREQ1=100\r\ntg1=-1\r\nfreq2=200\r\n", 2, "3"},
        {"none.icl", "[Application]\r\nDate=x\r\n", 0, ""},
    };
    for (const Case& c : cases) {
        Write(Path(c.name), c.text);
        FrepowTable t;
        // A starting count of 7 shows that loading resets the count rather than only adding to it.
        t.SetCount(7);
        EXPECT_EQ(LoadCalibrationFile(t, Path(c.name)).points, c.points) << c.name;
        EXPECT_EQ(t.Count(), c.points) << c.name;
        EXPECT_EQ(t[0].p, QString::fromLatin1(c.level)) << c.name;
    }
    FrepowTable mixed;
    LoadCalibrationFile(mixed, Path("mixed.icl"));
    EXPECT_EQ(mixed[1].p, "-1");
    EXPECT_EQ(mixed[2].p, "0");  // a missing TG reads as "0"
}

TEST_F(ImmunityFiles, ForwardPowerFileHasNoLevelAndFillsMark) {
    FrepowTable fwd;
    // The level is given to show that the forward-power writer leaves Level out.
    Fill(fwd, "ignored", {{"1000000", "-10.00"}, {"2000000", "-9.50"}});
    fwd[1].mark = QStringLiteral("12.30");
    fwd[2].mark = QStringLiteral("13.10");
    ASSERT_TRUE(WriteForwardPowerFile(fwd, Path("fwd.icl"), "d"));
    const IniFile ini(Path("fwd.icl"));
    EXPECT_FALSE(ini.ValueExists("Data", "Level"));
    // Keys come in per-point groups of frequency, TG and FWD.
    EXPECT_EQ(ini.ReadSection("Data"), (QStringList{"Freq1", "TG1", "FWD1", "Freq2", "TG2", "FWD2"}));
    FrepowTable read;
    // Read as a calibration file, the FWD values land in mark.
    EXPECT_EQ(LoadCalibrationFile(read, Path("fwd.icl")).points, 2);
    EXPECT_EQ(read[0].p, "");
    EXPECT_EQ(read[1].mark, "12.30");
    EXPECT_EQ(read[2].mark, "13.10");
    EXPECT_EQ(read[2].p, "-9.50");
}

TEST_F(ImmunityFiles, BridgeFileFillsLevelsFromLev) {
    // Freq2 has no Lev2, so row 2's level reads "0", as a missing TG does.
    Write(Path("bridge.amp"), "[Data]\r\nLevel=10\r\nFreq1=1000000\r\nLev1=-20.5\r\nFreq2=2000000\r\n");
    FrepowTable t;
    EXPECT_EQ(LoadBridgeFile(t, Path("bridge.amp")).points, 2);
    EXPECT_EQ(t[0].p, "10");
    EXPECT_EQ(t[1].p, "-20.5");
    EXPECT_EQ(t[2].p, "0");
}

TEST_F(ImmunityFiles, MoreThanATableHoldsReadsTheFirstThousand) {
    QByteArray text = "[Data]\r\nLevel=0\r\n";
    // 1001 points, one more than the table holds; the last point kept is Freq1000 = 1000 × 1000 =
    // 1000000.
    for (int i = 1; i <= 1001; ++i)
        text += "Freq" + QByteArray::number(i) + "=" + QByteArray::number(i * 1000) + "\r\nTG" +
                QByteArray::number(i) + "=-1\r\n";
    Write(Path("big.icl"), text);
    FrepowTable t;
    const TableRead r = LoadCalibrationFile(t, Path("big.icl"));
    EXPECT_EQ(r.points, 1000);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(t.Count(), 1000);
    EXPECT_EQ(t[1000].f, "1000000");
}

TEST_F(ImmunityFiles, AFailedWriteKeepsTheOldFile) {
    // A name whose temporary neighbour is too long for the file system: the file itself exists.
    const QString path = dir_.filePath(QString(250, QLatin1Char('c')) + QStringLiteral(".icl"));
    Write(path, "[Data]\r\nLevel=old\r\nFreq1=5\r\n");
    FrepowTable t;
    Fill(t, "new", {{"1", "2"}});
    QString error;
    // The write fails before the old file is touched, and it reports why through the error string.
    EXPECT_FALSE(WriteCalibrationFile(t, path, "d", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read(path), "[Data]\r\nLevel=old\r\nFreq1=5\r\n");
}

TEST(ImmunityFileMode, DialogInAnyCase) {
    // Letter case is ignored, but "NoDialog" is not taken as dialog mode.
    EXPECT_TRUE(IsDialogMode("Dialog"));
    EXPECT_TRUE(IsDialogMode("DIALOG"));
    EXPECT_FALSE(IsDialogMode("NoDialog"));
}

}  // namespace
}  // namespace quorvel
