/*
 * Splits a GPS module's RMC reply into its fields. Line ends are stripped, and a trailing "*hh"
 * checksum is verified and cut off. Blanks are then removed, and the comma-separated fields fill a
 * gps record when the sentence is "$GPRMC" with at least ten fields. The outcome tells the caller
 * which of these checks ended the reading.
 */
#include "instruments/gps_rmc.h"

#include <QStringList>

namespace quorvel {

namespace {

bool IsHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

}  // namespace

RmcReading ParseRmcReply(const QString& reply) {
    RmcReading reading;
    QString text = reply;
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);

    // "*hh" ends the sentence: checked when present, and cut off so that it does not stick to the
    // last field.
    const qsizetype star = text.lastIndexOf(QLatin1Char('*'));
    // Only a "*" followed by exactly two hex digits at the very end counts as a checksum; any
    // other "*" stays in the text and reaches the fields.
    if (star >= 0 && star + 3 == text.size() && IsHexDigit(text[star + 1]) && IsHexDigit(text[star + 2])) {
        const qsizetype dollar = text.indexOf(QLatin1Char('$'));
        quint8 sum = 0;
        // Example: "$AB*03" gives 0x41 XOR 0x42 = 0x03, a match.
        for (qsizetype i = dollar + 1; i < star; ++i) sum ^= static_cast<quint8>(text[i].toLatin1());
        bool ok = false;
        const uint sent = text.mid(star + 1, 2).toUInt(&ok, 16);
        // A "*hh" with no "$" before it is counted as a wrong checksum, as is a sum that differs.
        if (dollar < 0 || dollar > star || !ok || sent != sum) {
            reading.outcome = RmcOutcome::WrongChecksum;
            return reading;
        }
        text.truncate(star);
    }

    text.remove(QLatin1Char(' '));
    const QStringList fields = text.split(QLatin1Char(','));
    reading.field0 = fields.value(0);
    if (fields.size() < 10) {
        reading.outcome = RmcOutcome::MissingValues;
        return reading;
    }
    if (fields[0] != QLatin1String("$GPRMC")) {
        reading.outcome = RmcOutcome::WrongSentence;
        return reading;
    }
    gps& f = reading.fix;
    f.time = fields[1];
    f.stat = fields[2];
    f.Lat = fields[3];
    f.ns = fields[4];
    f.Long = fields[5];
    f.ew = fields[6];
    f.speed = fields[7];
    f.angle = fields[8];
    f.date = fields[9];
    reading.outcome = RmcOutcome::Fix;
    return reading;
}

}  // namespace quorvel
