/*
 * Builds KML text line by line in QStringLists. The opening and style lines come first, then for
 * each placemark its coordinate lines and its closing lines, then the closing lines of the
 * document. CoverageLists holds the lines that open the document and three tracks. WriteKmlFile
 * joins copies of them under a Document named after a stamp and writes the result to disk with
 * QSaveFile. It clears the lists only after a successful commit.
 */
#include "applications/coverage_kml.h"

#include <QSaveFile>

namespace quorvel {

void CoverageLists::Clear() {
    KmlDocumentLines.clear();
    KmlTrackA.clear();
    KmlTrackB.clear();
    KmlTrackC.clear();
}

QString KmlEscape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Each character is looked at once, so the "&" of an inserted entity is never replaced
        // again; quotes pass through unchanged.
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

void KmlBeginDocument(QStringList& list, const QString& name) {
    // An empty name gives the XML prolog and the kml root element; any other name opens a Document
    // element.
    if (name.isEmpty()) {
        list << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
             << QStringLiteral("<kml xmlns=\"http://www.opengis.net/kml/2.2\">");
        return;
    }
    list << QStringLiteral("<Document>")
         << QStringLiteral("  <name>") + KmlEscape(name) + QStringLiteral("</name>");
}

void KmlAddTrackStyle(QStringList& list, const QString& colour) {
    list << QStringLiteral("  <Style id=\"%1\">").arg(QLatin1String(kKmlStyleId))  //
         << QStringLiteral("  <LineStyle>")                                        //
         << QStringLiteral("  <color>") + colour + QStringLiteral("</color>")      //
         << QStringLiteral("     <width>4</width>")                                //
         << QStringLiteral("     </LineStyle>")                                    //
         << QStringLiteral("     <PolyStyle>")                                     //
         << QStringLiteral("       <color>7f00ff00</color>")                       //
         << QStringLiteral("     </PolyStyle>")                                    //
         << QStringLiteral("  </Style>");
}

void KmlBeginPlacemark(QStringList& list, const QString& name) {
    list << QStringLiteral("  <Placemark>")                                                  //
         << QStringLiteral("     <name>") + KmlEscape(name) + QStringLiteral("</name>")      //
         << QStringLiteral("     <visibility>1</visibility> ")                               //
         << QStringLiteral("     <description></description>")                               //
         << QStringLiteral("     <styleUrl>#%1</styleUrl>").arg(QLatin1String(kKmlStyleId))  //
         << QStringLiteral("     <LineString>")                                              //
         << QStringLiteral("        <tessellate>1</tessellate>")                             //
         << QStringLiteral("        <altitudeMode>absolute</altitudeMode>")                  //
         << QStringLiteral("        <coordinates> ");
}

void KmlAddCoordinate(QStringList& list, const QString& lon, const QString& lat, const QString& level) {
    QString height = level;
    // Every "-" is removed, so a level of "-12.5" becomes a height of "12.5" under absolute
    // altitude mode.
    height.remove(QLatin1Char('-'));
    list << lon + QLatin1Char(',') + lat + QLatin1Char(',') + height;
}

void KmlEndPlacemark(QStringList& list) {
    list << QStringLiteral("         </coordinates>") << QStringLiteral("     </LineString> ")
         << QStringLiteral("  </Placemark>");
}

void KmlEndDocument(QStringList& list) {
    list << QStringLiteral("</Document>") << QStringLiteral("</kml>");
}

QString KmlStamp(const QString& dateTimeText) {
    // Example: "12.34 56:78" becomes "1234_5678", a text with no dots, colons or blanks, usable as
    // part of a file name.
    QString stamp = dateTimeText;
    stamp.remove(QLatin1Char('.'));
    stamp.remove(QLatin1Char(':'));
    stamp.replace(QLatin1Char(' '), QLatin1Char('_'));
    return stamp;
}

bool WriteKmlFile(CoverageLists& lists, const QString& stamp, const QString& path, QString& error) {
    // Copies are extended here, so a failed write leaves the lists unchanged and the same data can
    // be written again.
    QStringList document = lists.KmlDocumentLines;
    KmlBeginDocument(document, QStringLiteral("out_") + stamp);
    for (int i = 0; i < 3; ++i) {
        QStringList track = lists.Track(i);
        // The tracks hold open placemarks until this point; each is closed only inside the copy
        // that is written.
        KmlEndPlacemark(track);
        document << track;
    }
    KmlEndDocument(document);

    QByteArray bytes;
    // Lines are encoded as UTF-8 and each ends in CR LF.
    for (const QString& line : document) bytes += line.toUtf8() + "\r\n";
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so on any failure
    // the file at path stays as it was. A short write also counts as failure, and the error text
    // then comes from the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        error = file.errorString();
        return false;
    }
    lists.Clear();
    return true;
}

}  // namespace quorvel
