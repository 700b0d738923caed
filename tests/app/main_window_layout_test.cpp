// The main window on the screens users have: the whole program started offscreen on a screen of
// each size, in English and in German, with and without a stored shift of the right-hand panels.
// Qt fixes the screens when the application starts, so each screen size runs in a child process
// of this test program, started on an offscreen screen of that size; the child runs the same case.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

#include <functional>
#include <vector>

#include "app/main_window_editor_links.h"
#include "app_fixture.h"
#include "core/language_engine.h"
#include "core/language_table.h"
#include "core/message_catalogue.h"
#include "core/settings_files.h"
#include "core/ui/main_window_frame.h"
#include "core/ui/message_panel_widget.h"
#include "core/ui/program_styles.h"
#include "core/utils_waits.h"
#include "core/waits.h"
#include "main_window_on_screen.h"
#include "measurement/project_state.h"
#include "measurement/ui/peak_lists_panel.h"
#include "measurement/ui/project_grid_strip.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/value_list_editor.h"
#include "qstring_printer.h"
#include "results/ui/chart_files_panel.h"
#include "results/ui/chart_panel.h"
#include "results/ui/chart_pictures.h"

namespace quorvel {
namespace {

class ScreenWidths : public MainWindowOnScreen, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(ScreenWidths, RightHandPanelIsReachableInEnglishAndGerman) {
    const ScreenSize screen = GetParam();
    if (!RunningOn(screen)) {
        RunOnScreen(screen);
        return;
    }
    for (const char* language : {"EN", "DE"}) {
        for (int storedShift : {0, 250}) {
            SCOPED_TRACE(std::string(language) + ", stored shift " + std::to_string(storedShift));
            Start(QStringLiteral("[Option]\r\nLanguage=%1\r\nHighDpi_Shift=%2\r\n")
                      .arg(QLatin1String(language))
                      .arg(storedShift)
                      .toUtf8());
            // Maximised on its screen.
            EXPECT_LE(Main().frameGeometry().width(), screen.width + 4);
            EXPECT_GE(Main().width(), screen.width - 4);

            // The fit runs only where the panel would stick out, and only without a stored shift.
            const int z = app_->core.settings.HighDpi_Shift - storedShift;
            const bool fitRan = z > 0;
            EXPECT_GE(z, 0);
            if (storedShift != 0) {
                EXPECT_EQ(z, 0);
            }
            EXPECT_EQ(Main().RightShift(), storedShift + z);
            EXPECT_EQ(PanelHasLineStarting(MessageText(311) + " :"), fitRan);
            EXPECT_EQ(PanelHas(MessageText(312) + " :" + QString::number(z)), fitRan);

            ExpectRightHandPanelReachable();
            if (storedShift == 0) {
                // On these screens the panel needs no scrolling sideways.
                EXPECT_LE(InContent(Panel2()).right(), Client().viewport()->width() - 1);
            } else {
                // Shifted: the room stays free right of the panel.
                EXPECT_GE(Content().width() - 1 - InContent(Panel2()).right(), storedShift);
            }
        }
    }
}

// "Edit" on a project row whose file has namesakes in two folders lists them in the pop-up list:
// the list lies whole inside the window, over everything in it, and is wide enough for each
// whole path, so that the folders tell the namesakes apart.
TEST_P(ScreenWidths, ProjectGridFileListLiesInsideTheWindow) {
    const ScreenSize screen = GetParam();
    if (!RunningOn(screen)) {
        RunOnScreen(screen);
        return;
    }
    const QStringList namesakes = {"limits/CISPR 32 (EN 55032) class B/emission.lim",
                                   "limits/CISPR 22 (EN 55022) class B old/emission.lim"};
    WriteDataFiles(namesakes);
    for (const char* language : {"EN", "DE"}) {
        SCOPED_TRACE(language);
        Start(QStringLiteral("[Option]\r\nLanguage=%1\r\n").arg(QLatin1String(language)).toUtf8());
        QListWidget* list = OpenFileListOf(ProjectRow::Limit1, namesakes[0]);
        ASSERT_NE(list, nullptr);
        ExpectFileListReadable(*list, namesakes);
    }
}

// No caption of the main window is cut, on any page of its page control, in English, German and
// French: not when the language is stored at the start, and not when it is chosen while the
// program runs (the captions are measured again for the new texts, also those of the controls
// placed by hand, such as "Beep").
TEST_P(ScreenWidths, NoCaptionIsCutInEnglishGermanOrFrench) {
    const ScreenSize screen = GetParam();
    if (!RunningOn(screen)) {
        RunOnScreen(screen);
        return;
    }
    // A table beside the program that gives the controls placed by hand (not by a layout) long
    // German captions: "Beep", the unit and axis boxes on the chart, "select N maxpeaks".
    QByteArray longCaptions = LanguageTableHeader().toUtf8() + "\r\n";
    for (const char* box : {"CheckBox17", "CheckBox31", "CheckBox30", "CheckBox29", "CheckBox41",
                            "CheckBox42", "CheckBox2", "CheckBox18", "CheckBox19"})
        longCaptions += QByteArray("Form1\t") + box + ".Caption\tx\t\tEine sehr lange Beschriftung\t\t\t\r\n";
    const struct {
        const char* stored;  // the language of the start
        const char* chosen;  // then chosen while the program runs, or nullptr
        bool longCaptions;   // the table beside the program is used
    } cases[] = {{"EN", nullptr, false}, {"DE", nullptr, false}, {"FR", nullptr, false}, {"EN", "DE", false},
                 {"DE", "FR", false},    {"FR", "EN", false},    {"EN", "DE", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.chosen ? std::string(" then ") + c.chosen : std::string()) +
                     (c.longCaptions ? " with long captions" : ""));
        Start(QStringLiteral("[Option]\r\nLanguage=%1\r\n").arg(QLatin1String(c.stored)).toUtf8());
        if (c.longCaptions) {
            QFile table(folder_.path() + "/app_string.csv");
            ASSERT_TRUE(table.open(QIODevice::WriteOnly));
            table.write(longCaptions);
            table.close();
            app_->core.paths.ProgramFolder = folder_.path() + "/";
        }
        if (c.chosen != nullptr) {
            app_->core.language->ApplyLanguage(LanguageColumn(QString::fromLatin1(c.chosen)));
            Settle();
        }
        QTabWidget& pages = *Panel2().findChild<QTabWidget*>("PageControl1");
        for (int page = 0; page < pages.count(); ++page) {
            pages.setCurrentIndex(page);
            Settle();
            const QStringList cut = CutCaptions(Main());
            EXPECT_TRUE(cut.isEmpty()) << "page " << page << ": " << cut.join(" | ").toStdString();
        }
        pages.setCurrentIndex(0);
    }
}

// "Show full file names" keeps the read-outs where they stand without it, whatever room the chart
// panel has (up to 1920 px wide screens): "Edit1" at the panel's left, "Edit2" and "Edit3" after it;
// the four labels stand 10 px right of "Edit3", one under the other 2 px apart, 700 px wide where
// the panel has the room.
TEST_P(ScreenWidths, LongFileNamesStandTenPixelsRightOfTheReadOuts) {
    const ScreenSize screen = GetParam();
    if (!RunningOn(screen)) {
        RunOnScreen(screen);
        return;
    }
    QWidget* panel = nullptr;
    const auto left = [&panel](const char* name) {
        return Named<QWidget>(panel, name)->mapTo(panel, QPoint(0, 0)).x();
    };
    std::vector<int> readOuts;
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        Start(QStringLiteral("[Option]\r\nShowLongFileNames=%1\r\n").arg(option).toUtf8());
        panel = windows_->chartPanel->Widget();
        const std::vector<int> shown = {left("Edit1"), left("Edit2"), left("Edit3")};
        if (option == 0) {
            readOuts = shown;
            EXPECT_EQ(shown[0], 0);
            continue;
        }
        EXPECT_EQ(shown, readOuts);
        QWidget* edit3 = Named<QWidget>(panel, "Edit3");
        const QWidget* above = nullptr;
        for (const char* name : {"Label1", "Label7", "Label9", "Label10"}) {
            SCOPED_TRACE(name);
            auto* label = Named<QLabel>(panel, name);
            EXPECT_EQ(left(name), left("Edit3") + edit3->width() + 10);
            EXPECT_EQ(label->width(), std::min(700, panel->width() - left(name)));
            if (above != nullptr) EXPECT_EQ(label->y(), above->geometry().bottom() + 1 + 2);
            above = label;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Laptops, ScreenWidths, LaptopScreens(), ScreenName);

// A screen narrower than the controls above and below the chart: the first start moves the
// right-hand panel in as far as the chart panel has room, says so in two lines, and the next
// options save stores the shift, which the next start applies without measuring again.
TEST_F(MainWindowOnScreen, NarrowScreenFitsTheRightHandPanelOnceAndStoresTheShift) {
    const ScreenSize screen{800, 600};
    if (!RunningOn(screen)) {
        RunOnScreen(screen);
        return;
    }
    Start({});
    const int z = app_->core.settings.HighDpi_Shift;
    EXPECT_GT(z, 0);
    EXPECT_EQ(Main().RightShift(), z);
    EXPECT_TRUE(PanelHasLineStarting(MessageText(311) + " :"));
    EXPECT_TRUE(PanelHas(MessageText(312) + " :" + QString::number(z)));
    ExpectRightHandPanelReachable();
    // The chart panel gave up all it could.
    const QWidget* panel1 = windows_->chartPanel->Widget();
    EXPECT_EQ(panel1->width(), panel1->minimumSizeHint().width());

    const QString ini = folder_.path() + "/quorvel.ini";
    EXPECT_EQ(IniFile(ini).ReadInteger("Option", "HighDpi_Shift", -1), 0);  // kept in memory
    ASSERT_TRUE(SaveAllOptions(app_->core));
    EXPECT_EQ(IniFile(ini).ReadInteger("Option", "HighDpi_Shift", -1), z);

    Start({});
    EXPECT_EQ(Main().RightShift(), z);
    EXPECT_EQ(app_->core.settings.HighDpi_Shift, z);
    EXPECT_FALSE(PanelHasLineStarting(MessageText(311) + " :"));
    ExpectRightHandPanelReachable();
}

// The controls of the window not whole (ControlsNotWhole) as it stands and on each shown page of
// each of its page controls, each once, named by where they were seen.
void AddControlsNotWhole(QWidget& window, const QString& place, const QStringList& backdrops,
                         QStringList& broken) {
    const auto add = [&](const QString& where) {
        for (const QString& b : ControlsNotWhole(window, backdrops)) {
            const QString line = window.objectName() + " " + b;
            bool seen = false;
            for (const QString& known : broken) seen = seen || known.endsWith(line);
            if (!seen) broken << where + ": " + line;
        }
    };
    add(place);
    for (QTabWidget* pages : window.findChildren<QTabWidget*>()) {
        if (!pages->isVisibleTo(&window)) continue;
        const int shown = pages->currentIndex();
        for (int page = 0; page < pages->count(); ++page) {
            if (!pages->isTabVisible(page)) continue;
            pages->setCurrentIndex(page);
            for (int pass = 0; pass < 3; ++pass) AppWaits().ProcessMessages();
            add(place + ", page \"" + pages->tabText(page) + "\"");
        }
        pages->setCurrentIndex(shown);
    }
}

// The windows a user opens besides the main window, each as the program opens it: by its menu
// entry, button or command, in each state the test shows; and the controls of each that stand on
// another by design.
struct OpenedWindow {
    const char* window;  // objectName
    const char* state;   // what is shown, for the messages
    std::function<void()> open;
    QStringList backdrops;
};

// The windows nothing in the general edition opens: the Logger (Form2), the installer (Form25),
// the TCP test (Form11), the receiver's remote window (Form23) and its screen mirror (Form32).
const QStringList kWindowsNoUserOpens = {"Form2", "Form25", "Form11", "Form23", "Form32"};

// Every window of the program on a 1366 x 768 laptop screen, in English, German, French and
// Chinese, stored at the start and chosen while the program runs; every control whole in each
// (ControlsNotWhole), on every page of its page controls, and each window inside the screen.
// - The main window maximised in EMC mode: its frame and its client area's controls (which
//   scroll), with the boxes that options show shown.
// - Each mode window, shown by its work mode, covers the main window's client area with nothing
//   of the main window over it (no scroll bar of the EMC controls): with the main window
//   maximised it is whole there without scrolling; with the main window at its least size
//   (1300 x 600) it keeps the room it needs and scrolls.
// - Every other window a user can open (one table, OpenedWindow): the table editor for each kind
//   of table, the connection window for each Device entry, the tips window with its notes and
//   with its tips page.
TEST_F(MainWindowOnScreen, EveryWindowIsWholeOnALaptopScreen) {
    const ScreenSize screen{1366, 768};
    if (!RunningOn(screen)) {
        RunOnScreen(screen);
        return;
    }
    // The boxes a window shows (a search that finds nothing, a question at the close) answer
    // themselves.
    ScriptedDialogs dialogs;
    ScopedAppDialogs scopedDialogs(dialogs);
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    const auto menu = [this](const char* entry) {
        return [this, entry] {
            QAction* action = Main().MenuAction(QString::fromLatin1(entry));
            ASSERT_NE(action, nullptr) << entry;
            action->trigger();
        };
    };
    const auto click = [](QWidget* holder, const char* button) {
        auto* found =
            holder != nullptr ? holder->findChild<QPushButton*>(QString::fromLatin1(button)) : nullptr;
        ASSERT_NE(found, nullptr) << button;
        found->click();
    };
    const std::vector<OpenedWindow> opened = {
        {"Form3", "limit table", menu(SetupEntryOfKind(1)), {}},
        {"Form3", "cable table", menu(SetupEntryOfKind(2)), {}},
        {"Form3", "LISN table", menu(SetupEntryOfKind(3)), {}},
        {"Form3", "segment table", menu(SetupEntryOfKind(4)), {}},
        {"Form3", "amplifier table", menu(SetupEntryOfKind(5)), {}},
        {"Form3", "antenna table", menu(SetupEntryOfKind(6)), {}},
        {"Form4", "SA USB", menu("Visa1"), {}},
        {"Form4", "SA TCP", menu("CP1"), {}},
        {"Form4", "GPS USB", menu("GPS1"), {}},
        {"Form4", "SA SER", menu("SASER1"), {}},
        {"Form4", "Relay USB", menu("RelaisSer1"), {}},
        {"Form4", "SG USB", menu("SGUSB1"), {}},
        {"Form4", "SG TCP", menu("SGTCP1"), {}},
        {"Form6", "", menu("About2"), {}},
        {"Form8", "", menu("EditReport1"), {}},
        {"Form9", "", menu("EditColors1"), {}},
        {"Form10", "", menu("SaveasCSV1"), {}},
        // The links, "Html" and "Home" stand on the title panel.
        {"Form12", "notes", menu("WhatsNew1"), {"Panel1"}},
        {"Form12",
         "tips",
         [&] {
             menu("WhatsNew1")();
             auto* html = windows_->Window("Form12")->findChild<QCheckBox*>("CheckBox1");
             ASSERT_NE(html, nullptr);
             html->setChecked(true);
         },
         {"Panel1"}},
        {"Form15", "", menu("FunctionMatrix1"), {}},
        {"Form17", "", menu("Mail1"), {}},
        {"Form21", "", menu("Option1"), {}},
        {"CalcForm", "", menu("dBCalc1"), {}},
        {"Form22", "", [&] { click(&Panel2(), "Button24"); }, {}},  // "Calculate"
        {"Form24", "", [this] { windows_->chartFilesPanel->OpenMetaDataWindow(); }, {}},
        {"Form30",
         "",
         [&] {
             Main().Frame().SwitchMode(4);
             Settle();
             click(windows_->Window("Form26"), "Button9");  // "Chart"
         },
         {}},
    };
    // No window a user can open is left out of the table.
    QStringList listed;
    for (const OpenedWindow& o : opened) listed << QString::fromLatin1(o.window);
    {
        Start({});
        for (QWidget* window : windows_->others)
            if (window->isWindow())
                EXPECT_TRUE(listed.contains(window->objectName()) ||
                            kWindowsNoUserOpens.contains(window->objectName()))
                    << window->objectName().toStdString();
    }

    const struct {
        int mode;
        const char* window;  // nullptr: the coverage frame
    } modes[] = {{2, nullptr}, {3, "Form31"}, {4, "Form26"}, {5, "Form28"}};
    const struct {
        const char* stored;  // the language of the start
        const char* chosen;  // then chosen while the program runs, or nullptr
    } languages[] = {{"EN", nullptr}, {"DE", nullptr}, {"FR", nullptr},
                     {"CN", nullptr}, {"EN", "DE"},    {"DE", "FR"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(std::string(language.stored) +
                     (language.chosen ? std::string(" then ") + language.chosen : std::string()));
        Start(QStringLiteral("[Option]\r\nLanguage=%1\r\nTGBox=1\r\nMaxHold=1\r\nShow_Both_Sets_Box=1\r\n"
                             "SweepPercent=1\r\nShow_Seg_Info=1\r\n")
                  .arg(QLatin1String(language.stored))
                  .toUtf8());
        if (language.chosen != nullptr) {
            app_->core.language->ApplyLanguage(LanguageColumn(QString::fromLatin1(language.chosen)));
            Settle();
        }
        Main().show();
        Settle();
        QStringList broken;

        // The main window, maximised: its menu and status bar, and the controls of its client area.
        // Label12 lies under Play by design: it carries the hint while Play is disabled.
        EXPECT_TRUE(desktop.contains(Main().frameGeometry()));
        AddControlsNotWhole(Main(), QStringLiteral("main window"), {}, broken);
        AddControlsNotWhole(Content(), QStringLiteral("main window"), {"Label12"}, broken);

        // The other windows, as they open beside the maximised main window.
        for (const OpenedWindow& o : opened) {
            const QString place =
                QString::fromLatin1(o.window) +
                (*o.state != '\0' ? QStringLiteral(" (%1)").arg(QLatin1String(o.state)) : QString());
            SCOPED_TRACE(place.toStdString());
            QWidget* window = windows_->Window(QString::fromLatin1(o.window));
            ASSERT_NE(window, nullptr);
            o.open();
            Settle();
            ASSERT_TRUE(window->isVisible());
            const QRect frame = window->frameGeometry();
            EXPECT_TRUE(desktop.contains(frame))
                << frame.width() << "x" << frame.height() << " at " << frame.x() << "," << frame.y();
            AddControlsNotWhole(*window, place, o.backdrops, broken);
            // The table editor's close gives the chart back; the others hide.
            if (window->objectName() == QLatin1String("Form3"))
                window->close();
            else
                window->hide();
            Main().Frame().SwitchMode(1);
            Settle();
        }

        for (bool maximised : {true, false}) {
            SCOPED_TRACE(maximised ? "maximised" : "least size");
            if (!maximised) {
                Main().setWindowState(Qt::WindowNoState);
                Main().resize(Main().minimumSize());
                Settle();
                ASSERT_EQ(Main().size(), QSize(1300, 600));
            }
            for (const auto& m : modes) {
                SCOPED_TRACE(m.mode);
                Main().Frame().SwitchMode(m.mode);
                Settle();
                QWidget* window = m.window != nullptr ? windows_->Window(QString::fromLatin1(m.window))
                                                      : &Main().Coverage();
                ASSERT_NE(window, nullptr);
                ASSERT_TRUE(window->isVisible());
                // It covers the client area, and nothing stands over it.
                QWidget* dock = window;
                while (dock->parentWidget() != Main().centralWidget()) dock = dock->parentWidget();
                EXPECT_EQ(dock->geometry(), Main().centralWidget()->rect());
                for (const QWidget* w = window; w != Main().centralWidget(); w = w->parentWidget()) {
                    const QObjectList& siblings = w->parentWidget()->children();
                    for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i)
                        if (auto* other = qobject_cast<QWidget*>(siblings[i]);
                            other != nullptr && other->isVisible())
                            EXPECT_FALSE(other->geometry().intersects(w->geometry()))
                                << other->objectName().toStdString() << " over "
                                << w->objectName().toStdString();
                }
                // At least the room it needs; on the maximised window no more than the client area.
                const QSize least = window->minimumSizeHint();
                EXPECT_GE(window->width(), least.width());
                EXPECT_GE(window->height(), least.height());
                if (maximised) EXPECT_EQ(window->size(), dock->size());
                // Where it is larger, the dock's scroll bars reach all of it.
                if (auto* scrolling = qobject_cast<QScrollArea*>(dock)) {
                    const QSize room = scrolling->viewport()->size();
                    EXPECT_EQ(scrolling->verticalScrollBar()->maximum(),
                              std::max(0, window->height() - room.height()));
                    EXPECT_EQ(scrolling->horizontalScrollBar()->maximum(),
                              std::max(0, window->width() - room.width()));
                }
                // The pulse diagram is drawn under its boxes; the cursor keys' focus box stands behind
                // the amplitude increment box.
                AddControlsNotWhole(*window, QStringLiteral("mode %1").arg(m.mode), {"PaintBox1", "edit77"},
                                    broken);
            }
            Main().Frame().SwitchMode(1);
            Settle();
            // The EMC controls' scroll bars are back.
            EXPECT_EQ(Client().verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        }
        EXPECT_TRUE(broken.isEmpty()) << broken.size() << " not whole:\n" << broken.join("\n").toStdString();
    }
}

// The shown list stays whole inside the window when the window gets smaller, and goes back to its
// place when the window has the room again.
TEST_F(MainWindowOnScreen, ProjectGridFileListFollowsTheWindowSize) {
    const QStringList namesakes = {"a/x.lim", "b/x.lim"};
    WriteDataFiles(namesakes);
    Start({});
    Main().setWindowState(Qt::WindowNoState);
    Main().setMinimumSize(0, 0);
    Main().resize(1200, 800);
    Settle();
    QListWidget* list = OpenFileListOf(ProjectRow::Limit1, namesakes[0]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mapTo(Main().centralWidget(), QPoint(0, 0)), QPoint(300, 300));
    for (const QSize size : {QSize(700, 450), QSize(400, 300), QSize(1200, 800)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        Main().resize(size);
        Settle();
        ASSERT_EQ(Main().size(), size);
        ExpectFileListReadable(*list, namesakes, size.width() >= 700);
    }
    EXPECT_EQ(list->mapTo(Main().centralWidget(), QPoint(0, 0)), QPoint(300, 300));
}

// ---- The chart's edges ---------------------------------------------------------------------

class ChartEdges : public ::testing::Test {
  protected:
    void SetUp() override {
        // With the axis arrows shown.
        QFile ini(folder_.path() + "/emc_set.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Option]\r\nENA_ARROWS=1\r\n");
        ini.close();
        MakeShownApp(app_, windows_, folder_);
        // 150 kHz to 30 MHz from the project rows; the text of the axis' end ("30.000 MHz")
        // stands centred on the plot's right edge.
        ValueListModel& rows = windows_->projectGridStrip->Rows();
        rows.SetValueOf("Chart Start[Hz]", "150000");
        rows.SetValueOf("Chart Stop[Hz]", "30000000");
        Named<QPushButton>(Panel(), "Button3")->click();  // "Undo Zoom"
        QApplication::sendPostedEvents();
    }
    QWidget* Panel() { return windows_->chartPanel->Widget(); }
    ChartWidget* Chart() { return windows_->chartPanel->Chart(); }
    // The unit boxes "dBm", "dBpW", "dBuV" and the axis boxes "L", "R", "log" on the chart.
    QList<QCheckBox*> ChartBoxes() {
        QList<QCheckBox*> boxes;
        for (const char* name :
             {"CheckBox31", "CheckBox30", "CheckBox29", "CheckBox41", "CheckBox42", "CheckBox2"})
            boxes << Named<QCheckBox>(Panel(), name);
        return boxes;
    }
    QImage Picture() {
        const QString path = folder_.path() + "/chart.png";
        EXPECT_TRUE(windows_->chartPictures->WritePng(path));
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir folder_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

TEST_F(ChartEdges, PictureHoldsTheTextAtTheAxisEnd) {
    const QImage picture = Picture();
    ASSERT_FALSE(picture.isNull());
    const QRect plot = Chart()->axisRect()->rect();
    ASSERT_EQ(picture.size(), Chart()->size());
    const QRgb background = picture.pixel(picture.width() - 1, 0);
    // Below the plot, right of its edge: the second half of the text is drawn ...
    int rightmostInk = -1;
    for (int y = plot.bottom() + 1; y < picture.height(); ++y)
        for (int x = plot.right() + 1; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background) rightmostInk = std::max(rightmostInk, x);
    EXPECT_GT(rightmostInk, plot.right() + 5);
    // ... and ends inside the picture.
    EXPECT_LT(rightmostInk, picture.width() - 2);
}

// The unit boxes and the axis boxes stand on the chart widget; none of them covers anything the
// chart draws (labels, plot, grid): the chart drawn without them shows plain background there.
TEST_F(ChartEdges, UnitAndAxisBoxesCoverNoLabel) {
    const QImage picture = Picture();
    ASSERT_EQ(picture.size(), Chart()->size());
    const QRgb background = picture.pixel(picture.width() - 1, 0);
    for (QCheckBox* box : ChartBoxes()) {
        const QRect place = box->geometry();
        ASSERT_TRUE(picture.rect().contains(place)) << box->objectName().toStdString();
        int covered = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                if (picture.pixel(x, y) != background) ++covered;
        EXPECT_EQ(covered, 0) << box->objectName().toStdString();
    }
}

// The two axis arrows stand at the ends of the frequency axis, under its labels: they meet neither
// each other nor a box, cover nothing the chart draws (labels, plot) and nothing covers them; they
// keep so when the chart changes size.
TEST_F(ChartEdges, AxisArrowsMeetNoBoxNoLabelAndNotEachOther) {
    ChartWidget* chart = Chart();
    QList<QWidget*> boxes;
    for (QCheckBox* box : ChartBoxes()) boxes << box;
    auto* arrowLeft = Named<QToolButton>(chart, "AxisArrowLeft");
    auto* arrowRight = Named<QToolButton>(chart, "AxisArrowRight");
    QList<QLabel*> fileNameLabels;
    for (const char* name : {"Label1", "Label7", "Label9", "Label10"})
        fileNameLabels << Named<QLabel>(Panel(), name);
    for (const QSize window : {QSize(1400, 900), QSize(1000, 700)}) {
        SCOPED_TRACE(window.width());
        windows_->mainWindow->resize(window);
        QApplication::sendPostedEvents();
        const QImage picture = Picture();
        ASSERT_EQ(picture.size(), chart->size());
        const QRgb background = picture.pixel(picture.width() - 1, 0);
        const QRect plot = chart->axisRect()->rect();
        const QRect left = arrowLeft->geometry(), right = arrowRight->geometry();
        EXPECT_FALSE(left.intersects(right));
        // At the axis' ends: the left one before the plot's left edge, the right one reaching
        // the plot's right edge.
        EXPECT_LT(left.right(), plot.left());
        EXPECT_GE(right.right(), plot.right());
        for (QToolButton* arrow : {arrowLeft, arrowRight}) {
            const std::string name = arrow->objectName().toStdString();
            ASSERT_TRUE(arrow->isVisible()) << name;
            const QRect place = arrow->geometry();
            ASSERT_TRUE(picture.rect().contains(place)) << name;
            for (QWidget* box : boxes)
                EXPECT_FALSE(place.intersects(box->geometry()))
                    << name << " " << box->objectName().toStdString();
            for (QLabel* label : fileNameLabels)
                EXPECT_FALSE(QRect(arrow->mapTo(windows_->mainWindow.get(), QPoint(0, 0)), place.size())
                                 .intersects(QRect(label->mapTo(windows_->mainWindow.get(), QPoint(0, 0)),
                                                   label->size())))
                    << name << " " << label->objectName().toStdString();
            int covered = 0;
            for (int y = place.top(); y <= place.bottom(); ++y)
                for (int x = place.left(); x <= place.right(); ++x)
                    if (picture.pixel(x, y) != background) ++covered;
            EXPECT_EQ(covered, 0) << name;
            // A click at its middle reaches it.
            EXPECT_EQ(chart->childAt(place.center()), arrow) << name;
        }
    }
}

// The file-name labels over the chart: "Chart:" over "Trace1:" on the left, "Trace2:" over
// "Trace3:" halfway between the left of "Chart:" and the chart's right edge less its 40 px left
// margin (rounded, halves to even); all four as wide as the room from "Chart:" to 10 px before
// "Trace2:". So at every window width.
TEST_F(ChartEdges, TraceFileLabelsStartHalfwayToTheChartsEdgeLessItsLeftMargin) {
    QWidget* panel = Panel();
    const auto place = [panel](const QWidget* w) { return QRect(w->mapTo(panel, QPoint(0, 0)), w->size()); };
    QList<QLabel*> labels;
    for (const char* name : {"Label1", "Label7", "Label9", "Label10"}) labels << Named<QLabel>(panel, name);
    for (const int width : {1400, 1401, 1402, 1403, 1600, 1921}) {
        SCOPED_TRACE(width);
        windows_->mainWindow->resize(width, 900);
        QApplication::sendPostedEvents();
        const int left = place(labels[0]).left();
        const int chartRight = place(Chart()).left() + Chart()->width();
        const int trace2 = RoundHalfEven((left + chartRight - 40) / 2.0);
        EXPECT_EQ(place(labels[1]).left(), left);
        EXPECT_EQ(place(labels[2]).left(), trace2);
        EXPECT_EQ(place(labels[3]).left(), trace2);
        for (QLabel* label : labels)
            EXPECT_EQ(label->width(), trace2 - 10 - left) << label->objectName().toStdString();
    }
}

// ---- The view boxes' colour squares ----------------------------------------------------------

class ShownMainWindow : public ::testing::Test {
  protected:
    void SetUp() override { MakeShownApp(app_, windows_, folder_); }
    const MainWindowControls& Controls() { return windows_->mainWindow->Controls(); }

    QTemporaryDir folder_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

// Each view box of one series has a square of that series' colour at its left; the margins show
// their limits' colours and "Math" red. "Cor" stands for four series and has none.
TEST_F(ShownMainWindow, ViewBoxesHaveTheirColourSquares) {
    ChartColours& colours = app_->chart.Colours();
    colours.Lim1 = QColor(0xFF, 0x80, 0x00);  // apart from the red of "Math"
    colours.Lim2 = QColor(0x30, 0x60, 0x90);
    QWidget* group = windows_->chartPanel->ViewGroup();
    const auto box = [group](const char* name) { return Named<QCheckBox>(group, name); };
    const struct {
        QCheckBox* box;
        QColor colour;
    } squares[] = {
        {box("CheckBox4"), colours.Set1},        {box("CheckBox5"), colours.Set2},
        {box("CheckBox6"), colours.Raw1},        {box("CheckBox7"), colours.Raw2},
        {box("CheckBox9"), colours.Trace1Set1},  {box("CheckBox10"), colours.Trace1Set2},
        {box("CheckBox13"), colours.Lim1},       {box("CheckBox14"), colours.Lim2},
        {box("CheckBox25"), colours.Trace2Set1}, {box("CheckBox26"), colours.Trace2Set2},
        {box("CheckBox27"), colours.Trace3Set1}, {box("CheckBox28"), colours.Trace3Set2},
        {box("CheckBox40"), QColor(Qt::red)},
    };
    QCheckBox* viewCor = box("CheckBox8");
    const QImage view = group->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The colours in the 25 px left of a box, at the height of its middle.
    const auto coloursLeftOf = [&](const QCheckBox* box) {
        QList<QRgb> seen;
        const QRect place = box->geometry();
        const int y = place.center().y();
        for (int x = std::max(0, place.left() - 25); x < place.left(); ++x) seen << view.pixel(x, y);
        return seen;
    };
    for (const auto& s : squares)
        EXPECT_TRUE(coloursLeftOf(s.box).contains(s.colour.rgb()))
            << s.box->objectName().toStdString() << " " << s.colour.name().toStdString();
    for (const auto& s : squares)
        EXPECT_FALSE(coloursLeftOf(viewCor).contains(s.colour.rgb())) << s.colour.name().toStdString();
}

// The marker page is one column on the left edge of "Copy Markers", each control the given number of
// pixels under the one before; "Move" and its gap only with ENA_DELTABOXMOVE. The two "show" boxes
// share a place.
TEST_F(ShownMainWindow, MarkerPageIsOneColumnOnTheLeftEdgeOfCopyMarkers) {
    for (bool move : {false, true}) {
        SCOPED_TRACE(move);
        if (move) {
            windows_.reset();
            app_.reset();
            QFile ini(folder_.path() + "/emc_set.ini");
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("[Option]\r\nENA_DELTABOXMOVE=1\r\n");
            ini.close();
            MakeShownApp(app_, windows_, folder_);
        }
        QWidget* markerTab = windows_->chartPanel->MarkerTab();
        ASSERT_TRUE(markerTab->isVisible());
        const auto control = [markerTab](const char* name) { return Named<QWidget>(markerTab, name); };
        QWidget* markerShow = control("CheckBox33");
        QWidget* markerShowOther = control("CheckBox34");
        QWidget* copyMarkers = control("Button10");
        QWidget* deltaMove = control("CheckBox49");
        const struct {
            QWidget* control;
            int gapAbove;
        } column[] = {
            {control("Label11"), 0},
            {control("CheckBox32"), 1},
            {markerShow, 1},
            {control("CheckBox54"), 1},
            {control("Button2"), 2},
            {control("Button5"), 2},
            {copyMarkers, 2},
            {control("Label6"), 20},
            {control("CheckBox47"), 2},
            {control("CheckBox48"), 2},
            {deltaMove, 2},
            {control("Button26"), 2},
        };
        const QWidget* above = nullptr;
        for (const auto& [control, gap] : column) {
            ASSERT_NE(control, nullptr);
            const std::string name = control->objectName().toStdString();
            if (control == deltaMove && !move) {
                EXPECT_FALSE(control->isVisible());
                continue;
            }
            EXPECT_TRUE(control->isVisible()) << name;
            EXPECT_EQ(control->x(), copyMarkers->x()) << name;
            if (above != nullptr) EXPECT_EQ(control->y() - (above->y() + above->height()), gap) << name;
            above = control;
        }
        if (move) continue;
        // With Set2 chosen CheckBox34 shows in the place of "show".
        const QPoint show = markerShow->pos();
        QWidget* strip = windows_->runStrip->Widget();
        Named<QRadioButton>(strip, "RadioButton2")->click();  // "Set2"
        QApplication::sendPostedEvents();
        ASSERT_TRUE(markerShowOther->isVisible());
        EXPECT_EQ(markerShowOther->pos(), show);
        Named<QRadioButton>(strip, "RadioButton1")->click();
    }
}

// The four peak lists are filled with PeakListColour and write black on it, under a light and
// under a dark style's colours.
TEST_F(ShownMainWindow, PeakListsKeepTheirColourUnderEveryStyle) {
    const auto [peaks, quasiPeaks] = windows_->peakLists->Widgets();
    auto* peakList1 = Named<QListWidget>(peaks, "ListBox1");
    const QList<QListWidget*> lists = {peakList1, Named<QListWidget>(peaks, "ListBox7"),
                                       Named<QListWidget>(quasiPeaks, "ListBox2"),
                                       Named<QListWidget>(quasiPeaks, "ListBox8")};
    peakList1->addItem(QStringLiteral("1  150kHz 40dBuV"));
    const QPalette before = QApplication::palette();
    for (const char* style : {"Windows10", "Carbon"}) {
        SCOPED_TRACE(style);
        const std::optional<ProgramStyleLook> look = LookOfProgramStyle(QString::fromLatin1(style));
        ASSERT_TRUE(look.has_value());
        QApplication::setPalette(look->palette);
        for (QListWidget* list : lists) {
            EXPECT_EQ(list->palette().color(QPalette::Base).rgb(), PeakListColour)
                << list->objectName().toStdString();
            EXPECT_EQ(list->palette().color(QPalette::Text), QColor(Qt::black))
                << list->objectName().toStdString();
        }
        // The shown Set1 list paints that fill below its entry.
        const QImage shown = peakList1->grab().toImage();
        EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() - 6), PeakListColour);
    }
    QApplication::setPalette(before);
}

// Status panel 6 holds the version text the About window writes at start-up, whole.
TEST_F(ShownMainWindow, StatusPanel6ShowsItsWholeText) {
    QLabel* panel = windows_->mainWindow->findChild<QLabel*>("StatusPanel6");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->text().isEmpty());
    // A framed label keeps half an "x" of room before its text.
    const int indent =
        panel->indent() >= 0 ? panel->indent() : panel->fontMetrics().horizontalAdvance('x') / 2;
    EXPECT_GE(panel->contentsRect().width() - 2 * panel->margin() - indent,
              panel->fontMetrics().horizontalAdvance(panel->text()))
        << panel->text().toStdString();
}

// "Beep" stands 8 px from the top of the messages group, 10 px in from its right end, and the
// messages start below it; the peaks group's "select" box and spin button share that top.
TEST_F(ShownMainWindow, BeepAndSelectBoxesStandAtTop8) {
    const MainWindowControls& c = Controls();
    QWidget* messages = c.messagesBox;
    EXPECT_EQ(c.beep->parentWidget(), messages);
    EXPECT_EQ(c.beep->y(), 8);
    EXPECT_EQ(c.beep->geometry().right() + 1, messages->width() - 10);
    const QWidget* view = c.messagesBox->TextView();
    EXPECT_GT(view->y(), c.beep->geometry().bottom());
    QWidget* peaksGroup = windows_->peakLists->Widgets()[0];
    auto* selectMaxPeaks1 = Named<QCheckBox>(peaksGroup, "CheckBox18");
    EXPECT_EQ(selectMaxPeaks1->y(), 8);
    EXPECT_EQ(selectMaxPeaks1->geometry().right() + 1, peaksGroup->width() - 10);
    QWidget* spin = peaksGroup->findChild<QWidget*>("SpinButton2");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->geometry(), QRect(selectMaxPeaks1->x() - spin->width(), 8, 17, 21));
    EXPECT_GT(Named<QListWidget>(peaksGroup, "ListBox1")->y(), spin->geometry().bottom());
}

// Hints go away after five seconds in every window of the program, not only on the main
// window's buttons.
TEST_F(ShownMainWindow, HintsOfEveryWindowLastFiveSeconds) {
    QList<QWidget*> controls;
    for (QWidget* window : windows_->InOrder())
        for (QWidget* control : window->findChildren<QWidget*>())
            if (!control->toolTip().isEmpty()) controls << control;
    ASSERT_GT(controls.size(), 20);
    QSet<QWidget*> windowsWithHints;
    for (QWidget* control : controls) {
        QHelpEvent hint(QEvent::ToolTip, QPoint(1, 1), control->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(control, &hint);
        EXPECT_EQ(control->toolTipDuration(), 5000)
            << control->window()->objectName().toStdString() << " " << control->objectName().toStdString();
        windowsWithHints << control->window();
    }
    QToolTip::hideText();
    EXPECT_GT(windowsWithHints.size(), 3);
}

// The main window's Tab stops as they are laid out: the top strip left to right, the chart panel,
// the right-hand panel from the project grid down to the marker page, then "Beep", the messages
// and the peak lists.
const QStringList kMainWindowTabStops = {
    // The run strip: "Prescan" and its rate, Play, "Set1"/"Set2", the VBW choice "auto"/"1:3",
    // "ND" and "D"; the language box.
    "CheckBox52", "Edit7", "BitBtn1", "RadioButton1", "RadioButton2", "RadioButton6", "RadioButton7",
    "CheckBox35", "CheckBox50", "ComboBox6",
    // The chart panel: the read-outs, the unit boxes at the chart's top, "log", "L" and "R"
    // along its bottom, the buttons and switches under it.
    "Edit1", "Edit2", "Edit3", "CheckBox31", "CheckBox30", "CheckBox29", "CheckBox2", "CheckBox41",
    "CheckBox42", "Button3", "Button12", "Button13", "Button4", "Button23", "Button8", "Button6", "Button25",
    "CheckBox3", "CheckBox20", "CheckBox23", "CheckBox15", "CheckBox12", "CheckBox11", "CheckBox53",
    // The right-hand panel: the project grid and its buttons, the view boxes column by column,
    // "Segm.", the page control and its "Marker" page.
    "ValueListEditor1", "Button18", "Button15", "Button19", "CheckBox4", "CheckBox5", "CheckBox6",
    "CheckBox7", "CheckBox9", "CheckBox10", "CheckBox13", "CheckBox14", "CheckBox8", "CheckBox25",
    "CheckBox26", "CheckBox27", "CheckBox28", "CheckBox40", "CheckBox24", "PageControl1", "CheckBox32",
    "CheckBox33", "CheckBox54", "Button2", "Button5", "Button10", "CheckBox47", "CheckBox48", "Button26",
    // The bottom strip: "Beep" over the messages, the peaks group's spin button and "select"
    // box over its list, the quasi-peak list.
    "CheckBox17", "RichEdit1", "SpinButton2Up", "SpinButton2Down", "CheckBox18", "ListBox1", "ListBox2"};

// A Tab stop by name: a page control's tabs go by the page control's name, a labeled edit's field
// by the labeled edit's.
QString TabStopName(const QWidget* w) {
    if (w == nullptr) return QStringLiteral("(none)");
    if (qobject_cast<const QTabBar*>(w) || (w->objectName().isEmpty() && w->parentWidget() != nullptr &&
                                            qobject_cast<const LabeledEdit*>(w->parentWidget())))
        return w->parentWidget()->objectName();
    return w->objectName();
}

// Presses the key on the focused control, as a user does, `presses` times; the stops reached.
QStringList PressOnFocused(Qt::Key key, int presses) {
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    QStringList reached;
    for (int i = 0; i < presses; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) break;
        QTest::keyClick(focus, key, modifiers);
        reached << TabStopName(QApplication::focusWidget());
    }
    return reached;
}

// From the first of the stops, Tab reaches each of the others in turn and comes back round to the
// first; from there Shift+Tab walks them backwards.
void ExpectTabWalk(const QStringList& stops) {
    ASSERT_FALSE(stops.isEmpty());
    ASSERT_EQ(TabStopName(QApplication::focusWidget()), stops.first());
    const QStringList forward = stops.mid(1) << stops.first();
    EXPECT_EQ(PressOnFocused(Qt::Key_Tab, int(stops.size())), forward);
    QStringList backward;
    for (auto it = stops.rbegin(); it != stops.rend(); ++it) backward << *it;
    backward = backward.mid(0, backward.size() - 1) << stops.first();
    EXPECT_EQ(PressOnFocused(Qt::Key_Backtab, int(stops.size())), backward);
}

// Tab walks the main window's controls as they are laid out; from the last it comes back to
// "Prescan". The client area's scroll area is no stop of its own: the window opens with
// "Prescan" focused.
TEST_F(ShownMainWindow, TabFollowsTheLayout) {
    MainWindow& main = *windows_->mainWindow;
    QStringList chain;
    for (QWidget* w = main.nextInFocusChain(); w != &main; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->focusProxy() == nullptr && w->isVisibleTo(&main) &&
            w->isEnabled())
            chain << TabStopName(w);
    const QStringList& layout = kMainWindowTabStops;
    EXPECT_EQ(chain, layout);

    // The window opens on "Prescan", and Tab from the last control comes back to it.
    QApplication::setActiveWindow(&main);
    QApplication::sendPostedEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(TabStopName(QApplication::focusWidget()), "CheckBox52");
    QWidget* last = main.findChild<QWidget*>(layout.back());
    last->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), last);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(last, &tab);
    EXPECT_EQ(TabStopName(QApplication::focusWidget()), "CheckBox52");
}

// The same walk with the keys a user presses: Tab on the focused control reaches every stop in
// turn, the project grid being one stop like any other, and comes round to "Prescan"; Shift+Tab
// walks back.
TEST_F(ShownMainWindow, TabAndShiftTabWalkTheWholeWindow) {
    QApplication::setActiveWindow(windows_->mainWindow.get());
    QApplication::sendPostedEvents();
    // A group of radio buttons is one stop, its ticked button ("Set1", the VBW's "auto"); the
    // arrow keys choose within it.
    QStringList stops = kMainWindowTabStops;
    stops.removeAll("RadioButton2");
    stops.removeAll("RadioButton7");
    ExpectTabWalk(stops);
}

// Each mode window, shown by its work mode over the main window's controls, is walked the same
// way: Tab from its first control reaches every control in the order they stand, its value grid
// being one stop, and comes round to the first; Shift+Tab walks back.
TEST_F(ShownMainWindow, TabAndShiftTabWalkEachModeWindow) {
    MainWindow& main = *windows_->mainWindow;
    main.resize(1920, 1050);  // room for every page tab of the immunity calculator
    QApplication::setActiveWindow(&main);
    QApplication::sendPostedEvents();
    const struct {
        int mode;
        QWidget* window;
        QStringList stops;
    } modes[] = {
        // Immunity: the calibration grid and its buttons, the measurement grid, Run and "TG ON during
        // pause", the calculator's pages and fields, the messages with "Clear" and "Save".
        {4,
         windows_->Window("Form26"),
         {"ValueListEditor1", "Button1", "Button2", "ValueListEditor2", "BitBtn1", "CheckBox1",
          "PageControl1", "ComboBox2", "SpinEdit1", "SpinEdit4", "SpinEdit3", "Edit1", "Edit2", "Memo1",
          "Button4", "Button8"}},
        // RF coverage: the top row's boxes and buttons, the grid, the GPS and level fields row by row,
        // the log.
        {2,
         &main.Coverage(),
         {"ComboBox2",     "ComboBox1",     "ComboBox3",     "Edit1",        "Edit2",
          "ComboBox4",     "CheckBox21",    "CheckBox1",     "CheckBox2",    "Button18",
          "Button14",      "Button15",      "Button1",       "Button17",     "ValueListEditor2",
          "LabeledEdit4",  "LabeledEdit2",  "LabeledEdit3",  "LabeledEdit1", "LabeledEdit10",
          "LabeledEdit11", "LabeledEdit18", "LabeledEdit19", "LabeledEdit6", "LabeledEdit14",
          "LabeledEdit5",  "LabeledEdit7",  "LabeledEdit8",  "LabeledEdit9", "LabeledEdit12",
          "LabeledEdit13", "LabeledEdit15", "memo2"}},
        // Click rate: Play, Stop, "Freeze off" and the times along the top, the settings grid and the
        // counters with their "freeze" boxes, the messages and the click list.
        {5,
         windows_->Window("Form28"),
         {"Button2",      "Button3",          "Button4",      "StartTime", "StopTime",     "Frames",
          "LabeledEdit5", "ValueListEditor1", "LabeledEdit1", "CheckBox1", "LabeledEdit2", "CheckBox2",
          "LabeledEdit3", "CheckBox3",        "LabeledEdit4", "CheckBox4", "LabeledEdit6", "LabeledEdit7",
          "CheckBox5",    "RichEdit1",        "ListBox1"}},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        ASSERT_NE(m.window, nullptr);
        main.Frame().SwitchMode(m.mode);
        QApplication::sendPostedEvents();
        QWidget* first = m.window->findChild<QWidget*>(m.stops.first());
        ASSERT_NE(first, nullptr);
        first->setFocus(Qt::TabFocusReason);
        ExpectTabWalk(m.stops);
    }
}

// Types the text on the focused control, one key at a time as a user types it (the first key opens
// a cell's editor, which takes the rest).
void TypeOnFocused(const QString& text) {
    for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// In the project grid the arrow keys move between the cells, and Tab and Shift+Tab leave it: a
// value typed into a cell, or picked in a row's list with the arrow keys, is the row's when the
// focus has gone on to the control after the grid ("Reload Project Files") or before it ("Snap").
TEST_F(ShownMainWindow, ProjectGridTakesArrowKeysAndTabLeavesWithTheTypedValue) {
    QApplication::setActiveWindow(windows_->mainWindow.get());
    ProjectGridStrip& strip = *windows_->projectGridStrip;
    auto& grid = *qobject_cast<ValueListEditor*>(strip.Grid());
    QWidget* snap = windows_->mainWindow->findChild<QWidget*>("CheckBox53");
    ASSERT_NE(snap, nullptr);
    snap->setFocus(Qt::TabFocusReason);
    QTest::keyClick(snap, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &grid);
    // Down to "Low[dBuV]", right to its value.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(ValueListEditor::ViewRow(ProjectRow::Low), 1));

    const struct {
        int row;
        const char* typed;  // typed into the cell; nullptr: F2 and Down pick the list's next entry
        Qt::Key leave;
        const char* value;
        const char* focus;
    } cases[] = {
        {ProjectRow::Low, "-20", Qt::Key_Tab, "-20", "Button18"},
        {ProjectRow::ChartStop, "500000", Qt::Key_Backtab, "500000", "CheckBox53"},
        {ProjectRow::Memo, "EUT A", Qt::Key_Backtab, "EUT A", "CheckBox53"},
        {ProjectRow::Margin1, nullptr, Qt::Key_Tab, "3", "Button18"},
        {ProjectRow::Margin2, nullptr, Qt::Key_Backtab, "3", "CheckBox53"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(strip.Rows().Key(c.row).toStdString());
        if (QApplication::focusWidget() != &grid) {
            grid.setFocus(Qt::TabFocusReason);
            grid.setCurrentIndex(grid.model()->index(ValueListEditor::ViewRow(c.row), 1));
        }
        if (c.typed != nullptr) {
            TypeOnFocused(QString::fromLatin1(c.typed));
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        }
        ASSERT_NE(QApplication::focusWidget(), &grid);  // the cell's editor has the keys
        QTest::keyClick(QApplication::focusWidget(), c.leave,
                        c.leave == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(strip.Rows().Value(c.row), QString::fromLatin1(c.value));
        EXPECT_EQ(TabStopName(QApplication::focusWidget()), c.focus);
    }
}

// The language box shows each language by its picture, 25 px wide, and draws no text.
TEST_F(ShownMainWindow, LanguageBoxShowsPicturesOnly) {
    QComboBox* box = windows_->mainWindow->findChild<QComboBox*>("ComboBox6");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), "EN");
    EXPECT_EQ(box->itemText(1), "CN");
    for (int i = 0; i < 2; ++i) {
        ASSERT_FALSE(box->itemIcon(i).isNull()) << i;
        EXPECT_EQ(box->itemIcon(i).pixmap(box->iconSize()).width(), 25) << i;
    }
    const auto pixelsOf = [&](QRgb colour) {
        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if ((shown.pixel(x, y) & 0xFFFFFF) == colour) ++n;
        return n;
    };
    const QRgb englishBlue = 0x012169;
    const QRgb chineseRed = 0xDE2910;
    box->setCurrentIndex(0);
    EXPECT_GT(pixelsOf(englishBlue), 20);
    EXPECT_EQ(pixelsOf(chineseRed), 0);
    box->setCurrentIndex(1);
    EXPECT_GT(pixelsOf(chineseRed), 20);
    // Another text for the entry draws the same box.
    const QImage before = box->grab().toImage();
    box->setItemText(1, "WWWWWW");
    EXPECT_EQ(box->grab().toImage(), before);
    box->setItemText(1, "CN");
    box->setCurrentIndex(0);
}

// The chart's buttons and switches and the run boxes "Fader compensation" and "Run both sets"
// take the size of their captions (text + 14 x text + 8 for a button, text + 38 wide for a box),
// in German too, so no caption is cut.
TEST_F(MainWindowOnScreen, ChartButtonsAndRunBoxesAreSizedToTheirCaptions) {
    for (const char* language : {"EN", "DE"}) {
        SCOPED_TRACE(language);
        Start(QStringLiteral("[Option]\r\nLanguage=%1\r\n").arg(QLatin1String(language)).toUtf8());
        QWidget* panel = windows_->chartPanel->Widget();
        const auto caption = [](const QAbstractButton* b) {
            return b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
        };
        // "Undo Zoom", "Clr Chart", "Clr Traces", "Clr All", "Clr Zero", "Displ. Peaks", "Clr Peaks",
        // "Clr Harm."
        for (const char* name :
             {"Button3", "Button12", "Button13", "Button4", "Button23", "Button8", "Button6", "Button25"}) {
            auto* button = Named<QPushButton>(panel, name);
            EXPECT_EQ(button->size(), caption(button) + QSize(14, 8)) << button->text().toStdString();
        }
        // "MaxFilter", "Harm.", "Magnify", "Show Pk#", "Zoom Y Axis", "kHz/MHz", "Snap"
        for (const char* name : {"CheckBox3", "CheckBox20", "CheckBox23", "CheckBox15", "CheckBox12",
                                 "CheckBox11", "CheckBox53"}) {
            auto* box = Named<QCheckBox>(panel, name);
            EXPECT_EQ(box->size(), caption(box) + QSize(38, 8)) << box->text().toStdString();
        }
        // "Run both sets" is hidden unless an option shows it: the width it would get.
        QWidget* strip = windows_->runStrip->Widget();
        for (QCheckBox* box : {Named<QCheckBox>(strip, "CheckBox37"), Named<QCheckBox>(strip, "CheckBox44")})
            EXPECT_EQ(box->isVisible() ? box->width() : box->sizeHint().width(), caption(box).width() + 38)
                << box->text().toStdString() << " " << box->isVisible();
        if (QLatin1String(language) == QLatin1String("DE")) {
            EXPECT_EQ(Named<QPushButton>(panel, "Button3")->text(), QString::fromUtf8("Zoom zur\u00fcck"));
        }
    }
}

}  // namespace
}  // namespace quorvel
