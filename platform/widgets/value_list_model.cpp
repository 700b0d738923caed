/*
 * Keeps the grid rows in a vector addressed from 1 through At, which maps row n to element n-1 and
 * gives null outside 1..RowCount, so every row getter returns a default and every row setter does
 * nothing for a bad row. Row setters skip a write equal to the stored value and otherwise emit one
 * signal. A value write raises ValueChanged with the row number; titles, appends, clears and every
 * other row property raise LayoutChanged. Key lookups all go through FindRow, so ValueOf and
 * SetValueOf act on the first case-insensitive match.
 */
#include "platform/widgets/value_list_model.h"

namespace quorvel {

ValueListModel::ValueListModel(QObject* parent)
    : QObject(parent), keyTitle_(QStringLiteral("Key")), valueTitle_(QStringLiteral("Value")) {}

void ValueListModel::SetTitles(const QString& keyTitle, const QString& valueTitle) {
    keyTitle_ = keyTitle;
    valueTitle_ = valueTitle;
    // Emits even when both captions are unchanged, unlike the row setters.
    emit LayoutChanged();
}

int ValueListModel::AppendRow(const QString& key, const QString& value) {
    Row r;
    r.key = key;
    r.value = value;
    rows_.push_back(r);
    emit LayoutChanged();
    // The new row is the last one, so the count is its 1-based number: the first append to an
    // empty model returns 1.
    return RowCount();
}

void ValueListModel::Clear() {
    rows_.clear();
    emit LayoutChanged();
}

int ValueListModel::FindRow(const QString& key) const {
    for (int i = 0; i < RowCount(); ++i)
        if (rows_[i].key.compare(key, Qt::CaseInsensitive) == 0) return i + 1;
    return -1;
}

QString ValueListModel::ValueOf(const QString& key) const {
    // A missing key gives -1, which At rejects, so the result is an empty string.
    return Value(FindRow(key));
}

bool ValueListModel::SetValueOf(const QString& key, const QString& value) {
    const int row = FindRow(key);
    if (row < 0) return false;
    SetValue(row, value);
    return true;
}

QString ValueListModel::Key(int row) const {
    const Row* r = At(row);
    return r ? r->key : QString();
}

void ValueListModel::SetKey(int row, const QString& key) {
    Row* r = At(row);
    if (!r || r->key == key) return;
    r->key = key;
    emit LayoutChanged();
}

QString ValueListModel::Value(int row) const {
    const Row* r = At(row);
    return r ? r->value : QString();
}

void ValueListModel::SetValue(int row, const QString& value) {
    Row* r = At(row);
    if (!r || r->value == value) return;
    r->value = value;
    // Only value writes raise ValueChanged, with the row number, rather than LayoutChanged.
    emit ValueChanged(row);
}

EditStyle ValueListModel::Style(int row) const {
    const Row* r = At(row);
    return r ? r->style : EditStyle::Simple;
}

void ValueListModel::SetStyle(int row, EditStyle style) {
    Row* r = At(row);
    if (!r || r->style == style) return;
    r->style = style;
    emit LayoutChanged();
}

bool ValueListModel::ReadOnly(int row) const {
    const Row* r = At(row);
    return r && r->readOnly;
}

void ValueListModel::SetReadOnly(int row, bool readOnly) {
    Row* r = At(row);
    if (!r || r->readOnly == readOnly) return;
    r->readOnly = readOnly;
    emit LayoutChanged();
}

QStringList ValueListModel::PickList(int row) const {
    const Row* r = At(row);
    return r ? r->pickList : QStringList();
}

void ValueListModel::SetPickList(int row, const QStringList& items) {
    Row* r = At(row);
    if (!r || r->pickList == items) return;
    r->pickList = items;
    emit LayoutChanged();
}

int ValueListModel::MaxLength(int row) const {
    const Row* r = At(row);
    return r ? r->maxLength : 0;
}

void ValueListModel::SetMaxLength(int row, int length) {
    Row* r = At(row);
    if (!r || r->maxLength == length) return;
    // The change test uses the length as given, while a negative length is stored as 0, no limit.
    r->maxLength = length < 0 ? 0 : length;
    emit LayoutChanged();
}

bool ValueListModel::Hidden(int row) const {
    const Row* r = At(row);
    return r && r->hidden;
}

void ValueListModel::SetHidden(int row, bool hidden) {
    Row* r = At(row);
    if (!r || r->hidden == hidden) return;
    r->hidden = hidden;
    emit LayoutChanged();
}

int ValueListModel::RowHeight(int row) const {
    const Row* r = At(row);
    // Out-of-range rows read as kDefaultHeight, the same as a row left at the grid's own height.
    return r ? r->height : kDefaultHeight;
}

void ValueListModel::SetRowHeight(int row, int height) {
    Row* r = At(row);
    if (!r || r->height == height) return;
    r->height = height;
    emit LayoutChanged();
}

}  // namespace quorvel
