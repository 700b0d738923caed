// The page control: every tab whole where the window has the room its page control asks for, and
// a hidden page out of reach of every key, the wheel and the mouse.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/widgets/ui/page_control.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// A window holding a page control of these captions in its layout, shown at the size its layout
// gives it.
struct Window {
    explicit Window(const QStringList& captions) {
        auto* layout = new QVBoxLayout(&window);
        pages = new PageControl;
        for (const QString& caption : captions) {
            auto* page = new QWidget;
            new QLabel(caption, page);
            pages->addTab(page, caption);
        }
        layout->addWidget(pages);
        window.show();
        QApplication::sendPostedEvents();
    }
    QWidget window;
    PageControl* pages;
};

// Each shown tab lies whole on the bar, none under a scroll button, none drawn narrower than its
// caption.
void ExpectEveryTabWhole(const PageControl& pages) {
    const QTabBar& bar = *pages.tabBar();
    for (const QToolButton* button : bar.findChildren<QToolButton*>())
        EXPECT_FALSE(button->isVisibleTo(&bar)) << "scroll button";
    EXPECT_TRUE(pages.rect().contains(bar.geometry()));
    const int padding = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
    for (int i = 0; i < bar.count(); ++i) {
        if (!bar.isTabVisible(i)) continue;
        SCOPED_TRACE(bar.tabText(i).toStdString());
        const QRect tab = bar.tabRect(i);
        EXPECT_TRUE(bar.rect().contains(tab));
        EXPECT_GE(tab.width(),
                  bar.fontMetrics().size(Qt::TextShowMnemonic, bar.tabText(i)).width() + padding);
    }
}

TEST(PageControl, AsksForTheRoomOfAllItsTabs) {
    const QStringList captions = {"Chemin", "Divers",     "Mode temps réel",
                                  "Styles", "Étiquettes", "Solutions de contournement",
                                  "Langue"};
    Window w(captions);
    // The window opens as narrow as it may be: the page control's room, no more.
    w.window.resize(1, w.window.height());
    QApplication::sendPostedEvents();
    EXPECT_EQ(w.pages->width(), w.pages->minimumSizeHint().width());
    ExpectEveryTabWhole(*w.pages);
    // Longer captions (another language) widen it.
    w.pages->setTabText(6, "Une langue avec un nom bien plus long");
    QApplication::sendPostedEvents();
    w.window.resize(1, w.window.height());
    QApplication::sendPostedEvents();
    ExpectEveryTabWhole(*w.pages);
    // A hidden tab asks for no room.
    const int wide = w.pages->minimumSizeHint().width();
    w.pages->SetPageShown(w.pages->widget(6), false);
    EXPECT_LT(w.pages->minimumSizeHint().width(), wide);
}

TEST(PageControl, ShowsScrollButtonsOnlyWhereTheTabsDoNotFit) {
    Window w({"Marker", "Fader", "EN 61000-4-20", "Mathe", "Beschriftungen"});
    // A page control placed by hand, narrower than its tabs: its tabs are reached by scrolling.
    w.pages->setParent(nullptr);
    w.pages->setMinimumSize(0, 0);
    w.pages->resize(150, 200);
    w.pages->show();
    QApplication::sendPostedEvents();
    bool buttons = false;
    for (const QToolButton* button : w.pages->tabBar()->findChildren<QToolButton*>())
        buttons = buttons || button->isVisibleTo(w.pages->tabBar());
    EXPECT_TRUE(buttons);
    w.pages->resize(w.pages->minimumSizeHint().width(), 200);
    QApplication::sendPostedEvents();
    ExpectEveryTabWhole(*w.pages);
    delete w.pages;
}

// The pages a user reaches from each shown page by each key, the wheel and a click on each tab:
// never the hidden one.
TEST(PageControl, NothingReachesAHiddenPage) {
    Window w({"Path", "Misc", "RealTimeMode", "Styles", "Vosk", "Language"});
    PageControl& pages = *w.pages;
    QWidget* hidden = pages.widget(4);
    pages.SetPageShown(hidden, false);
    EXPECT_FALSE(pages.PageShown(hidden));
    QTabBar& bar = *pages.tabBar();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool onBar;  // pressed on the tab bar rather than on the page control
    } keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, false},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_PageDown, Qt::ControlModifier, false},
        {Qt::Key_PageUp, Qt::ControlModifier, false},
        {Qt::Key_Tab, Qt::ControlModifier, true},
        {Qt::Key_PageDown, Qt::ControlModifier, true},
        {Qt::Key_Right, Qt::NoModifier, true},
        {Qt::Key_Left, Qt::NoModifier, true},
        {Qt::Key_End, Qt::NoModifier, true},
        {Qt::Key_Home, Qt::NoModifier, true},
    };
    QList<int> reached;
    for (const auto& k : keys) {
        pages.setCurrentIndex(0);
        for (int press = 0; press < 2 * pages.count(); ++press) {
            QTest::keyClick(k.onBar ? static_cast<QWidget*>(&bar) : &pages, k.key, k.modifiers);
            reached << pages.currentIndex();
        }
    }
    for (int delta : {-120, 120}) {
        pages.setCurrentIndex(delta < 0 ? 0 : pages.count() - 1);
        for (int turn = 0; turn < 2 * pages.count(); ++turn) {
            const QPointF at = bar.tabRect(pages.currentIndex()).center();
            QWheelEvent wheel(at, bar.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&bar, &wheel);
            reached << pages.currentIndex();
        }
    }
    for (int x = 0; x < bar.width(); x += 4) {
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, bar.height() / 2));
        reached << pages.currentIndex();
    }
    EXPECT_FALSE(reached.contains(4)) << [&] {
        std::string s;
        for (int r : reached) s += std::to_string(r) + " ";
        return s;
    }();
    // Every shown page is reached.
    for (int page : {0, 1, 2, 3, 5}) EXPECT_TRUE(reached.contains(page)) << page;
    EXPECT_FALSE(hidden->isVisible());

    // Hidden while it is the current page: the next shown page takes its place.
    pages.SetPageShown(hidden, true);
    pages.setCurrentWidget(hidden);
    pages.SetPageShown(hidden, false);
    EXPECT_EQ(pages.currentIndex(), 5);
    EXPECT_FALSE(hidden->isVisible());
    // Shown again, it is reached again.
    pages.SetPageShown(hidden, true);
    pages.setCurrentIndex(3);
    QTest::keyClick(&pages, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages.currentIndex(), 4);
}

}  // namespace
}  // namespace quorvel
