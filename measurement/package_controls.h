#pragma once

// The windows of the other work modes as the packages see them: texts keyed by the control's
// objectName (the generator panel Form31, the EN 61000-4-20 window Form22) or, for the immunity
// window's grids, by the row's key text, plus the window's caption. Those windows implement the
// interfaces; until they do, an in-memory store stands in, so that a package saved and loaded
// keeps its values.

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

namespace quorvel {

// A window's own messages, for the red lines of a package's save or load (the package or the
// last-project memory not written, the package not read): the mode windows cover the main
// window's messages, so the user reads them where they act.
class PackageLines {
  public:
    virtual ~PackageLines() = default;
    virtual void AddPackageLine(const QString& line) = 0;
};

class MemoryPackageLines : public PackageLines {
  public:
    void AddPackageLine(const QString& line) override { lines << line; }
    QStringList lines;
};

class PackageControls : public PackageLines {
  public:
    // The text of a control; empty for one the window does not have.
    virtual QString Text(const QString& name) const = 0;
    virtual void SetText(const QString& name, const QString& value) = 0;
    virtual void SetCaption(const QString& caption) = 0;
};

class MemoryPackageControls : public PackageControls {
  public:
    QString Text(const QString& name) const override { return values.value(name); }
    void SetText(const QString& name, const QString& value) override { values.insert(name, value); }
    void SetCaption(const QString& text) override { caption = text; }
    void AddPackageLine(const QString& line) override { lines << line; }

    QHash<QString, QString> values;
    QString caption;
    QStringList lines;
};

// One set-up of the immunity window (vle_start_stop): start, stop and fixed frequency texts.
struct ImmunitySetup {
    QString Start;
    QString Stop;
    QString Single;
    bool operator==(const ImmunitySetup&) const = default;
};

// The immunity window (Form26): its grid rows by key text, the four set-ups (ImmunitySetups), the
// current tab of PageControl1 and the message memo Memo1.
class ImmunityPackageControls : public PackageControls {
  public:
    virtual int CurrentSetup() const = 0;
    virtual ImmunitySetup Setup(int n) const = 0;
    virtual void SetSetup(int n, const ImmunitySetup& setup) = 0;
    virtual void ClearMemo() = 0;
    virtual void AddMemoLine(const QString& line) = 0;
    // A file row ("VSWR Bridge", "Calibration", "Current Probe") as the package stores it, and the
    // stored text put back into the row. The window names the file relative to the row's usual
    // folder (a bare name for a file directly there, a sub-folder kept); the store keeps the text.
    virtual QString PackageFileText(const QString& name) const { return Text(name); }
    virtual void SetPackageFileText(const QString& name, const QString& value) { SetText(name, value); }
    // A calibration or test holds the window and its rows are locked: no package is loaded now.
    virtual bool RowsLocked() const { return false; }
    // The package's red lines go to Memo1 with the window's other messages.
    void AddPackageLine(const QString& line) override { AddMemoLine(line); }
};

class MemoryImmunityControls : public ImmunityPackageControls {
  public:
    QString Text(const QString& name) const override { return values.value(name); }
    void SetText(const QString& name, const QString& value) override { values.insert(name, value); }
    void SetCaption(const QString& text) override { caption = text; }
    int CurrentSetup() const override { return currentSetup; }
    ImmunitySetup Setup(int n) const override {
        return n >= 0 && n < 4 ? setups[static_cast<size_t>(n)] : ImmunitySetup{};
    }
    void SetSetup(int n, const ImmunitySetup& setup) override {
        if (n >= 0 && n < 4) setups[static_cast<size_t>(n)] = setup;
    }
    void ClearMemo() override { memo.clear(); }
    void AddMemoLine(const QString& line) override { memo << line; }

    QHash<QString, QString> values;
    QString caption;
    int currentSetup = 0;
    std::array<ImmunitySetup, 4> setups;
    QStringList memo;
};

// The report window (Form8) as the project grid reaches it.
class ReportTemplates {
  public:
    virtual ~ReportTemplates() = default;
    // Reads a report template into the report form; a path with no file (or empty) changes nothing.
    virtual void LoadReportTemplate(const QString& path, QChar ask) = 0;
    // "Edit Report": the window with this caption and file mask, shown modally.
    virtual void EditReport(const QString& caption, const QString& mask) = 0;
};

class NoReportTemplates : public ReportTemplates {
  public:
    void LoadReportTemplate(const QString&, QChar) override {}
    void EditReport(const QString&, const QString&) override {}
};

}  // namespace quorvel
