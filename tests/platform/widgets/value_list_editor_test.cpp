#include <QtTest/qtestspontaneevent.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/widgets/ui/value_list_editor.h"
#include "project_rows.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

class ValueListEditorTest : public testing::Test {
  protected:
    ValueListEditorTest() : editor(rows) {
        testing_rows::FillProjectRows(rows);
        editor.setObjectName("ValueListEditor1");
        editor.resize(300, 800);
        editor.show();
    }

    QModelIndex ValueCell(int row) { return editor.model()->index(ValueListEditor::ViewRow(row), 1); }

    // The editor the grid opens on a value cell, filled with the cell's value.
    std::unique_ptr<QWidget> OpenEditor(int row) {
        QAbstractItemDelegate* delegate = editor.itemDelegateForColumn(1);
        std::unique_ptr<QWidget> w(
            delegate->createEditor(editor.viewport(), QStyleOptionViewItem(), ValueCell(row)));
        delegate->setEditorData(w.get(), ValueCell(row));
        return w;
    }

    void Commit(QWidget* w, int row) {
        editor.itemDelegateForColumn(1)->setModelData(w, editor.model(), ValueCell(row));
    }

    ValueListModel rows;
    ValueListEditor editor;
};

TEST_F(ValueListEditorTest, ShowsKeysAndValuesUnderKeyValueTitles) {
    EXPECT_EQ(editor.objectName(), "ValueListEditor1");
    const QAbstractItemModel* m = editor.model();
    EXPECT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->rowCount(), 31);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Key");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Value");
    EXPECT_EQ(m->index(0, 0).data().toString(), "Chart Start[Hz]");
    EXPECT_EQ(m->index(0, 1).data().toString(), "9000");
    rows.SetValue(1, "150000");
    EXPECT_EQ(m->index(0, 1).data().toString(), "150000");
}

TEST_F(ValueListEditorTest, HidesHiddenRowsAndSqueezesSeparators) {
    for (int row : {21, 22, 23, 26, 27})
        EXPECT_TRUE(editor.isRowHidden(ValueListEditor::ViewRow(row))) << row;
    EXPECT_FALSE(editor.isRowHidden(ValueListEditor::ViewRow(25)));
    EXPECT_EQ(editor.rowHeight(ValueListEditor::ViewRow(5)), 1);
    rows.SetHidden(18, true);
    EXPECT_TRUE(editor.isRowHidden(ValueListEditor::ViewRow(18)));
    EXPECT_EQ(editor.model()->index(ValueListEditor::ViewRow(21), 1).data().toString(), "QPEAK");
}

TEST_F(ValueListEditorTest, KeysAndReadOnlyTypedRowsAreNotEditable) {
    const QAbstractItemModel* m = editor.model();
    EXPECT_FALSE(m->flags(m->index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(m->flags(ValueCell(1)).testFlag(Qt::ItemIsEditable));
    rows.SetReadOnly(1, true);
    EXPECT_FALSE(m->flags(ValueCell(1)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(m->flags(ValueCell(6)).testFlag(Qt::ItemIsEditable));  // read-only, but has a list
}

struct PickCase {
    int row;
    bool typing;
};

TEST_F(ValueListEditorTest, PickListRowsGetAComboBoxThatTypesOnlyWhenNotReadOnly) {
    for (const PickCase c : {PickCase{6, false}, PickCase{8, true}}) {
        auto w = OpenEditor(c.row);
        auto* combo = qobject_cast<QComboBox*>(w.get());
        ASSERT_NE(combo, nullptr) << c.row;
        EXPECT_EQ(combo->isEditable(), c.typing) << c.row;
        EXPECT_EQ(combo->count(), rows.PickList(c.row).size());
        EXPECT_EQ(combo->currentText(), rows.Value(c.row));
    }
}

TEST_F(ValueListEditorTest, PickingAValueCommitsIt) {
    int committed = 0;
    QObject::connect(&editor, &ValueListEditor::ValueCommitted, [&](int row) { committed = row; });
    auto w = OpenEditor(8);
    auto* combo = qobject_cast<QComboBox*>(w.get());
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText("9.5"));
    Commit(combo, 8);
    EXPECT_EQ(rows.Value(8), "9.5");
    EXPECT_EQ(committed, 8);
}

TEST_F(ValueListEditorTest, TypedRowsHonourTheMaximumLength) {
    auto w = OpenEditor(31);
    auto* edit = qobject_cast<QLineEdit*>(w.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->maxLength(), 200);
    edit->setText("hello");
    Commit(edit, 31);
    EXPECT_EQ(rows.ValueOf("Memo(200 Char)"), "hello");
}

TEST_F(ValueListEditorTest, EllipsisButtonAsksAndReadOnlyTextIsNotTaken) {
    int asked = 0;
    QObject::connect(&editor, &ValueListEditor::EditButtonClicked, [&](int row) { asked = row; });
    auto w = OpenEditor(29);
    auto* button = w->findChild<QToolButton*>();
    auto* edit = w->findChild<QLineEdit*>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(edit, nullptr);
    button->click();
    EXPECT_EQ(asked, 29);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), "none");
    Commit(w.get(), 29);
    EXPECT_EQ(rows.Value(29), "none");
}

// The grid between two controls of a window, as the windows lay it out; "Chart Start[Hz]" is a
// "..." row that takes typing.
struct GridBetweenTwoControls {
    GridBetweenTwoControls() {
        testing_rows::FillProjectRows(rows);
        rows.SetStyle(1, EditStyle::Ellipsis);
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        before->setObjectName("before");
        grid = new ValueListEditor(rows, &window);
        after = new QPushButton(QStringLiteral("after"), &window);
        after->setObjectName("after");
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        window.resize(300, 900);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // The focused control: its name, "..." for a row's button.
    static QString Focus() {
        QWidget* w = QApplication::focusWidget();
        if (auto* button = qobject_cast<QToolButton*>(w)) return button->text();
        return w != nullptr ? w->objectName() : QStringLiteral("(none)");
    }

    ValueListModel rows;
    QWidget window;
    QLineEdit* before;
    ValueListEditor* grid;
    QPushButton* after;
};

// Tab and Shift+Tab in an open cell editor take its value and leave the grid for the control after
// or before it; in a "..." row Tab goes from the text to the button first, Shift+Tab back, and
// the next Tab or Shift+Tab leaves.
TEST(ValueListEditorKeys, TabAndShiftTabTakeTheEditorsValueAndLeaveTheGrid) {
    const struct {
        int row;
        const char* typed;  // typed into the cell; nullptr: F2 opens its editor
        std::vector<Qt::Key> keys;
        const char* value;
        const char* focus;
    } cases[] = {
        {4, "-20", {Qt::Key_Tab}, "-20", "after"},
        {4, "-30", {Qt::Key_Backtab}, "-30", "before"},
        {31, "EUT", {Qt::Key_Tab}, "EUT", "after"},
        {8, nullptr, {Qt::Key_Down, Qt::Key_Tab}, "3", "after"},
        {8, nullptr, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Backtab}, "6", "before"},
        {1, "150000", {Qt::Key_Tab}, "9000", "..."},
        {1, "150000", {Qt::Key_Tab, Qt::Key_Tab}, "150000", "after"},
        {1, "150000", {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab}, "150000", "before"},
        {29, nullptr, {Qt::Key_Tab, Qt::Key_Tab}, "none", "after"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.keys.size()) + " " + c.focus);
        GridBetweenTwoControls w;
        w.grid->setFocus(Qt::TabFocusReason);
        w.grid->setCurrentIndex(w.grid->model()->index(ValueListEditor::ViewRow(c.row), 1));
        if (c.typed != nullptr) {
            for (const QChar ch : QString::fromLatin1(c.typed))
                QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        }
        ASSERT_NE(QApplication::focusWidget(), w.grid);  // the cell's editor has the keys
        for (Qt::Key key : c.keys)
            QTest::keyClick(QApplication::focusWidget(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(w.rows.Value(c.row), QString::fromLatin1(c.value));
        EXPECT_EQ(GridBetweenTwoControls::Focus(), QString::fromLatin1(c.focus));
        // Once the focus is outside, no editor is left open in the grid.
        const bool outside = !w.grid->isAncestorOf(QApplication::focusWidget());
        EXPECT_EQ(w.grid->indexWidget(w.grid->currentIndex()) == nullptr, outside);
    }
}

// Without an open editor the grid is one stop; the arrow keys move between its cells.
TEST(ValueListEditorKeys, ArrowKeysMoveBetweenCellsAndTabLeaves) {
    GridBetweenTwoControls w;
    w.before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.grid);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(w.grid->currentIndex(), w.grid->model()->index(2, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.after);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.grid);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.before);
}

// How a cell's editor opens: by a typed key, by F2, by a double click.
enum class Opening { Key, F2, DoubleClick };

// The widget of the grid's cells that the mouse at `at` (a point of the viewport) is over: the
// viewport, or a cell's editor there.
QWidget* UnderMouse(QWidget* viewport, QPoint at) {
    QWidget* child = viewport->childAt(at);
    return child != nullptr ? child : viewport;
}

// A double click at `at` of the grid's viewport as the platform delivers one: press, release,
// press, double click, release, each to the widget under the mouse at that moment (once the first
// click has opened a cell's editor, the second goes to the editor).
void DoubleClick(ValueListEditor& grid, QPoint at) {
    QWidget* viewport = grid.viewport();
    QWidget* first = UnderMouse(viewport, at);
    QTest::mouseClick(first, Qt::LeftButton, {}, first->mapFrom(viewport, at));
    QWidget* second = UnderMouse(viewport, at);
    const QPoint there = second->mapFrom(viewport, at);
    QTest::mousePress(second, Qt::LeftButton, {}, there);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, there, second->mapToGlobal(there), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(second, &dbl);
    QTest::mouseRelease(second, Qt::LeftButton, {}, there);
}

void OpenCell(ValueListEditor& grid, int row, Opening how, char key) {
    grid.setFocus(Qt::TabFocusReason);
    grid.setCurrentIndex(grid.model()->index(ValueListEditor::ViewRow(row), 1));
    switch (how) {
        case Opening::Key:
            QTest::keyClick(QApplication::focusWidget(), key);
            break;
        case Opening::F2:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            QTest::keyClick(QApplication::focusWidget(), key);
            break;
        case Opening::DoubleClick:
            DoubleClick(grid, grid.visualRect(grid.currentIndex()).center());
            QTest::keyClick(QApplication::focusWidget(), key);
            break;
    }
}

// Every kind of row, its editor opened three ways, then one key and Return: a typed key takes the
// place of the value; F2 and a double click keep the value with the cursor after it, so the key
// is added to it. A row that takes no typing keeps its value, and the key moves the grid to no
// other row. What is typed is taken as typed: no list entry completes it.
TEST(ValueListEditorKeys, ATypedKeyReplacesTheValueF2AndADoubleClickKeepIt) {
    const struct {
        const char* kind;
        int row;
        Opening how;
        char key;
        const char* value;  // the row's value after Return
    } cases[] = {
        {"plain", 3, Opening::Key, '5', "5"},
        {"plain", 3, Opening::F2, '5', "1205"},
        {"plain", 3, Opening::DoubleClick, '5', "1205"},
        {"pick or type", 24, Opening::Key, '5', "5"},
        {"pick or type", 24, Opening::F2, '5', "35"},
        {"pick or type", 24, Opening::DoubleClick, '5', "35"},
        {"pick or type, a list entry begins with the key", 8, Opening::Key, '1', "1"},
        {"pick or type, a list entry begins with the key", 8, Opening::F2, '1', "01"},
        {"text with a button", 1, Opening::Key, '5', "5"},
        {"text with a button", 1, Opening::F2, '5', "90005"},
        {"text with a button", 1, Opening::DoubleClick, '5', "90005"},
        {"pick only", 6, Opening::Key, '5', "none"},
        {"pick only", 6, Opening::F2, '5', "none"},
        {"read-only text with a button", 29, Opening::Key, '5', "none"},
        {"read-only text with a button", 29, Opening::F2, '5', "none"},
        {"read-only text with a button", 29, Opening::DoubleClick, '5', "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " row " + std::to_string(c.row) + " opened " +
                     std::to_string(static_cast<int>(c.how)));
        GridBetweenTwoControls w;
        ValueListModel before;
        testing_rows::FillProjectRows(before);
        QStringList committed;
        QObject::connect(w.grid, &ValueListEditor::ValueCommitted,
                         [&](int row) { committed << QString::number(row); });
        OpenCell(*w.grid, c.row, c.how, c.key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::sendPostedEvents();  // the grid takes the value at Return once events run
        EXPECT_EQ(w.rows.Value(c.row), QString::fromLatin1(c.value));
        EXPECT_EQ(w.grid->currentIndex().row(), ValueListEditor::ViewRow(c.row));
        for (int row = 1; row <= w.rows.RowCount(); ++row)
            if (row != c.row) EXPECT_EQ(w.rows.Value(row), before.Value(row)) << row;
        const bool changed = QString::fromLatin1(c.value) != before.Value(c.row);
        EXPECT_EQ(committed, changed ? QStringList{QString::number(c.row)} : QStringList{});
    }
}

// Keys typed on a row that takes no typing at all change nothing and move to no other row (the
// item view's search would make the row whose value begins with the key current, and the next key
// would replace that row's value).
TEST(ValueListEditorKeys, KeysWhereNoValueTakesThemChangeNothing) {
    GridBetweenTwoControls w;
    ValueListModel before;
    testing_rows::FillProjectRows(before);
    w.rows.SetReadOnly(25, true);
    w.grid->setFocus(Qt::TabFocusReason);
    w.grid->setCurrentIndex(w.grid->model()->index(ValueListEditor::ViewRow(25), 1));
    for (const char key : {'9', '5'}) QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::sendPostedEvents();
    EXPECT_EQ(w.grid->currentIndex().row(), ValueListEditor::ViewRow(25));
    for (int row = 1; row <= w.rows.RowCount(); ++row) EXPECT_EQ(w.rows.Value(row), before.Value(row)) << row;
}

// A pick row's list drops down from the keyboard as a drop-down's does (Alt+Down, F4, Enter,
// Return, and Space where the row takes no typing); the arrow keys move in it, Return picks the
// entry, which is the row's value at once, and Escape closes it with the value as it was. Either
// way the cell's editor closes and the grid has the keys again.
TEST(ValueListEditorKeys, APickRowsListOpensAndPicksFromTheKeyboard) {
    const struct {
        int row;
        Qt::Key open;
        Qt::KeyboardModifiers modifiers;
        Qt::Key move;
        Qt::Key close;
        const char* value;
    } cases[] = {
        {6, Qt::Key_Down, Qt::AltModifier, Qt::Key_Down, Qt::Key_Return, "a.lim"},
        {6, Qt::Key_F4, Qt::NoModifier, Qt::Key_Down, Qt::Key_Return, "a.lim"},
        {6, Qt::Key_Space, Qt::NoModifier, Qt::Key_Down, Qt::Key_Return, "a.lim"},
        {6, Qt::Key_Return, Qt::NoModifier, Qt::Key_Down, Qt::Key_Return, "a.lim"},
        {6, Qt::Key_Enter, Qt::KeypadModifier, Qt::Key_Down, Qt::Key_Enter, "a.lim"},
        {6, Qt::Key_Down, Qt::AltModifier, Qt::Key_Down, Qt::Key_Escape, "none"},
        {11, Qt::Key_F4, Qt::NoModifier, Qt::Key_Down, Qt::Key_Escape, "none"},
        {24, Qt::Key_Down, Qt::AltModifier, Qt::Key_Up, Qt::Key_Return, "2"},
        {24, Qt::Key_Return, Qt::NoModifier, Qt::Key_Up, Qt::Key_Escape, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " key " + std::to_string(c.open) + " then " +
                     std::to_string(c.close));
        GridBetweenTwoControls w;
        QStringList committed;
        QObject::connect(w.grid, &ValueListEditor::ValueCommitted,
                         [&](int row) { committed << QString::number(row); });
        w.grid->setFocus(Qt::TabFocusReason);
        w.grid->setCurrentIndex(w.grid->model()->index(ValueListEditor::ViewRow(c.row), 1));
        QTest::keyClick(w.grid, c.open, c.modifiers);
        auto* combo = qobject_cast<QComboBox*>(w.grid->indexWidget(w.grid->currentIndex()));
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->view()->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), combo->view());
        QTest::keyClick(combo->view(), c.move);
        QTest::keyClick(combo->view(), c.close,
                        c.close == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_FALSE(combo->view()->isVisible());
        EXPECT_EQ(w.rows.Value(c.row), QString::fromLatin1(c.value));
        const bool picked = c.close != Qt::Key_Escape;
        EXPECT_EQ(committed, picked ? QStringList{QString::number(c.row)} : QStringList{});
        EXPECT_EQ(w.grid->indexWidget(w.grid->currentIndex()), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), w.grid);
        // The arrow keys move between the rows again.
        QTest::keyClick(w.grid, Qt::Key_Down);
        EXPECT_EQ(w.grid->currentIndex().row(), ValueListEditor::ViewRow(c.row + 1));
    }
}

// The drop-down keys open no editor in a row without a list.
TEST(ValueListEditorKeys, DropDownKeysLeaveATypedRowAlone) {
    GridBetweenTwoControls w;
    w.grid->setFocus(Qt::TabFocusReason);
    for (const int row : {3, 25, 31}) {
        w.grid->setCurrentIndex(w.grid->model()->index(ValueListEditor::ViewRow(row), 1));
        const QString value = w.rows.Value(row);
        QTest::keyClick(w.grid, Qt::Key_F4);
        QTest::keyClick(w.grid, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.grid) << row;
        EXPECT_EQ(w.grid->indexWidget(w.grid->currentIndex()), nullptr) << row;
        EXPECT_EQ(w.rows.Value(row), value) << row;
    }
}

// ---- Where the keys go after the mouse, on entry and after the rows change ---------------------

// Grid row `row`'s cell in the viewport (the value, or the key with column 0).
QPoint CellCentre(const ValueListEditor& grid, int row, int column = 1) {
    return grid.visualRect(grid.model()->index(ValueListEditor::ViewRow(row), column)).center();
}

// A click at `at` of the viewport, on the widget under the mouse there.
void Click(ValueListEditor& grid, QPoint at) {
    QWidget* target = UnderMouse(grid.viewport(), at);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid.viewport(), at));
}

void Type(const char* text) {
    for (const char ch : std::string(text)) QTest::keyClick(QApplication::focusWidget(), ch);
}

// The grid row of the current cell; 0 for none, -1 for a cell in the key column.
int CurrentRow(const ValueListEditor& grid) {
    const QModelIndex current = grid.currentIndex();
    if (!current.isValid()) return 0;
    return current.column() == 1 ? current.row() + 1 : -1;
}

// One notch of the wheel at `at` of `target`, delivered as the platform delivers it: to the widget
// under the mouse, on to its parents while none takes it.
void Wheel(QWidget* target, QPoint at, int notches) {
    QWheelEvent wheel(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(target, &wheel);
}

// Clicked, then typed into right away (nothing in between gives a timer its turn): every key lands.
// A click on a row makes it current; a click on the current cell opens its editor at once with the
// value selected, so what is typed takes the place of the value as on a row just made current. A
// row that takes no typing keeps its value.
TEST(ValueListEditorKeys, AKeyTypedRightAfterAClickTakesThePlaceOfTheValue) {
    const struct {
        int row;
        int clicks;
        const char* typed;
        const char* value;
    } cases[] = {
        {3, 2, "100", "100"},  {3, 1, "100", "100"}, {24, 2, "10", "10"}, {1, 2, "2000000", "2000000"},
        {31, 2, "EUT", "EUT"}, {8, 2, "1", "1"},     {6, 2, "5", "none"}, {29, 2, "5", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + ", clicks " + std::to_string(c.clicks));
        GridBetweenTwoControls w;
        ValueListModel before;
        testing_rows::FillProjectRows(before);
        w.before->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < c.clicks; ++i) Click(*w.grid, CellCentre(*w.grid, c.row));
        Type(c.typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::sendPostedEvents();
        EXPECT_EQ(w.rows.Value(c.row), QString::fromLatin1(c.value));
        EXPECT_EQ(CurrentRow(*w.grid), c.row);
        for (int row = 1; row <= w.rows.RowCount(); ++row)
            if (row != c.row) EXPECT_EQ(w.rows.Value(row), before.Value(row)) << row;
    }
}

// Tab or Shift+Tab into the grid makes a value cell current and shows its row: a typed key, F4,
// Space, Return and Alt+Down work at once (on a key cell they did nothing, and Alt+Down moved a
// row).
TEST(ValueListEditorKeys, TheGridTakesTheFocusWithAValueCellCurrent) {
    const struct {
        Qt::Key enter;
        bool pickRow;  // the first row a pick-only row
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {Qt::Key_Tab, false, Qt::Key_5, Qt::NoModifier},
        {Qt::Key_Backtab, false, Qt::Key_5, Qt::NoModifier},
        {Qt::Key_Tab, true, Qt::Key_F4, Qt::NoModifier},
        {Qt::Key_Tab, true, Qt::Key_Space, Qt::NoModifier},
        {Qt::Key_Tab, true, Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Backtab, true, Qt::Key_Down, Qt::AltModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.enter) + " " + std::to_string(c.key));
        GridBetweenTwoControls w;
        if (c.pickRow) {
            w.rows.SetStyle(1, EditStyle::PickList);
            w.rows.SetReadOnly(1, true);
            w.rows.SetPickList(1, {"9000", "150000"});
        }
        QWidget* from = c.enter == Qt::Key_Tab ? static_cast<QWidget*>(w.before) : w.after;
        from->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(from, c.enter, c.enter == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_EQ(QApplication::focusWidget(), w.grid);
        EXPECT_EQ(CurrentRow(*w.grid), 1);
        EXPECT_TRUE(w.grid->selectionModel()->isSelected(w.grid->currentIndex()));
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        if (c.pickRow) {
            auto* box = qobject_cast<QComboBox*>(w.grid->indexWidget(w.grid->currentIndex()));
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->view()->isVisible());
            QTest::keyClick(box->view(), Qt::Key_Down);
            QTest::keyClick(box->view(), Qt::Key_Return);
            EXPECT_EQ(w.rows.Value(1), "150000");
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::sendPostedEvents();
            EXPECT_EQ(w.rows.Value(1), "5");
        }
        EXPECT_EQ(CurrentRow(*w.grid), 1);
    }
}

// A click on a key makes its row's value current, and the Left key stays in the value column.
TEST(ValueListEditorKeys, AKeyCellIsNeverTheCurrentCell) {
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "then Left" : "");
        GridBetweenTwoControls w;
        w.before->setFocus(Qt::TabFocusReason);
        Click(*w.grid, CellCentre(*w.grid, 4, 0));
        if (left) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        EXPECT_EQ(CurrentRow(*w.grid), 4);
        Type("-3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::sendPostedEvents();
        EXPECT_EQ(w.rows.Value(4), "-3");
    }
}

// The rows change as a whole (a run restyles the file rows at its start and end, a language
// renames the keys): the row the user was on stays current, whether the grid kept the focus or
// gets it back by Shift+Tab.
TEST(ValueListEditorKeys, TheCurrentRowStaysWhenTheRowsChange) {
    const struct {
        const char* change;
        bool leave;
    } cases[] = {{"run", false}, {"run", true}, {"language", false}, {"language", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.change) + (c.leave ? ", focus away meanwhile" : ""));
        GridBetweenTwoControls w;
        w.before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.before, Qt::Key_Tab);
        for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_EQ(CurrentRow(*w.grid), 3);
        if (c.leave) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (std::string(c.change) == "run") {
            w.rows.SetStyle(6, EditStyle::Simple);
            w.rows.SetStyle(6, EditStyle::PickList);
        } else {
            w.rows.SetKey(3, QStringLiteral("Hoch[dBuV]"));
        }
        if (c.leave) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), w.grid);
        EXPECT_EQ(CurrentRow(*w.grid), 3);
        Type("7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::sendPostedEvents();
        EXPECT_EQ(w.rows.Value(3), "7");
    }
}

// A separator (a row one pixel high) holds nothing to type into: the arrow keys pass it.
TEST(ValueListEditorKeys, TheArrowKeysPassTheSeparators) {
    GridBetweenTwoControls w;
    w.before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.before, Qt::Key_Tab);
    std::vector<int> visited{CurrentRow(*w.grid)};
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        if (CurrentRow(*w.grid) != visited.back()) visited.push_back(CurrentRow(*w.grid));
    }
    const std::vector<int> shown = {1,  2,  3,  4,  6,  7,  8,  9,  11, 12, 13,
                                    14, 16, 17, 18, 19, 24, 25, 29, 30, 31};
    EXPECT_EQ(visited, shown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(CurrentRow(*w.grid), 30);
}

// A pick row's value changes only by a pick (or what is typed where the row takes typing): over
// its open box the wheel steps no entry, and where the row takes no typing neither do the arrow
// keys (they move between the rows) nor a letter (no search of the list). A click on another row
// afterwards takes nothing into the row.
TEST(ValueListEditorKeys, APickersValueChangesOnlyByAPick) {
    enum class Step { WheelDown, WheelUp, KeyDown, Letter };
    const struct {
        int row;
        Step step;
        int current;  // the current row after the step
    } cases[] = {
        {6, Step::WheelDown, 6}, {6, Step::WheelUp, 6}, {8, Step::WheelDown, 8},
        {6, Step::KeyDown, 7},   {6, Step::Letter, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " step " + std::to_string(static_cast<int>(c.step)));
        GridBetweenTwoControls w;
        const QString value = w.rows.Value(c.row);
        w.before->setFocus(Qt::TabFocusReason);
        Click(*w.grid, CellCentre(*w.grid, c.row));
        Click(*w.grid, CellCentre(*w.grid, c.row));
        auto* box = qobject_cast<QComboBox*>(w.grid->indexWidget(w.grid->currentIndex()));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == box);
        QWidget* focus = QApplication::focusWidget();
        switch (c.step) {
            case Step::WheelDown:
            case Step::WheelUp:
                Wheel(focus, focus->rect().center(), c.step == Step::WheelDown ? -1 : 1);
                EXPECT_EQ(box->currentText(), value);
                break;
            case Step::KeyDown:
                QTest::keyClick(focus, Qt::Key_Down);
                break;
            case Step::Letter:
                QTest::keyClick(focus, 'a');  // "a.lim" is in the list
                EXPECT_EQ(box->currentText(), value);
                break;
        }
        EXPECT_EQ(CurrentRow(*w.grid), c.current);
        Click(*w.grid, CellCentre(*w.grid, 3));
        QApplication::sendPostedEvents();
        EXPECT_EQ(w.rows.Value(c.row), value);
        EXPECT_EQ(CurrentRow(*w.grid), 3);
    }
}

}  // namespace
}  // namespace quorvel
