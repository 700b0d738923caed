// A StringGrid as a Qt table model: a view asks for the cells it shows, when it shows them, so a
// grid of many rows costs its view nothing until it is on screen. The grid is not owned.
#pragma once

#include <QAbstractTableModel>

namespace quorvel {

class StringGrid;

class StringGridModel : public QAbstractTableModel {
  public:
    explicit StringGridModel(const StringGrid* grid = nullptr, QObject* parent = nullptr);

    const StringGrid* Grid() const { return grid_; }
    // Shows another grid (nullptr: none).
    void SetGrid(const StringGrid* grid);
    // The grid changed: the views read it again.
    void Reset();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    const StringGrid* grid_ = nullptr;
};

}  // namespace quorvel
