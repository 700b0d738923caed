/*
 * Plays the receiver's side of the command link. Handle strips the line ends from each datagram
 * and then does one of three things: paints a picture row into screen, changes measurement or
 * setting state, or builds replies, each reply one datagram. Picture rows are only counted in
 * displayRows, and the next other command logs that count before it logs itself. The public
 * switches shape the replies, and runStep_ and noise_ carry state from one call to the next.
 */
#include "receiver_sim_core.h"

#include <cmath>

namespace quorvel::sim {

const std::vector<ReceiverProfile>& ReceiverProfiles() {
    static const std::vector<ReceiverProfile> kProfiles{{"vosk-r7", 1135}, {"vosk-r7-old", 1134}};
    return kProfiles;
}

const ReceiverProfile* FindReceiverProfile(const QString& name) {
    for (const ReceiverProfile& p : ReceiverProfiles())
        if (name == QLatin1String(p.name)) return &p;
    return nullptr;
}

ReceiverSimCore::ReceiverSimCore(const ReceiverProfile& profile)
    : screen(kScreenWidth, kScreenHeight, QImage::Format_RGB888), profile_(profile) {
    screen.fill(Qt::black);
}

double ReceiverSimCore::PointLevel(int i) {
    // A sawtooth of period 40 that starts at 20 and rises in steps of 0.25, plus 30 where i % 150
    // is 75. For example, i = 39 gives 29.75, and i = 75 gives 20 + 8.75 + 30 = 58.75.
    return 20.0 + 0.25 * (i % 40) + (i % 150 == 75 ? 30.0 : 0.0);
}

void ReceiverSimCore::ScreenRow(const QByteArray& line) {
    // "DISPLAY:" + 4 hex digits + (":" + RRGGBB) x 480
    bool ok = false;
    // Characters 8 to 11 hold the row in hex ("013F" is 319), and pixels start after the colon at
    // index 12. The count rises even for rows that are then dropped.
    const int row = line.mid(8, 4).toInt(&ok, 16);
    ++displayRows;
    if (!ok || row < 0 || row >= kScreenHeight) return;
    const QList<QByteArray> pixels = line.mid(13).split(':');
    uchar* out = screen.scanLine(row);
    // A row with too few pixels leaves the rest of its scan line as it was.
    for (int x = 0; x < kScreenWidth && x < pixels.size(); ++x) {
        const uint rgb = pixels.at(x).left(6).toUInt(&ok, 16);
        out[x * 3] = static_cast<uchar>(rgb >> 16);
        out[x * 3 + 1] = static_cast<uchar>(rgb >> 8);
        out[x * 3 + 2] = static_cast<uchar>(rgb);
    }
}

std::vector<QByteArray> ReceiverSimCore::Handle(const QByteArray& datagram) {
    QByteArray line = datagram;
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    if (line.startsWith("DISPLAY:")) {
        ScreenRow(line);
        return {};
    }
    // Any command other than the show command ends a run of rows, and logs their count first.
    if (displayRows > 0 && line != ":DISPLAY:SHOW") {
        log << QStringLiteral("DISPLAY rows %1").arg(displayRows);
        displayRows = 0;
    }
    const QString text = QString::fromLatin1(line);
    std::vector<QByteArray> replies;
    if (line == ":DISPLAY:SHOW") {
        log << QStringLiteral("DISPLAY rows %1").arg(displayRows);
        displayRows = 0;
        shownScreen = screen.copy();
        if (!screenFile.isEmpty()) shownScreen.save(screenFile, "PNG");
    } else if (line == "IDN?") {
        // The version splits back into dotted parts: 1135 gives V1.1.35, and the last part is
        // padded, so 1105 gives V1.1.05.
        const int v = profile_.version;
        replies.push_back(QStringLiteral("V%1.%2.%3")
                              .arg(v / 1000)
                              .arg(v / 100 % 10)
                              .arg(v % 100, 2, 10, QLatin1Char('0'))
                              .toLatin1());
    } else if (line == ":STAT:CONN?") {
        replies.push_back("YES");
    } else if (line == ":INIT:IMM") {
        measuring = true;
        runStep_ = 0;
    } else if (line == ":SYS:MSTOP") {
        measuring = false;
    } else if (line == ":STAT:MRUN?") {
        // With the default {45} the first poll answers "YES 45" and the next answers "NO", which
        // also ends the measurement.
        if (measuring && runStep_ < runPercents.size()) {
            replies.push_back("YES " + QByteArray::number(runPercents[runStep_++]));
        } else {
            measuring = false;
            replies.push_back("NO");
        }
    } else if (line == ":STAT:MERR?") {
        if (merrYes > 0) {
            --merrYes;
            replies.push_back("YES");
        } else {
            replies.push_back("NO");
        }
    } else if (line == ":INIT:DATA") {
        const int count = kTracePoints - shortBy;
        for (int i = 0; i < count; ++i) {
            if (noPoints) {
                replies.push_back("NO\n");
                continue;
            }
            QByteArray v = QByteArray::number(PointLevel(i), 'f', 2);
            if (commaMarks) v.replace('.', ',');
            replies.push_back(v + '\n');
        }
    } else {
        // A setting: the word, a blank, the value (some words carry the value after ":").
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        // With no blank after the first character, the whole line becomes the word with an empty
        // value. A repeated word keeps only its last value.
        if (blank > 0)
            kept[text.left(blank)] = text.mid(blank + 1).trimmed();
        else
            kept[text] = QString();
    }
    // Logged even when silent.
    log << text;
    if (silent) return {};
    if (garbled) {
        // Noise of the same length; line ends stay, so a trace still has its point count.
        static constexpr char kNoise[] =
            "#%&()+-./:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_abcdefghijklmnopqrstuvwxyz{|}~";
        for (QByteArray& reply : replies)
            for (char& c : reply) {
                if (c == '\r' || c == '\n') continue;
                // A linear congruential step that wraps modulo 2^32. Its higher bits pick a
                // character, and the sizeof minus one leaves out the terminating NUL.
                noise_ = noise_ * 1664525u + 1013904223u;
                c = kNoise[(noise_ >> 16) % (sizeof(kNoise) - 1)];
            }
    }
    return replies;
}

}  // namespace quorvel::sim
