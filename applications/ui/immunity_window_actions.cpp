// The immunity window's file rows, buttons and calculators.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>

#include <algorithm>

#include "applications/immunity_calculators.h"
#include "applications/immunity_files.h"
#include "applications/immunity_rules.h"
#include "applications/immunity_texts.h"
#include "applications/iso_chart.h"
#include "applications/ui/immunity_pictures.h"
#include "applications/ui/immunity_window.h"
#include "applications/ui/iso_chart_window.h"
#include "core/core_context.h"
#include "core/data_file_listing.h"
#include "core/data_paths.h"
#include "core/date_time_texts.h"
#include "core/message_catalogue.h"
#include "core/path_rules.h"
#include "datafiles/lsc_files.h"
#include "datafiles/table_document.h"
#include "datafiles/table_plotting.h"
#include "measurement/packages.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/chart_series.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/ui/spin_edit.h"

namespace quorvel {

namespace {

namespace r = immunity_row;
const QString kNone = QStringLiteral("none");

QString NowText() {
    SystemDateTimeTexts texts;
    return DateTimeText(texts, texts.Now());
}

}  // namespace

// ---- File rows ----------------------------------------------------------------------------------

QString ImmunityWindow::SrcFolder() const {
    return WithTrailingSlash(ToForwardSlashes(ctx_.core.paths.DataFileFolder));
}

QString ImmunityWindow::ImmunityFolder() const {
    // The folder the start-up resolved (and made): the packages' immunity folder too.
    return WithTrailingSlash(ToForwardSlashes(ctx_.core.paths.FolderOfMask(QStringLiteral("*.icl"))));
}

QString ImmunityWindow::AmplifierFolder() const {
    return WithTrailingSlash(ToForwardSlashes(ctx_.core.paths.AmplifierFolder));
}

QString ImmunityWindow::ProbeFolder() const {
    return WithTrailingSlash(ToForwardSlashes(ctx_.core.paths.CurrentProbeFolder));
}

ImmunityWindow::PickedFile ImmunityWindow::PickDataFile(int title, const QString& extension,
                                                        const QString& initialFolder,
                                                        const QString& rowFolder) {
    FileDialogRequest request;
    request.title = MessageText(title);
    request.folder = initialFolder;
    request.filter = extension + QStringLiteral("|*.") + extension;
    request.defaultExtension = extension;
    const std::optional<QString> chosen = AppDialogs().OpenFileName(request);
    if (!chosen) return {true, false, kNone};
    // The cell names the file as the pick list does, relative to the row's folder, so that a file
    // in a sub-folder is the one loaded; the rows load nothing from elsewhere.
    const std::optional<QString> relative = RowFileName(*chosen, rowFolder);
    if (!relative) {
        AddMemoLine(MessageText(immunity_text::kFileOutsideFolder) + QLatin1Char(' ') +
                    QDir::cleanPath(ToForwardSlashes(*chosen)));
        AddMemoLine(MessageText(immunity_text::kRowFolder) + QLatin1Char(' ') +
                    WithTrailingSlash(QDir::cleanPath(ToForwardSlashes(rowFolder))));
        return {false, true, {}};
    }
    return {false, false, *relative};
}

void ImmunityWindow::MissingFileLine(const QString& name) {
    AddMemoLine(MessageText(immunity_text::kFileNotFound) + QLatin1Char(' ') + name);
}

void ImmunityWindow::TruncatedLine(const QString& name) {
    AddMemoLine(MessageText(immunity_text::kTooManyPoints) + QLatin1Char(' ') + name);
}

void ImmunityWindow::LoadBridgeRow(RowLoad load) {
    const QString name = Value1(r::kVswrBridge);
    if (name == kNone) {
        ctx_.tables.VswrBridgeTable.SetCount(0);
        return;
    }
    const auto path = ResolveImmunityFile({SrcFolder(), AmplifierFolder()}, name);
    if (!path) {
        if (load != RowLoad::Restore) MissingFileLine(name);
        return;
    }
    const TableRead read = LoadBridgeFile(ctx_.tables.VswrBridgeTable, *path);
    if (!read.notRead.isEmpty()) {
        AddMemoLine(read.notRead);
        return;
    }
    if (read.truncated) TruncatedLine(name);
    if (load == RowLoad::Validated) AddMemoLine(MessageText(352) + QStringLiteral(": ") + name);
}

void ImmunityWindow::LoadCalibrationRow(RowLoad load) {
    const QString name = Value2(r::kCalibration);
    if (name == kNone) {
        ctx_.tables.CalibrationTable.SetCount(0);
        return;
    }
    const auto path = ResolveImmunityFile({ImmunityFolder()}, name);
    if (load == RowLoad::Restore && IsSafeRowFileName(name.trimmed())) {
        // The remembered calibration, read with no dialog: only a regular file through no link the
        // program does not follow; anything else there is named with why, nothing there silently.
        QString line;
        const QString at = path ? *path : ResolvePathCaseInsensitive(ImmunityFolder() + name.trimmed());
        if (!ctx_.core.files.MayReadRememberedFile(at, &line)) {
            if (!line.isEmpty()) AddMemoLine(line);
            return;
        }
    }
    if (!path) {
        if (load != RowLoad::Restore) MissingFileLine(name);
        return;
    }
    const TableRead read = LoadCalibrationFile(ctx_.tables.CalibrationTable, *path);
    if (!read.notRead.isEmpty()) {
        AddMemoLine(read.notRead);
        return;
    }
    if (read.truncated) TruncatedLine(name);
    if (load == RowLoad::Validated) AddMemoLine(MessageText(227) + QStringLiteral(": ") + name);
}

void ImmunityWindow::LoadProbeRow(const QString& separator) {
    ChartSeries& series = ctx_.mainChart.Series(ChartRole::CurrentProbe);
    series.Clear();
    const QString name = Value2(r::kCurrentProbe);
    if (name == kNone) return;
    const auto path = ResolveImmunityFile({SrcFolder(), ProbeFolder()}, name);
    // "loaded" only for a table that was read: without one the closed-loop tests take the probe
    // as 0 dB, and the missing-file line says so. A fresh table of its own: the one the table
    // editor shows keeps its rows and edits, and its Reduction never thins the probe line.
    TableDocument probe;
    if (path && LoadLscFile(probe, ctx_.env, *path, QLatin1Char('n'))) {
        PlotGridTable(probe, TablePlotEnv{}, series, QColor(0, 128, 0), 0);
        AddMemoLine(MessageText(228) + separator + name);
    } else if (const QString notRead = path ? FileNotReadLine(*path) : QString(); !notRead.isEmpty()) {
        // There, but not read (the reader's line went to the main window's messages).
        AddMemoLine(notRead);
    } else {
        MissingFileLine(name);
    }
    // The closed-loop test reads it; only developers see it on the chart.
    series.SetActive(ctx_.core.state.DeveloperMode);
}

std::optional<ImmunityWindow::FileRowFolders> ImmunityWindow::FoldersOfFileRow(const QString& name) const {
    if (name == QLatin1String(kImmunityBridgeRow)) return FileRowFolders{SrcFolder(), AmplifierFolder()};
    if (name == QLatin1String(kImmunityCalRow)) return FileRowFolders{ImmunityFolder(), ImmunityFolder()};
    if (name == QLatin1String(kImmunityProbeRow)) return FileRowFolders{SrcFolder(), ProbeFolder()};
    return std::nullopt;
}

QString ImmunityWindow::PackageFileText(const QString& name) const {
    const QString value = Text(name);
    const std::optional<FileRowFolders> folders = FoldersOfFileRow(name);
    if (!folders) return value;
    const QStringList search{folders->row, folders->usual};
    // A file that is not there keeps its text.
    const std::optional<QString> path = ResolveImmunityFile(search, value);
    if (!path || !IsPathUnderRoot(*path, folders->usual)) return value;
    // Relative to the usual folder (a bare name for a file directly there, as older packages and
    // readers have them) when that names the same file, read the way the rows read it.
    const QString relative = QDir(folders->usual).relativeFilePath(*path);
    const std::optional<QString> again = ResolveImmunityFile(search, relative);
    return again && QDir::cleanPath(*again) == QDir::cleanPath(*path) ? relative : value;
}

void ImmunityWindow::SetPackageFileText(const QString& name, const QString& value) {
    const std::optional<FileRowFolders> folders = FoldersOfFileRow(name);
    const std::optional<QString> path =
        folders ? ResolveImmunityFile({folders->row, folders->usual}, value) : std::nullopt;
    // The row names the file as its pick list and "..." do; a file that is not there keeps its text.
    SetText(name, path && IsPathUnderRoot(*path, folders->row) ? QDir(folders->row).relativeFilePath(*path)
                                                               : value);
}

void ImmunityWindow::OnEllipsis(int list, int row) {
    // The file rows are locked while a run reads them.
    if (busy_.Busy()) return;
    const QString key = (list == 1 ? list1_ : list2_).Key(row);
    int base = 0;
    for (int candidate : {r::kVswrBridge, r::kCalibration, r::kCurrentProbe})
        if (key == Key(list, candidate) && FindImmunityRowRule(list, candidate) != nullptr) base = candidate;
    if (base == 0 || (list == 1) != (base == r::kVswrBridge)) return;

    // The dialog opens in the row's fixed folder; the value is relative to the folder its pick
    // list names files from (src/ for the bridge and the probe, the immunity folder for calibrations).
    struct Pick {
        int title;
        const char* extension;
        QString folder;
        QString rowFolder;
    };
    const Pick pick = base == r::kVswrBridge    ? Pick{341, "Amp", AmplifierFolder(), SrcFolder()}
                      : base == r::kCalibration ? Pick{348, "ICL", ImmunityFolder(), ImmunityFolder()}
                                                : Pick{349, "LSC", ProbeFolder(), SrcFolder()};
    ValueListModel& rows = list == 1 ? list1_ : list2_;
    const QString cell = rows.Value(row);
    const PickedFile picked =
        PickDataFile(pick.title, QString::fromLatin1(pick.extension), pick.folder, pick.rowFolder);
    // A refused file changes neither the cell nor the table in use.
    if (picked.refused) return;
    rows.SetValue(row, ConfirmKeepFile(picked.value, cell, AppDialogs()));
    if (base == r::kVswrBridge) {
        LoadBridgeRow(RowLoad::Picked);
    } else if (base == r::kCalibration) {
        LoadCalibrationRow(RowLoad::Picked);
    } else if (rows.Value(row) == kNone) {
        ctx_.mainChart.Series(ChartRole::CurrentProbe).Clear();
    } else {
        LoadProbeRow(QStringLiteral(": "));
    }
}

// ---- Buttons ------------------------------------------------------------------------------------

void ImmunityWindow::OnCalibrate() {
    // No calibration or forward-power run inside another run, nor under a constant-frequency test
    // that holds the source (Stop first), nor while the generator panel drives it (the
    // forward-power mode would reload the calibration table first).
    if (!busy_.CanStart()) return;
    switch (CalibrateActionFor(page_, comboBox1_->currentIndex())) {
        case CalibrateAction::RampOff:
        case CalibrateAction::RampOn: {
            const bool ramp =
                CalibrateActionFor(page_, comboBox1_->currentIndex()) == CalibrateAction::RampOn;
            calibration_.RunCalibration(ramp ? QStringLiteral("ramp=on") : QStringLiteral("ramp=off"),
                                        {Value1(r::kFreqStep), Value1(r::kCalibrationLevel),
                                         Value1(r::kFreqStart), Value1(r::kFreqStop)});
            break;
        }
        case CalibrateAction::ForwardPower: {
            const auto path = ResolveImmunityFile({ImmunityFolder()}, kDefaultCalibrationName);
            if (!path) {
                AppDialogs().MessageDlg(MessageText(354), DialogKind::Error, buttons::kOk);
                break;
            }
            // An unreadable file leaves no calibration: the run says so after naming the file.
            if (const TableRead read = LoadCalibrationFile(ctx_.tables.CalibrationTable, *path);
                !read.notRead.isEmpty())
                AddMemoLine(read.notRead);
            ctx_.measurements.MeasureForwardPower();
            break;
        }
        case CalibrateAction::Nothing:
            break;
    }
}

void ImmunityWindow::OnSaveCalibration() {
    switch (CalibrationSaveActionFor(page_, comboBox1_->currentIndex())) {
        case CalibrationSaveAction::CalibrationDialog:
            SaveCalibrationFile(QStringLiteral("Dialog"), false);
            break;
        case CalibrationSaveAction::CalibrationNoDialog:
            SaveCalibrationFile(QStringLiteral("NoDialog"), false);
            break;
        case CalibrationSaveAction::ForwardPowerDialog:
            SaveCalibrationFile(QStringLiteral("Dialog"), true);
            break;
        case CalibrationSaveAction::Nothing:
            break;
    }
}

void ImmunityWindow::SaveCalibrationFile(const QString& mode, bool forwardPower) {
    const FrepowTable& table = forwardPower ? ctx_.tables.ForwardPowerTable : ctx_.tables.CalibrationTable;
    if (table.Count() == 0) {
        AddMemoLine(MessageText(226));
        return;
    }
    QString target = ImmunityFolder() + kDefaultCalibrationName;
    if (IsDialogMode(mode)) {
        FileDialogRequest request;
        request.title = QStringLiteral("Save calibration settings");
        request.folder = ImmunityFolder();
        request.filter = QStringLiteral("icl|*.icl");
        request.defaultExtension = QStringLiteral("icl");
        request.filterIndex = 1;
        request.fileName = QStringLiteral("test.icl");
        request.overwritePrompt = true;
        const std::optional<QString> chosen = AppDialogs().SaveFileName(request);
        if (!chosen) return;
        target = *chosen;
    }
    QString error;
    // The default file is the program's own, written without a dialog (DataFileListing::
    // MayWriteOwnFile). A file picked in the dialog follows its links.
    const bool mayWrite = IsDialogMode(mode) || ctx_.core.files.MayWriteOwnFile(target, &error);
    const bool written = mayWrite && (forwardPower ? WriteForwardPowerFile(table, target, NowText(), &error)
                                                   : WriteCalibrationFile(table, target, NowText(), &error));
    if (!written) {
        AddMemoLine(MessageText(immunity_text::kCalibrationNotSaved) + QLatin1Char(' ') + target +
                    QStringLiteral(": ") + error);
        return;
    }
    setWindowTitle(kCalibrationCaption + QLatin1Char(' ') + target);
    FillPickLists();
    AddMemoLine(MessageText(326));
}

void ImmunityWindow::OnSaveMessages() {
    FileDialogRequest request;
    request.title = QStringLiteral("Save immunity messages to file");
    request.folder = ctx_.core.paths.OutPath;
    request.filter = QStringLiteral("txt|*.txt");
    request.defaultExtension = QStringLiteral("txt");
    request.fileName = QStringLiteral("imm_messages");
    request.overwritePrompt = true;
    const std::optional<QString> chosen = AppDialogs().SaveFileName(request);
    if (!chosen) return;
    QString text = QStringLiteral("Quorvel Immunity Messages ") + NowText() + QStringLiteral("\r\n") +
                   links_->StatusPanel6Text() + QStringLiteral("\r\n\r\n");
    for (const QString& line : MemoLines()) text += line + QStringLiteral("\r\n");
    QSaveFile file(*chosen);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit())
        AddMemoLine(MessageText(immunity_text::kFileNotSaved) + QLatin1Char(' ') + *chosen +
                    QStringLiteral(": ") + file.errorString());
}

void ImmunityWindow::OnChart() {
    if (isoChart_ != nullptr) {
        // Over the calibration group's place, but never above this window or smaller than usable:
        // on the CL page that group is hidden and our calculator group starts at the top.
        const QPoint group1 = groupBox1_->mapToGlobal(QPoint(0, 0));
        const int top = std::max(groupBox4_->mapToGlobal(QPoint(0, 0)).y() - groupBox1_->height() + 30,
                                 mapToGlobal(QPoint(0, 0)).y());
        isoChart_->setGeometry(group1.x(), top, std::max(groupBox1_->width(), 640),
                               std::max(groupBox1_->height(), 400));
        isoChart_->show();
    }
    if (page_ == kPageIsoCl) DrawIsoClTargetCurve();
}

void ImmunityWindow::DrawIsoClTargetCurve() {
    ChartSeries& target = ctx_.isoChart.Series(kIsoTargetSeries);
    if (!quorvel::DrawIsoClTargetCurve(target, Value2(r::kStartSweep), Value2(r::kStopSweep),
                                       Value2(r::kLevelMa))) {
        AddMemoLine(MessageText(immunity_text::kIsoCurveNotDrawn));
        return;
    }
    // The axes follow the curve: its frequency range, and 0 to a little above its highest current.
    const double first = target.XValue(0);
    const double last = target.XValue(target.Count() - 1);
    ctx_.isoChart.BottomAxis().SetMinMax(first, last > first ? last : first + 1);
    const auto& ys = target.YValues();
    ctx_.isoChart.LeftAxis().SetMinMax(0, *std::max_element(ys.begin(), ys.end()) * 1.1 + 1);
}

// ---- Calculators --------------------------------------------------------------------------------

namespace {

// The level of an EN page: the table's, or the user's own for "Level x".
double EnVolts(QComboBox* level, SpinEdit* own, QLabel* label) {
    const int item = std::clamp(level->currentIndex(), 0, 3);
    const bool ownLevel = item == 3;
    own->setVisible(ownLevel);
    label->setVisible(ownLevel);
    return ownLevel ? own->Value() : kImmunityLevelTable[item];
}

}  // namespace

void ImmunityWindow::CalculateCdn() {
    EnPage& p = en_[0];
    const EnCalculation c = CalculateEn61000(EnVolts(p.level, p.ownLevel, p.ownLabel), p.inputAtt->Value(),
                                             p.loss->Value(), p.analyzerAtt->Value());
    p.calibration->setText(c.calibrationText);
    p.power->setText(c.powerText);
    SetValue1(r::kCalibrationLevel, c.calibrationText);
}

void ImmunityWindow::CalculateBci() {
    EnPage& p = en_[1];
    const EnCalculation c = CalculateEn61000(EnVolts(p.level, p.ownLevel, p.ownLabel), p.inputAtt->Value(),
                                             p.loss->Value(), p.analyzerAtt->Value());
    p.calibration->setText(c.calibrationText);
    p.power->setText(c.powerText);
    SetValue1(r::kCalibrationLevel, c.calibrationText);
}

void ImmunityWindow::CalculateSm() {
    const SmCalculation c = CalculateIsoSm(spinEdit6_->Value(), spinEdit10_->Value(), isoAmEnabled_);
    edit7_->setText(c.rmsText);
    edit4_->setText(c.peakText);
    SetValue1(r::kCalibrationLevel, c.peakText);
}

void ImmunityWindow::CalculateCl() {
    const ClCalculation c = CalculateIsoCl(spinEdit13_->Value(), isoAmEnabled_);
    edit6_->setText(c.rmsText);
    edit9_->setText(c.peakText);
    SetValue2(r::kLevelMa, c.peakText);
    DrawIsoClTargetCurve();
}

void ImmunityWindow::OnSmModeChanged(int item) {
    comboBox1_->setCurrentIndex(item == 1 ? 2 : 1);
    OnSmListChanged(comboBox1_->currentIndex());
}

void ImmunityWindow::OnSmListChanged(int item) {
    ShowPicture(smPicture_, item == 2 ? SubstitutionStep2Picture() : SubstitutionStep1Picture());
    if (groupBox2_ != nullptr) groupBox2_->setTitle(QStringLiteral("Immunity Measurement ISO 11452-4 SM"));
}

}  // namespace quorvel
