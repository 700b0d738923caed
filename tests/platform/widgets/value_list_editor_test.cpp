#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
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

}  // namespace
}  // namespace quorvel
