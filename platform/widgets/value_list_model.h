// The rows of a key/value grid (the project grid, the coverage grid and the like), kept apart from
// the window so that the program can read and write them without one. Rows are numbered from 1
// as in the grid, whose row 0 is the title row; a hidden row keeps its number and its value.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace quorvel {

enum class EditStyle {
    Simple,    // typed text
    PickList,  // a drop-down list; typing allowed unless the row is read-only
    Ellipsis,  // a button that asks for the value (a file dialog); typing unless read-only
};

class ValueListModel : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDefaultHeight = -1;

    explicit ValueListModel(QObject* parent = nullptr);

    // Title row captions.
    QString KeyTitle() const { return keyTitle_; }
    QString ValueTitle() const { return valueTitle_; }
    void SetTitles(const QString& keyTitle, const QString& valueTitle);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Appends a row and returns its number.
    int AppendRow(const QString& key, const QString& value);
    void Clear();
    bool IsRow(int row) const { return row >= 1 && row <= RowCount(); }

    // First row whose key matches, case ignored; -1 when there is none.
    int FindRow(const QString& key) const;
    // Value of the first row with the key; empty when there is none.
    QString ValueOf(const QString& key) const;
    // Writes the value of the first row with the key; false when there is none.
    bool SetValueOf(const QString& key, const QString& value);

    // Row accessors; out-of-range rows read as empty and ignore writes.
    QString Key(int row) const;
    void SetKey(int row, const QString& key);
    QString Value(int row) const;
    void SetValue(int row, const QString& value);
    EditStyle Style(int row) const;
    void SetStyle(int row, EditStyle style);
    bool ReadOnly(int row) const;
    void SetReadOnly(int row, bool readOnly);
    QStringList PickList(int row) const;
    void SetPickList(int row, const QStringList& items);
    // Longest text the editor accepts; 0 = no limit.
    int MaxLength(int row) const;
    void SetMaxLength(int row, int length);
    bool Hidden(int row) const;
    void SetHidden(int row, bool hidden);
    // Height in pixels while shown; kDefaultHeight for the grid's own row height.
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);

  signals:
    void ValueChanged(int row);
    // Rows added or removed, or a row's key, style, list or size changed.
    void LayoutChanged();

  private:
    struct Row {
        QString key;
        QString value;
        EditStyle style = EditStyle::Simple;
        bool readOnly = false;
        QStringList pickList;
        int maxLength = 0;
        bool hidden = false;
        int height = kDefaultHeight;
    };
    Row* At(int row) { return IsRow(row) ? &rows_[row - 1] : nullptr; }
    const Row* At(int row) const { return IsRow(row) ? &rows_[row - 1] : nullptr; }

    QString keyTitle_;
    QString valueTitle_;
    std::vector<Row> rows_;
};

}  // namespace quorvel
