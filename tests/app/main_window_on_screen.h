#pragma once

// The main window on the screens users have, shared by the layout tests: the whole program started
// offscreen on a screen of each size. Qt fixes the screens when the application starts, so each
// screen size runs in a child process of the test program, started on an offscreen screen of that
// size; the child runs the same case (RunningOn, RunOnScreen). CutCaptions measures every caption
// of a window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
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
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <string>

#include "app_fixture.h"
#include "core/message_panel.h"
#include "core/waits.h"
#include "measurement/ui/project_grid_strip.h"
#include "platform/widgets/ui/value_list_editor.h"

namespace quorvel {

// A strip's control by its objectName, found inside the widget that holds it.
template <typename T>
T* Named(const QWidget* holder, const char* name) {
    T* found = holder->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

struct ScreenSize {
    int width;
    int height;
};

inline void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

inline bool RunningOn(ScreenSize size) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->geometry().size() == QSize(size.width, size.height);
}

// Runs the current test again in a child process on an offscreen screen of this size.
inline void RunOnScreen(ScreenSize size) {
    QTemporaryDir folder;
    const QString config = folder.path() + "/screen.json";
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})")
                   .arg(size.width)
                   .arg(size.height)
                   .toUtf8());
    file.close();
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The child ran the case, not an empty filter.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}

class MainWindowOnScreen : public ::testing::Test {
  protected:
    void Start(const QByteArray& userSettings, const QStringList& arguments = {}) {
        windows_.reset();
        if (!userSettings.isEmpty()) {
            QFile ini(folder_.path() + "/quorvel.ini");
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(userSettings);
        }
        MakeApp(app_, windows_, folder_, arguments);
        Main().OnTimer1Tick();
        Settle();
    }
    // The layouts settle; each pass may post the next layout request.
    static void Settle() {
        for (int pass = 0; pass < 3; ++pass) AppWaits().ProcessMessages();
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    QScrollArea& Client() { return *qobject_cast<QScrollArea*>(Main().centralWidget()); }
    QWidget& Content() { return *Client().widget(); }
    QWidget& Panel2() { return *Content().findChild<QWidget*>("Panel2"); }
    QRect InContent(const QWidget& w) { return QRect(w.mapTo(&Content(), QPoint(0, 0)), w.size()); }
    bool PanelHas(const QString& text) {
        for (const MessageLine& line : MainMessagePanel().Lines())
            if (line.text == text) return true;
        return false;
    }
    bool PanelHasLineStarting(const QString& text) {
        for (const MessageLine& line : MainMessagePanel().Lines())
            if (line.text.startsWith(text)) return true;
        return false;
    }

    // Every control of the right-hand panel, on each page of its page control: shown whole (no
    // part of it cut off by the controls around it), inside the client area's content, which the
    // scroll bars reach wherever the window is too small for it; no two controls of one layout on
    // each other, and no caption cut.
    void ExpectRightHandPanelReachable() {
        QScrollArea& client = Client();
        const QSize viewport = client.viewport()->size();
        if (Content().width() > viewport.width()) {
            EXPECT_TRUE(client.horizontalScrollBar()->isVisible());
            EXPECT_EQ(client.horizontalScrollBar()->maximum(), Content().width() - viewport.width());
        }
        if (Content().height() > viewport.height()) {
            EXPECT_TRUE(client.verticalScrollBar()->isVisible());
            EXPECT_EQ(client.verticalScrollBar()->maximum(), Content().height() - viewport.height());
        }
        QTabWidget& pages = *Panel2().findChild<QTabWidget*>("PageControl1");
        for (int page = 0; page < pages.count(); ++page) {
            pages.setCurrentIndex(page);
            Settle();
            for (QWidget* control : Panel2().findChildren<QWidget*>()) {
                if (!control->isVisibleTo(&Main()) || InsideScrollAreaOrTabBar(*control)) continue;
                const std::string name = control->objectName().toStdString() + " (" +
                                         control->metaObject()->className() + ") on page " +
                                         std::to_string(page);
                EXPECT_TRUE(Content().rect().contains(InContent(*control))) << name;
                for (QWidget* holder = control->parentWidget(); holder != &Content();
                     holder = holder->parentWidget()) {
                    const QRect place(control->mapTo(holder, QPoint(0, 0)), control->size());
                    EXPECT_TRUE(holder->rect().contains(place))
                        << name << " cut by " << holder->metaObject()->className();
                }
                if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control)) {
                    EXPECT_GE(control->width(), control->minimumSizeHint().width()) << name;
                }
            }
            for (QLayout* layout : Panel2().findChildren<QLayout*>()) ExpectNoOverlap(*layout);
        }
        pages.setCurrentIndex(0);
    }
    static bool InsideScrollAreaOrTabBar(const QWidget& control) {
        for (QWidget* up = control.parentWidget(); up != nullptr; up = up->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(up) || qobject_cast<QTabBar*>(up)) return true;
        return false;
    }
    static void ExpectNoOverlap(const QLayout& layout) {
        QList<QWidget*> shown;
        for (int i = 0; i < layout.count(); ++i) {
            QWidget* w = layout.itemAt(i)->widget();
            if (w != nullptr && w->isVisibleTo(w->window())) shown << w;
        }
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " on " << shown[j]->objectName().toStdString();
    }

    // Empty data files under the data-file folder.
    void WriteDataFiles(const QStringList& files) {
        for (const QString& file : files) {
            const QString path = folder_.path() + "/src/" + file;
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile data(path);
            ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        }
    }
    // A right click on the project grid's row holding `file`, and "Edit" in the menu it offers:
    // the pop-up file list, when shown.
    QListWidget* OpenFileListOf(int row, const QString& file) {
        ProjectGridStrip& strip = *windows_->projectGridStrip;
        strip.Rows().SetValue(row, file);
        ValueListEditor& grid = *qobject_cast<ValueListEditor*>(strip.Grid());
        const int viewRow = ValueListEditor::ViewRow(row);
        const QPoint at(grid.columnViewportPosition(0) + 5,
                        grid.rowViewportPosition(viewRow) + grid.rowHeight(viewRow) / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &press);
        auto* menu = grid.findChild<QMenu*>("PopupMenu4");
        if (menu == nullptr || !menu->isVisible()) return nullptr;
        QAction* edit = menu->findChild<QAction*>("Edit6");
        menu->hide();
        if (edit == nullptr) return nullptr;
        edit->trigger();
        Settle();
        auto* list = qobject_cast<QListWidget*>(strip.FileList());
        return list->isVisible() ? list : nullptr;
    }
    // The list shows the files' whole paths, in the order of their names, lies whole inside the
    // window's client area, on top there, with a row for each file, and is wide enough for each
    // path (where the window is narrower than the paths, it scrolls sideways instead).
    void ExpectFileListReadable(QListWidget& list, const QStringList& files, bool wholePaths = true) {
        QStringList shown;
        for (int i = 0; i < list.count(); ++i) shown << list.item(i)->text();
        QStringList expected;
        for (const QString& file : files) expected << folder_.path() + "/src/" + file;
        std::sort(expected.begin(), expected.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        EXPECT_EQ(shown, expected);
        const QRect client = Main().centralWidget()->geometry();
        const QRect place(list.mapTo(&Main(), QPoint(0, 0)), list.size());
        EXPECT_TRUE(client.contains(place))
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height() << " in "
            << client.width() << "x" << client.height();
        EXPECT_EQ(Main().childAt(place.center()), list.viewport());
        for (int i = 0; i < list.count(); ++i)
            EXPECT_LT(list.visualItemRect(list.item(i)).bottom(), list.viewport()->height()) << i;
        if (!wholePaths) return;
        EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
        for (int i = 0; i < list.count(); ++i)
            EXPECT_LE(list.fontMetrics().horizontalAdvance(shown[i]), list.viewport()->width()) << i;
    }

    QTemporaryDir folder_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;  // before the context it works on
};

// The screen sizes the layout tests run on, and their names in the tests' names.
inline auto LaptopScreens() {
    return ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1300, 768}, ScreenSize{1366, 768},
                             ScreenSize{1440, 900}, ScreenSize{1600, 900}, ScreenSize{1920, 1080});
}
inline std::string ScreenName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The controls of `window` (it and everything shown in it) that are not shown whole: squashed
// below their minimum size hint (in a dimension the code has not fixed: a size set as fixed is the
// control's design), partly covered by a sibling stacked above them, or running past a parent's
// edge. The parts of Qt's composite controls (a spin box's field, a grid's header and scroll bars,
// a tab bar's scroll buttons) are their control's to place, and the contents of a scroll area's
// viewport scroll: neither is measured, nor are the controls `backdrops` names, which others stand
// on by design.
inline QStringList ControlsNotWhole(const QWidget& window, const QStringList& backdrops = {}) {
    QStringList broken;
    QList<const QWidget*> controls{&window};
    for (const QWidget* w : window.findChildren<QWidget*>())
        if (w->isVisibleTo(&window)) controls << w;
    const auto partOfAnother = [&window](const QWidget* w) {
        for (const QWidget* up = w->parentWidget(); up != nullptr && up != &window; up = up->parentWidget())
            if (qobject_cast<const QAbstractScrollArea*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
                qobject_cast<const QComboBox*>(up) || qobject_cast<const QTabBar*>(up))
                return true;
        return false;
    };
    for (const QWidget* w : controls) {
        if (w != &window && partOfAnother(w)) continue;
        const QString name =
            QStringLiteral("%1 (%2 in %3)")
                .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()),
                     w->parentWidget() != nullptr ? w->parentWidget()->objectName() : QString());
        const QSize least = w->minimumSizeHint();
        const bool fixedWidth = w->minimumWidth() == w->maximumWidth();
        const bool fixedHeight = w->minimumHeight() == w->maximumHeight();
        if (least.isValid() &&
            ((!fixedWidth && w->width() < least.width()) || (!fixedHeight && w->height() < least.height())))
            broken << QStringLiteral("%1 squashed to %2x%3 < %4x%5")
                          .arg(name)
                          .arg(w->width())
                          .arg(w->height())
                          .arg(least.width())
                          .arg(least.height());
        // The window's own place is its holder's business.
        const QWidget* parent = w->parentWidget();
        if (parent == nullptr || w == &window || w->isWindow()) continue;
        if (!parent->rect().contains(w->geometry()))
            broken << QStringLiteral("%1 at %2,%3 %4x%5 past %6's edge %7x%8")
                          .arg(name)
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(parent->objectName())
                          .arg(parent->width())
                          .arg(parent->height());
        if (backdrops.contains(w->objectName())) continue;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            auto* other = qobject_cast<QWidget*>(siblings[i]);
            if (other == nullptr || other->isWindow() || !other->isVisibleTo(parent)) continue;
            if (other->geometry().intersects(w->geometry()))
                broken << QStringLiteral("%1 under %2 (%3)")
                              .arg(name, other->objectName(),
                                   QString::fromLatin1(other->metaObject()->className()));
        }
    }
    return broken;
}

// The tabs of a tab bar that are not shown whole: a tab that runs past its bar (or its bar past
// its page control), that lies under the bar's scroll buttons (it is reached only by scrolling),
// or that is narrower than its caption and the style's padding need (elided).
inline QStringList CutTabs(const QTabBar& bar) {
    QStringList cut;
    QList<QRect> buttons;
    for (const QToolButton* button : bar.findChildren<QToolButton*>())
        if (button->isVisibleTo(&bar)) buttons << button->geometry();
    const bool barWhole =
        bar.parentWidget() == nullptr || bar.parentWidget()->rect().contains(bar.geometry());
    const int padding = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
    for (int i = 0; i < bar.count(); ++i) {
        if (!bar.isTabVisible(i)) continue;
        const QRect tab = bar.tabRect(i);
        const QString name =
            QStringLiteral("%1 tab \"%2\"")
                .arg(bar.parentWidget() ? bar.parentWidget()->objectName() : bar.objectName(),
                     bar.tabText(i));
        const int needed = bar.fontMetrics().size(Qt::TextShowMnemonic, bar.tabText(i)).width() + padding;
        bool underButton = false;
        for (const QRect& button : buttons) underButton = underButton || button.intersects(tab);
        if (!barWhole || !bar.rect().contains(tab))
            cut << QStringLiteral("%1 at %2..%3 past its bar 0..%4")
                       .arg(name)
                       .arg(tab.left())
                       .arg(tab.right())
                       .arg(bar.width() - 1);
        else if (underButton)
            cut << QStringLiteral("%1 under the scroll buttons").arg(name);
        else if (tab.width() < needed)
            cut << QStringLiteral("%1 %2 < %3 wide").arg(name).arg(tab.width()).arg(needed);
    }
    return cut;
}

// The captions of the window's shown check boxes, radio buttons, push buttons, labels and group
// boxes that do not fit where their control draws them: the text's width and height against the
// control's less the indicator and its spacing (a box), the button's frame (a button), the margin
// and indent (a label), the title's place in the frame (a group box); and the captions another
// control of the same parent covers. The tabs of its tab bars that are not whole (CutTabs).
inline QStringList CutCaptions(const QWidget& window) {
    QStringList cut;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        QString text;
        QRect room;  // where the text is drawn, in the control
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            QStyle::SubElement contents;
            if (qobject_cast<QCheckBox*>(w))
                contents = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<QRadioButton*>(w))
                contents = QStyle::SE_RadioButtonContents;
            else if (qobject_cast<QPushButton*>(w))
                contents = QStyle::SE_PushButtonContents;
            else
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            text = button->text();
            room = button->style()->subElementRect(contents, &option, button);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->wordWrap() || Qt::mightBeRichText(label->text())) continue;
            text = label->text();
            const QFontMetrics metrics = label->fontMetrics();
            const int indent = label->indent() >= 0      ? label->indent()
                               : label->frameWidth() > 0 ? metrics.horizontalAdvance('x') / 2
                                                         : 0;
            // The indent stands on the side the text is aligned to.
            const int m = label->margin();
            room = label->contentsRect().adjusted(m, m, -m, -m);
            const Qt::Alignment side = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
            if (side & Qt::AlignLeft) room.setLeft(room.left() + indent);
            if (side & Qt::AlignRight) room.setRight(room.right() - indent);
            if (side & Qt::AlignTop) room.setTop(room.top() + indent);
            if (side & Qt::AlignBottom) room.setBottom(room.bottom() - indent);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            // The title stands in the frame's top edge; past the box's right edge it is cut.
            text = group->title();
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = text;
            option.textAlignment = group->alignment();
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            if (group->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
            if (group->isFlat()) option.features |= QStyleOptionFrame::Flat;
            const QRect label =
                group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            room = QRect(label.left(), label.top(), group->width() - label.left(), label.height());
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            cut << CutTabs(*bar);
            continue;
        } else {
            continue;
        }
        if (text.isEmpty()) continue;
        const QSize needed = w->fontMetrics().size(Qt::TextShowMnemonic, text);
        const QString name = QStringLiteral("%1 \"%2\"").arg(w->objectName(), text);
        if (needed.width() > room.width() || needed.height() > room.height() + 1) {
            cut << QStringLiteral("%1 %2x%3 > %4x%5")
                       .arg(name)
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(room.width())
                       .arg(room.height());
            continue;
        }
        // The text's own place, in the parent's coordinates: no control stacked above it (made
        // after it, or raised) stands on it. A control placed on a panel made before it is drawn
        // over the panel.
        const Qt::Alignment alignment = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->alignment()
                                        : qobject_cast<QPushButton*>(w) ? Qt::AlignCenter
                                                                        : Qt::AlignLeft | Qt::AlignVCenter;
        const QRect drawn =
            QStyle::alignedRect(w->layoutDirection(), alignment, needed, room).translated(w->pos());
        QWidget* parent = w->parentWidget();
        if (parent == nullptr || w->isWindow()) continue;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            auto* other = qobject_cast<QWidget*>(siblings[i]);
            if (other == nullptr || other == w || other->isWindow() || !other->isVisibleTo(&window)) continue;
            if (other->geometry().intersects(drawn))
                cut << QStringLiteral("%1 under %2").arg(name, other->objectName());
        }
    }
    return cut;
}

}  // namespace quorvel
