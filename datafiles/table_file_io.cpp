#include "datafiles/table_file_io.h"

#include <QDir>
#include <QFileInfo>

#include "core/message_panel.h"
#include "datafiles/data_file_env.h"
#include "datafiles/table_document.h"
#include "platform/dialogs/dialogs.h"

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
qsizetype NumberStart(const QString& folded) {
    qsizetype i = folded.size();
    while (i > 0 && folded[i - 1] >= QLatin1Char('0') && folded[i - 1] <= QLatin1Char('9')) --i;
    const qsizetype digits = folded.size() - i;
    if (digits == 0 || digits > 9 || folded[i] == QLatin1Char('0')) return -1;
    return i;
}

}  // namespace

SectionSnapshot::SectionSnapshot(const IniFile& ini, const QString& section) {
    const auto values = ini.ReadSectionValues(section);
    bound_ = static_cast<int>(values.size());
    // ReadSectionValues lists a repeated key once, with the value a read gives.
    for (const auto& [key, value] : values) {
        const QString folded = Fold(key);
        const qsizetype start = NumberStart(folded);
        const int n = start < 0 ? 0 : QStringView(folded).mid(start).toInt();
        if (n < 1 || n > bound_) {
            plain_.insert(folded, value);
            continue;
        }
        NumberedValues& numbers = numbered_[folded.left(start)];
        if (numbers.values.size() <= static_cast<size_t>(n)) {
            numbers.values.resize(static_cast<size_t>(n) + 1);
            numbers.present.resize(static_cast<size_t>(n) + 1, 0);
        }
        numbers.values[n] = value;
        numbers.present[n] = 1;
    }
}

const QString* SectionSnapshot::Find(const QString& foldedKey) const {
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
    const QString* value = Find(Fold(key));
    return value ? *value : def;
}

SectionSnapshot::Run SectionSnapshot::Numbers(const QString& prefix) const {
    return Run(*this, Fold(prefix));
}

SectionSnapshot::Run::Run(const SectionSnapshot& owner, const QString& foldedPrefix)
    : owner_(owner), foldedPrefix_(foldedPrefix) {
    const auto it = owner.numbered_.constFind(foldedPrefix);
    numbers_ = it == owner.numbered_.constEnd() ? nullptr : &*it;
}

const QString* SectionSnapshot::Run::Find(int n) const {
    if (n >= 1 && n <= owner_.bound_) {
        if (!numbers_ || static_cast<size_t>(n) >= numbers_->values.size() || !numbers_->present[n])
            return nullptr;
        return &numbers_->values[n];
    }
    const auto it = owner_.plain_.constFind(foldedPrefix_ + QString::number(n));
    return it == owner_.plain_.constEnd() ? nullptr : &*it;
}

QString SectionSnapshot::Run::At(int n) const {
    const QString* value = Find(n);
    return value ? *value : QString();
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
    table.ClearEditorGrid();
    if (ask == QLatin1Char('y')) {
        const DialogButton answer =
            env.Boxes().MessageDlg(env.Text(questionText) + QStringLiteral(": ") + path,
                                   DialogKind::Information, {DialogButton::Yes, DialogButton::Abort});
        if (answer == DialogButton::Abort) return nullptr;
    }
    const QString resolved = env.ResolvePath(path);
    if (resolved.isEmpty() || !QFileInfo(resolved).isFile()) return nullptr;
    return std::make_unique<IniFile>(resolved);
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

int ReadFrequencyRun(TableDocument& table, const SectionSnapshot& data, bool focus) {
    const SectionSnapshot::Run frequencies = data.Numbers(table_file::kFreq);
    int n = 1;
    for (;; ++n) {
        const QString text = frequencies.At(n);
        if (text.isEmpty() || table.ImportCancelRequested) break;
        if (n > table.RowCount() - 1) table.AddRow();
        table.SetCell(1, n, WithoutDots(text));
        table.SetCell(0, n, table_file::kFreq + QString::number(n));
        table.SetCurrentCell(1, n, focus);
    }
    return n - 1;
}

void ReadLevelRun(TableDocument& table, const SectionSnapshot& data, bool pollCancel, bool moveCell,
                  bool focus) {
    const SectionSnapshot::Run levels = data.Numbers(table_file::kLev);
    for (int n = 1; n < table.RowCount(); ++n) {
        const QString text = levels.At(n);
        if (text.isEmpty()) break;
        if (pollCancel && table.ImportCancelRequested) break;
        table.SetCell(2, n, text);
        if (moveCell) table.SetCurrentCell(1, n, focus);
    }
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

QString SaveDateText(const QDateTime& when) {
    // A fixed form: the file's text never depends on the user's locale.
    const QTime time = when.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0 && time.msec() == 0)
        return when.date().toString(QStringLiteral("yyyy-MM-dd"));
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TableFileWriter::TableFileWriter(const QString& path) : path_(path), ini_(path) {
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
