/*
 * Makes peak texts from numbers when they are read, and stores peak lists compactly. A
 * PeakTextList is a vector of runs in list order. Each run holds either literal texts or a
 * contiguous span of rows from one shared PeakRowTexts, read as one kind. Each run's start is its
 * first list index, and size_ is the total. A read finds its run by binary search and asks that
 * run for the text. AppendRow grows the last run when the next row continues it, so an evaluation
 * appended in order becomes one run. Writing through operator[] first flattens everything into one
 * text run.
 */
#include "measurement/peak_text_list.h"

#include <QStringBuilder>

#include <algorithm>

#include "core/number_format.h"
#include "core/utils_numbers.h"

namespace quorvel {

// Every number in the four text kinds passes through here, so they all agree on decimals and
// separator.
QString Fixed2(double value) {
    return FormatFixed(value, 2, 15, QLatin1Char('.'));
}

QString PeakRows::Text(PeakTextKind kind, int index) const {
    const Row& row = At(index);
    switch (kind) {
        case PeakTextKind::Freq:
            return Fixed2(row.f);
        case PeakTextKind::Level:
            return Fixed2(row.level);
        case PeakTextKind::Line:
            // The margin is lim - level, negative when the peak is above the limit. For example,
            // n=3, f=150, level=40 and lim=46 give "3  150.00kHz 40.00dBuV Margin 6.00dB".
            return QString::number(row.n) % QLatin1String("  ") % Fixed2(row.f) % QLatin1String("kHz ") %
                   Fixed2(row.level) % QLatin1String("dBuV Margin ") % Fixed2(row.lim - row.level) %
                   QLatin1String("dB");
        case PeakTextKind::Text:
            return QString::number(row.n) % QLatin1Char(';') % Fixed2(row.f) % QLatin1Char(';') %
                   Fixed2(row.level) % QLatin1Char(';') % Fixed2(row.lim - row.level) % QLatin1Char(';') %
                   Fixed2(row.lim) % QLatin1Char(';') % Fixed2(row.dlim) % QLatin1Char(';') % det_ %
                   QLatin1Char(';');
    }
    // Reached only for a kind value outside the enum.
    return QString();
}

bool PeakRowTexts::Number(PeakTextKind kind, int index, double& value) const {
    // Line and Text are parsed afresh on each call; only Freq and Level are cached.
    if (kind != PeakTextKind::Freq && kind != PeakTextKind::Level)
        return TryStrToFloatDotComma(Text(kind, index), value);
    Numbers& numbers = kind == PeakTextKind::Freq ? freqNumbers_ : levelNumbers_;
    // Rows are only appended: the numbers of the rows added since the last call.
    for (int i = static_cast<int>(numbers.values.size()); i < Count(); ++i) {
        double number = 0;
        numbers.read.push_back(TryStrToFloatDotComma(Text(kind, i), number));
        numbers.values.push_back(number);
    }
    const auto at = static_cast<std::size_t>(index);
    // A text that did not parse leaves `value` untouched.
    if (!numbers.read[at]) return false;
    value = numbers.values[at];
    return true;
}

PeakTextList::PeakTextList(const QStringList& texts) {
    *this = texts;
}

PeakTextList& PeakTextList::operator=(const QStringList& texts) {
    runs_.clear();
    size_ = 0;
    // An empty list keeps no run, so an empty runs_ always goes with size 0.
    if (!texts.isEmpty()) {
        Run run;
        run.texts = texts;
        runs_.push_back(std::move(run));
        size_ = texts.size();
    }
    return *this;
}

const PeakTextList::Run& PeakTextList::RunOf(qsizetype index) const {
    // A single run needs no search.
    if (runs_.size() == 1) return runs_.front();
    // The last run starting at or before `index`.
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                        [](qsizetype i, const Run& run) { return i < run.start; });
    // upper_bound gives the first run that starts after `index`. The first run always starts at 0,
    // so for a valid index a run before it exists. With starts 0, 5 and 9, index 7 gives the run
    // at 5.
    return *(after - 1);
}

QString PeakTextList::at(qsizetype index) const {
    Q_ASSERT(index >= 0 && index < size_);
    const Run& run = RunOf(index);
    return run.At(index - run.start);
}

QString PeakTextList::value(qsizetype index, const QString& fallback) const {
    return index >= 0 && index < size_ ? at(index) : fallback;
}

bool PeakTextList::NumberAt(qsizetype index, double& value) const {
    Q_ASSERT(index >= 0 && index < size_);
    const Run& run = RunOf(index);
    // Row runs ask their source, which caches Freq and Level numbers; text runs parse on every
    // call.
    if (run.rows) return run.rows->Number(run.kind, run.first + static_cast<int>(index - run.start), value);
    return TryStrToFloatDotComma(run.texts.at(index - run.start), value);
}

QString& PeakTextList::operator[](qsizetype index) {
    Q_ASSERT(index >= 0 && index < size_);
    // A returned QString& must point into real storage, so row runs or several runs are first
    // copied into one text run, and their row references are dropped.
    if (runs_.size() != 1 || runs_.front().rows) *this = ToStringList();
    return runs_.front().texts[index];
}

void PeakTextList::clear() {
    runs_.clear();
    size_ = 0;
}

void PeakTextList::append(const QString& text) {
    // Consecutive texts share one run; a new text run starts only after a row run.
    if (runs_.empty() || runs_.back().rows) {
        Run run;
        run.start = size_;
        runs_.push_back(std::move(run));
    }
    runs_.back().texts << text;
    ++size_;
}

void PeakTextList::AppendRow(const std::shared_ptr<const PeakRowTexts>& rows, int index, PeakTextKind kind) {
    if (!runs_.empty()) {
        Run& last = runs_.back();
        // Same source, same kind and the next row in sequence: the run grows instead of a new one
        // being added. Rows 4, 5 and 6 appended in turn form one run with first 4 and count 3.
        if (last.rows == rows && last.kind == kind && last.first + last.count == index) {
            ++last.count;
            ++size_;
            return;
        }
    }
    Run run;
    run.start = size_;
    run.rows = rows;
    run.first = index;
    run.count = 1;
    run.kind = kind;
    runs_.push_back(std::move(run));
    ++size_;
}

QStringList PeakTextList::ToStringList() const {
    // A single text run already is the list, so it is returned without being rebuilt.
    if (runs_.size() == 1 && !runs_.front().rows) return runs_.front().texts;
    QStringList texts;
    texts.reserve(size_);
    for (const Run& run : runs_)
        for (qsizetype i = 0; i < run.Size(); ++i) texts << run.At(i);
    return texts;
}

namespace {

// The lists read the same texts in the same order; `List`: a PeakTextList or a QStringList.
template <typename List>
bool SameTexts(const PeakTextList& a, const List& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i)) return false;
    return true;
}

}  // namespace

bool operator==(const PeakTextList& a, const PeakTextList& b) {
    return SameTexts(a, b);
}

bool operator==(const PeakTextList& a, const QStringList& b) {
    return SameTexts(a, b);
}

}  // namespace quorvel
