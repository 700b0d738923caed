/*
 * Checks that a SectionSnapshot of one INI section answers Has, Value, HasNumbered, Numbered and
 * its Numbers run exactly as the IniFile answers ValueExists and ReadString for the same key. The
 * file mixes case variants, a key written twice, a leading zero, empty values, a spaced key, a key
 * of digits only, a very large number and a second section holding the same key. Each look-up is
 * therefore compared with the IniFile's own answer rather than with fixed values, so the snapshot
 * must follow the IniFile's rules wherever they lead.
 */
#include <QTemporaryDir>

#include "datafile_fixture.h"
#include "datafiles/table_file_io.h"
#include "platform/ini/ini_file.h"

namespace quorvel {
namespace {

// The snapshot answers every look-up as the INI file itself does.
TEST(SectionSnapshotTest, FindsWhatTheIniFileFinds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("s.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "[Data]\nFreq1=a\nFREQ2=b\nfreq2=repeat\nFreq03=leading zero\nFreq4=\nLev1=x\nFRQa__9000=far\n"
        "Freq99999999999=huge\nCaption=plain\n Break 1 =spaced\nFreq0=zero\n5=digits only\n"
        "Stra\xC3\x9F"
        "e1=folded\nUnit1=dB\xC2\xB5V\nUnit2=\xE2\x82\xAC\nUnit3=\n[Other]\nFreq1=other\n");
    f.close();
    const IniFile ini(path);
    // The section is named in lower case here, while the IniFile calls below ask for Data, so
    // every equality only holds if the snapshot finds [Data] whatever the case.
    const SectionSnapshot s(ini, "data");
    const QStringList keys{"Freq1",    "freq2",   "Freq3",      "Freq03",  "Freq4",           "Freq5",
                           "LEV1",     "Lev2",    "FRQa__9000", "frqa__1", "Freq99999999999", "Caption",
                           "caption1", "Break 1", "Freq0",      "5",       "STRASSE1",        "Stra\u00DFe1",
                           "Unit1",    "Unit2",   "Unit3",      "Missing"};
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(s.Has(key), ini.ValueExists("Data", key));
        EXPECT_EQ(s.Value(key, "<none>"), ini.ReadString("Data", key, "<none>"));
    }
    struct Numbered {
        QString prefix;
        int n;
    };
    // Each pair is joined into one key with QString::number. FREQ with 2 hits a key written twice
    // in differing case, and FRQa__ with 8999 asks for a key the file lacks.
    for (const Numbered& k :
         {Numbered{"Freq", 1}, Numbered{"FREQ", 2}, Numbered{"Freq", 3}, Numbered{"Freq", 4},
          Numbered{"frqa__", 9000}, Numbered{"FRQa__", 8999}, Numbered{"Lev", 1}, Numbered{"Caption", 1},
          Numbered{"Strasse", 1}, Numbered{"unit", 1}, Numbered{"Unit", 2}, Numbered{"Unit", 3}}) {
        const QString key = k.prefix + QString::number(k.n);
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(s.HasNumbered(k.prefix, k.n), ini.ValueExists("Data", key));
        EXPECT_EQ(s.Numbered(k.prefix, k.n), ini.ReadString("Data", key, ""));
        EXPECT_EQ(s.Numbers(k.prefix).At(k.n), ini.ReadString("Data", key, ""));
    }
    // A section that is not in the file gives an empty run rather than failing.
    EXPECT_TRUE(SectionSnapshot(ini, "none").Numbers("Freq").At(1).isEmpty());
    // A value that is there but empty is had, not filled.
    const SectionSnapshot::Run units = s.Numbers("Unit");
    EXPECT_TRUE(units.Filled(1));
    EXPECT_TRUE(units.Filled(2));
    EXPECT_TRUE(units.Has(3));
    EXPECT_FALSE(units.Filled(3));
    // Unit4 is absent, so the run does not fill it.
    EXPECT_FALSE(units.Filled(4));
}

}  // namespace
}  // namespace quorvel
