#include "core/data_file_listing.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "core/data_paths.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/path_rules.h"
#include "platform/ini/file_read.h"

namespace quorvel {

namespace {

bool Inside(const QString& canonicalPath, const QString& canonicalRoot) {
    if (canonicalPath.isEmpty()) return false;
    if (canonicalPath == canonicalRoot) return true;
    const QString prefix =
        canonicalRoot.endsWith(QLatin1Char('/')) ? canonicalRoot : canonicalRoot + QLatin1Char('/');
    return canonicalPath.startsWith(prefix);
}

bool HasWildcard(const QString& mask) {
    return mask.contains(QLatin1Char('*')) || mask.contains(QLatin1Char('?'));
}

// A name with each UTF-16 unit folded on its own, as FileNameMatchesMask compares them unit by
// unit: a name matches a mask exactly when its key matches the mask's key with the units compared
// as they are, which is much cheaper than folding both sides at every comparison.
QString NameKey(QStringView name) {
    QString key(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i) key[i] = name[i].toCaseFolded();
    return key;
}

// FileNameMatchesMask on keys: "*" any run, "?" any one unit, every other unit itself.
bool KeyMatchesMask(QStringView key, QStringView mask) {
    qsizetype n = 0, m = 0;
    qsizetype starMask = -1, starKey = 0;
    while (n < key.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starKey = n;
        } else if (m < mask.size() && (mask[m] == u'?' || mask[m] == key[n])) {
            ++m;
            ++n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starKey;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    return m == mask.size();
}

}  // namespace

void DataFileListing::Hold() {
    if (holds_ == 0) Forget();
    ++holds_;
}

void DataFileListing::Release() {
    if (holds_ == 0) return;
    if (--holds_ == 0) Forget();
}

void DataFileListing::Suspend() {
    if (holds_ == 0) return;
    if (--holds_ == 0) kept_ = true;
}

void DataFileListing::Resume() {
    const bool kept = kept_;
    kept_ = false;
    if (holds_ == 0 && !kept) Forget();
    ++holds_;
}

void DataFileListing::Forget() {
    trees_.clear();
    kept_ = false;
}

void DataFileListing::ListFiles(const QString& root, const QString& pattern, QStringList& list) {
    const QString normalizedPattern = ToForwardSlashes(pattern);
    const QString normalizedRoot = ToForwardSlashes(root);
    const qsizetype slash = normalizedPattern.lastIndexOf(QLatin1Char('/'));
    const QString folder = normalizedPattern.left(slash + 1);
    const QString mask = normalizedPattern.mid(slash + 1);

    // Alone, a look-up is a hold of its own: one walk, forgotten at the end.
    const ListingHold hold(*this);
    QString subFolder;
    Tree& tree = TreeFor(folder, subFolder);

    // The folders of the tree the look-up covers, and the prefix each of its entries gets.
    std::vector<char> covered(static_cast<size_t>(tree.dirs.size()));
    for (qsizetype i = 0; i < tree.dirs.size(); ++i)
        covered[static_cast<size_t>(i)] = tree.dirs[i].startsWith(subFolder);
    std::vector<QString> prefixes(static_cast<size_t>(tree.dirs.size()));
    std::vector<char> made(prefixes.size());
    const auto append = [&](const File& file) {
        const auto d = static_cast<size_t>(file.dir);
        if (!made[d]) {
            prefixes[d] = tree.folder + tree.dirs[file.dir];
            if (!normalizedRoot.isEmpty()) prefixes[d].remove(normalizedRoot, Qt::CaseSensitive);
            made[d] = 1;
        }
        list.append(prefixes[d] + file.name);
    };

    const QString maskKey = NameKey(mask);
    // A plain name (every project row) in a walk that serves more look-ups: its namesakes only, in
    // the walk's order.
    if (!HasWildcard(mask) && holds_ > 1) {
        if (!tree.named) {
            tree.byName.reserve(static_cast<qsizetype>(tree.files.size()));
            for (size_t i = 0; i < tree.files.size(); ++i)
                tree.byName.insert(tree.files[i].key, static_cast<int>(i));
            tree.named = true;
        }
        QList<int> found = tree.byName.values(maskKey);
        std::sort(found.begin(), found.end());
        for (int i : found)
            if (covered[static_cast<size_t>(tree.files[static_cast<size_t>(i)].dir)])
                append(tree.files[static_cast<size_t>(i)]);
        return;
    }
    for (const File& file : tree.files)
        if (covered[static_cast<size_t>(file.dir)] && KeyMatchesMask(file.key, maskKey)) append(file);
}

DataFileListing::Tree& DataFileListing::TreeFor(const QString& folder, QString& subFolder) {
    subFolder.clear();
    for (Tree& tree : trees_) {
        if (tree.folder == folder) return tree;
        // A folder the walk entered: the same files in the same order as a walk of its own.
        if (folder.startsWith(tree.folder)) {
            const QString relative = folder.mid(tree.folder.size());
            if (tree.dirIndex.contains(relative)) {
                subFolder = relative;
                return tree;
            }
        }
    }
    trees_.push_back(Walk(folder));
    return trees_.back();
}

DataFileListing::Tree DataFileListing::Walk(const QString& folder) {
    ++walks_;
    ++walksOf_[folder];
    lineThisWalk_ = false;
    Tree tree;
    tree.folder = folder;
    const QString bound = BoundOf(folder);
    if (!bound.isEmpty()) {
        const QString canonical = QDir(folder).canonicalPath();
        if (!canonical.isEmpty() && !Inside(canonical, bound)) {
            // Named by the link itself: every folder below a linked "src" is one link.
            const QString link = FolderLinkNotFollowed(folder, paths_->DataRoot);
            LeaveOut(link.isEmpty() ? folder : link);
            return tree;
        }
    }
    WalkInto(tree, folder, QString(), bound);
    return tree;
}

// The same two listings of each folder as ListFilesRecursive: its files, then its sub-folders,
// each by name ignoring case.
void DataFileListing::WalkInto(Tree& tree, const QString& path, const QString& relative,
                               const QString& bound) {
    const QDir dir(path.isEmpty() ? QStringLiteral(".") : path);
    const int index = static_cast<int>(tree.dirs.size());
    tree.dirs.append(relative);
    tree.dirIndex.insert(relative, index);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (!bound.isEmpty() && file.isSymLink() && !Inside(file.canonicalFilePath(), bound)) {
            LeaveOut(path + file.fileName());
            continue;
        }
        const QString name = file.fileName();
        tree.files.push_back({index, name, NameKey(name)});
    }
    const QStringList subFolders = dir.entryList(
        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subFolders) {
        if (sub.startsWith(QLatin1Char('.'))) continue;
        WalkInto(tree, path + sub + QLatin1Char('/'), relative + sub + QLatin1Char('/'), bound);
    }
}

// The real path of the data root when `folder` lies below it; empty (no bound) otherwise.
QString DataFileListing::BoundOf(const QString& folder) const {
    if (paths_ == nullptr || paths_->DataRoot.isEmpty()) return {};
    const QString root = WithTrailingSlash(ToForwardSlashes(paths_->DataRoot));
    if (!folder.startsWith(root)) return {};
    return QDir(root).canonicalPath();
}

QString LinkOutOfDataRootLine(const QString& path) {
    return MessageText(kLinkOutOfDataRootText) + QLatin1Char(' ') + path;
}

QString FolderLinkNotFollowed(const QString& folder, const QString& root) {
    const QString base = WithTrailingSlash(ToForwardSlashes(root));
    const QString path = ToForwardSlashes(folder);
    if (base.isEmpty() || !path.startsWith(base)) return {};
    QString step = base;
    for (const QString& part : path.mid(base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        step += part;
        const QFileInfo info(step);
        // A link is looked at before the test for existence, which follows it.
        if (info.isSymLink()) {
            if (LinkLeavesFolder(step, base)) return step + QLatin1Char('/');
        } else if (!info.exists()) {
            return {};
        }
        step += QLatin1Char('/');
    }
    return {};
}

QString FileLinkNotFollowed(const QString& path, const QString& root) {
    const QString file = QDir::cleanPath(ToForwardSlashes(path));
    const QString folder = WithTrailingSlash(QFileInfo(file).path());
    const QString base =
        root.isEmpty() ? QString() : WithTrailingSlash(QDir::cleanPath(ToForwardSlashes(root)));
    if (base.isEmpty() || !folder.startsWith(base)) return LinkLeavesFolder(file, folder) ? file : QString();
    if (const QString link = FolderLinkNotFollowed(folder, base); !link.isEmpty()) return link;
    // A missing folder on the way: nothing is there to be followed, and the write fails.
    if (!QFileInfo(folder).isDir()) return {};
    return LinkLeavesFolder(file, base) ? file : QString();
}

QString OwnFileNotRegularLine(const QString& path) {
    return MessageText(kOwnFileNotRegularText) + QLatin1Char(' ') + path;
}

namespace {

// The own file's refusal, its first link not followed on the way already found (empty: none).
QString OwnFileRefusalAfter(const QString& link, const QString& path) {
    if (!link.isEmpty()) return LinkOutOfDataRootLine(link);
    if (ExistsButNotRegular(path)) return OwnFileNotRegularLine(path);
    return {};
}

}  // namespace

QString OwnFileRefusal(const QString& path, const QString& root) {
    return OwnFileRefusalAfter(FileLinkNotFollowed(path, root), path);
}

bool DataFileListing::MayWriteOwnFile(const QString& path, QString* line) {
    const QString root = paths_ != nullptr ? paths_->DataRoot : QString();
    // Named by the link when there is one, so that the start's and the walk's naming counts.
    const QString link = FileLinkNotFollowed(path, root);
    const QString refusal = OwnFileRefusalAfter(link, path);
    if (refusal.isEmpty()) return true;
    NameOnce(link.isEmpty() ? path : link, refusal);
    if (line != nullptr) *line = refusal;
    return false;
}

bool DataFileListing::MayReadRememberedFile(const QString& path, QString* line, bool everyTime) {
    const QString root = paths_ != nullptr ? paths_->DataRoot : QString();
    if (const QString link = FileLinkNotFollowed(path, root); !link.isEmpty()) {
        NameLinkOnce(link);
        if (line != nullptr) *line = LinkOutOfDataRootLine(link);
        return false;
    }
    const FileBytes probe = ProbeRegularFile(path);
    if (probe.status == FileReadStatus::Read) return true;
    if (probe.status != FileReadStatus::Missing) {
        const QString notRead = FileNotReadLine(path, probe.error);
        if (everyTime)
            AddMessage(kMessageRed, notRead);
        else
            NameOnce(path, notRead);
        if (line != nullptr) *line = notRead;
    }
    return false;
}

void DataFileListing::LeaveOut(const QString& path) {
    // One line a walk at most: a folder of links out would otherwise fill the panel.
    if (!lineThisWalk_) lineThisWalk_ = NameLinkOnce(path);
}

bool DataFileListing::NameLinkOnce(const QString& path) {
    return NameOnce(path, LinkOutOfDataRootLine(path));
}

bool DataFileListing::NameOnce(const QString& path, const QString& line) {
    if (reported_.contains(path)) return false;
    if (paths_ != nullptr && paths_->LinksNotFollowed.contains(path)) return false;  // the start named it
    reported_.insert(path);
    AddMessage(kMessageRed, line);
    return true;
}

}  // namespace quorvel
