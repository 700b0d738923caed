/*
 * Tests the segment file readers and writer. ReadSegmentFile applies the measurement rules and
 * returns a SegmentFileReading with the segments, the total sweep time or an error text.
 * LoadSegFile asks a question and then fills a grid, and SaveSegFile writes a grid to the name the
 * file dialog returns. SegText builds the [Data] section key by key, so each case changes one line
 * of a file known to be accepted, and the fixture's Rules helper writes that text to src/t.seg
 * before reading it. env.ReceiverEdition switches which optional columns the grid has and which
 * keys the writer emits, so both editions are run.
 */
#include "datafiles/segment_files.h"

#include <QMap>

#include "datafile_fixture.h"
#include "datafiles/segment_rules.h"
#include "platform/ini/ini_file.h"

namespace quorvel {
namespace {

// A [Data] section as ordered key lines, easy to change per case.
class SegText {
  public:
    // Replaces the value of the first line whose key matches exactly, keeping its place in the
    // order. Only when no line matches is the key appended at the end.
    SegText& Set(const QString& key, const QString& value) {
        for (auto& [k, v] : lines_)
            if (k == key) {
                v = value;
                return *this;
            }
        lines_.append({key, value});
        return *this;
    }
    // Appends without looking for the key first (for long files).
    SegText& Add(const QString& key, const QString& value) {
        lines_.append({key, value});
        return *this;
    }
    SegText& Remove(const QString& key) {
        // Drops every line with this key, so a key added twice by Add goes too. An absent key
        // leaves the text unchanged.
        lines_.removeIf([&](const auto& line) { return line.first == key; });
        return *this;
    }
    QByteArray Bytes() const {
        // Lines end in CR LF. The [General] block is fixed, so only [Data] differs from case to
        // case.
        QByteArray b = "[General]\r\nName=t.seg\r\n[Data]\r\n";
        for (const auto& [k, v] : lines_) b += (k + "=" + v).toUtf8() + "\r\n";
        return b;
    }

  private:
    // Ordered pairs rather than a map, so the file keeps the order in which keys were first set.
    QList<QPair<QString, QString>> lines_;
};

// Two segments the engine accepts, written with the spellings the rules convert.
SegText TwoSegments() {
    SegText t;
    // FRQa__1 is written as 150.000 and comes out as 150000, so the dots are dropped rather than
    // read as a decimal point.
    t.Set("FRQa__1", "150.000").Set("FRQb__1", "30000000").Set("BW____1", "9000").Set("Sweep_1", "100");
    t.Set("Att___1", "auto").Set("PreAmp1", "off").Set("Detector1", "posPeak").Set("RT__BW1", "RBW2");
    // RT_AQT1 of 32 is kept by the engine as 0.032, and 100 would become 0.1.
    t.Set("RT_AQT1", "32").Set("RT_WIN1", "hann").Set("FLT_BW1", "3db");
    t.Set("SCPI_A_1", "/$FF/$01/$01/d1000").Set("SCPI_B_1", "/$FF/$01/$00/d1000");
    t.Set("FRQa__2", "30000000").Set("FRQb__2", "1000000000").Set("BW____2", "120000").Set("Sweep_2", "200");
    t.Set("Att___2", "10").Set("PreAmp2", "on1").Set("Detector2", "normal").Set("RT__BW2", "rbw2");
    // Segment 2 holds odd values on purpose. RT__BW2 rbw2 and RT_WIN2 foo end up empty, RT_AQT2
    // abc as 0.032 and FLT_BW2 10dB as 6dB, and without SCPI_A_2 that segment has only a B script.
    t.Set("RT_AQT2", "abc").Set("RT_WIN2", "foo").Set("FLT_BW2", "10dB").Set("SCPI_B_2", "after");
    return t;
}

class SegmentFilesTest : public DataFileTest {
  protected:
    // Overwrites src/t.seg on each call, so every reading sees only the text just given.
    SegmentFileReading Rules(const SegText& text) {
        Put("src/t.seg", text.Bytes());
        return ReadSegmentFile(Path("src/t.seg"), catalogue);
    }
};

TEST_F(SegmentFilesTest, TheEngineTakesEverySettingOfAnAcceptedFile) {
    const SegmentFileReading r = Rules(TwoSegments());
    ASSERT_TRUE(r.Accepted()) << r.Error.toStdString();
    ASSERT_EQ(r.Segments.size(), 2u);
    const Seg& a = r.Segments[0];
    EXPECT_EQ(a.nr, 1);
    EXPECT_EQ(a.Start, 150000);
    EXPECT_EQ(a.Stop, 30000000);
    EXPECT_EQ(a.bw, "9000");
    EXPECT_EQ(a.Sweep, 100);
    // An attenuation of auto is stored as -1.
    EXPECT_EQ(a.Att, -1);
    EXPECT_EQ(a.PreAmp, "off");
    // posPeak is stored as POS: the detector is matched without regard to case and kept in a short
    // form.
    EXPECT_EQ(a.Det, "POS");
    EXPECT_EQ(a.RT_BW, "RBW2");
    EXPECT_EQ(a.RT_AQT, "0.032");
    EXPECT_EQ(a.RT_Win, "HANN");
    EXPECT_EQ(a.Flt, "3db");
    EXPECT_EQ(a.SCPI_A, "/$FF/$01/$01/d1000");
    EXPECT_EQ(a.SCPI_B, "/$FF/$01/$00/d1000");
    const Seg& b = r.Segments[1];
    EXPECT_EQ(b.Start, 30000000);  // equal to the previous stop: no overlap
    EXPECT_EQ(b.Stop, 1000000000);
    EXPECT_EQ(b.Att, 10);
    EXPECT_EQ(b.PreAmp, "on1");
    EXPECT_EQ(b.Det, "NORM");
    EXPECT_EQ(b.RT_BW, "");
    EXPECT_EQ(b.RT_AQT, "0.032");
    EXPECT_EQ(b.RT_Win, "");
    EXPECT_EQ(b.Flt, "6dB");
    EXPECT_EQ(b.SCPI_A, "");
    EXPECT_EQ(b.SCPI_B, "after");
    // 300 is the sum of the two sweep times, 100 and 200.
    EXPECT_EQ(r.TotalSweepMs, 300);
}

// The optional keys after a segment without one (empty or missing): both readers still take the
// value of the segment that has it, as the editor wrote it.
TEST_F(SegmentFilesTest, OptionalKeysAfterASegmentWithoutOneAreRead) {
    struct Case {
        const char* key;
        const char* value;
        // Member pointer to the Seg field the key fills, so one loop checks every optional key.
        QString Seg::*field;
        QString engine;     // what the measurement reader keeps
        int generalColumn;  // the grid's column in the general edition (0: none)
        int receiverColumn;
    };
    const Case cases[] = {
        {"SCPI_A_", "/$FF/$01/$01/d1000", &Seg::SCPI_A, "/$FF/$01/$01/d1000", 11, 9},
        {"SCPI_B_", "/$FF/$01/$00", &Seg::SCPI_B, "/$FF/$01/$00", 12, 10},
        {"RT__BW", "RBW3", &Seg::RT_BW, "RBW3", 8, 0},
        {"RT_AQT", "100", &Seg::RT_AQT, "0.1", 9, 0},
        {"RT_WIN", "kais", &Seg::RT_Win, "KAIS", 10, 0},
        {"FLT_BW", "3dB", &Seg::Flt, "3dB", 0, 8},
    };
    // Segment 2 has the key either empty or absent. In both cases segments 1 and 2 carry no value
    // and segment 3 alone has one.
    for (const bool missing : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (missing ? " missing" : " empty"));
            SegText text = TwoSegments();
            // Removes every optional key of both segments, so only the key under test remains, at
            // segment 3.
            for (const char* k : {"RT__BW", "RT_AQT", "RT_WIN", "FLT_BW", "SCPI_A_", "SCPI_B_"})
                text.Remove(QString::fromLatin1(k) + "1").Remove(QString::fromLatin1(k) + "2");
            // A third segment starts where segment 2 stops and has all the required keys, so the
            // file is still accepted.
            text.Set("FRQa__3", "1000000000").Set("FRQb__3", "2000000000").Set("BW____3", "120000");
            text.Set("Sweep_3", "100").Set("Att___3", "0").Set("PreAmp3", "off").Set("Detector3", "POS");
            const QString key = QString::fromLatin1(c.key);
            if (!missing) text.Set(key + "2", "");
            text.Set(key + "3", QString::fromLatin1(c.value));

            const SegmentFileReading r = Rules(text);
            ASSERT_TRUE(r.Accepted()) << r.Error.toStdString();
            ASSERT_EQ(r.Segments.size(), 3u);
            EXPECT_EQ(r.Segments[0].*c.field, "");
            EXPECT_EQ(r.Segments[1].*c.field, "");
            EXPECT_EQ(r.Segments[2].*c.field, c.engine);

            // Loads the grid in each edition that has a column for the key. Column 0 means that
            // edition has none, so it is skipped.
            for (const bool receiver : {false, true}) {
                const int column = receiver ? c.receiverColumn : c.generalColumn;
                if (column == 0) continue;
                env.ReceiverEdition = receiver;
                TableDocument table;
                // LoadSegFile asks before loading, and the queued Yes lets it go on.
                boxes.QueueAnswer(DialogButton::Yes);
                ASSERT_TRUE(LoadSegFile(table, env, Path("src/t.seg")));
                EXPECT_EQ(table.Cell(column, 2), "") << receiver;
                EXPECT_EQ(table.Cell(column, 3), QString::fromLatin1(c.value)) << receiver;
            }
            // Reset so that the next case starts in the general edition.
            env.ReceiverEdition = false;
        }
    }
}

TEST_F(SegmentFilesTest, EachRuleRefusesWithItsExactText) {
    struct Case {
        const char* name;
        std::function<void(SegText&)> change;
        QString error;  // after "Segment File Error Seg:"
    };
    const Case cases[] = {
        {"a lone segment starting at 0",
         [](SegText& t) {
             // With segment 2 gone and segment 1 starting at 0, the error names segment 0 with an
             // empty value, the same text as a file with no segment at all.
             t.Set("FRQa__1", "0");
             for (const char* k :
                  {"FRQa__2", "FRQb__2", "BW____2", "Sweep_2", "Att___2", "PreAmp2", "Detector2"})
                 t.Remove(k);
         },
         "0 "},
        {"no segment at all", [](SegText& t) { t = SegText(); }, "0 "},
        {"a start that is no number", [](SegText& t) { t.Set("FRQa__2", "3e7"); }, "2 3e7"},
        {"a start with its dots removed", [](SegText& t) { t.Set("FRQa__2", "30.000.x00"); }, "2 30000x00"},
        {"a stop that is no number", [](SegText& t) { t.Set("FRQb__1", "abc"); }, "1 abc"},
        {"a stop run that ends early", [](SegText& t) { t.Remove("FRQb__2"); }, "2 Freqb__"},
        {"a stop run that goes on", [](SegText& t) { t.Set("FRQb__3", "5"); }, "4 Freqb__"},
        {"an overlap", [](SegText& t) { t.Set("FRQa__2", "20000000"); }, "2: 20.000.000Hz < 30.000.000Hz"},
        {"a stop below its start", [](SegText& t) { t.Set("FRQb__2", "20.000.000"); },
         "2: 30.000.000Hz > 20.000.000Hz"},
        {"a missing bandwidth", [](SegText& t) { t.Remove("BW____2"); }, "2 BW____"},
        {"a sweep time with a fraction", [](SegText& t) { t.Set("Sweep_2", "1.5"); }, "2 1.5"},
        {"a missing sweep time", [](SegText& t) { t.Set("Sweep_2", ""); }, "2 Sweep_"},
        {"a negative sweep time", [](SegText& t) { t.Set("Sweep_2", "-20000"); }, "2 -20000"},
        {"an empty attenuation", [](SegText& t) { t.Set("Att___2", ""); }, "2 Att____"},
        {"an attenuation that is no number", [](SegText& t) { t.Set("Att___1", "x"); }, "1 x"},
        {"a preamplifier in upper case", [](SegText& t) { t.Set("PreAmp2", "ON"); }, "2 ON"},
        {"a missing preamplifier", [](SegText& t) { t.Remove("PreAmp2"); }, "2 PreAmp__"},
        {"an unknown detector", [](SegText& t) { t.Set("Detector2", "peak"); }, "2 PEAK"},
        {"a missing detector", [](SegText& t) { t.Remove("Detector2"); }, "2 Detector"},
        {"the first failing rule wins", [](SegText& t) { t.Set("Sweep_1", "x").Set("FRQb__2", "y"); }, "2 y"},
    };
    // Each case starts from the accepted two-segment file and changes one thing. In the last case
    // segment 1's bad sweep is not reported, while segment 2's bad stop is, so stops are checked
    // before sweep times.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegText text = TwoSegments();
        c.change(text);
        const SegmentFileReading r = Rules(text);
        // A refused file is still found, which keeps it apart from a missing one.
        EXPECT_TRUE(r.FileFound);
        EXPECT_EQ(r.Error, "Segment File Error Seg:" + c.error);
    }
}

TEST_F(SegmentFilesTest, ValuesTheRulesAcceptInOtherForms) {
    SegText text = TwoSegments();
    // auto and detector names are taken in any case, and RT_AQT 100 becomes 0.1.
    text.Set("Att___1", "AUTO").Set("Detector1", "avgrms").Set("Detector2", "NEGPEAK").Set("RT_AQT1", "100");
    // A sweep time of $10 is read as 16, so the total becomes 100 + 16 = 116.
    text.Set("RT_AQT2", "0.032").Set("RT_WIN2", "kais").Set("FLT_BW2", "6DB").Set("Sweep_2", "$10");
    text.Set("FLT_BW3", "bad");  // past the last segment: not read
    const SegmentFileReading r = Rules(text);
    ASSERT_TRUE(r.Accepted()) << r.Error.toStdString();
    EXPECT_EQ(r.Segments[0].Att, -1);
    EXPECT_EQ(r.Segments[0].Det, "AVGRMS");
    EXPECT_EQ(r.Segments[1].Det, "NEG");
    EXPECT_EQ(r.Segments[0].RT_AQT, "0.1");
    EXPECT_EQ(r.Segments[1].RT_AQT, "0.032");
    EXPECT_EQ(r.Segments[1].RT_Win, "KAIS");
    EXPECT_EQ(r.Segments[1].Flt, "6DB");
    EXPECT_EQ(r.Segments[1].Sweep, 16);
    EXPECT_EQ(r.TotalSweepMs, 116);
    // No file: nothing found, nothing refused.
    const SegmentFileReading none = ReadSegmentFile(Path("src/none.seg"), catalogue);
    EXPECT_FALSE(none.FileFound);
    EXPECT_TRUE(none.Error.isEmpty());
    EXPECT_TRUE(none.Segments.empty());
}

// Builds count valid segments. Segment n runs from n*1000 to n*1000+500, so starts rise with no
// overlap, and each sweeps 10. Add is used because Set would search an ever longer list.
SegText Many(int count) {
    SegText t;
    for (int n = 1; n <= count; ++n) {
        const QString s = QString::number(n);
        t.Add("FRQa__" + s, QString::number(n * 1000)).Add("FRQb__" + s, QString::number(n * 1000 + 500));
        t.Add("BW____" + s, "1000").Add("Sweep_" + s, "10").Add("Att___" + s, "0").Add("PreAmp" + s, "off");
        t.Add("Detector" + s, "POS").Add("FLT_BW" + s, "3dB");
    }
    return t;
}

TEST_F(SegmentFilesTest, AFileOfMoreSegmentsThanTheTablesHoldIsRefusedWithTheCount) {
    const SegmentFileReading full = Rules(Many(1000));
    EXPECT_TRUE(full.Accepted());
    EXPECT_EQ(full.Segments.size(), 1000u);
    // 1000 segments of 10 each give 10000.
    EXPECT_EQ(full.TotalSweepMs, 10000);

    const SegmentFileReading over = Rules(Many(1001));
    // One more than 1000 is refused with the count, and no segment is kept.
    EXPECT_EQ(over.Error, "Seg Count>>:1001");
    EXPECT_TRUE(over.Segments.empty());

    // A lone key at the highest number looked for: no segment, nothing stored out of range.
    SegText lone;
    lone.Set("FRQa__9000", "1000").Set("FLT_BW9000", "6dB").Set("Att___9000", "x");
    const SegmentFileReading r = Rules(lone);
    EXPECT_TRUE(r.Accepted());
    EXPECT_TRUE(r.Segments.empty());
    // With the start moved one past the highest number looked for, the same lone keys give the
    // error text of a file without segments.
    lone.Remove("FRQa__9000").Set("FRQa__9001", "1000");
    EXPECT_EQ(Rules(lone).Error, "Segment File Error Seg:0 ");
}

TEST_F(SegmentFilesTest, GridReaderShowsWhatTheFileHolds) {
    SegText text = TwoSegments();
    // Segment 3 has a stop and a script but no start, and segment 1's sweep time would be refused.
    // The grid still has two rows and shows 1.5, so rows follow the start keys and values are not
    // checked.
    text.Set("FRQb__3", "surplus")
        .Set("SCPI_A_3", "segment 3 before")
        .Set("FLT_BW2", "")
        .Set("Detector2", "NEGPEAK");
    text.Set("Sweep_1", "1.5");
    Put("src/t.seg", text.Bytes());
    TableDocument table;
    boxes.QueueAnswer(DialogButton::Yes);
    ASSERT_TRUE(LoadSegFile(table, env, Path("src/t.seg")));
    EXPECT_EQ(table.ColCount(), kSegmentGridColumns);
    EXPECT_EQ(
        Rows(table, 13),
        (QStringList{
            "SEG1|150000|30000000|9000|1.5|auto|off|POS|RBW2|32|hann|/$FF/$01/$01/d1000|/$FF/$01/$00/d1000",
            "SEG2|30000000|1000000000|120000|200|10|on1|NEG|rbw2|abc|foo||after"}));
    EXPECT_EQ(table.Edit3, Path("src/t.seg"));
    EXPECT_EQ(table.Row, 2);
    EXPECT_TRUE(table.GridFocusRequested);
    EXPECT_TRUE(Lines().isEmpty());
    // The one question asked names the file.
    ASSERT_EQ(boxes.Records().size(), 1);
    EXPECT_EQ(boxes.Records()[0].text, "Load seg file: " + Path("src/t.seg"));

    // The receiver edition: the filter number by number, the scripts in columns 9 and 10.
    env.ReceiverEdition = true;
    // Segment 3 now has a start, so a third row appears with its stop, its filter and the script
    // written earlier. Detector1 normal is shown as written, while NEGPEAK is still shown as NEG.
    text.Set("FLT_BW1", "3dB").Set("FLT_BW2", "").Set("FLT_BW3", "6dB").Set("FRQa__3", "1000000000");
    text.Set("FRQb__3", "2000000000").Set("Detector1", "normal");
    Put("src/r.seg", text.Bytes());
    TableDocument receiver;
    ASSERT_TRUE(LoadSegFile(receiver, env, Path("src/r.seg")));
    EXPECT_EQ(Rows(receiver, 13),
              (QStringList{
                  "SEG1|150000|30000000|9000|1.5|auto|off|normal|3dB|/$FF/$01/$01/d1000|/$FF/$01/$00/d1000||",
                  "SEG2|30000000|1000000000|120000|200|10|on1|NEG|||after||",
                  "SEG3|1000000000|2000000000||||||6dB|segment 3 before|||"}));
}

TEST_F(SegmentFilesTest, GridReaderAlwaysAsksAndStopsAtAbortOrAMissingFile) {
    Put("src/t.seg", TwoSegments().Bytes());
    TableDocument table;
    table.SetColCount(13);
    table.SetRowCount(4);
    table.SetCell(3, 3, "old");
    // Abort makes the load return false, yet the grid is already down from four rows to two.
    boxes.QueueAnswer(DialogButton::Abort);
    EXPECT_FALSE(LoadSegFile(table, env, Path("src/t.seg")));
    EXPECT_EQ(table.RowCount(), 2);
    // A missing file is asked about too, so two questions are recorded, and neither case writes a
    // red line.
    EXPECT_FALSE(LoadSegFile(table, env, Path("src/none.seg")));
    EXPECT_EQ(boxes.Records().size(), 2);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(table.Edit3, "");
}

// Row 0 is left as the header row. Each given list becomes a row named SEG1, SEG2 and so on in
// column 0, with its cells from column 1, and cells not given stay unset.
TableDocument SegmentGrid(const QList<QStringList>& rows) {
    TableDocument t;
    t.SetColCount(kSegmentGridColumns);
    t.SetRowCount(static_cast<int>(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r) {
        t.SetCell(0, r + 1, "SEG" + QString::number(r + 1));
        for (int c = 0; c < rows[r].size(); ++c) t.SetCell(c + 1, r + 1, rows[r][c]);
    }
    return t;
}

TEST_F(SegmentFilesTest, WriterKeepsTheKeyOrderOfEachEdition) {
    const TableDocument t = SegmentGrid({{"150000", "30000000", "9000", "100", "auto", "on", "AVGRMS", "RBW1",
                                          "32", "HANN", "/$FF/$01/$01/d1000", "b1"}});
    // Answers the save dialog with this path. The recorded request is checked below for the folder
    // and filter offered.
    boxes.QueueFileName(Path("src/g.seg"));
    ASSERT_TRUE(SaveSegFile(t, env));
    // The expected bytes fix the whole file: an [Application] block, then [General] with the bare
    // file name, then each row's [Data] keys in the general edition's order, all ending in CR LF.
    EXPECT_EQ(
        Get("src/g.seg"),
        "[Application]\r\nSoftware=Halvek QN-X47-F28\r\nVersion=Release\r\nDate=2024-03-05 14:07:09\r\n\r\n"
        "[General]\r\nName=g.seg\r\n\r\n"
        "[Data]\r\nFRQa__1=150000\r\nFRQb__1=30000000\r\nBW____1=9000\r\nSweep_1=100\r\nAtt___1=auto\r\n"
        "PreAmp1=on\r\nDetector1=AVGRMS\r\nRT__BW1=RBW1\r\nRT_AQT1=32\r\nRT_WIN1=HANN\r\n"
        "SCPI_A_1=/$FF/$01/$01/d1000\r\nSCPI_B_1=b1\r\n");
    const FileDialogRequest& request = boxes.Records().back().file;
    EXPECT_EQ(request.folder, Path("src"));
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(request.filter, "seg|*.seg");
    EXPECT_EQ(request.defaultExtension, "seg");

    // In the receiver edition FLT_BW comes after Detector, followed by the two scripts, so the
    // last two cells, x and y, are not written.
    env.ReceiverEdition = true;
    const TableDocument r = SegmentGrid(
        {{"150000", "30000000", "9000", "100", "0", "off", "QPEAK", "6dB", "a1", "b1", "x", "y"}});
    boxes.QueueFileName(Path("src/r.seg_rtr10"));  // the name is used as the dialog gives it
    ASSERT_TRUE(SaveSegFile(r, env));
    EXPECT_EQ(IniFile(Path("src/r.seg_rtr10")).ReadSection("Data"),
              (QStringList{"FRQa__1", "FRQb__1", "BW____1", "Sweep_1", "Att___1", "PreAmp1", "Detector1",
                           "FLT_BW1", "SCPI_A_1", "SCPI_B_1"}));
    // Name holds the file name with the extension as the dialog gave it.
    EXPECT_EQ(IniFile(Path("src/r.seg_rtr10")).ReadString("General", "Name", ""), "r.seg_rtr10");
}

TEST_F(SegmentFilesTest, WriterPutsPreamplifierAndDetectorInTheFormsTheEngineTakes) {
    struct Case {
        QString preAmp, detector;
        QString preAmpWritten, detectorWritten;
    };
    // on, On2, on3, ON and OFF are written in lower case, while anything else, the empty cell
    // included, is written as off. Detectors take their short engine forms, and unknown or empty
    // ones are written empty.
    const Case cases[] = {
        {"ON", "normal", "on", "NORM"},   {"On2", "posPeak", "on2", "POS"},
        {"off", "NORMAL", "off", "NORM"}, {"", "", "off", ""},
        {"yes", "peak", "off", ""},       {"on3", "avgscal", "on3", "AVGSCAL"},
        {"OFF", "negpeak", "off", "NEG"},
    };
    for (const Case& c : cases) {
        const TableDocument t = SegmentGrid(
            {{"150000", "30000000", "9000", "100", "auto", c.preAmp, c.detector, "", "", "", "", ""}});
        boxes.QueueFileName(Path("src/p.seg"));
        ASSERT_TRUE(SaveSegFile(t, env));
        const IniFile ini(Path("src/p.seg"));
        EXPECT_EQ(ini.ReadString("Data", "PreAmp1", "?"), c.preAmpWritten) << c.preAmp.toStdString();
        EXPECT_EQ(ini.ReadString("Data", "Detector1", "?"), c.detectorWritten) << c.detector.toStdString();
    }
}

TEST_F(SegmentFilesTest, WriterStopsAtTheFirstRowWithoutAStartAndChecksNothingElse) {
    const TableDocument t = SegmentGrid({{"1000", "2000", "100", "10", "0", "off", "POS"},
                                         {"2000", "3000", "100", "10", "0", "off", "POS"},
                                         {"3000", "4000", "100", "10", "", "off", "POS"},
                                         {"4000", "5000", "100", "10", "0", "off", "POS"},
                                         {"", "6000", "100", "10", "0", "off", "POS"},
                                         {"6000", "7000", "100", "10", "0", "off", "POS"}});
    boxes.QueueAnswer(DialogButton::Yes);  // segment 6 is not read back: saved all the same
    boxes.QueueFileName(Path("src/gap.seg"));
    ASSERT_TRUE(SaveSegFile(t, env));
    // The question holds SEG5 - SEG6 on its own line: the rows from the first without a start to
    // the last row.
    EXPECT_TRUE(boxes.Records().value(0).text.contains("\nSEG5 - SEG6\n"));
    const IniFile ini(Path("src/gap.seg"));
    EXPECT_EQ(ini.ReadString("Data", "FRQa__4", ""), "4000");
    // Writing stops at row 5, whose start is empty, so row 6 is not written although it is
    // complete.
    EXPECT_FALSE(ini.ValueExists("Data", "FRQa__5"));
    EXPECT_FALSE(ini.ValueExists("Data", "FRQa__6"));
    EXPECT_TRUE(ini.ValueExists("Data", "Att___3"));  // written empty, refused by the engine
    // Row 3's empty attenuation is what the engine refuses, with the same text as for a file
    // written by hand.
    EXPECT_EQ(ReadSegmentFile(Path("src/gap.seg"), catalogue).Error, "Segment File Error Seg:3 Att____");

    boxes.QueueFileName(Path("src/empty.seg"));
    // An empty grid still writes the Application and General sections, but no Data section.
    ASSERT_TRUE(SaveSegFile(SegmentGrid({}), env));
    EXPECT_EQ(IniFile(Path("src/empty.seg")).ReadSections(), (QStringList{"Application", "General"}));
}

TEST_F(SegmentFilesTest, EveryValidGridSavedLoadsForMeasuringWithTheSameValues) {
    // Runs end at the first empty value, so optional columns are filled from the first row on.
    const QList<QList<QStringList>> general = {
        {{"150000", "30000000", "9000", "100", "auto", "off", "POS", "RBW3", "40", "FLAT", "/$FF/d10", ""}},
        {{"9000", "150000", "200", "1000", "0", "on", "QPEAK", "RBW1", "32", "GAUS", "a1", "b1"},
         {"150000", "30000000", "9000", "500", "10", "on2", "AVGRMS", "RBW6", "1", "BHAR", "a2", "b2"},
         {"30000000", "1000000000", "120000", "20", "50", "on3", "SAMP", "", "", "", "", ""}},
    };
    const QList<QList<QStringList>> receiver = {
        {{"150000", "30000000", "9000", "100", "auto", "off", "POS", "3dB", "/$FF/d10", "after"}},
        {{"9000", "150000", "200", "1000", "0", "on", "QPEAK", "6dB", "a1", "b1"},
         {"150000", "30000000", "9000", "500", "10", "on2", "AVGRMS", "", "a2", ""},
         {"30000000", "1000000000", "120000", "20", "50", "on3", "RAV", "3dB", "", ""}},
    };
    // Each grid is saved, read back with the measurement rules and loaded into a grid again, and
    // every value must survive both paths.
    for (bool receiverEdition : {false, true}) {
        env.ReceiverEdition = receiverEdition;
        for (const auto& rows : receiverEdition ? receiver : general) {
            SCOPED_TRACE(receiverEdition ? "receiver edition" : "general edition");
            const TableDocument t = SegmentGrid(rows);
            boxes.QueueFileName(Path("src/rt.seg"));
            ASSERT_TRUE(SaveSegFile(t, env));
            const SegmentFileReading r = ReadSegmentFile(Path("src/rt.seg"), catalogue);
            ASSERT_TRUE(r.Accepted()) << r.Error.toStdString();
            ASSERT_EQ(r.Segments.size(), size_t(rows.size()));
            for (int i = 0; i < rows.size(); ++i) {
                const Seg& s = r.Segments[i];
                const QStringList& cells = rows[i];
                EXPECT_EQ(QString::number(s.Start), cells[0]);
                EXPECT_EQ(QString::number(s.Stop), cells[1]);
                EXPECT_EQ(s.bw, cells[2]);
                EXPECT_EQ(QString::number(s.Sweep), cells[3]);
                // auto comes back as -1, and any other attenuation as its integer.
                EXPECT_EQ(s.Att, cells[4] == "auto" ? -1 : cells[4].toInt());
                EXPECT_EQ(s.PreAmp, cells[5]);
                EXPECT_EQ(s.Det, cells[6]);
                // The general edition's RT_AQT cell, column 8, is not compared, since the engine
                // keeps it scaled, so 40 would become 0.04.
                if (receiverEdition) {
                    EXPECT_EQ(s.Flt, cells[7]);
                    EXPECT_EQ(s.SCPI_A, cells[8]);
                    EXPECT_EQ(s.SCPI_B, cells[9]);
                } else {
                    EXPECT_EQ(s.RT_BW, cells[7]);
                    EXPECT_EQ(s.RT_Win, cells[9]);
                    EXPECT_EQ(s.SCPI_A, cells[10]);
                    EXPECT_EQ(s.SCPI_B, cells[11]);
                }
            }
            // And back into a grid: the same cells.
            TableDocument again;
            ASSERT_TRUE(LoadSegFile(again, env, Path("src/rt.seg")));
            // All 13 columns are compared, so empty optional cells must stay empty.
            EXPECT_EQ(Rows(again, 13), Rows(t, 13));
        }
    }
}

}  // namespace
}  // namespace quorvel
