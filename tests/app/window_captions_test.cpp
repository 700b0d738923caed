// Every window of the program on the screens users have, in every language of the built-in table:
// no caption cut anywhere, and the long file names inside the chart panel. Each screen size runs
// in a child process of this test program on an offscreen screen of that size
// (main_window_on_screen.h).

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "app/main_window_editor_links.h"
#include "core/app_state.h"
#include "core/language_engine.h"
#include "core/language_table.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window_frame.h"
#include "core/ui/message_panel_widget.h"
#include "core/ui/options_window.h"
#include "instruments/connection_controller.h"
#include "instruments/ui/connection_window.h"
#include "main_window_on_screen.h"
#include "platform/widgets/ui/eliding_label.h"
#include "qstring_printer.h"
#include "results/chart_files.h"
#include "results/ui/chart_panel.h"

namespace quorvel {
namespace {

class WindowsOnScreen : public MainWindowOnScreen, public ::testing::WithParamInterface<ScreenSize> {};

// "Show full file names" (stored, and ticked in the Options window) with the longest names the
// pick lists hold (names of 255 characters, the longest a file name can be), loaded as the chart
// and the three reference traces: the four labels stand one under the other inside the chart
// panel, 700 px wide where it has that room, each name elided in the middle where there is no room
// for it (its start and its extension shown, the whole name in its hint), and the right-hand panel
// stays on the screen with every control reachable.
TEST_P(WindowsOnScreen, LongFileNamesStayInsideTheChartPanel) {
    const ScreenSize screen = GetParam();
    if (!RunningOn(screen)) {
        RunOnScreen(screen);
        return;
    }
    QString stem;
    while (stem.size() < 251) stem += QStringLiteral("CISPR 32 class B conducted emission EUT A ");
    stem.truncate(251);
    WriteDataFiles({"limits/" + stem + ".lim", "cables/" + stem.left(240) + ".cac"});
    for (const char* language : {"EN", "DE"}) {
        for (bool stored : {true, false}) {
            SCOPED_TRACE(std::string(language) + (stored ? ", stored" : ", ticked in the Options window"));
            Start(QStringLiteral("[Option]\r\nLanguage=%1\r\nShowLongFileNames=%2\r\n")
                      .arg(QLatin1String(language))
                      .arg(stored ? 1 : 0)
                      .toUtf8());
            if (!stored) {
                auto* box = windows_->optionsWindow->findChild<QCheckBox*>("CheckBox6");
                ASSERT_NE(box, nullptr);
                box->click();
                Settle();
            }
            ASSERT_TRUE(app_->core.settings.ShowLongFileNames);
            // The longest name of the pick lists, as a chart file.
            QString longest;
            const FilePickLists& lists = app_->core.state.Files;
            for (const QStringList* list : {&lists.LimFileList, &lists.CacFileList})
                for (const QString& entry : *list)
                    if (QFileInfo(entry).fileName().size() > longest.size())
                        longest = QFileInfo(entry).fileName();
            ASSERT_EQ(longest.size(), 255);
            const QString chart = folder_.path() + "/" + QFileInfo(longest).completeBaseName() + ".drw";
            QFile::remove(chart);
            ASSERT_TRUE(QFile::copy(
                QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/charts/golden-chart-traces.drw"), chart));
            ASSERT_TRUE(windows_->chartFiles->LoadAllData(chart));
            for (int trace = 1; trace <= 3; ++trace)
                ASSERT_TRUE(windows_->chartFiles->LoadReferenceTrace(trace, chart));
            Settle();

            const QString name = QFileInfo(chart).fileName();
            QWidget& panel = *windows_->chartPanel->Widget();
            const char* prefixes[] = {"Chart: ", "Trace1: ", "Trace2: ", "Trace3: "};
            const char* names[] = {"Label1", "Label7", "Label9", "Label10"};
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(prefixes[i]);
                auto* label = Named<ElidingLabel>(&panel, names[i]);
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text(), QString::fromLatin1(prefixes[i]) + name);
                EXPECT_EQ(label->toolTip(), name);
                // One under the other, inside the panel, as wide as the room or 700 px.
                const QRect place(label->mapTo(&panel, QPoint(0, 0)), label->size());
                EXPECT_TRUE(panel.rect().contains(place));
                EXPECT_LE(label->width(), 700);
                if (i > 0) {
                    QLabel* above = Named<QLabel>(&panel, names[i - 1]);
                    EXPECT_EQ(label->x(), above->x());
                    EXPECT_EQ(label->y(), above->geometry().bottom() + 1 + 2);
                }
                // Elided where the name does not fit: its start and its extension are shown.
                const QString shown = label->ShownText();
                EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
                if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width()) {
                    EXPECT_TRUE(shown.startsWith(QString::fromLatin1(prefixes[i]) + "CISPR 32"))
                        << shown.toStdString();
                    EXPECT_TRUE(shown.endsWith(" A.drw")) << shown.toStdString();
                    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
                } else {
                    EXPECT_EQ(shown, label->text());
                }
            }
            // The right-hand panel on the screen, every control of it reachable.
            EXPECT_LE(InContent(Panel2()).right(), Client().viewport()->width() - 1);
            EXPECT_LE(Content().width(), Client().viewport()->width());
            ExpectRightHandPanelReachable();
        }
    }
}

// The captions cut in the window as it stands and with each page of each of its page controls
// shown (a page control on a page too), each once, named by where it was seen.
void AddCutCaptions(QWidget& window, const QString& place, QStringList& cut) {
    for (const QString& caption : CutCaptions(window)) {
        const QString line = window.objectName() + " " + caption;
        bool seen = false;
        for (const QString& c : cut) seen = seen || c.endsWith(line);
        if (!seen) cut << place + ": " + line;
    }
}
void AddCutCaptionsOnEveryPage(QWidget& within, QWidget& window, const QString& place, QStringList& cut) {
    AddCutCaptions(window, place, cut);
    for (QTabWidget* pages : within.findChildren<QTabWidget*>()) {
        bool nested = false;
        for (QWidget* up = pages->parentWidget(); up != nullptr && up != &within; up = up->parentWidget())
            nested = nested || qobject_cast<QTabWidget*>(up) != nullptr;
        if (nested || !pages->isVisibleTo(&window)) continue;
        const int shown = pages->currentIndex();
        for (int page = 0; page < pages->count(); ++page) {
            if (!pages->isTabVisible(page)) continue;  // no user reaches it
            pages->setCurrentIndex(page);
            for (int pass = 0; pass < 3; ++pass) AppWaits().ProcessMessages();
            AddCutCaptionsOnEveryPage(
                *pages->widget(page), window,
                place + ", " + pages->objectName() + " \"" + pages->tabText(page) + "\"", cut);
        }
        pages->setCurrentIndex(shown);
    }
}

// Every window the program makes, as a user opens it, in each of the program's languages: the
// main window in each work mode (the mode windows and the coverage frame stand inside it), every
// other window shown at the size it opens with (the table editor once for each kind of table),
// each page of each page control; with the boxes that options show shown too. No caption is cut:
// not when the language is stored at the start, and not when it is chosen while the program runs.
TEST_P(WindowsOnScreen, NoCaptionIsCutInAnyWindowInAnyLanguage) {
    const ScreenSize screen = GetParam();
    if (!RunningOn(screen)) {
        RunOnScreen(screen);
        return;
    }
    const struct {
        const char* stored;  // the language of the start
        const char* chosen;  // then chosen while the program runs, or nullptr
    } cases[] = {{"EN", nullptr}, {"CN", nullptr}, {"DE", nullptr}, {"IT", nullptr}, {"FR", nullptr},
                 {"EN", "DE"},    {"DE", "IT"},    {"IT", "FR"},    {"FR", "CN"}};
    for (const auto& c : cases) {
        const std::string trace =
            std::string(c.stored) + (c.chosen ? std::string(" then ") + c.chosen : std::string());
        SCOPED_TRACE(trace);
        // The boxes shown only by an option ("Tracking Gen", "M" and "S", "Run both sets", the
        // generator panel's "%", "Seg Info") shown.
        Start(QStringLiteral("[Option]\r\nLanguage=%1\r\nTGBox=1\r\nMaxHold=1\r\nShow_Both_Sets_Box=1\r\n"
                             "SweepPercent=1\r\nShow_Seg_Info=1\r\n")
                  .arg(QLatin1String(c.stored))
                  .toUtf8());
        if (c.chosen != nullptr) {
            app_->core.language->ApplyLanguage(LanguageColumn(QString::fromLatin1(c.chosen)));
            Settle();
        }
        QStringList cut;
        for (int mode = 1; mode <= 5; ++mode) {
            Main().Frame().SwitchMode(mode);
            Settle();
            AddCutCaptionsOnEveryPage(Main(), Main(), QStringLiteral("mode %1").arg(mode), cut);
        }
        Main().Frame().SwitchMode(1);
        Settle();
        for (QWidget* window : windows_->others) {
            if (!window->isWindow()) continue;  // a mode window, measured inside the main window
            if (window->objectName() == QLatin1String("Form3")) {
                for (int kind = 1; kind <= 6; ++kind) {
                    Main().MenuAction(QString::fromLatin1(SetupEntryOfKind(kind)))->trigger();
                    Settle();
                    AddCutCaptionsOnEveryPage(*window, *window, QStringLiteral("table kind %1").arg(kind),
                                              cut);
                    window->close();
                    Settle();
                }
                continue;
            }
            if (window == windows_->connectionWindow) {
                // Each kind of connection a Device entry opens it for, but the USB ones, whose
                // opening searches (they show "Search" in the column of the same buttons).
                for (int kind : {kAnalyzerLan, kGpsSerial, kAnalyzerSerial, kRelaySerial, kGeneratorLan}) {
                    windows_->connectionWindow->OpenFor(kind);
                    Settle();
                    AddCutCaptionsOnEveryPage(*window, *window,
                                              QStringLiteral("connection kind %1").arg(kind), cut);
                }
                window->hide();
                Settle();
                continue;
            }
            window->show();
            Settle();
            AddCutCaptionsOnEveryPage(*window, *window, window->objectName(), cut);
            window->hide();
            Settle();
        }
        EXPECT_TRUE(cut.isEmpty()) << cut.size() << " cut:\n" << cut.join("\n").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Laptops, WindowsOnScreen, LaptopScreens(), ScreenName);

// The main window's messages box counts its red lines in the applied language's word across every
// change of language: a language chosen keeps the count ("消息 (2)" after "Messages (2)"), the
// next red line keeps the word ("消息 (3)"), "Clear Messages" leaves the word alone; the English
// template of the table holds the word, not the count.
TEST_F(MainWindowOnScreen, MessagesBoxKeepsItsCountAcrossALanguageChange) {
    Start({});
    QGroupBox& box = *Main().Controls().messagesBox;
    AddMessage(kMessageRed, QStringLiteral("first fault"));
    AddMessage(kMessageBlack, QStringLiteral("a plain line"));
    AddMessage(kMessageRed, QStringLiteral("second fault"));
    EXPECT_EQ(box.title(), "Messages (2)");

    // Chinese, chosen in the language box with the keyboard.
    QComboBox* languages = Main().Controls().languageBox;
    languages->setFocus(Qt::TabFocusReason);
    QTest::keyClick(languages, Qt::Key_Down);
    ASSERT_EQ(app_->core.settings.Language, "CN");
    EXPECT_EQ(box.title(), QString::fromUtf8("消息 (2)"));
    AddMessage(kMessageRed, QStringLiteral("third fault"));
    EXPECT_EQ(box.title(), QString::fromUtf8("消息 (3)"));

    // German, as the first tick applies a stored language.
    app_->core.language->ApplyLanguage(LanguageColumn(QStringLiteral("DE")));
    EXPECT_EQ(box.title(), "Meldungen (3)");

    // English from the Options window's language page.
    auto* english = windows_->optionsWindow->findChild<QPushButton*>("Button7");
    ASSERT_NE(english, nullptr);
    english->click();
    EXPECT_EQ(box.title(), "Messages (3)");
    QStringList notes;
    const QStringList rows = windows_->language->CreateTemplate(notes, MessageCatalogue::kSize - 1);
    EXPECT_TRUE(rows.contains("Form1\tGroupBox3.Caption\tMessages"));

    app_->core.language->ApplyLanguage(LanguageColumn(QStringLiteral("DE")));
    QAction* clear = box.findChild<QAction*>("ClearMessages1");
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_EQ(box.title(), "Meldungen");
    AddMessage(kMessageRed, QStringLiteral("fourth fault"));
    EXPECT_EQ(box.title(), "Meldungen (1)");
    MainMessagePanel().ClearMessages();
}

// A page the program hides (the Options window's "Vosk" in the general edition) is out of reach in
// every window: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp pressed on the focused tab bar,
// as a user presses them, from each shown page, only ever show pages whose tabs are shown.
TEST_F(MainWindowOnScreen, NoKeyShowsAHiddenPage) {
    Start({});
    QStringList hiddenPages;
    QList<QWidget*> windows{&Main()};
    for (QWidget* window : windows_->others)
        if (window->isWindow()) windows << window;
    for (QWidget* window : windows) {
        window->show();
        for (QTabWidget* pages : window->findChildren<QTabWidget*>()) {
            if (!pages->isVisibleTo(window)) continue;
            for (int page = 0; page < pages->count(); ++page)
                if (!pages->isTabVisible(page)) hiddenPages << pages->widget(page)->objectName();
            const struct {
                Qt::Key key;
                Qt::KeyboardModifiers modifiers;
            } keys[] = {{Qt::Key_Tab, Qt::ControlModifier},
                        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
                        {Qt::Key_PageDown, Qt::ControlModifier},
                        {Qt::Key_PageUp, Qt::ControlModifier}};
            for (int start = 0; start < pages->count(); ++start) {
                if (!pages->isTabVisible(start)) continue;
                for (const auto& k : keys) {
                    pages->setCurrentIndex(start);
                    pages->tabBar()->setFocus(Qt::TabFocusReason);
                    for (int press = 0; press < pages->count(); ++press) {
                        QKeyEvent down(QEvent::KeyPress, k.key, k.modifiers);
                        QApplication::sendEvent(pages->tabBar(), &down);
                        const int shown = pages->currentIndex();
                        EXPECT_TRUE(pages->isTabVisible(shown))
                            << window->objectName().toStdString() << " "
                            << pages->widget(shown)->objectName().toStdString() << " from "
                            << pages->tabText(start).toStdString();
                    }
                }
            }
        }
        if (window != &Main()) window->hide();
    }
    EXPECT_TRUE(hiddenPages.contains("Vosk")) << hiddenPages.join(", ").toStdString();
}

}  // namespace
}  // namespace quorvel
