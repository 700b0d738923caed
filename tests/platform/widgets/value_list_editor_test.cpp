#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

#include <gtest/gtest.h>

#include "platform/widgets/ui/value_list_editor.h"
#include "project_rows.h"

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

}  // namespace
}  // namespace quorvel
