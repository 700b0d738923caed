// The export window Form10 and the chart pictures on a real (offscreen) chart.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "measurement/peak_results.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "results/chart_files.h"
#include "results/result_exports.h"
#include "results/ui/chart_pictures.h"
#include "results/ui/csv_export_window.h"

using namespace quorvel;

namespace {

// Checks the CSV export window Form10 and the chart picture writer against a real chart widget
// drawn offscreen. The fixture fills set 1 with 601 points, fixes both axes and sizes the plot to
// 640 by 320. It then hands ChartPictures to ResultExports, so png, svg and clipboard output all
// come from the same widget. Scripted dialogs answer file prompts in queued order, and several
// tests also check that no override cursor is left set after a picture operation.
class ExportsUi : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildMessageCatalogue();
        SetDecimalSeparator(QLatin1Char('.'));
        core.paths = BuildDataPaths(root.path(), root.path());
        QDir(root.path()).mkpath("out");
        // Frequencies run from 150 in steps of 50, and levels cycle from 40 to 59 through i % 20.
        // For example, point 21 sits at 1200 with level 41, which gives the trace a visible shape.
        for (int i = 0; i < 601; ++i) chart.Series(ChartRole::Set1).AddXY(150 + 50 * i, 40 + (i % 20));
        // The last point is 150 + 50 * 600 = 30150, so the bottom axis spans exactly the points.
        chart.BottomAxis().SetMinMax(150, 30150);
        chart.LeftAxis().SetMinMax(0, 100);
        // This widget size is the picture size that the png, svg and clipboard checks expect.
        plot.resize(640, 320);
        exports.SetPictureWriter(&pictures);
    }
    QString Path(const QString& name) const { return root.path() + "/" + name; }

    QTemporaryDir root;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    CoreContext core;
    ChartModel chart;
    PeakResults peaks;
    MessagePanel panel;
    MemoryChartFilesView view;
    ResultExports exports{ResultExportsContext{core, chart, peaks, panel, view}};
    ChartWidget plot{chart};
    ChartPictures pictures{plot};
};

}  // namespace

TEST_F(ExportsUi, TheWindowStartsWithTheFirstChoicesAndSavesWithoutClosing) {
    CsvExportWindow window(exports);
    EXPECT_EQ(window.objectName(), "Form10");
    EXPECT_EQ(window.windowTitle(), "Save as CSV File");
    const char* boxes[] = {"CheckBox3",  "CheckBox4",  "CheckBox1", "CheckBox2",
                           "CheckBox12", "CheckBox13", "CheckBox14"};
    for (const char* name : boxes) {
        auto* box = window.findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        // Only CheckBox3 starts checked.
        EXPECT_EQ(box->isChecked(), QString(name) == "CheckBox3") << name;
    }
    // Expected radio captions in child order; in each group the first button starts checked.
    const std::pair<const char*, QStringList> groups[] = {
        {"RadioGroup2", {"n;n", "n,n", "n n", "n/n", "n|n"}},
        {"RadioGroup1", {"\"n\"", "none"}},
        {"RadioGroup3", {"m,n", "m.n"}},
    };
    for (const auto& [name, captions] : groups) {
        auto* group = window.findChild<QGroupBox*>(name);
        ASSERT_NE(group, nullptr) << name;
        const auto buttons = group->findChildren<QRadioButton*>();
        QStringList shown;
        for (QRadioButton* b : buttons) shown << b->text();
        EXPECT_EQ(shown, captions) << name;
        EXPECT_TRUE(buttons.front()->isChecked()) << name;
    }

    // Switches set 1 off and its peaks on, then picks the fifth separator and the second
    // enclosure.
    window.findChild<QCheckBox*>("CheckBox3")->setChecked(false);
    window.findChild<QCheckBox*>("CheckBox13")->setChecked(true);
    window.findChild<QGroupBox*>("RadioGroup2")->findChildren<QRadioButton*>()[4]->setChecked(true);
    window.findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>()[1]->setChecked(true);
    const CsvChoices c = window.Choices();
    EXPECT_FALSE(c.Chosen(CsvBlock::Set1));
    EXPECT_TRUE(c.Chosen(CsvBlock::PeaksSet1));
    // Choices reports the radio picks as zero-based indexes, so the values are 4 and 1, while the
    // untouched decimal mark stays 0.
    EXPECT_EQ(c.separator, 4);
    EXPECT_EQ(c.enclosure, 1);
    EXPECT_EQ(c.decimalMark, 0);

    window.show();
    dialogs.QueueFileName(Path("out/w.csv"));
    // Button1 saves to the queued name and leaves the window open. The header starts with the
    // peaks columns, separated by '|' and unquoted.
    window.findChild<QPushButton*>("Button1")->click();
    EXPECT_TRUE(window.isVisible());
    QFile file(Path("out/w.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("Set1_Peaks_Nb|Set1_Peaks_Det|"));
    // Button2 closes the window.
    window.findChild<QPushButton*>("Button2")->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ExportsUi, PngAtTheChartsSizeAndSvgWithTheTrace) {
    ASSERT_TRUE(pictures.WritePng(Path("out/c.png")));
    QImage png(Path("out/c.png"));
    EXPECT_EQ(png.size(), QSize(640, 320));
    // The corner pixel is the white background.
    EXPECT_EQ(png.pixelColor(2, 2), QColor(Qt::white));

    ASSERT_TRUE(pictures.WriteSvg(Path("out/c.svg")));
    QFile svg(Path("out/c.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_TRUE(text.contains("<svg")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("viewBox=\"0 0 640 320\""));
    EXPECT_TRUE(text.contains("<polyline") || text.contains("<path")) << "the trace is drawn";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExportsUi, AFailedPictureShowsAnErrorAndLeavesTheChartAsShown) {
    // Refreshes first so the snapshot below holds a fully drawn chart.
    plot.Refresh();
    const QImage before = plot.toPixmap(640, 320).toImage();
    const QString tooLong = Path("out/" + QString(300, QLatin1Char('c')) + ".png");
    QFile old(Path("out/keep.svg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    dialogs.QueueFileName(tooLong);
    EXPECT_EQ(exports.PngClicked(), ExportOutcome::Failed);
    EXPECT_EQ(dialogs.Records().last().kind, DialogKind::Error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The failed save leaves the widget's rendering identical pixel for pixel.
    EXPECT_EQ(plot.toPixmap(640, 320).toImage(), before);
    EXPECT_FALSE(QFile::exists(tooLong));

    // A folder where the new file's temporary should go: the old picture stays.
    QDir(root.path()).mkpath("out/blocked.svg");
    // With a directory at the target path, the svg write reports failure.
    EXPECT_FALSE(pictures.WriteSvg(Path("out/blocked.svg")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExportsUi, TheClipboardGetsAnImageAndSvg) {
    // The clipboard receives a 640 by 320 image together with svg markup under the image/svg+xml
    // type.
    pictures.CopyToClipboard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(640, 320));
    EXPECT_TRUE(data->data("image/svg+xml").contains("<svg"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
