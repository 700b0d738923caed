#include "datafiles/table_file_io.h"

#include <algorithm>
#include <type_traits>

#include <QDir>
#include <QFileInfo>

#include "core/data_paths.h"
#include "core/message_panel.h"
#include "datafiles/data_file_env.h"
#include "datafiles/table_document.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/string_grid.h"

namespace quorvel {

namespace {

QString Fold(const QString& key) {
    return key.trimmed().toCaseFolded();
}

}  // namespace

// ---- reading ----------------------------------------------------------------------------------

namespace {

// The position where a folded key's decimal number starts, or -1 when it ends in none that a
// run could reach: no digits, a leading zero, or more digits than any section holds keys.
qsizetype NumberStart(QStringView folded) {
    qsizetype i = folded.size();
    while (i > 0 && folded[i - 1] >= QLatin1Char('0') && folded[i - 1] <= QLatin1Char('9')) --i;
    const qsizetype digits = folded.size() - i;
    if (digits == 0 || digits > 9 || folded[i] == QLatin1Char('0')) return -1;
    return i;
}

// Fold(key) into `out`, reusing its storage: an ASCII key (every key of a table) is only lowered.
void FoldInto(QStringView key, QString& out) {
    const bool ascii = std::all_of(key.begin(), key.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        out = Fold(key.toString());
        return;
    }
    out.resize(key.size());
    QChar* to = out.data();
    for (const QChar c : key) *to++ = c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    out = out.trimmed();
}

}  // namespace

SectionSnapshot::SectionSnapshot(const IniFile& ini, const QString& section) {
    bound_ = ini.SectionLineCount(section);
    // Room for the values' bytes of a table's lines (a reservation costs nothing until it is used).
    latin1_.reserve(static_cast<qsizetype>(bound_) * 16);
    // A table's keys take turns between two prefixes ("Freq", "Lev"): the last two found are
    // kept (an insertion may move the others, so a new prefix forgets them).
    struct Found {
        QString prefix;
        std::vector<Stored>* numbers = nullptr;
    };
    Found found[2];
    int next = 0;
    QString folded;
    // Every key line in file order, repeats included: the first of a name is kept.
    ini.ForEachKeyLine(section, [&](QStringView key, QAnyStringView value) {
        FoldInto(key, folded);
        const qsizetype start = NumberStart(folded);
        const int n = start < 0 ? 0 : QStringView(folded).mid(start).toInt();
        if (n < 1 || n > bound_) {
            if (!plain_.contains(folded)) plain_.insert(folded, Keep(value));
            return;
        }
        const QStringView prefix = QStringView(folded).left(start);
        std::vector<Stored>* numbers = nullptr;
        for (const Found& f : found)
            if (f.numbers && prefix == f.prefix) numbers = f.numbers;
        if (!numbers) {
            const QString name = prefix.toString();
            const bool added = !numbered_.contains(name);
            if (added) found[0].numbers = found[1].numbers = nullptr;
            numbers = &numbered_[name];
            // A table's two runs ("Freq", "Lev") share its lines: room for half of them each.
            if (added && numbered_.size() <= 2) numbers->reserve(static_cast<size_t>(bound_) / 2 + 1);
            found[next] = {name, numbers};
            next ^= 1;
        }
        if (numbers->size() <= static_cast<size_t>(n)) numbers->resize(static_cast<size_t>(n) + 1);
        Stored& stored = (*numbers)[static_cast<size_t>(n)];
        if (!stored.Present()) stored = Keep(value);
    });
}

SectionSnapshot::Stored SectionSnapshot::Keep(QAnyStringView value) {
    Stored stored;
    const QString text = value.visit([&](auto view) {
        if constexpr (std::is_same_v<decltype(view), QLatin1StringView>) {
            stored.offset = static_cast<std::uint32_t>(latin1_.size());
            stored.size = static_cast<std::uint32_t>(view.size());
            latin1_.append(view.data(), view.size());
            return QString();
        } else {
            return view.toString();
        }
    });
    if (stored.Present()) return stored;
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; })) {
        stored.offset = static_cast<std::uint32_t>(latin1_.size());
        stored.size = static_cast<std::uint32_t>(text.size());
        latin1_.append(text.toLatin1());
    } else {
        stored.offset = static_cast<std::uint32_t>(wide_.size());
        stored.size = kWide;
        wide_.append(text);
    }
    return stored;
}

QString SectionSnapshot::Text(const Stored& stored) const {
    if (stored.size & kWide) return wide_[stored.offset];
    return QString::fromLatin1(latin1_.constData() + stored.offset, stored.size);
}

const SectionSnapshot::Stored* SectionSnapshot::Find(const QString& foldedKey) const {
    const qsizetype start = NumberStart(foldedKey);
    if (start >= 0) {
        const int n = QStringView(foldedKey).mid(start).toInt();
        if (n >= 1 && n <= bound_) return Run(*this, foldedKey.left(start)).Find(n);
    }
    const auto it = plain_.constFind(foldedKey);
    return it == plain_.constEnd() ? nullptr : &*it;
}

bool SectionSnapshot::Has(const QString& key) const {
    return Find(Fold(key)) != nullptr;
}

QString SectionSnapshot::Value(const QString& key, const QString& def) const {
    const Stored* value = Find(Fold(key));
    return value ? Text(*value) : def;
}

SectionSnapshot::Run SectionSnapshot::Numbers(const QString& prefix) const {
    return Run(*this, Fold(prefix));
}

SectionSnapshot::Run::Run(const SectionSnapshot& owner, const QString& foldedPrefix)
    : owner_(owner), foldedPrefix_(foldedPrefix) {
    const auto it = owner.numbered_.constFind(foldedPrefix);
    numbers_ = it == owner.numbered_.constEnd() ? nullptr : &*it;
}

const SectionSnapshot::Stored* SectionSnapshot::Run::Find(int n) const {
    if (n >= 1 && n <= owner_.bound_) {
        if (!numbers_ || static_cast<size_t>(n) >= numbers_->size()) return nullptr;
        const Stored& stored = (*numbers_)[static_cast<size_t>(n)];
        return stored.Present() ? &stored : nullptr;
    }
    const auto it = owner_.plain_.constFind(foldedPrefix_ + QString::number(n));
    return it == owner_.plain_.constEnd() ? nullptr : &*it;
}

bool SectionSnapshot::Run::Filled(int n) const {
    const Stored* value = Find(n);
    if (!value) return false;
    if (value->size & kWide) return !owner_.wide_[value->offset].isEmpty();
    return value->size > 0;
}

QString SectionSnapshot::Run::At(int n) const {
    const Stored* value = Find(n);
    return value ? owner_.Text(*value) : QString();
}

bool SectionSnapshot::Run::Has(int n) const {
    return Find(n) != nullptr;
}

QString WithoutDots(QString text) {
    if (text.contains(QLatin1Char('.'))) text.remove(QLatin1Char('.'));
    return text;
}

std::unique_ptr<IniFile> BeginTableRead(TableDocument& table, const DataFileEnv& env, const QString& path,
                                        QChar ask, int questionText) {
    table.ImportCancelRequested = false;
    if (ask == QLatin1Char('y')) {
        const DialogButton answer =
            env.Boxes().MessageDlg(env.Text(questionText) + QStringLiteral(": ") + path,
                                   DialogKind::Information, {DialogButton::Yes, DialogButton::Abort});
        if (answer == DialogButton::Abort) {
            table.ClearEditorGrid();
            return nullptr;
        }
    }
    const QString resolved = env.ResolvePath(path);
    // No file there (a folder names none): the grid is emptied all the same.
    if (resolved.isEmpty() || CheckRegularFile(resolved) == FileReadStatus::Missing ||
        QFileInfo(resolved).isDir()) {
        table.ClearEditorGrid();
        return nullptr;
    }
    // Read before the grid is touched: a file that is there but cannot be read (a FIFO, a file
    // over the read limit, no permission) is reported and leaves the grid as it was, instead of
    // reading as an empty table.
    DataFileRead read = ReadDataFile(resolved, *env.Catalogue);
    if (read.Refused()) {
        env.AddMessage(kMessageRed, read.notRead);
        return nullptr;
    }
    table.ClearEditorGrid();
    return std::make_unique<IniFile>(std::move(read.file));
}

void ReadGeneralSection(TableDocument& table, const IniFile& ini, const QString& path,
                        bool withInterpolation) {
    ini.ReadString(table_file::kGeneral, table_file::kName, QString());  // read and not used
    table.Edit3 = path;
    if (!withInterpolation) return;
    const QString mode = ini.ReadString(table_file::kGeneral, table_file::kInterpolationMode, QString());
    if (mode == QLatin1String("lin"))
        table.CheckBox2 = true;
    else if (mode == QLatin1String("log"))
        table.CheckBox2 = false;
}

namespace {

// A table's rows as its readers read them, each text made when the row is read. Row n (from 1)
// is "Freq" + n, the frequency with its dots removed and, while the levels' run lasts, the level.
class TableRunRows : public StringGridRowSource {
  public:
    TableRunRows(const SectionSnapshot& data, int rows, int levelRows)
        : data_(data),
          frequencies_(data_.Numbers(table_file::kFreq)),
          levels_(data_.Numbers(table_file::kLev)),
          rows_(rows),
          levelRows_(levelRows) {}
    TableRunRows(const TableRunRows&) = delete;
    TableRunRows& operator=(const TableRunRows&) = delete;

    int RowCount() const override { return rows_; }
    QString Cell(int col, int index) const override {
        const int n = index + 1;
        if (index < 0 || index >= rows_) return {};
        switch (col) {
            case 0:
                return table_file::kFreq + QString::number(n);
            case 1:
                return WithoutDots(frequencies_.At(n));
            case 2:
                return n <= levelRows_ ? levels_.At(n) : QString();
            default:
                return {};
        }
    }

  private:
    const SectionSnapshot data_;  // a copy sharing the snapshot's storage
    const SectionSnapshot::Run frequencies_;
    const SectionSnapshot::Run levels_;
    const int rows_;
    const int levelRows_;
};

}  // namespace

int ReadTableRuns(TableDocument& table, const SectionSnapshot& data, bool focus, bool levelPollsCancel,
                  bool levelMovesCell) {
    const SectionSnapshot::Run frequencies = data.Numbers(table_file::kFreq);
    const SectionSnapshot::Run levels = data.Numbers(table_file::kLev);
    // No read dispatches events: a cancel request is there from the start or not at all.
    int rows = 0;
    if (!table.ImportCancelRequested)
        while (frequencies.Filled(rows + 1)) ++rows;
    const int lastRow = std::max(rows, table.RowCount() - 1);
    int levelRows = 0;
    if (!(levelPollsCancel && table.ImportCancelRequested))
        while (levelRows < lastRow && levels.Filled(levelRows + 1)) ++levelRows;

    if (rows >= 1 && table.RowCount() - 1 <= rows) {
        table.SetRowCount(1);
        table.AppendSourceRows(std::make_shared<TableRunRows>(data, rows, levelRows));
    } else {
        for (int n = 1; n <= rows; ++n) {
            if (n > table.RowCount() - 1) table.AddRow();
            table.SetCell(1, n, WithoutDots(frequencies.At(n)));
            table.SetCell(0, n, table_file::kFreq + QString::number(n));
        }
        for (int n = 1; n <= levelRows; ++n) table.SetCell(2, n, levels.At(n));
    }
    if (rows >= 1) table.SetCurrentCell(1, rows, focus);
    if (levelMovesCell && levelRows >= 1) table.SetCurrentCell(1, levelRows, focus);
    return rows;
}

// ---- writing ----------------------------------------------------------------------------------

std::optional<SaveProposal> ProposeSavePath(const TableDocument& table, const DataFileEnv& env,
                                            const QString& defaultFolder) {
    if (!table.Edit3.isEmpty()) {
        const QString proposed = env.ResolvePath(table.Edit3);
        const QFileInfo info(proposed);
        if (QFileInfo(info.path()).isDir()) {
            const QString last = info.fileName();
            if (last.contains(QLatin1Char('*')) || last.contains(QLatin1Char('?')) || info.isFile())
                return SaveProposal{info.path(), last};
            if (info.isDir()) return SaveProposal{info.absoluteFilePath(), QString()};
        }
        // The table's file or folder has gone since it was read: start in the default folder.
    }
    // A default folder that is not there (not made yet, or removed): the dialog opens in the
    // nearest folder above it that is.
    QString folder = env.ResolvePath(defaultFolder);
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString clean = QDir::cleanPath(folder);
        const QString parent = QFileInfo(clean).path();
        folder = parent == clean ? QString() : parent;
    }
    if (folder.isEmpty()) return std::nullopt;
    return SaveProposal{QDir::cleanPath(folder), QString()};
}

namespace {

std::optional<QString> AskSavePath(const TableDocument& table, const DataFileEnv& env,
                                   const QString& defaultFolder, const QString& filter,
                                   const QString& extension) {
    const std::optional<SaveProposal> proposal = ProposeSavePath(table, env, defaultFolder);
    if (!proposal) {
        env.AddMessage(kMessageRed,
                       env.Text(datafile_text::kNotSavedNoFolder) + QLatin1Char(' ') + defaultFolder);
        return std::nullopt;
    }
    FileDialogRequest request;
    request.title = env.Text(datafile_text::kSaveFile);
    request.folder = proposal->folder;
    request.filter = filter;
    request.filterIndex = 1;
    request.defaultExtension = extension;
    request.fileName = proposal->fileName;
    request.overwritePrompt = true;
    const std::optional<QString> chosen = env.Boxes().SaveFileName(request);
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    return env.ResolvePath(*chosen);
}

}  // namespace

int TableEnd(const TableDocument& table) {
    int last = 0;
    while (last + 1 < table.RowCount() && !table.Cell(1, last + 1).isEmpty()) ++last;
    return last;
}

std::vector<int> RowsNotReadBack(const TableDocument& table) {
    std::vector<int> rows;
    for (int row = TableEnd(table) + 1; row < table.RowCount(); ++row)
        for (int col = 1; col < table.ColCount(); ++col)
            if (!table.Cell(col, row).isEmpty()) {
                rows.push_back(row);
                break;
            }
    return rows;
}

QString RowNames(const std::vector<int>& rows, const QString& label) {
    QStringList names;
    for (size_t i = 0; i < rows.size();) {
        size_t last = i;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
        QString name = label + QString::number(rows[i]);
        if (last > i) name += QStringLiteral(" - ") + label + QString::number(rows[last]);
        names << name;
        i = last + 1;
    }
    return names.join(QStringLiteral(", "));
}

std::optional<TableSaveStart> BeginTableSave(const TableDocument& table, const DataFileEnv& env,
                                             const TableSaveKind& kind) {
    // Rows below an emptied frequency would be dropped without a word: the user decides first.
    if (const std::vector<int> unread = RowsNotReadBack(table); !unread.empty()) {
        const QString text = env.Text(datafile_text::kRowsNotReadBack) + QLatin1Char('\n') +
                             RowNames(unread, kind.rowLabel) + QLatin1Char('\n') +
                             env.Text(datafile_text::kSaveAnyway);
        const DialogButton answer = env.Boxes().MessageDlg(
            text, DialogKind::Confirmation, {DialogButton::Yes, DialogButton::Cancel}, DialogButton::Cancel);
        if (answer != DialogButton::Yes) return std::nullopt;
    }
    const std::optional<QString> path =
        AskSavePath(table, env, kind.defaultFolder, kind.filter, kind.extension);
    if (!path) return std::nullopt;
    return TableSaveStart{*path, TableEnd(table)};
}

QString SaveDateText(const QDateTime& when) {
    // A fixed form: the file's text never depends on the user's locale.
    const QTime time = when.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0 && time.msec() == 0)
        return when.date().toString(QStringLiteral("yyyy-MM-dd"));
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TableFileWriter::TableFileWriter(const TableSaveStart& save) : path_(save.path), ini_(save.path) {
    ini_.SetAutoFlush(false);
    ini_.Clear();
}

void TableFileWriter::Write(const QString& section, const QString& key, const QString& value) {
    if (!ini_.WriteString(section, key, value) && error_.isEmpty()) error_ = ini_.LastError();
}

void TableFileWriter::WriteHeader(const DataFileEnv& env, std::optional<bool> linear) {
    Write(table_file::kApplication, table_file::kSoftware, table_file::kSoftwareName);
    Write(table_file::kApplication, table_file::kVersion, table_file::kVersionName);
    Write(table_file::kApplication, table_file::kDate, SaveDateText(env.CurrentTime()));
    Write(table_file::kGeneral, table_file::kName, FileNameOf(path_));
    if (linear)
        Write(table_file::kGeneral, table_file::kInterpolationMode,
              *linear ? QStringLiteral("lin") : QStringLiteral("log"));
}

bool TableFileWriter::Finish(const DataFileEnv& env) {
    QString why = error_;
    if (why.isEmpty() && !ini_.Flush()) why = ini_.LastError();
    if (why.isEmpty()) return true;
    env.AddMessage(kMessageRed, env.Text(datafile_text::kFileNotSaved) + QLatin1Char(' ') + why);
    return false;
}

}  // namespace quorvel
