#pragma once

// The KML track file of the RF coverage mode: three line tracks (frequencies A, B and C) with the
// corrected level's magnitude as the height of each point. The file is built in four line lists
// that live for the whole program and are emptied after each file written.

#include <QString>
#include <QStringList>

namespace quorvel {

// The lists a file is built in: the prolog and head, and one list per track.
struct CoverageLists {
    QStringList KmlDocumentLines;
    QStringList KmlTrackA;
    QStringList KmlTrackB;
    QStringList KmlTrackC;

    QStringList& Track(int i) { return i == 0 ? KmlTrackA : i == 1 ? KmlTrackB : KmlTrackC; }
    void Clear();
};

// Track colours (alpha, blue, green, red) A, B, C.
inline constexpr const char* kKmlTrackColours[3] = {"5000FF14", "50F01E14", "5014F0FF"};
// Every track's style has this id: viewers take the last one, each placemark refers to it.
inline constexpr const char* kKmlStyleId = "transPurpleLineGreenPoly";

// "&", "<" and ">" as entities, for texts typed by the user.
QString KmlEscape(const QString& text);

// The prolog (the XML declaration and the kml start tag) when name is empty; otherwise the
// document head with that name.
void KmlBeginDocument(QStringList& list, const QString& name = QString());
void KmlAddTrackStyle(QStringList& list, const QString& colour);
void KmlBeginPlacemark(QStringList& list, const QString& name);
// One point: longitude and latitude as given, the level without its "-" as height.
void KmlAddCoordinate(QStringList& list, const QString& lon, const QString& lat, const QString& level);
void KmlEndPlacemark(QStringList& list);
void KmlEndDocument(QStringList& list);

// The stamp of a file name from a date-and-time text: "." and ":" removed, blanks as "_".
QString KmlStamp(const QString& dateTimeText);

// Completes the document in lists.KmlDocumentLines (head named "out_" + stamp, the three tracks,
// the end) and saves it to path (UTF-8, CR LF; a temporary file renamed over the old one). On
// success the four lists are emptied; on failure they keep their lines (the completed document
// is taken back out) and error holds the reason. Callers check KmlTrackA first.
bool WriteKmlFile(CoverageLists& lists, const QString& stamp, const QString& path, QString& error);

}  // namespace quorvel
