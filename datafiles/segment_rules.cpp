#include "datafiles/segment_rules.h"

#include "core/data_paths.h"
#include "core/message_catalogue.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "datafiles/data_file_env.h"
#include "datafiles/table_file_io.h"
#include "platform/ini/ini_file.h"

namespace quorvel {

namespace {

using namespace seg_key;

// Walks the run of one key prefix: numbers 1, 2, ... up to the first missing or empty value.
// visit(n, value) returns false to stop with an error. Returns the number at which the run
// ended (the first missing one), or 0 when visit stopped it.
template <typename Visit>
int WalkRun(const SectionSnapshot& data, const QString& prefix, Visit visit) {
    const SectionSnapshot::Run run = data.Numbers(prefix);
    int n = 1;
    for (;; ++n) {
        const QString value = run.At(n);
        if (value.isEmpty()) return n;
        if (!visit(n, value)) return 0;
    }
}

}  // namespace

const QStringList& DetectorWords() {
    static const QStringList kWords{"NEG",    "NORM",    "POS", "RMS", "SAMP", "VAV",
                                    "AVGRMS", "AVGSCAL", "CAV", "RAV", "QPEAK"};
    return kWords;
}

QString NormalDetector(const QString& text) {
    const QString upper = text.toUpper();
    if (upper == QLatin1String("POSPEAK")) return QStringLiteral("POS");
    if (upper == QLatin1String("NORMAL")) return QStringLiteral("NORM");
    if (upper == QLatin1String("NEGPEAK")) return QStringLiteral("NEG");
    return upper;
}

SegmentFileReading ApplySegmentRules(const IniFile& file, const MessageCatalogue& catalogue) {
    SegmentFileReading r;
    r.FileFound = true;
    const SectionSnapshot data(file, table_file::kData);
    const QString errorText = catalogue.Text(datafile_text::kSegmentFileError);
    auto fail = [&](const QString& addition) {
        r.Error = errorText + addition;
        return r;
    };
    auto number = [](int n) { return QString::number(n); };

    // 1. The highest segment number; "0" counts as no start frequency.
    const SectionSnapshot::Run starts = data.Numbers(kStart);
    int highest = 0;
    for (int n = kHighestSegmentNumber; n >= 1 && highest == 0; --n) {
        if (starts.Has(n) && starts.At(n) != QLatin1String("0")) highest = n;
    }
    if (highest == 0) return fail(QStringLiteral("0 "));

    // The tables hold 1000 segments; a longer plan is refused as a whole.
    int count = 0;
    while (!starts.At(count + 1).isEmpty()) ++count;
    if (count > kMaxSegments) {
        r.Error = catalogue.Text(datafile_text::kSegmentCount) + QString::number(count);
        return r;
    }
    r.Segments.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) r.Segments[i].nr = i + 1;
    auto seg = [&](int n) -> Seg& { return r.Segments[static_cast<std::size_t>(n - 1)]; };
    QString addition;
    // A run that stopped with an error, or one that did not end right after the last segment.
    auto runFailed = [&](int end, const char* suffix) {
        if (end == 0) return true;
        if (end == count + 1) return false;
        addition = number(end) + QLatin1String(suffix);
        return true;
    };

    // 2. Start frequencies.
    for (int n = 1; n <= count; ++n) {
        const QString text = WithoutDots(starts.At(n));
        const std::optional<qint64> hz = ParsePlainInt64(text);
        if (!hz) return fail(number(n) + QLatin1Char(' ') + text);
        seg(n).Start = *hz;
    }

    // 3. Stop frequencies.
    int end = WalkRun(data, kStop, [&](int n, const QString& value) {
        const QString text = WithoutDots(value);
        const std::optional<qint64> hz = ParsePlainInt64(text);
        if (!hz) {
            addition = number(n) + QLatin1Char(' ') + text;
            return false;
        }
        if (n <= count) seg(n).Stop = *hz;
        return true;
    });
    if (runFailed(end, " Freqb__")) return fail(addition);

    // 4. Order: no overlap with the previous segment, no stop below the start.
    qint64 previousStop = 0;
    for (int n = 1; n <= count; ++n) {
        const Seg& s = seg(n);
        if (s.Start < previousStop)
            return fail(number(n) + QStringLiteral(": ") + InsertThousandDots(QString::number(s.Start)) +
                        QStringLiteral("Hz < ") + InsertThousandDots(QString::number(previousStop)) +
                        QStringLiteral("Hz"));
        if (s.Stop < s.Start)
            return fail(number(n) + QStringLiteral(": ") + InsertThousandDots(QString::number(s.Start)) +
                        QStringLiteral("Hz > ") + InsertThousandDots(QString::number(s.Stop)) +
                        QStringLiteral("Hz"));
        previousStop = s.Stop;
    }

    // 5. Bandwidths, as written.
    end = WalkRun(data, kBandwidth, [&](int n, const QString& value) {
        if (n <= count) seg(n).bw = value;
        return true;
    });
    if (runFailed(end, " BW____")) return fail(addition);

    // 6.-9. Real-time settings and the receiver filter, number by number: an empty value leaves
    // only its own segment without one. Values the analyzers do not know are left empty.
    for (int n = 1; n <= count; ++n) {
        static const QStringList kBandwidths{"RBW1", "RBW2", "RBW3", "RBW4", "RBW5", "RBW6"};
        static const QStringList kWindows{"GAUS", "FLAT", "BHAR", "RECT", "HANN", "KAIS"};
        Seg& g = seg(n);
        if (const QString value = data.Numbered(kRtBandwidth, n); !value.isEmpty())
            g.RT_BW = kBandwidths.contains(value) ? value : QString();
        if (const QString value = data.Numbered(kRtAcquisition, n); !value.isEmpty()) {
            const std::optional<int> ms = ParsePlainInt(value);
            g.RT_AQT = ms ? FormatGeneral(*ms / 1000.0, 15, QLatin1Char('.')) : QStringLiteral("0.032");
        }
        if (const QString value = data.Numbered(kRtWindow, n).toUpper(); !value.isEmpty())
            g.RT_Win = kWindows.contains(value) ? value : QString();
        if (const QString value = data.Numbered(kFilterBandwidth, n); !value.isEmpty()) {
            const bool known = value.compare(QLatin1String("3dB"), Qt::CaseInsensitive) == 0 ||
                               value.compare(QLatin1String("6dB"), Qt::CaseInsensitive) == 0;
            g.Flt = known ? value : QStringLiteral("6dB");
        }
    }

    // 10. Sweep times, summed. A negative time is refused as a value that is no number: the
    // sweep polls bounded by it would give up before the sweep ends.
    end = WalkRun(data, kSweep, [&](int n, const QString& value) {
        const std::optional<int> ms = ParsePlainInt(value);
        if (!ms || *ms < 0) {
            addition = number(n) + QLatin1Char(' ') + value;
            return false;
        }
        if (n <= count) {
            seg(n).Sweep = *ms;
            r.TotalSweepMs += *ms;
        }
        return true;
    });
    if (runFailed(end, " Sweep_")) return fail(addition);

    // 11. Attenuation: "auto" or whole dB.
    end = WalkRun(data, kAttenuation, [&](int n, const QString& value) {
        std::optional<int> db;
        if (value.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
            db = -1;
        else
            db = ParsePlainInt(value);
        if (!db) {
            addition = number(n) + QLatin1Char(' ') + value;
            return false;
        }
        if (n <= count) seg(n).Att = *db;
        return true;
    });
    if (runFailed(end, " Att____")) return fail(addition);

    // 12. Preamplifier, lower case only.
    end = WalkRun(data, kPreAmp, [&](int n, const QString& value) {
        static const QStringList kWords{"off", "on", "on1", "on2", "on3"};
        if (!kWords.contains(value)) {
            addition = number(n) + QLatin1Char(' ') + value;
            return false;
        }
        if (n <= count) seg(n).PreAmp = value;
        return true;
    });
    if (runFailed(end, " PreAmp__")) return fail(addition);

    // 13. Detector, any case, long forms mapped.
    end = WalkRun(data, kDetector, [&](int n, const QString& value) {
        const QString word = NormalDetector(value);
        if (!DetectorWords().contains(word)) {
            addition = number(n) + QLatin1Char(' ') + word;
            return false;
        }
        if (n <= count) seg(n).Det = word;
        return true;
    });
    if (runFailed(end, " Detector")) return fail(addition);

    // 14. Relay scripts, as written, number by number: a script typed for one segment alone is
    // read although the segments before it have none.
    for (int n = 1; n <= count; ++n) {
        seg(n).SCPI_A = data.Numbered(kScriptBefore, n);
        seg(n).SCPI_B = data.Numbered(kScriptAfter, n);
    }
    return r;
}

SegmentFileReading ReadSegmentFile(const QString& path, const MessageCatalogue& catalogue) {
    const DataFileRead read = ReadDataFile(path, catalogue);
    if (!read.found) return SegmentFileReading{};
    // There but read as empty (no regular file, too large, no text): refused with why, as the
    // table readers do.
    if (read.Refused()) {
        SegmentFileReading refused;
        refused.FileFound = true;
        refused.Error = read.notRead;
        return refused;
    }
    return ApplySegmentRules(read.file, catalogue);
}

}  // namespace quorvel
