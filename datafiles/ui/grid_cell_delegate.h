// How the editor's grid cells are edited and drawn: the five pick-list boxes ComboBox1 to
// ComboBox5 float over the attenuation, preamplifier, detector, bandwidth and window cells of a
// segment table when such a cell becomes current; typed characters never reach the preamplifier
// and detector cells; data cells are drawn bold in their cell colour.
//
// A box starts from the cell's text and writes into its cell only when the user picked an entry:
// at once for every box but ComboBox4, which writes when it loses the focus. A box that closes
// without a pick (the user clicked elsewhere, Escape, the table was replaced) writes nothing.
#pragma once

#include <QStyledItemDelegate>
#include <array>

class QComboBox;

namespace quorvel {

struct EditorState;

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    // boxes: ComboBox1 .. ComboBox5, children of the grid's viewport, kept hidden between showings.
    GridCellDelegate(const EditorState& editor, std::array<QComboBox*, 5> boxes, bool receiverEdition,
                     QObject* parent = nullptr);

    // The box of a grid column; nullptr for a column without one.
    QComboBox* BoxOfColumn(int column) const;
    // The next cell editor of a pick-list column is its box (the cell became current); otherwise
    // typing and double clicks edit the attenuation, bandwidth and window cells as text.
    void SetPickNext(bool pick) { pickNext_ = pick; }
    // Columns whose typed characters are dropped.
    static bool BlocksTyping(int column) { return column == 6 || column == 7; }
    QComboBox* OpenBox() const { return openBox_; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    bool IsBox(const QWidget* widget) const;
    void Picked(QComboBox* box);

    const EditorState& editor_;
    std::array<QComboBox*, 5> boxes_;
    bool receiverEdition_;
    bool pickNext_ = false;
    mutable QComboBox* openBox_ = nullptr;
};

}  // namespace quorvel
