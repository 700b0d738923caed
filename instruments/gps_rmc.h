#pragma once

// The GPS module's answer to "GPGPQ,RMC" as RD RMC reads it.

#include <QString>

namespace quorvel {

// One "$GPRMC" fix as received, all fields texts.
struct gps {
    QString time;   // UTC hhmmss
    QString stat;   // "A" valid, anything else not
    QString Lat;    // ddmm.mmmm
    QString ns;     // "N" or "S"
    QString Long;   // dddmm.mmmm
    QString ew;     // "E" or "W"
    QString speed;  // knots
    QString angle;  // course
    QString date;   // ddmmyy
};

enum class RmcOutcome {
    Fix,            // fields 1 to 9 are in `fix`
    MissingValues,  // fewer than 10 fields (message 305)
    WrongSentence,  // field 0 is not "$GPRMC" (message 304 with the field)
    WrongChecksum,  // a "*hh" is present and does not match the sentence: no new fix
};

struct RmcReading {
    RmcOutcome outcome = RmcOutcome::MissingValues;
    QString field0;
    gps fix;
};

// The reply with its blanks removed, split at ",". A "*hh" after the sentence is checked (the XOR
// of the characters between "$" and "*") and is not part of the last field; neither is the line
// end. A reply without "*hh" is taken as it stands.
RmcReading ParseRmcReply(const QString& reply);

}  // namespace quorvel
