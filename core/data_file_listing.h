#pragma once

// The files below the data folders as the pick lists and the name look-ups see them. A look-up
// answers exactly as ListFilesRecursive (core/utils_os.h) would, but from a listing of the
// folder's tree: while a hold is open each folder is walked once and every list and name look-up
// filters that one walk. A start-up lists the data-file folder some thirty-five times (the pick lists,
// the immunity window's lists, each file row of the last project twice); with a hold it walks it
// once. Outside a hold every look-up walks afresh, so what the user or the program saved since is
// found as before.
//
// The walk does not follow a link out of the data root: a folder (such as "rep" linked to "/") or
// a file below the data root whose real path lies outside it is left out, with a red line naming
// the first such link of a walk (once per link and run; a folder is named by the link on its way,
// and a link the start named already, `DataPaths::LinksNotFollowed`, is not named again). Links to
// folders inside the tree are not entered, as ListFilesRecursive does not enter them.
//
// Part of the CoreContext (`files`); GUI thread only.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel {

struct DataPaths;

// Red line for a link the walk leaves out: the text, then the link's path.
inline constexpr int kLinkOutOfDataRootText = 404;
QString LinkOutOfDataRootLine(const QString& path);

// Red line for one of the program's own files that is there but is no regular file (a FIFO, a
// device, a folder): the text, then the path. Nothing is opened there: opening a FIFO for writing
// waits for a reader that never comes.
inline constexpr int kOwnFileNotRegularText = 406;
QString OwnFileNotRegularLine(const QString& path);

// The first link on the way from `root` down to `folder` (a folder below it) that the program does
// not follow: one whose target is missing or lies outside root. Named as a folder, with a trailing
// "/"; empty when there is none, when the way ends at a missing folder first, or when folder is not
// below root. A link to a place inside root is followed and passed.
QString FolderLinkNotFollowed(const QString& folder, const QString& root);

// The first link on the way to `path` that the program does not follow for a file of its own,
// one no dialog chose (the settings, the event log, the coverage log and tracks, the mails' chart
// picture, the default calibration): a link to nothing, in a loop or out of `root`. For a file
// below root every step from root down is looked at, the file itself last (a folder is named with
// a trailing "/", as FolderLinkNotFollowed names it); a file elsewhere (in an output folder the
// user chose outside the data root) is looked at alone, bound to its own folder. Empty when
// there is none, and when the way ends at a missing folder.
QString FileLinkNotFollowed(const QString& path, const QString& root);

// The rule for writing one of the program's own files at `path` (one no dialog chose), in one
// place: the red line that refuses it, or empty when it may be written. Line 404 with the first
// link on the way that the program does not follow (FileLinkNotFollowed with `root`), else line
// 406 with the path when what is there (links followed) is no regular file. Every writer of an
// own file asks this, through DataFileListing::MayWriteOwnFile where the data root binds it; the
// settings files keep the same rule inside IniFile (SettingsFileRules, core/data_paths.h), whose
// platform layer has no message texts, and say it with their line 413.
QString OwnFileRefusal(const QString& path, const QString& root);

class DataFileListing {
  public:
    // `paths` (may be nullptr: no bound) gives the data root; it must outlive the listing.
    explicit DataFileListing(const DataPaths* paths = nullptr) : paths_(paths) {}
    DataFileListing(const DataFileListing&) = delete;
    DataFileListing& operator=(const DataFileListing&) = delete;

    // As ListFilesRecursive(root, pattern, list): appends every file of the pattern's folder and
    // its sub-folders (not those beginning with ".") whose name matches the pattern's mask, each
    // as its folder with every occurrence of `root` removed plus the name, in the walk's order.
    void ListFiles(const QString& root, const QString& pattern, QStringList& list);

    // Whether the program may write its own file at `path` (OwnFileRefusal with the data root).
    // When not, the refusal's line is the one report: it goes to the message panel once a run
    // (not again when the start or a walk named the link), and into *line for a writer that
    // also tells its own window or box why it wrote nothing.
    bool MayWriteOwnFile(const QString& path, QString* line = nullptr);

    // Whether a file the program reads on its own, with no dialog (the remembered project and
    // packages, the project's report template, the immunity package's calibration), is read:
    // false when nothing is there, and when something is there that is not read, which is named:
    // line 404 for a link on the way that the program does not follow (once a run, as the walk
    // names it), line 403 with why for anything else that would be taken as missing (a FIFO, a
    // folder, a file too large or not readable; once a run too unless `everyTime`, as the start
    // may look at one file twice). Bytes that are no text are left to the reader's own line
    // 403. The line also goes into *line, for a window that tells it too.
    bool MayReadRememberedFile(const QString& path, QString* line = nullptr, bool everyTime = false);

    // Holds nest. While one is open, each folder is walked at most once; a folder inside one
    // already walked is answered from that walk. The last Release forgets the listings.
    void Hold();
    void Release();
    // Closes the outermost hold but keeps its listings for the next Resume, which opens a hold on
    // them: the start-up's walk serves the first tick's loads. Anything else that holds or lists
    // in between forgets them first and walks afresh.
    void Suspend();
    void Resume();

    // The walks made since the listing was made: all of them, and those of one folder (as the
    // look-ups name it, with "/" separators and a trailing "/").
    int Walks() const { return walks_; }
    int Walks(const QString& folder) const { return walksOf_.value(folder); }

  private:
    struct File {
        int dir = 0;  // index into Tree::dirs
        QString name;
        QString key;  // the name folded unit by unit, as masks compare it
    };
    struct Tree {
        QString folder;    // as the look-ups name it: "/" separators, ends with "/" (or empty: ".")
        QStringList dirs;  // the folders entered, relative to `folder`: "" first, then "a/", "a/b/"
        QHash<QString, int> dirIndex;
        std::vector<File> files;          // in the walk's order
        QMultiHash<QString, int> byName;  // key -> index in files; made on first use
        bool named = false;
    };

    Tree& TreeFor(const QString& folder, QString& subFolder);
    Tree Walk(const QString& folder);
    void WalkInto(Tree& tree, const QString& path, const QString& relative, const QString& bound);
    QString BoundOf(const QString& folder) const;
    void LeaveOut(const QString& path);
    // Red line 404 for the link unless this run named it already; true when the line was added.
    bool NameLinkOnce(const QString& path);
    // The line for the path unless this run named the path already (the start's links count);
    // true when the line was added.
    bool NameOnce(const QString& path, const QString& line);
    void Forget();

    const DataPaths* paths_;
    std::vector<Tree> trees_;
    int holds_ = 0;
    bool kept_ = false;  // Suspend kept the listings for Resume
    int walks_ = 0;
    QHash<QString, int> walksOf_;
    bool lineThisWalk_ = false;
    QSet<QString> reported_;
};

// A hold for the length of a scope: a project load, a rebuild of the pick lists.
class ListingHold {
  public:
    explicit ListingHold(DataFileListing& listing) : listing_(listing) { listing_.Hold(); }
    ~ListingHold() { listing_.Release(); }
    ListingHold(const ListingHold&) = delete;
    ListingHold& operator=(const ListingHold&) = delete;

  private:
    DataFileListing& listing_;
};

}  // namespace quorvel
