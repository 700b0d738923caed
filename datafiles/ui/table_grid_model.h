// The editor's grid StringGrid1 as a Qt model over the editor's table: the table's row 0 is the
// header, its rows 1.. are the model's rows 0.., its column 0 (the row labels "Freq1", "SEG1")
// is the model's column 0. The table has no signals; the window calls Sync() or Reset() after
// every change it makes.
#pragma once

#include <QAbstractTableModel>

namespace quorvel {

class TableDocument;

class TableGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The cell colour (Grid1Color) of a cell, as an int.
    static constexpr int kCellColourRole = Qt::UserRole + 1;

    explicit TableGridModel(TableDocument& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The table's row and column of a model index, and back.
    static int TableRow(const QModelIndex& index) { return index.row() + 1; }
    QModelIndex IndexOf(int col, int tableRow) const { return index(tableRow - 1, col); }

    // Follows the table's size and contents: rows added are inserted (an open cell editor stays),
    // a table that lost rows or changed its columns is reset.
    void Sync();
    // The table was replaced: every open cell editor closes without writing.
    void Reset();

  private:
    TableDocument& table_;
    int rows_ = 0;
    int cols_ = 0;
};

}  // namespace quorvel
