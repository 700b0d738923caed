#include "core/utils_script.h"
#include "core/number_format.h"

namespace quorvel {

namespace {

const QString kPauseMarker = QStringLiteral("/d");
constexpr qsizetype kPauseDigits = 4;

int UpperHexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;  // lower-case digits are not part of the escape syntax
}

}  // namespace

int SplitScriptItems(const QString& script, QStringList& list) {
    QString rest = script;
    for (qsizetype pos = rest.indexOf(kPauseMarker); pos >= 0; pos = rest.indexOf(kPauseMarker)) {
        const qsizetype end = pos + kPauseMarker.size() + kPauseDigits;
        list.append(rest.left(end));
        rest = rest.mid(end);
    }
    if (!rest.isEmpty()) list.append(rest);
    return static_cast<int>(list.size());
}

QByteArray ScriptItemText(const QString& item) {
    // One pass over the typed text: bytes produced by an escape are never read again, so "/$2F"
    // followed by "$41" or "d" sends "/" and the rest as typed.
    QByteArray out;
    const qsizetype n = item.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = item[i];
        if (c == QLatin1Char('/') && i + 1 < n) {
            if (item[i + 1] == QLatin1Char('d')) break;  // the pause marker ends the bytes
            if (item[i + 1] == QLatin1Char('$') && i + 3 < n) {
                const int hi = UpperHexValue(item[i + 2]);
                const int lo = UpperHexValue(item[i + 3]);
                if (hi >= 0 && lo >= 0) {
                    out.append(static_cast<char>(hi * 16 + lo));
                    i += 4;
                    continue;
                }
            }
        }
        out.append(c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?');
        ++i;
    }
    return out;
}

int ScriptItemDelay(const QString& item) {
    const qsizetype pos = item.indexOf(kPauseMarker);
    if (pos < 0) return 0;
    return ParsePlainInt(QStringView(item).mid(pos + kPauseMarker.size())).value_or(0);
}

}  // namespace quorvel
