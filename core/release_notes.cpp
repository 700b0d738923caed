/*
 * Assembles the notes once, in a function-local static list: the version lines, then a separator
 * of 50 dashes, a heading line, and each firmware link as a line of its own. Every later call
 * returns a reference to that same list.
 */
#include "core/release_notes.h"

namespace quorvel {

QString ReleaseNotesSeparator() {
    return QString(50, QLatin1Char('-'));
}

const QStringList& FirmwareLinks() {
    static const QStringList links = {
        QStringLiteral("https://www.rigolna.com/firmware/"),
        QStringLiteral("https://siglentna.com/service-and-support/firmware-software/spectrum-analyzers/"),
        QStringLiteral("https://www.rohde-schwarz.com/firmware/fpc/"),
        QStringLiteral("https://www.rohde-schwarz.com/firmware/fph/"),
    };
    return links;
}

const QStringList& ReleaseNotesLines() {
    static const QStringList lines = [] {
        QStringList l = {
            QStringLiteral("Whats New V09.19 150224"),
            QStringLiteral("add: marker v-line, vertical line follows cursor in chart"),
            QStringLiteral("fix: save new setup files"),
            QStringLiteral("update: remeasure, get emi rbw as a function of freq"),
            QStringLiteral("update: SSA3000X enable FW >= V1.3.9.10"),
            QStringLiteral("update: SSA3000X-R workaround Realtime Mode for FW >= V3.2.2.6.0R7"),
        };
        // Appending the QStringList adds each link as its own entry, after the heading.
        l << ReleaseNotesSeparator() << QStringLiteral("-Firmware Links") << FirmwareLinks();
        return l;
    }();
    return lines;
}

}  // namespace quorvel
