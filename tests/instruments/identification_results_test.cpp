/*
 * Pins the complete outcome of IdentifyAnalyzer for a table of identity replies, one row per
 * reply, so any change in how a reply is read shows up as a changed string. StateLine, NotesLine
 * and TraitsLine flatten the analyzer state, the notes shown to the user and the model traits into
 * text, and each kPins row holds the expected text of all three. The table tests start from
 * PreviousState and PinSettings. The counts, delays, limits and texts of PreviousState appear in
 * no row, so a value left over from an earlier analyzer would show. The sample counts of
 * PinSettings are distinct, so a value taken from the wrong settings field would show too. Further
 * tests check that a second connection gives what a fresh one would, that the result stores the
 * traits ModelTraitsFor gives, that every family-profile row is reached by some pinned reply, and
 * that every simulated identity is pinned.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "instruments/analyzer_identification.h"
#include "instruments/analyzer_profile.h"
#include "instruments/identity_rows.h"
#include "sim_profile.h"

namespace quorvel {
namespace {

// The whole outcome of one identification as one line, so that a table row states all of it:
// the state (codes, texts, numbers, limits, flags), the fields, the notes for the windows and the
// model's traits.
QString Join(const QStringList& parts) {
    // Wraps the parts in brackets with '|' between them, so an empty list prints as [] and a list
    // of four empty fields prints as [|||], as in the rows for replies that name no known maker.
    return QLatin1Char('[') + parts.join(QLatin1Char('|')) + QLatin1Char(']');
}

// Prints the analyzer part of the state in one fixed order that every kPins state string follows,
// so adding or moving a field here means editing every row. Generator fields are not printed,
// which is why the second-connection test checks GeneratorFamily and GeneratorLimits on their own.
std::string StateLine(const IdentificationResult& r) {
    const InstrumentState& s = r.state;
    // The four tracking-generator limits print slash-separated in the order MinLevelDbm,
    // MaxLevelDbm, MinFreqHz, MaxFreqHz, e.g. -20/0/9000/1500000000.
    const TrackingGeneratorLimitsRec& tg = s.TrackingGeneratorLimits;
    // Each arg() call fills the lowest-numbered marker still left, so the calls must stay in the
    // order %1 to %18. The bool flags are cast to int so they print as 0 or 1, and the two texts
    // are quoted so an empty one shows as '' rather than vanishing between spaces.
    return QStringLiteral(
               "fam %1 model %2 sig %3 uni %4 owon %5 pts %6 delay %7 tg %8/%9/%10/%11 rt %12 be %13 "
               "dbm %14 text '%15' fw %16 num %17 serial '%18'")
        .arg(s.InstrumentFamily)
        .arg(s.InstrumentModel)
        .arg(s.SiglentSubModel)
        .arg(s.UnitSubModel)
        .arg(s.OwonSubModel)
        .arg(s.SweepPoints)
        .arg(s.ModelSweepDelayMs)
        .arg(tg.MinLevelDbm)
        .arg(tg.MaxLevelDbm)
        .arg(tg.MinFreqHz)
        .arg(tg.MaxFreqHz)
        .arg(int(s.RealTimeCapable))
        .arg(int(s.RigolBigEndianBlock))
        .arg(int(s.RsaReadingsInDbm))
        .arg(s.RigolModelText)
        .arg(s.FirmwareVersion)
        .arg(s.RigolFirmwareNumber)
        .arg(s.AnalyzerSerialNumber)
        .toStdString();
}

// Prints what the identification leaves for the user: the panel text, the four identity fields,
// the memo lines, the coloured panel lines and the message boxes. The reply is needed only to
// recognise the unsupported-device box.
std::string NotesLine(const QString& reply, const IdentificationResult& r) {
    QStringList boxes;
    // A box equal to UnsupportedDeviceText for this same reply prints as <unsupported>, so a row
    // need not spell out a text that depends on the reply. Any other box prints in full, which is
    // how the firmware warnings appear in the rows.
    for (const QString& box : r.messageBoxes)
        boxes << (box == UnsupportedDeviceText(reply) ? QStringLiteral("<unsupported>") : box);
    QStringList lines;
    // Each panel line prints as its colour's integer value, a colon and its text. A line with
    // empty text leaves just the number and colon, as in lines [255:|255:...].
    for (const MessageLine& line : r.panelLines)
        lines << QString::number(static_cast<int>(line.colour)) + QLatin1Char(':') + line.text;
    // The fields print as maker, model, serial and firmware inside one Join, so a row with no
    // readable fields shows [|||].
    const IdentityFields& f = r.fields;
    // An unset panelText prints as - and a set one in quotes. This lets a row tell a panel text
    // that was never set (panel -) from one set to a text such as '---'.
    return (QStringLiteral("panel ") +
            (r.panelText ? QLatin1Char('\'') + *r.panelText + QLatin1Char('\'') : QStringLiteral("-")) +
            QStringLiteral(" fields ") + Join({f.maker, f.model, f.serial, f.firmware}) +
            QStringLiteral(" memo ") + Join(r.memoLines) + QStringLiteral(" lines ") + Join(lines) +
            QStringLiteral(" boxes ") + Join(boxes))
        .toStdString();
}

// Prints only the traits that are set, in this fixed order and joined by '; ', so each kPins
// traits string must list them in the same order. The attenuation is the one part printed
// unconditionally, which is why every row holds at least atten.
std::string TraitsLine(const ModelTraits& t) {
    QStringList parts;
    // Each spectrum mode prints as wanted/tag in list order. An empty tag leaves a trailing slash,
    // as in mode SA/.
    for (const ModeSwitch& mode : t.spectrumModes)
        parts << QStringLiteral("mode %1/%2").arg(QLatin1String(mode.wanted), mode.tag);
    // spanWords, the tracking-generator level and trackingGeneratorLastLevel are each tested
    // before printing, so an unset one is left out rather than printed as an empty quote.
    if (t.spanWords) parts << QStringLiteral("span '%1'").arg(QLatin1String(t.spanWords));
    if (t.trackingGenerator)
        parts << QStringLiteral("tg '%1'").arg(QLatin1String(t.trackingGenerator->level));
    // Settle and pacing are numbers printed only when nonzero, e.g. settle 1000 or pacing 200 in
    // some rows; a zero value leaves no trace in the line.
    if (t.setUpSettleMs) parts << QStringLiteral("settle %1").arg(t.setUpSettleMs);
    if (t.trackingGeneratorLastLevel)
        parts << QStringLiteral("last %1").arg(QLatin1String(t.trackingGeneratorLastLevel));
    // Flags print as a bare word (coverage, high) when true and are left out when false.
    if (t.continuousCoverageReading) parts << QStringLiteral("coverage");
    // Always printed, as the text the traits hold, e.g. Auto or 30.
    parts << QStringLiteral("atten %1").arg(QLatin1String(t.immunityAttenuation));
    if (t.referenceLevelFromHigh) parts << QStringLiteral("high");
    if (t.zeroSpanPacingMs) parts << QStringLiteral("pacing %1").arg(t.zeroSpanPacingMs);
    // The step's header and mode query print in quotes. A null modeQuery prints as '' rather than
    // being passed on, and an empty header shows as '', as in step '' ':INST:SEL?'.
    if (t.referenceLevelStep)
        parts << QStringLiteral("step '%1' '%2'")
                     .arg(QLatin1String(t.referenceLevelStep->header),
                          QLatin1String(t.referenceLevelStep->modeQuery ? t.referenceLevelStep->modeQuery
                                                                        : ""));
    // Each option query prints as its query text and then the separator as an integer. butlast and
    // whole follow only when set, e.g. opt SYST:OPT? 10 butlast. Queries keep their list order, so
    // rows with two queries list them as the traits hold them.
    for (const OptionQuery& q : t.optionQueries)
        parts << QStringLiteral("opt %1 %2%3%4")
                     .arg(QLatin1String(q.query))
                     .arg(int(q.separator))
                     .arg(q.allButLast ? QStringLiteral(" butlast") : QString())
                     .arg(q.whole ? QStringLiteral(" whole") : QString());
    return parts.join(QStringLiteral("; ")).toStdString();
}

// Samples settings that differ from every built-in count, and a previous identification whose
// every value differs from what a row sets and from a program just started, so that a value
// carried over to the next analyzer would show.
Settings PinSettings() {
    // Starts from a default Settings and changes only the four per-family sample counts, each to a
    // different number, so a row's pts shows which count a family read: 1001 in the sig 1 rows,
    // 1002 in the model 5000 rows, 1003 in fam 4 and 1004 in fam 5. Each also differs from the
    // other point counts the rows show (601, 751, 501, 375).
    Settings s;
    s.SSA_Samples = 1001;
    s.RSA5000_Samples = 1002;
    s.FPC1000_Samples = 1003;
    s.FPH_Samples = 1004;
    return s;
}

// Fills every field StateLine prints with a value of its own. These include firmware 4242, 999
// points, delay 123457, generator limits -7/7/77/777 and the texts prev and prevserial, none of
// which any kPins state holds, so a field the identification leaves unset would show in the row.
// The generator fields keep their defaults.
InstrumentState PreviousState() {
    InstrumentState s;
    // Family, model and every sub-model start at non-default codes, so the unsupported rows, which
    // expect fam 0 model 0 sig 0 uni 0 owon 0, prove the identification resets each of them.
    s.InstrumentFamily = kFamilyVoskReceiver;
    s.InstrumentModel = kModelDsa832;
    s.SiglentSubModel = kSiglentSsaPlus;
    s.UnitSubModel = kUniTUts3000;
    s.OwonSubModel = kOwonXsa800;
    s.RigolModelText = QStringLiteral("prev");
    s.FirmwareVersion = 4242;
    s.SweepPoints = 999;
    s.ModelSweepDelayMs = 123457;
    s.TrackingGeneratorLimits = {-7, 7, 77, 777};
    // The three flags start true, so a row expecting rt 0, be 0 or dbm 0 proves the identification
    // clears the flag rather than keeping it.
    s.RealTimeCapable = true;
    s.RigolBigEndianBlock = true;
    s.RigolFirmwareNumber = 77;
    s.RsaReadingsInDbm = true;
    s.AnalyzerSerialNumber = QStringLiteral("prevserial");
    return s;
}

// One pinned reply with the expected output of StateLine, NotesLine and TraitsLine for it. reply
// is the raw identity text with its terminator, and the table pins \n, \r\n, no terminator and an
// empty reply.
struct Pin {
    const char* reply;
    // state, notes and traits are compared as whole strings, so a row fails on any difference,
    // spacing and quotes included.
    const char* state;
    const char* notes;
    const char* traits;
};

// clang-format off
const Pin kPins[] = {
    {"Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n",
     "fam 1 model 815 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/1500000000 rt 0 be 1 dbm 0 text '' fw 0 num 0 serial 'DSA8A123456789'",
     "panel 'DSA815-119' fields [RigolTechnologies|DSA815|DSA8A123456789|00.01.19.00.02] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,DSA815,DSA8A118000001,00.01.18.00.02\n",
     "fam 1 model 815 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/1500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'DSA8A118000001'",
     "panel 'DSA815-118' fields [RigolTechnologies|DSA815|DSA8A118000001|00.01.18.00.02] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,DSA832,DSA8B123456789,00.01.06.00.01\n",
     "fam 1 model 832 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/3200000000 rt 0 be 1 dbm 0 text '' fw 0 num 0 serial 'DSA8B123456789'",
     "panel 'DSA832-106' fields [RigolTechnologies|DSA832|DSA8B123456789|00.01.06.00.01] memo [] lines [] boxes []",
     "atten Auto; pacing 200; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,DSA832,DSA8B123456789,00.01.05.00.01\n",
     "fam 1 model 832 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/3200000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'DSA8B123456789'",
     "panel 'DSA832-105' fields [RigolTechnologies|DSA832|DSA8B123456789|00.01.05.00.01] memo [] lines [] boxes []",
     "atten Auto; pacing 200; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,DSA875,DSA8C123456789,00.01.06.00.01\n",
     "fam 1 model 875 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/7500000000 rt 0 be 1 dbm 0 text '' fw 0 num 0 serial 'DSA8C123456789'",
     "panel 'DSA875-106' fields [RigolTechnologies|DSA875|DSA8C123456789|00.01.06.00.01] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,DSA875,DSA8C123456789,00.01.05.00.01\n",
     "fam 1 model 875 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'DSA8C123456789'",
     "panel 'DSA875-105' fields [RigolTechnologies|DSA875|DSA8C123456789|00.01.05.00.01] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,DSA1030,DSA1A123456789,00.01.00.00.01\n",
     "fam 1 model 1030 sig 0 uni 0 owon 0 pts 601 delay 8000 tg -20/0/9000/3000000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'DSA1A123456789'",
     "panel 'Rigol DSA1030' fields [RigolTechnologies|DSA1030|DSA1A123456789|00.01.00.00.01] memo [] lines [] boxes []",
     "settle 1000; atten Auto; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,DSA1030A,DSA1B123456789,00.01.00.00.01\n",
     "fam 1 model 1030 sig 0 uni 0 owon 0 pts 601 delay 10000 tg -20/0/9000/3000000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'DSA1B123456789'",
     "panel 'Rigol DSA1030A' fields [RigolTechnologies|DSA1030A|DSA1B123456789|00.01.00.00.01] memo [] lines [] boxes []",
     "settle 1000; atten Auto; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,DSA705,DSA7A123456789,00.01.02.00.01\n",
     "fam 1 model 700 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'DSA7A123456789'",
     "panel 'Rigol DSA705' fields [RigolTechnologies|DSA705|DSA7A123456789|00.01.02.00.01] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,DSA710,DSA7B123456789,00.01.02.00.01\n",
     "fam 1 model 700 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/10000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'DSA7B123456789'",
     "panel 'Rigol DSA710' fields [RigolTechnologies|DSA710|DSA7B123456789|00.01.02.00.01] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,DSA815,DSA8A123456789,00.01\n",
     "fam 1 model 815 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/1500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'DSA8A123456789'",
     "panel 'DSA815-0' fields [RigolTechnologies|DSA815|DSA8A123456789|00.01] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,DSA815,DSA8A123456789,00.0A.19.00.02\n",
     "fam 1 model 815 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/1500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'DSA8A123456789'",
     "panel 'DSA815-0' fields [RigolTechnologies|DSA815|DSA8A123456789|00.0A.19.00.02] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,DSA815,DSA8A12,00.01.19.00.02\n",
     "fam 0 model 0 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'DSA8A12'",
     "panel '---' fields [RigolTechnologies|DSA815|DSA8A12|00.01.19.00.02] memo [] lines [] boxes [<unsupported>]",
     "atten Auto"},
    {"Rigol Technologies,DSA815,DSA8A123,00.01.19.00.02\n",
     "fam 1 model 815 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/1500000000 rt 0 be 1 dbm 0 text '' fw 0 num 0 serial 'DSA8A123'",
     "panel 'DSA815-119' fields [RigolTechnologies|DSA815|DSA8A123|00.01.19.00.02] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,DSA815\n",
     "fam 0 model 0 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial ''",
     "panel '---' fields [RigolTechnologies|DSA815||00.00.00.00.00] memo [] lines [] boxes [<unsupported>]",
     "atten Auto"},
    {"Rigol Technologies,RSA3015E,RSA3A123456789,00.01.05.00.00\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/1500000000 rt 1 be 0 dbm 0 text '3015E' fw 0 num 1050000 serial 'RSA3A123456789'",
     "panel 'RSA3015E 1050000' fields [RigolTechnologies|RSA3015E|RSA3A123456789|00.01.05.00.00] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,RSA3015N,RSA3B123456789,00.01.05.00.00\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/1500000000 rt 1 be 0 dbm 0 text '3015N' fw 0 num 1050000 serial 'RSA3B123456789'",
     "panel 'RSA3015N 1050000' fields [RigolTechnologies|RSA3015N|RSA3B123456789|00.01.05.00.00] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,RSA3030,RSA3C123456789,0.2.9\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/3000000000 rt 1 be 0 dbm 1 text '3030' fw 0 num 29 serial 'RSA3C123456789'",
     "panel 'RSA3030 29' fields [RigolTechnologies|RSA3030|RSA3C123456789|0.2.9] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,RSA3030,RSA3C123456789,0.3.0.1\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/3000000000 rt 1 be 0 dbm 0 text '3030' fw 0 num 301 serial 'RSA3C123456789'",
     "panel 'RSA3030 301' fields [RigolTechnologies|RSA3030|RSA3C123456789|0.3.0.1] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,RSA3030,RSA3C123456789,V\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/3000000000 rt 1 be 0 dbm 1 text '3030' fw 0 num 0 serial 'RSA3C123456789'",
     "panel 'RSA3030 0' fields [RigolTechnologies|RSA3030|RSA3C123456789|V] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,RSA3030,RSA3C123456789,99999999999\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/3000000000 rt 1 be 0 dbm 1 text '3030' fw 0 num 0 serial 'RSA3C123456789'",
     "panel 'RSA3030 0' fields [RigolTechnologies|RSA3030|RSA3C123456789|99999999999] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,RSA3030E,RSA3E123456789,00.01.05.00.00\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/3000000000 rt 1 be 0 dbm 0 text '3030E' fw 0 num 1050000 serial 'RSA3E123456789'",
     "panel 'RSA3030E 1050000' fields [RigolTechnologies|RSA3030E|RSA3E123456789|00.01.05.00.00] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,RSA3030N,RSA3D123456789,00.01.05.00.00\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/3000000000 rt 1 be 0 dbm 0 text '3030N' fw 0 num 1050000 serial 'RSA3D123456789'",
     "panel 'RSA3030N 1050000' fields [RigolTechnologies|RSA3030N|RSA3D123456789|00.01.05.00.00] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,RSA3045,RSA3F123456789,0.3.1\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/4500000000 rt 1 be 0 dbm 1 text '3045' fw 0 num 31 serial 'RSA3F123456789'",
     "panel 'RSA3045 31' fields [RigolTechnologies|RSA3045|RSA3F123456789|0.3.1] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,RSA3045,RSA3F123456789,0.3.0\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/4500000000 rt 1 be 0 dbm 1 text '3045' fw 0 num 30 serial 'RSA3F123456789'",
     "panel 'RSA3045 30' fields [RigolTechnologies|RSA3045|RSA3F123456789|0.3.0] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,RSA3045E,RSA3G123456789,00.01.05.00.00\n",
     "fam 0 model 0 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'RSA3G123456789'",
     "panel '---' fields [RigolTechnologies|RSA3045E|RSA3G123456789|00.01.05.00.00] memo [] lines [] boxes [<unsupported>]",
     "atten Auto"},
    {"Rigol Technologies,RSA3045N,RSA3H123456789,00.01.05.00.00\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/4500000000 rt 1 be 0 dbm 0 text '3045N' fw 0 num 1050000 serial 'RSA3H123456789'",
     "panel 'RSA3045N 1050000' fields [RigolTechnologies|RSA3045N|RSA3H123456789|00.01.05.00.00] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,RSA5032,RSA5A123456789,00.01.05.00.00\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/3200000000 rt 1 be 0 dbm 0 text '5032' fw 0 num 1050000 serial 'RSA5A123456789'",
     "panel 'RSA5032 1050000' fields [RigolTechnologies|RSA5032|RSA5A123456789|00.01.05.00.00] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,RSA5065,RSA5B123456789,00.01.05.00.00\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/6500000000 rt 1 be 0 dbm 0 text '5065' fw 0 num 1050000 serial 'RSA5B123456789'",
     "panel 'RSA5065 1050000' fields [RigolTechnologies|RSA5065|RSA5B123456789|00.01.05.00.00] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol Technologies,RSA5065,NSA5B123456789,0.3.0\n",
     "fam 1 model 5000 sig 0 uni 0 owon 0 pts 1002 delay 3000 tg -40/0/9000/6500000000 rt 1 be 0 dbm 0 text '5065' fw 0 num 30 serial 'NSA5B123456789'",
     "panel 'RSA5065 30' fields [RigolTechnologies|RSA5065|NSA5B123456789|0.3.0] memo [] lines [] boxes []",
     "mode SA/5000; last -40; coverage; atten Auto; high; step '' ':INST:SEL?'; opt SYST:OPT? 10 butlast"},
    {"Rigol UNI-T,UTS1015,1015A2021001,V1.01.0001\r\n",
     "fam 9 model 0 sig 0 uni 1 owon 0 pts 601 delay 4000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '1015A2021001'",
     "panel 'UTS1015 V1.01.0001' fields [RigolUNI-T|UTS1015|1015A2021001|V1.01.0001] memo [] lines [] boxes []",
     "atten Auto"},
    {"Siglent Technologies,SSA3021X,SSA3XAAQ123456,3.2.2.5.1R2\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/2100000000 rt 0 be 0 dbm 0 text '' fw 3020205 num 0 serial 'SSA3XAAQ123456'",
     "panel 'SIG SSA 3.2.2.5.1R2' fields [SiglentTechnologies|SSA3021X|SSA3XAAQ123456|3.2.2.5.1R2] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Siglent Technologies,SSA3032X,SSA3XCAQ123456,2.1.1.2\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/3200000000 rt 0 be 0 dbm 0 text '' fw 2010102 num 0 serial 'SSA3XCAQ123456'",
     "panel 'SIG SSA 2.1.1.2' fields [SiglentTechnologies|SSA3032X|SSA3XCAQ123456|2.1.1.2] memo [Warning: DSA FW not supported|Please update your device] lines [255:|255:Warning: DSA FW not supported] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Siglent Technologies,SSA3032X,SSA3XCAQ123456,2.1.1.1\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/3200000000 rt 0 be 0 dbm 0 text '' fw 2010101 num 0 serial 'SSA3XCAQ123456'",
     "panel 'SIG SSA 2.1.1.1' fields [SiglentTechnologies|SSA3032X|SSA3XCAQ123456|2.1.1.1] memo [Warning: DSA FW not supported|Please update your device] lines [255:|255:Warning: DSA FW not supported] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Siglent Technologies,SSA3075X,SSA3XDAQ123456,3.2.2.5.1R2\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 3020205 num 0 serial 'SSA3XDAQ123456'",
     "panel 'SIG SSA 3.2.2.5.1R2' fields [SiglentTechnologies|SSA3075X|SSA3XDAQ123456|3.2.2.5.1R2] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Siglent Technologies,SSA3021X,SSA3XAAQ100001,1.2.9.3\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/2100000000 rt 0 be 0 dbm 0 text '' fw 1020903 num 0 serial 'SSA3XAAQ100001'",
     "panel 'SIG SSA 1.2.9.3' fields [SiglentTechnologies|SSA3021X|SSA3XAAQ100001|1.2.9.3] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Siglent Technologies,SSA3021X,SSA3XAAQ100002,1.2.9.4\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/2100000000 rt 0 be 0 dbm 0 text '' fw 1020904 num 0 serial 'SSA3XAAQ100002'",
     "panel 'SIG SSA 1.2.9.4' fields [SiglentTechnologies|SSA3021X|SSA3XAAQ100002|1.2.9.4] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Siglent Technologies,SSA3021X,SSA3XAAQ100003,1.3.9.5\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/2100000000 rt 0 be 0 dbm 0 text '' fw 1030905 num 0 serial 'SSA3XAAQ100003'",
     "panel 'SIG SSA 1.3.9.5' fields [SiglentTechnologies|SSA3021X|SSA3XAAQ100003|1.3.9.5] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Siglent Technologies,SSA3021X,SSA3XAAQ100004,2.1.1.1\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/2100000000 rt 0 be 0 dbm 0 text '' fw 2010101 num 0 serial 'SSA3XAAQ100004'",
     "panel 'SIG SSA 2.1.1.1' fields [SiglentTechnologies|SSA3021X|SSA3XAAQ100004|2.1.1.1] memo [Warning: DSA FW not supported|Please update your device] lines [255:|255:Warning: DSA FW not supported] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Siglent Technologies,SSA3032X\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/3200000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial ''",
     "panel 'SIG SSA 0.0.0.0' fields [SiglentTechnologies|SSA3032X||0.0.0.0] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"B&K Precision,2682,BK26820001,3.2.2.5\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/3200000000 rt 0 be 0 dbm 0 text '' fw 3020205 num 0 serial 'BK26820001'",
     "panel 'BK 2682 3.2.2.5' fields [B&KPrecision|2682|BK26820001|3.2.2.5] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"B&K Precision,2683,BK26830001,3.2.2.5\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/3200000000 rt 0 be 0 dbm 0 text '' fw 3020205 num 0 serial 'BK26830001'",
     "panel 'BK 2683 3.2.2.5' fields [B&KPrecision|2683|BK26830001|3.2.2.5] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Teledyne LeCroy,T3SA3100,T3SA31000001,3.2.2.5\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/2100000000 rt 0 be 0 dbm 0 text '' fw 3020205 num 0 serial 'T3SA31000001'",
     "panel 'T3SA3100 3.2.2.5' fields [TeledyneLeCroy|T3SA3100|T3SA31000001|3.2.2.5] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Teledyne LeCroy,T3SA3200,T3SA32000001,3.2.2.5\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/3200000000 rt 0 be 0 dbm 0 text '' fw 3020205 num 0 serial 'T3SA32000001'",
     "panel 'T3SA3200 3.2.2.5' fields [TeledyneLeCroy|T3SA3200|T3SA32000001|3.2.2.5] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Vendor,SPA921X,SPA9210001,3.2.2.5\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/2100000000 rt 0 be 0 dbm 0 text '' fw 3020205 num 0 serial 'SPA9210001'",
     "panel 'SPA921 3.2.2.5' fields [Vendor|SPA921X|SPA9210001|3.2.2.5] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Vendor,SPA932X,SPA9320001,3.2.2.5\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/3200000000 rt 0 be 0 dbm 0 text '' fw 3020205 num 0 serial 'SPA9320001'",
     "panel 'SPA932 3.2.2.5' fields [Vendor|SPA932X|SPA9320001|3.2.2.5] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Acme,SPA932X,9320001,3.2.2.5\n",
     "fam 2 model 0 sig 1 uni 0 owon 0 pts 1001 delay 8000 tg -20/0/9000/3200000000 rt 0 be 0 dbm 0 text '' fw 3020205 num 0 serial '9320001'",
     "panel 'SPA932 3.2.2.5' fields [Acme|SPA932X|9320001|3.2.2.5] memo [] lines [] boxes []",
     "atten Auto; opt SYST:OPT? 10 whole; opt :SYSTem:CONFigure:SYSTem? 44 butlast"},
    {"Siglent Technologies,SVA1032X,SVA1XEAX123456,2.2.1.2.5\n",
     "fam 2 model 0 sig 2 uni 0 owon 0 pts 751 delay 8000 tg -20/0/100000/3200000000 rt 0 be 0 dbm 0 text '' fw 202010205 num 0 serial 'SVA1XEAX123456'",
     "panel 'SIG SVA-2.2.1.2.5' fields [SiglentTechnologies|SVA1032X|SVA1XEAX123456|2.2.1.2.5] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SVA1015X,SVA1XDAX123456,2.2.1.2.5\n",
     "fam 2 model 0 sig 2 uni 0 owon 0 pts 751 delay 8000 tg -20/0/100000/1500000000 rt 0 be 0 dbm 0 text '' fw 202010205 num 0 serial 'SVA1XDAX123456'",
     "panel 'SIG SVA-2.2.1.2.5' fields [SiglentTechnologies|SVA1015X|SVA1XDAX123456|2.2.1.2.5] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SVA1075X,SVA1XFAX123456,2.2.1.2.4\n",
     "fam 2 model 0 sig 2 uni 0 owon 0 pts 751 delay 8000 tg -40/0/100000/7500000000 rt 0 be 0 dbm 0 text '' fw 202010204 num 0 serial 'SVA1XFAX123456'",
     "panel 'SIG SVA-2.2.1.2.4' fields [SiglentTechnologies|SVA1075X|SVA1XFAX123456|2.2.1.2.4] memo [] lines [] boxes [Warning: SVA firmware release is not supported to work with Quorvel. Quorvel is based on V2.2.1.2.5 ]",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SVA1032X,SVA1XEAX100001,2.2.1.2.1\n",
     "fam 2 model 0 sig 2 uni 0 owon 0 pts 751 delay 8000 tg -20/0/100000/3200000000 rt 0 be 0 dbm 0 text '' fw 202010201 num 0 serial 'SVA1XEAX100001'",
     "panel 'SIG SVA-2.2.1.2.1' fields [SiglentTechnologies|SVA1032X|SVA1XEAX100001|2.2.1.2.1] memo [] lines [] boxes [Warning: SVA firmware release is not supported to work with Quorvel. Quorvel is based on V2.2.1.2.5 ]",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SVA1032X,SVA1XEAX100002,2.2.1.2.7\n",
     "fam 2 model 0 sig 2 uni 0 owon 0 pts 751 delay 8000 tg -20/0/100000/3200000000 rt 0 be 0 dbm 0 text '' fw 202010207 num 0 serial 'SVA1XEAX100002'",
     "panel 'SIG SVA-2.2.1.2.7' fields [SiglentTechnologies|SVA1032X|SVA1XEAX100002|2.2.1.2.7] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SVA1032X,SVA1XEAX123456,2.2.1\n",
     "fam 2 model 0 sig 2 uni 0 owon 0 pts 751 delay 8000 tg -20/0/100000/3200000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'SVA1XEAX123456'",
     "panel 'SIG SVA-2.2.1' fields [SiglentTechnologies|SVA1032X|SVA1XEAX123456|2.2.1] memo [] lines [255:Firmware version not readable: \"2.2.1\", taken as 0] boxes [Warning: SVA firmware release is not supported to work with Quorvel. Quorvel is based on V2.2.1.2.5 ]",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SVA1032X,SSA3XCAQ123456,2.2.1.2.5\n",
     "fam 2 model 0 sig 2 uni 0 owon 0 pts 751 delay 8000 tg -20/0/100000/3200000000 rt 0 be 0 dbm 0 text '' fw 202010205 num 0 serial 'SSA3XCAQ123456'",
     "panel 'SIG SVA-2.2.1.2.5' fields [SiglentTechnologies|SVA1032X|SSA3XCAQ123456|2.2.1.2.5] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SHA851A,SHA8XAAX123456,2.2.1.2.5\n",
     "fam 2 model 0 sig 2 uni 0 owon 0 pts 751 delay 8000 tg -20/0/100000/3600000000 rt 0 be 0 dbm 0 text '' fw 202010205 num 0 serial 'SHA8XAAX123456'",
     "panel 'SIG SHA-2.2.1.2.5' fields [SiglentTechnologies|SHA851A|SHA8XAAX123456|2.2.1.2.5] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SHA852A,SHA8XBAX123456,2.2.1.2.5\n",
     "fam 2 model 0 sig 2 uni 0 owon 0 pts 751 delay 8000 tg -20/0/100000/7500000000 rt 0 be 0 dbm 0 text '' fw 202010205 num 0 serial 'SHA8XBAX123456'",
     "panel 'SIG SHA-2.2.1.2.5' fields [SiglentTechnologies|SHA852A|SHA8XBAX123456|2.2.1.2.5] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SHA862A,SHA8XCAX123456,2.2.1.2.5\n",
     "fam 2 model 0 sig 2 uni 0 owon 0 pts 751 delay 8000 tg -20/0/100000/7500000000 rt 0 be 0 dbm 0 text '' fw 202010205 num 0 serial 'SHA8XCAX123456'",
     "panel 'SIG SHA-2.2.1.2.5' fields [SiglentTechnologies|SHA862A|SHA8XCAX123456|2.2.1.2.5] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SSA3015X Plus,SSA3PAAQ123456,3.2.2.5.1\n",
     "fam 2 model 0 sig 3 uni 0 owon 0 pts 1001 delay 2000 tg -20/0/100000/1500000000 rt 0 be 0 dbm 0 text '' fw 302020501 num 0 serial 'SSA3PAAQ123456'",
     "panel 'SIG SSAP-3.2.2.5.1' fields [SiglentTechnologies|SSA3015XPlus|SSA3PAAQ123456|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SSA3021X Plus,SSA3PBAQ123456,3.2.2.5.1\n",
     "fam 2 model 0 sig 3 uni 0 owon 0 pts 1001 delay 2000 tg -20/0/100000/2100000000 rt 0 be 0 dbm 0 text '' fw 302020501 num 0 serial 'SSA3PBAQ123456'",
     "panel 'SIG SSAP-3.2.2.5.1' fields [SiglentTechnologies|SSA3021XPlus|SSA3PBAQ123456|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SSA3032X Plus,SSA3PCAQ123456,3.2.2.5.1\n",
     "fam 2 model 0 sig 3 uni 0 owon 0 pts 1001 delay 2000 tg -20/0/100000/3200000000 rt 0 be 0 dbm 0 text '' fw 302020501 num 0 serial 'SSA3PCAQ123456'",
     "panel 'SIG SSAP-3.2.2.5.1' fields [SiglentTechnologies|SSA3032XPlus|SSA3PCAQ123456|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SSA3075X Plus,SSA3PDAQ123456,3.2.2.5.1\n",
     "fam 2 model 0 sig 3 uni 0 owon 0 pts 1001 delay 2000 tg -40/0/100000/7500000000 rt 0 be 0 dbm 0 text '' fw 302020501 num 0 serial 'SSA3PDAQ123456'",
     "panel 'SIG SSAP-3.2.2.5.1' fields [SiglentTechnologies|SSA3075XPlus|SSA3PDAQ123456|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SSA3021X Plus,SSA3PBAQ100001,2.2.1.2.3\n",
     "fam 2 model 0 sig 3 uni 0 owon 0 pts 1001 delay 2000 tg -20/0/100000/2100000000 rt 0 be 0 dbm 0 text '' fw 202010203 num 0 serial 'SSA3PBAQ100001'",
     "panel 'SIG SSAP-2.2.1.2.3' fields [SiglentTechnologies|SSA3021XPlus|SSA3PBAQ100001|2.2.1.2.3] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SSA3021X Plus,SSA3PBAQ100002,2.2.1.2.5\n",
     "fam 2 model 0 sig 3 uni 0 owon 0 pts 1001 delay 2000 tg -20/0/100000/2100000000 rt 0 be 0 dbm 0 text '' fw 202010205 num 0 serial 'SSA3PBAQ100002'",
     "panel 'SIG SSAP-2.2.1.2.5' fields [SiglentTechnologies|SSA3021XPlus|SSA3PBAQ100002|2.2.1.2.5] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SSA3032X Plus,SSA3PCAQ123456,2.1.1.1\n",
     "fam 2 model 0 sig 3 uni 0 owon 0 pts 1001 delay 2000 tg -20/0/100000/3200000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'SSA3PCAQ123456'",
     "panel 'SIG SSAP-2.1.1.1' fields [SiglentTechnologies|SSA3032XPlus|SSA3PCAQ123456|2.1.1.1] memo [Warning: DSA FW not supported|Please update your device] lines [255:|255:Warning: DSA FW not supported|255:Firmware version not readable: \"2.1.1.1\", taken as 0] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies, SSA 3032X Plus , SSA3P, 3.2.2.5.1\r\n",
     "fam 2 model 0 sig 3 uni 0 owon 0 pts 1001 delay 2000 tg -20/0/100000/3200000000 rt 0 be 0 dbm 0 text '' fw 302020501 num 0 serial 'SSA3P'",
     "panel 'SIG SSAP-3.2.2.5.1' fields [SiglentTechnologies|SSA3032XPlus|SSA3P|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,SSA3032X-R,SSA3RAAQ123456,3.2.2.5.1\n",
     "fam 2 model 0 sig 4 uni 0 owon 0 pts 1001 delay 2000 tg -40/0/100000/3200000000 rt 1 be 0 dbm 0 text '' fw 302020501 num 0 serial 'SSA3RAAQ123456'",
     "panel 'SIG SSAR-3.2.2.5.1' fields [SiglentTechnologies|SSA3032X-R|SSA3RAAQ123456|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten 30"},
    {"Siglent Technologies,SSA3050X-R,SSA3RBAQ123456,3.2.2.5.1\n",
     "fam 2 model 0 sig 4 uni 0 owon 0 pts 1001 delay 2000 tg -40/0/100000/5000000000 rt 1 be 0 dbm 0 text '' fw 302020501 num 0 serial 'SSA3RBAQ123456'",
     "panel 'SIG SSAR-3.2.2.5.1' fields [SiglentTechnologies|SSA3050X-R|SSA3RBAQ123456|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten 30"},
    {"Siglent Technologies,SSA3075X-R,SSA3RCAQ123456,3.2.2.5.1\n",
     "fam 2 model 0 sig 4 uni 0 owon 0 pts 1001 delay 2000 tg -40/0/100000/7500000000 rt 1 be 0 dbm 0 text '' fw 302020501 num 0 serial 'SSA3RCAQ123456'",
     "panel 'SIG SSAR-3.2.2.5.1' fields [SiglentTechnologies|SSA3075X-R|SSA3RCAQ123456|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten 30"},
    {"Siglent Technologies,SSA3032X-R,SSA3RAAQ100001,3.2.2.6.0R7\n",
     "fam 2 model 0 sig 4 uni 0 owon 0 pts 1001 delay 2000 tg -40/0/100000/3200000000 rt 1 be 0 dbm 0 text '' fw 302020607 num 0 serial 'SSA3RAAQ100001'",
     "panel 'SIG SSAR-3.2.2.6.0R7' fields [SiglentTechnologies|SSA3032X-R|SSA3RAAQ100001|3.2.2.6.0R7] memo [] lines [] boxes []",
     "mode SA/; atten 30"},
    {"Siglent Technologies,SSA5083A,SSA5XAAQ123456,1.2.1.3.1\n",
     "fam 2 model 0 sig 5 uni 0 owon 0 pts 1001 delay 2000 tg -40/0/100000/1000000000 rt 1 be 0 dbm 0 text '' fw 102010301 num 0 serial 'SSA5XAAQ123456'",
     "panel 'SIG SSA5K-1.2.1.3.1' fields [SiglentTechnologies|SSA5083A|SSA5XAAQ123456|1.2.1.3.1] memo [] lines [] boxes []",
     "mode GPSA/; atten Auto"},
    {"Siglent Technologies,SSA5085A,SSA5XBAQ123456,1.2.1.3.1\n",
     "fam 2 model 0 sig 5 uni 0 owon 0 pts 1001 delay 2000 tg -40/0/100000/1000000000 rt 1 be 0 dbm 0 text '' fw 102010301 num 0 serial 'SSA5XBAQ123456'",
     "panel 'SIG SSA5K-1.2.1.3.1' fields [SiglentTechnologies|SSA5085A|SSA5XBAQ123456|1.2.1.3.1] memo [] lines [] boxes []",
     "mode GPSA/; atten Auto"},
    {"Siglent Technologies,ESA3G,ESA3XAAQ123456,3.2.2.5.1\n",
     "fam 2 model 0 sig 3 uni 0 owon 0 pts 751 delay 2000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 302020501 num 0 serial 'ESA3XAAQ123456'",
     "panel 'SIG ESA3G-3.2.2.5.1' fields [SiglentTechnologies|ESA3G|ESA3XAAQ123456|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,ESA5G,ESA5XAAQ123456,3.2.2.5.1\n",
     "fam 2 model 0 sig 3 uni 0 owon 0 pts 751 delay 2000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 302020501 num 0 serial 'ESA5XAAQ123456'",
     "panel 'SIG ESA5G-3.2.2.5.1' fields [SiglentTechnologies|ESA5G|ESA5XAAQ123456|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,ESA7G,ESA7XAAQ123456,3.2.2.5.1\n",
     "fam 2 model 0 sig 3 uni 0 owon 0 pts 751 delay 2000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 302020501 num 0 serial 'ESA7XAAQ123456'",
     "panel 'SIG ESA7G-3.2.2.5.1' fields [SiglentTechnologies|ESA7G|ESA7XAAQ123456|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten Auto"},
    {"Siglent Technologies,RESA3G,RES3XAAQ123456,3.2.2.5.1\n",
     "fam 2 model 0 sig 4 uni 0 owon 0 pts 751 delay 2000 tg -40/0/9000/7500000000 rt 1 be 0 dbm 0 text '' fw 302020501 num 0 serial 'RES3XAAQ123456'",
     "panel 'SIG RESA3G-3.2.2.5.1' fields [SiglentTechnologies|RESA3G|RES3XAAQ123456|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten 30"},
    {"Siglent Technologies,RESA5G,RES5XAAQ123456,3.2.2.5.1\n",
     "fam 2 model 0 sig 4 uni 0 owon 0 pts 751 delay 2000 tg -40/0/9000/7500000000 rt 1 be 0 dbm 0 text '' fw 302020501 num 0 serial 'RES5XAAQ123456'",
     "panel 'SIG RESA5G-3.2.2.5.1' fields [SiglentTechnologies|RESA5G|RES5XAAQ123456|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten 30"},
    {"Siglent Technologies,RESA7G,RES7XAAQ123456,3.2.2.5.1\n",
     "fam 2 model 0 sig 4 uni 0 owon 0 pts 751 delay 2000 tg -40/0/9000/7500000000 rt 1 be 0 dbm 0 text '' fw 302020501 num 0 serial 'RES7XAAQ123456'",
     "panel 'SIG RESA7G-3.2.2.5.1' fields [SiglentTechnologies|RESA7G|RES7XAAQ123456|3.2.2.5.1] memo [] lines [] boxes []",
     "mode SA/; atten 30"},
    {"Siglent Technologies,SDG2042X,SDG2X123,2.1.1.1\n",
     "fam 0 model 0 sig 0 uni 0 owon 0 pts 751 delay 3000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'SDG2X123'",
     "panel - fields [SiglentTechnologies|SDG2042X|SDG2X123|2.1.1.1] memo [] lines [] boxes [<unsupported>]",
     "atten Auto"},
    {"Siglent Hameg,SSA3032X,SSA3XCAQ123456,3.2.2.5\n",
     "fam 3 model 0 sig 0 uni 0 owon 0 pts 501 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'SSA3XCAQ123456'",
     "panel 'Hameg HMS ' fields [SiglentHameg|SSA3032X|SSA3XCAQ123456|3.2.2.5] memo [] lines [] boxes []",
     "atten Auto"},
    {"Hameg Instruments,HMS3010,012345678,1.5\n",
     "fam 3 model 0 sig 0 uni 0 owon 0 pts 501 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial ''",
     "panel 'Hameg HMS ' fields [|||] memo [] lines [] boxes []",
     "atten Auto"},
    {"Rohde&Schwarz,FPC1000,1328.6660K02/102345,1.30\n",
     "fam 4 model 0 sig 0 uni 0 owon 0 pts 1003 delay 8000 tg -30/0/5000/3000000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '1328.6660K02/102345'",
     "panel 'RS FPC 1.30' fields [Rohde&Schwarz|FPC1000|1328.6660K02/102345|1.30] memo [] lines [] boxes []",
     "atten Auto; opt *OPT? 10"},
    {"Rohde&Schwarz,FPC1000,1328.6660K02/102345,1.40\n",
     "fam 4 model 0 sig 0 uni 0 owon 0 pts 1003 delay 8000 tg -30/0/5000/3000000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '1328.6660K02/102345'",
     "panel 'RS FPC 1.40' fields [Rohde&Schwarz|FPC1000|1328.6660K02/102345|1.40] memo [] lines [] boxes [Warning: FPC1000 firmware release 1.40 is not supported to work with Quorvel. Quorvel is based on V1.30 ]",
     "atten Auto; opt *OPT? 10"},
    {"Rohde&Schwarz,FPC1500,1328.6660K02/101234,1.30\n",
     "fam 4 model 0 sig 0 uni 0 owon 0 pts 1003 delay 8000 tg -30/0/5000/3000000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '1328.6660K02/101234'",
     "panel 'RS FPC 1.30' fields [Rohde&Schwarz|FPC1500|1328.6660K02/101234|1.30] memo [] lines [] boxes []",
     "atten Auto; opt *OPT? 10"},
    {"Rohde&Schwarz,FPC1500,1328.6660K02/101235,1.40\n",
     "fam 4 model 0 sig 0 uni 0 owon 0 pts 1003 delay 8000 tg -30/0/5000/3000000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '1328.6660K02/101235'",
     "panel 'RS FPC 1.40' fields [Rohde&Schwarz|FPC1500|1328.6660K02/101235|1.40] memo [] lines [] boxes [Warning: FPC1500 firmware release 1.40 is not supported to work with Quorvel. Quorvel is based on V1.30 ]",
     "atten Auto; opt *OPT? 10"},
    {"Rohde&Schwarz,FPC1500,FPC1000-1,1.40\n",
     "fam 4 model 0 sig 0 uni 0 owon 0 pts 1003 delay 8000 tg -30/0/5000/3000000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'FPC1000-1'",
     "panel 'RS FPC 1.40' fields [Rohde&Schwarz|FPC1500|FPC1000-1|1.40] memo [] lines [] boxes [Warning: FPC1000 firmware release 1.40 is not supported to work with Quorvel. Quorvel is based on V1.30 |Warning: FPC1500 firmware release 1.40 is not supported to work with Quorvel. Quorvel is based on V1.30 ]",
     "atten Auto; opt *OPT? 10"},
    {"Rohde&Schwarz,FPH,1321.1111K13/100001,1.60\n",
     "fam 5 model 0 sig 0 uni 0 owon 0 pts 1004 delay 8000 tg -40/0/5000/3000000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '1321.1111K13/100001'",
     "panel 'RS FPH 1.60' fields [Rohde&Schwarz|FPH|1321.1111K13/100001|1.60] memo [] lines [] boxes []",
     "atten Auto; opt *OPT? 10"},
    {"Rohde&Schwarz,FPH,FPC1000X,1.60\n",
     "fam 5 model 0 sig 0 uni 0 owon 0 pts 1004 delay 8000 tg -40/0/5000/3000000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'FPC1000X'",
     "panel 'RS FPH 1.60' fields [Rohde&Schwarz|FPH|FPC1000X|1.60] memo [] lines [] boxes []",
     "atten Auto; opt *OPT? 10"},
    {"OWON,XSA1036-TG,2052004,V3.3.0\r\n",
     "fam 6 model 0 sig 0 uni 0 owon 1 pts 601 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '2052004'",
     "panel 'OWON XSA-V3.3.0' fields [OWON|XSA1036-TG|2052004|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"OWON,XSA815-TG,2052005,V3.3.0\r\n",
     "fam 6 model 0 sig 0 uni 0 owon 2 pts 375 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '2052005'",
     "panel 'OWON XSA-V3.3.0' fields [OWON|XSA815-TG|2052005|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"OWON,NSA1015-TG,2052006,V3.3.0\r\n",
     "fam 6 model 0 sig 0 uni 0 owon 1 pts 601 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '2052006'",
     "panel 'OWON XSA-V3.3.0' fields [OWON|NSA1015-TG|2052006|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"OWON,NSA815-TG,2052006,V3.3.0\r\n",
     "fam 6 model 0 sig 0 uni 0 owon 2 pts 375 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '2052006'",
     "panel 'OWON XSA-V3.3.0' fields [OWON|NSA815-TG|2052006|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"OWON,XSA3000,2052006,V3.3.0\r\n",
     "fam 6 model 0 sig 0 uni 0 owon 0 pts 601 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '2052006'",
     "panel 'OWON XSA-V3.3.0' fields [OWON|XSA3000|2052006|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"OWON,HSA1016-TG,2052007,V3.3.0\r\n",
     "fam 7 model 0 sig 0 uni 0 owon 0 pts 601 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '2052007'",
     "panel 'OWON HSA-V3.3.0' fields [OWON|HSA1016-TG|2052007|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"OWON,XSA815-TG,HSA0001,V3.3.0\r\n",
     "fam 7 model 0 sig 0 uni 0 owon 2 pts 601 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'HSA0001'",
     "panel 'OWON HSA-V3.3.0' fields [OWON|XSA815-TG|HSA0001|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"OWON,XSA1036-TG,MP700852,V3.3.0\r\n",
     "fam 6 model 0 sig 0 uni 0 owon 2 pts 375 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'MP700852'",
     "panel 'OWON XSA-V3.3.0' fields [OWON|XSA1036-TG|MP700852|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"OWON,XSA1036-TG\r\n",
     "fam 6 model 0 sig 0 uni 0 owon 1 pts 601 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial ''",
     "panel 'OWON XSA-00.00.00.00.00' fields [OWON|XSA1036-TG||00.00.00.00.00] memo [] lines [] boxes []",
     "atten Auto"},
    {"Multicomp Pro,MP700022,2052008,V3.3.0\r\n",
     "fam 6 model 0 sig 0 uni 0 owon 1 pts 601 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '2052008'",
     "panel 'OWON XSA-V3.3.0' fields [MulticompPro|MP700022|2052008|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"Multicomp Pro,MP700023,2052008,V3.3.0\r\n",
     "fam 6 model 0 sig 0 uni 0 owon 1 pts 601 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '2052008'",
     "panel 'OWON XSA-V3.3.0' fields [MulticompPro|MP700023|2052008|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"Multicomp Pro,MP700777,2052008,V3.3.0\r\n",
     "fam 6 model 0 sig 0 uni 0 owon 1 pts 601 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '2052008'",
     "panel 'OWON XSA-V3.3.0' fields [MulticompPro|MP700777|2052008|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"Multicomp Pro,MP700852,2052009,V3.3.0\r\n",
     "fam 6 model 0 sig 0 uni 0 owon 2 pts 375 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '2052009'",
     "panel 'OWON XSA-V3.3.0' fields [MulticompPro|MP700852|2052009|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"Multicomp Pro,MP700853,2052009,V3.3.0\r\n",
     "fam 6 model 0 sig 0 uni 0 owon 2 pts 375 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '2052009'",
     "panel 'OWON XSA-V3.3.0' fields [MulticompPro|MP700853|2052009|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"Multicomp Pro,MP700506,2052010,V3.3.0\r\n",
     "fam 7 model 0 sig 0 uni 0 owon 0 pts 601 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '2052010'",
     "panel 'OWON HSA-V3.3.0' fields [MulticompPro|MP700506|2052010|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"Multicomp Pro,MP700507,2052010,V3.3.0\r\n",
     "fam 7 model 0 sig 0 uni 0 owon 0 pts 601 delay 8000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '2052010'",
     "panel 'OWON HSA-V3.3.0' fields [MulticompPro|MP700507|2052010|V3.3.0] memo [] lines [] boxes []",
     "atten Auto"},
    {"UNI-T,UTS3036B,3036B2021001,V1.01.0001\r\n",
     "fam 9 model 0 sig 0 uni 2 owon 0 pts 601 delay 4000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '3036B2021001'",
     "panel 'UTS3036 V1.01.0001' fields [UNI-T|UTS3036B|3036B2021001|V1.01.0001] memo [] lines [] boxes []",
     "mode SA/UNIT; span ':FREQ:SPAN '; tg ':SOUR:POW '; atten Auto"},
    {"UNI-T,UTS3021B,3021B2021001,V1.01.0001\r\n",
     "fam 9 model 0 sig 0 uni 2 owon 0 pts 601 delay 4000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '3021B2021001'",
     "panel 'UTS3021 V1.01.0001' fields [UNI-T|UTS3021B|3021B2021001|V1.01.0001] memo [] lines [] boxes []",
     "mode SA/UNIT; span ':FREQ:SPAN '; tg ':SOUR:POW '; atten Auto"},
    {"UNI-T,UTS1032,1032A2021001,V1.01.0001\r\n",
     "fam 9 model 0 sig 0 uni 1 owon 0 pts 601 delay 4000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '1032A2021001'",
     "panel 'UTS1032 V1.01.0001' fields [UNI-T|UTS1032|1032A2021001|V1.01.0001] memo [] lines [] boxes []",
     "atten Auto"},
    {"UNI-T,UTS1015,1015A2021001,V1.01.0001\r\n",
     "fam 9 model 0 sig 0 uni 1 owon 0 pts 601 delay 4000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '1015A2021001'",
     "panel 'UTS1015 V1.01.0001' fields [UNI-T|UTS1015|1015A2021001|V1.01.0001] memo [] lines [] boxes []",
     "atten Auto"},
    {"UNI-T,UTS5000,5000A2021001,V1.01.0001\r\n",
     "fam 9 model 0 sig 0 uni 0 owon 0 pts 601 delay 4000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial '5000A2021001'",
     "panel - fields [UNI-T|UTS5000|5000A2021001|V1.01.0001] memo [] lines [] boxes []",
     "atten Auto"},
    {"UNI-T,UTS3036B,UTS1015X,V1\r\n",
     "fam 9 model 0 sig 0 uni 1 owon 0 pts 601 delay 4000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial 'UTS1015X'",
     "panel 'UTS1015 V1' fields [UNI-T|UTS3036B|UTS1015X|V1] memo [] lines [] boxes []",
     "atten Auto"},
    {"0",
     "fam 0 model 0 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial ''",
     "panel - fields [|||] memo [] lines [] boxes [<unsupported>]",
     "atten Auto"},
    {"",
     "fam 0 model 0 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial ''",
     "panel - fields [|||] memo [] lines [] boxes [<unsupported>]",
     "atten Auto"},
    {"Acme,SA9000,123456789,1.0\n",
     "fam 0 model 0 sig 0 uni 0 owon 0 pts 601 delay 3000 tg -20/0/9000/7500000000 rt 0 be 0 dbm 0 text '' fw 0 num 0 serial ''",
     "panel - fields [|||] memo [] lines [] boxes [<unsupported>]",
     "atten Auto"},
};
// clang-format on

TEST(IdentificationResults, WholeResultOfEveryReply) {
    // The same settings serve every row, so a pts value that differs between rows comes from the
    // identification and not from the settings.
    const Settings settings = PinSettings();
    // Rows run in table order, but nothing passes between them: each identification starts from a
    // fresh PreviousState.
    for (const Pin& pin : kPins) {
        // fromLatin1 maps each byte to one character, so the reply reaches IdentifyAnalyzer
        // unchanged, line ending included.
        const QString reply = QString::fromLatin1(pin.reply);
        // Tags every failure with the reply, since one test covers all rows.
        SCOPED_TRACE(pin.reply);
        const IdentificationResult r = IdentifyAnalyzer(reply, settings, PreviousState());
        EXPECT_EQ(StateLine(r), pin.state);
        EXPECT_EQ(NotesLine(reply, r), pin.notes);
        // The traits are worked out afresh from the resulting state with ModelTraitsFor here.
        // TheResultCarriesTheModelTraits checks the traits stored in the state against the same
        // pinned string, so the two ways of getting them must agree.
        EXPECT_EQ(TraitsLine(ModelTraitsFor(r.state)), pin.traits);
    }
}

// A second analyzer connected in the same run is read as in a program just started: nothing the
// first one's rows set is taken for it (the DSA815's big-endian blocks, a generator limit the
// second one's rows do not name, an RSA's model text, firmware number and dBm readings, a
// Siglent's firmware version, a point count), and the external generator keeps what Connect SG
// set.
TEST(IdentificationResults, ASecondConnectionGivesWhatAFirstOneWould) {
    const Settings settings = PinSettings();
    // Replies reused across several pairs; each one is also a kPins row.
    const char* const dsa815Fw119 = "Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n";
    const char* const dsa710 = "Rigol Technologies,DSA710,DSA7B123456789,00.01.02.00.01\n";
    const char* const rsa3030 = "Rigol Technologies,RSA3030,RSA3C123456789,0.2.9\n";
    // Each pair identifies first, then second starting from the state first left behind. bigEndian
    // is the value the second reply's own row pins, true only where the second is dsa815Fw119.
    const struct {
        const char* first;
        const char* second;
        bool bigEndian;  // the second analyzer's trace blocks
    } orders[] = {
        {dsa815Fw119, "Rigol Technologies,DSA1030,DSA1A123456789,00.01.00.00.01\n", false},
        {dsa815Fw119, "Rigol Technologies,DSA1030A,DSA1B123456789,00.01.00.00.01\n", false},
        {dsa815Fw119, "Rigol Technologies,DSA705,DSA7A123456789,00.01.02.00.01\n", false},
        {dsa815Fw119, dsa710, false},
        {dsa815Fw119, "Rigol Technologies,DSA815,DSA8A118000001,00.01.18.00.02\n", false},
        {dsa815Fw119, dsa815Fw119, true},
        {dsa815Fw119, "Rigol Technologies,DSA875,DSA8C123456789,00.01.05.00.01\n", false},
        {"Rigol Technologies,DSA832,DSA8B123456789,00.01.06.00.01\n", dsa815Fw119, true},
        {dsa815Fw119, "Siglent Technologies,SSA3021X,SSA3XAAQ123456,3.2.2.5.1R2\n", false},
        {dsa815Fw119, "OWON,XSA1036-TG,2052004,V3.3.0\r\n", false},
        {dsa815Fw119, "0", false},
        {dsa710, "OWON,HSA1016-TG,2052007,V3.3.0\r\n", false},
        {dsa710, "UNI-T,UTS3036B,3036B2021001,V1.01.0001\r\n", false},
        {dsa710, "Hameg Instruments,HMS3010,012345678,1.5\n", false},
        {dsa710, "Siglent Technologies,ESA3G,ESA3XAAQ123456,3.2.2.5.1\n", false},
        {rsa3030, "Rigol Technologies,RSA3030E,RSA3E123456789,V.A\n", false},
        {rsa3030, "Rigol Technologies,RSA3030,RSA3C123456789,V.A\n", false},
        {rsa3030, "Rigol Technologies,DSA815,DSA8A118000001,00.01.18.00.02\n", false},
        {"Siglent Technologies,SVA1032X,SVA1XEAX123456,2.2.1.2.5\n", "UNI-T,UTS1032,1032A2021001,V1\r\n",
         false},
        {"Rohde&Schwarz,FPH,1321.1111K13/100001,1.60\n", "Acme,SA9000,123456789,1.0\n", false},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(std::string(order.first) + " then " + order.second);
        // The generator fields are set only here, before the first identification, so they must
        // pass through both identifications unchanged.
        InstrumentState start;
        start.GeneratorFamily = kGeneratorSiglentSsg;
        start.GeneratorLimits = {-130, 26, 9000, 6000000000LL};
        // Only the first result's state is kept; its notes and fields are dropped, since only the
        // state reaches the next identification.
        const InstrumentState first =
            IdentifyAnalyzer(QString::fromLatin1(order.first), settings, start).state;
        const QString reply = QString::fromLatin1(order.second);
        // second starts from a state holding the first analyzer's codes, flags, texts and stored
        // modelTraits, the carry-over this test guards against.
        const IdentificationResult second = IdentifyAnalyzer(reply, settings, first);
        // The reference starts from InstrumentState{}, which has no generator set. This does not
        // disturb the comparison because StateLine and NotesLine do not print generator fields.
        const IdentificationResult alone = IdentifyAnalyzer(reply, settings, InstrumentState{});
        // Comparing with the fresh result instead of pinned strings lets replies outside kPins be
        // checked too, such as the V.A firmware ones.
        EXPECT_EQ(StateLine(second), StateLine(alone));
        EXPECT_EQ(NotesLine(reply, second), NotesLine(reply, alone));
        // Traits are compared as the state stores them, so traits left over from the first
        // analyzer in modelTraits would show even when ModelTraitsFor gives the right ones.
        EXPECT_EQ(TraitsLine(second.state.modelTraits), TraitsLine(alone.state.modelTraits));
        // Also pinned directly, so the second result is held to the row's value and not only to
        // whatever the fresh identification gives.
        EXPECT_EQ(second.state.RigolBigEndianBlock, order.bigEndian);
        // GeneratorFamily and GeneratorLimits come from start and must survive both
        // identifications: the identification may reset analyzer fields but must leave these as
        // they were.
        EXPECT_EQ(second.state.GeneratorFamily, kGeneratorSiglentSsg);
        EXPECT_EQ(second.state.GeneratorLimits, start.GeneratorLimits);
    }
}

// The identification keeps the traits it worked out for its result: nobody works them out again.
TEST(IdentificationResults, TheResultCarriesTheModelTraits) {
    // Same table, settings and starting state as WholeResultOfEveryReply, but it reads the traits
    // the result stores instead of calling ModelTraitsFor.
    const Settings settings = PinSettings();
    for (const Pin& pin : kPins) {
        SCOPED_TRACE(pin.reply);
        const IdentificationResult r =
            IdentifyAnalyzer(QString::fromLatin1(pin.reply), settings, PreviousState());
        EXPECT_EQ(TraitsLine(r.state.modelTraits), pin.traits);
    }
}

// The words of a row, one by one ("|" between them).
QStringList Words(const char* anyOf) {
    // QString::split keeps empty parts, so an empty anyOf gives a list of one empty word, which
    // every text contains.
    return QString::fromLatin1(anyOf).split(QLatin1Char('|'));
}

// Every row the family files list is applied by some pinned reply for each of its words and each of
// its refinements' words: a reply whose text the row matches with that word, identified as the
// row's family with the code the row or refinement sets.
TEST(IdentificationResults, EveryRowOfTheFamilyFilesIsPinned) {
    // Identifies every pinned reply once up front, from PreviousState as in the table test; the
    // checks below only search these results.
    const Settings settings = PinSettings();
    std::vector<std::pair<QString, IdentificationResult>> all;
    for (const Pin& pin : kPins) {
        const QString reply = QString::fromLatin1(pin.reply);
        all.emplace_back(reply, IdentifyAnalyzer(reply, settings, PreviousState()));
    }
    // Walks the family profiles one by one; each family's identity rows and model rows go through
    // the same check lambda.
    for (const FamilyProfile& family : FamilyProfiles()) {
        const AnalyzerProfile& profile = family.profile();
        // check takes a row's word test, whether that test reads the identified model field or the
        // whole reply, the code a model row sets (none for identity rows) and the row's
        // refinements.
        const auto check = [&](const WordTest& test, bool onModelField, std::optional<int> rowCode,
                               std::span<const Refinement> refinements) {
            // pinned(word, more, code) asks whether any identified reply of this family passes the
            // row's own test on the chosen text, contains both word and more, and, when code is
            // given, holds that code in the family's model-code member. An empty word or more is
            // contained in every text, so passing one drops that condition.
            const auto pinned = [&](const QString& word, const QString& more, std::optional<int> code) {
                return std::any_of(all.begin(), all.end(), [&](const auto& identified) {
                    const auto& [reply, r] = identified;
                    // With onModelField set, the text is r.fields.model, the model the
                    // identification read out; otherwise it is the raw reply, terminator included.
                    const QString& text = onModelField ? r.fields.model : reply;
                    return r.state.InstrumentFamily == profile.family && test.Matches(text) &&
                           text.contains(word) && text.contains(more) &&
                           (!code || r.state.*profile.modelCode == *code);
                });
            };
            // Each of the row's words must be found with the row's code in at least one pinned
            // reply, so a row listing a word that no reply carries fails and names the family and
            // the word.
            for (const QString& word : Words(test.anyOf))
                EXPECT_TRUE(pinned(word, QString(), rowCode)) << family.family << " " << qPrintable(word);
            // A refinement's words need only appear in a text that the row's test matches; the
            // row's own word is not required. The expected code is the refinement's when it sets
            // one, and the row's otherwise.
            for (const Refinement& refinement : refinements) {
                for (const QString& more : Words(refinement.anyOf)) {
                    EXPECT_TRUE(pinned(QString(), more, refinement.code ? refinement.code : rowCode))
                        << family.family << " " << test.anyOf << " " << qPrintable(more);
                }
            }
        };
        // Identity rows are always tested against the whole reply and set no code, so only family
        // and match are checked for them.
        for (const IdentityRow& row : profile.identityRows)
            check(row.words, false, std::nullopt, row.refinements);
        // Model rows share the family's modelRows.onModelField choice, and each must yield its own
        // code.
        for (const ModelRow& row : profile.modelRows.rows)
            check(row.words, profile.modelRows.onModelField, row.code, row.refinements);
    }
}

// Every identity the simulated analyzers answer with is among the pinned replies.
TEST(IdentificationResults, EverySimulatedIdentityIsPinned) {
    // The table's replies as std::string, so they compare byte for byte with the simulated
    // identities.
    std::set<std::string> pinned;
    for (const Pin& pin : kPins) pinned.insert(pin.reply);
    // Each simulated identity with its terminator appended must equal some reply exactly,
    // terminator included, so a simulator answering with \r\n needs a row ending in \r\n. A
    // failure names the simulated profile.
    for (const SimProfile& profile : SimProfiles()) {
        EXPECT_TRUE(pinned.count(profile.identity + profile.terminator)) << profile.name;
    }
}

}  // namespace
}  // namespace quorvel
