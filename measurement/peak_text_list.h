#pragma once

// The texts of a peak list (the peak lines, the ";"-separated texts, the hidden frequency and level
// lists) as a list that reads like a QStringList. Texts appended as texts are kept; a peak that an
// evaluation reports is kept as a reference to its row of numbers (PeakRows), a peak line a chart
// file stored as a reference to that line, and their texts are made when read. An evaluation where
// every point of a long trace is a peak thus holds one row of numbers per peak, not four texts
// (about 450 bytes a peak), and so does its chart file when loaded again.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace quorvel {

// A number of the peak lists: 2 decimals and ".".
QString Fixed2(double value);

// Which text of a peak a list holds.
enum class PeakTextKind : unsigned char {
    Line,   // "n  f kHz L dBuV Margin m dB" (ListBox1 / ListBox7)
    Text,   // "n;f;L;m;lim;dlim;det;"
    Freq,   // f, kHz
    Level,  // L, dBuV
};

// Peaks whose texts a PeakTextList makes when read: one evaluation's rows of numbers (PeakRows),
// or the stored lines of a chart file. Rows are only ever appended, so a list holding a row keeps
// reading the same texts.
class PeakRowTexts {
  public:
    virtual ~PeakRowTexts() = default;
    virtual int Count() const = 0;
    // The text of `kind` for row `index`.
    virtual QString Text(PeakTextKind kind, int index) const = 0;
    // The number the Freq or Level text of row `index` reads as (TryStrToFloatDotComma); false
    // when it reads as none. Worked out for all rows at the first call and kept: the chart's marks
    // read every peak at every repaint.
    bool Number(PeakTextKind kind, int index, double& value) const;

  private:
    struct Numbers {
        std::vector<double> values;
        std::vector<bool> read;  // the text read as a number
    };
    mutable Numbers freqNumbers_;
    mutable Numbers levelNumbers_;
};

// The peaks one evaluation reported, in order, as numbers.
class PeakRows : public PeakRowTexts {
  public:
    struct Row {
        double f;      // kHz
        double level;  // dBuV
        double lim;
        double dlim;
        int n;  // the peak's number in its list
    };

    explicit PeakRows(const QString& detector) : det_(detector) {}

    void Add(const Row& row) { rows_.push_back(row); }
    int Count() const override { return static_cast<int>(rows_.size()); }
    const Row& At(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    const QString& Detector() const { return det_; }
    // Numbers with 2 decimals and "."; the margin is lim - L.
    QString Text(PeakTextKind kind, int index) const override;

  private:
    QString det_;
    std::vector<Row> rows_;
};

class PeakTextList {
  public:
    // Reads the entries as texts made when read (the iterator yields QString values).
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = QString;

        const_iterator() = default;
        const_iterator(const PeakTextList* list, qsizetype index) : list_(list), index_(index) {}
        QString operator*() const { return list_->at(index_); }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

      private:
        const PeakTextList* list_ = nullptr;
        qsizetype index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = QString;

    PeakTextList() = default;
    PeakTextList(const QStringList& texts);  // NOLINT(google-explicit-constructor): reads as one
    PeakTextList(std::initializer_list<QString> texts) : PeakTextList(QStringList(texts)) {}
    PeakTextList& operator=(const QStringList& texts);
    PeakTextList& operator=(std::initializer_list<QString> texts) { return *this = QStringList(texts); }

    qsizetype size() const { return size_; }
    qsizetype count() const { return size_; }
    bool isEmpty() const { return size_ == 0; }

    // Entry `index` (0 <= index < size()).
    QString at(qsizetype index) const;
    QString operator[](qsizetype index) const { return at(index); }
    // Entry `index`, or `fallback` when there is none.
    QString value(qsizetype index, const QString& fallback = QString()) const;
    // The number entry `index` reads as (TryStrToFloatDotComma); false when it reads as none.
    bool NumberAt(qsizetype index, double& value) const;
    // Writing access: the list turns into texts first (tests and rare edits; the readers use the
    // const forms).
    QString& operator[](qsizetype index);

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    void clear();
    void append(const QString& text);
    PeakTextList& operator<<(const QString& text) {
        append(text);
        return *this;
    }
    // Appends the `kind` text of row `index` of `rows`, made when read.
    void AppendRow(const std::shared_ptr<const PeakRowTexts>& rows, int index, PeakTextKind kind);

    QStringList ToStringList() const;
    operator QStringList() const { return ToStringList(); }  // NOLINT(google-explicit-constructor)

    friend bool operator==(const PeakTextList& a, const PeakTextList& b);
    friend bool operator==(const PeakTextList& a, const QStringList& b);

  private:
    // A stretch of entries: texts, or consecutive rows of one evaluation.
    struct Run {
        qsizetype start = 0;  // the list index of its first entry
        QStringList texts;
        std::shared_ptr<const PeakRowTexts> rows;
        int first = 0;
        int count = 0;
        PeakTextKind kind = PeakTextKind::Line;

        qsizetype Size() const { return rows ? count : texts.size(); }
        QString At(qsizetype offset) const {
            return rows ? rows->Text(kind, first + static_cast<int>(offset)) : texts.at(offset);
        }
    };
    const Run& RunOf(qsizetype index) const;

    std::vector<Run> runs_;
    qsizetype size_ = 0;
};

}  // namespace quorvel
