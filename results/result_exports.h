#pragma once

// The export commands of the main window without the window: "Save" of the CSV export window,
// the three "Save to File" reports and the "png" and "svg" picture entries. Each asks for a file
// through Dialogs, writes it whole (the old file is replaced only by a complete new one), tells a
// failure in an error box, and follows the output-folder rules (OutPath, LoadLastOutPath).
// The picture itself is drawn by the chart on screen (ChartPictureWriter, results/ui).

#include <QString>

#include <optional>

#include "core/date_time_texts.h"
#include "results/csv_export.h"

namespace quorvel {

class ChartFilesView;
class ChartModel;
class MessagePanel;
struct CoreContext;
struct PeakResults;

// What the picture entries need of the chart on screen. Each call shows the chart white and
// without its frame while it draws and restores its look on every way out.
class ChartPictureWriter {
  public:
    virtual ~ChartPictureWriter() = default;
    // False when the file could not be written (an old file is kept).
    virtual bool WritePng(const QString& path) = 0;
    virtual bool WriteSvg(const QString& path) = 0;
};

class NoChartPictureWriter : public ChartPictureWriter {
  public:
    bool WritePng(const QString&) override { return false; }
    bool WriteSvg(const QString&) override { return false; }
};

struct ResultExportsContext {
    CoreContext& core;
    ChartModel& chart;
    PeakResults& peaks;
    MessagePanel& messages;
    // Shows the remembered output folder in the Options window.
    ChartFilesView& view;
};

enum class ExportOutcome { Cancelled, Written, Failed };

class ResultExports {
  public:
    explicit ResultExports(const ResultExportsContext& ctx);

    void SetPictureWriter(ChartPictureWriter* writer) { pictures_ = writer ? writer : &noPictures_; }
    // The clock and date form of the reports' first line (tests fix them).
    void SetDateTimeTexts(DateTimeTexts* texts) { clock_ = texts ? texts : &systemClock_; }

    // TForm10.Button1Click: the CSV export with the window's choices.
    ExportOutcome SaveCsvClicked(const CsvChoices& choices);
    // SavePeakstoFile1Click, SavetoFile2Click, SavetoFile1Click.
    ExportOutcome SavePeaksClicked();
    ExportOutcome SaveQPeaksClicked();
    ExportOutcome SaveMessagesClicked();
    // png1Click; wmf2Click (an SVG picture: Linux has no Windows metafile).
    ExportOutcome PngClicked();
    ExportOutcome SvgClicked();

    // The current date and time as the reports show it.
    QString NowText();

  private:
    // The save dialog; a non-empty `missingFolderText` first checks OutPath and offers the
    // program's "out" folder (OK) or stops (Abort).
    std::optional<QString> ChooseFile(const QString& title, const QString& ext, const QString& name,
                                      const QString& missingFolderText);
    void RememberFolder(const QString& path);
    ExportOutcome SaveReport(int title, const QString& name, const QStringList& lines);
    ExportOutcome Picture(bool svg);
    void ShowNotSaved(const QString& path);

    ResultExportsContext ctx_;
    NoChartPictureWriter noPictures_;
    ChartPictureWriter* pictures_ = &noPictures_;
    SystemDateTimeTexts systemClock_;
    DateTimeTexts* clock_ = &systemClock_;
};

}  // namespace quorvel
