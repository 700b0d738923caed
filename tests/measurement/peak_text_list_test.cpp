/*
 * Tests for PeakTextList, whose entries are plain texts or references to a row of a shared
 * PeakRows read in one PeakTextKind, and for the texts those rows format to. Rows builds a shared
 * PeakRows from a detector name and rows. The tests mix appended rows and texts in any order and
 * check that indexing, value(), iteration, conversion, comparison and NumberAt all give the texts.
 * They also check that writing an entry leaves earlier copies reading the rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "core/utils_numbers.h"
#include "measurement/peak_text_list.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// The rows are held through a shared_ptr, so the lists and the test see one PeakRows, and a row
// added later is visible to entries that refer to it.
std::shared_ptr<PeakRows> Rows(const QString& det, std::initializer_list<PeakRows::Row> rows) {
    auto result = std::make_shared<PeakRows>(det);
    for (const PeakRows::Row& row : rows) result->Add(row);
    return result;
}

// Reads the list only through range-for, so iteration is checked apart from at() and ToStringList.
QStringList Collected(const PeakTextList& list) {
    QStringList texts;
    for (const QString& text : list) texts << text;
    return texts;
}

TEST(PeakTextList, RowsReadAsTheTextsOfTheirKind) {
    // f, L, lim, dlim, n: the margin is lim - L (50 - 52.35 = -2.3499...).
    const auto rows = Rows(QStringLiteral("QPEAK"), {{150.5, 52.35, 50, 50, 1}, {30000, 41.125, 56, 0, 17}});
    struct Case {
        PeakTextKind kind;
        int row;
        const char* text;
    } cases[] = {
        {PeakTextKind::Line, 0, "1  150.50kHz 52.35dBuV Margin -2.35dB"},
        {PeakTextKind::Text, 0, "1;150.50;52.35;-2.35;50.00;50.00;QPEAK;"},
        {PeakTextKind::Freq, 0, "150.50"},
        {PeakTextKind::Level, 0, "52.35"},
        // Halves round away from zero; the number is the row's own.
        {PeakTextKind::Line, 1, "17  30000.00kHz 41.13dBuV Margin 14.88dB"},
        {PeakTextKind::Text, 1, "17;30000.00;41.13;14.88;56.00;0.00;QPEAK;"},
        {PeakTextKind::Level, 1, "41.13"},
    };
    for (const Case& c : cases) {
        PeakTextList list;
        // Each kind is read through a one-entry list and through Text on the rows directly, and
        // both must give the same text.
        list.AppendRow(rows, c.row, c.kind);
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.at(0), QString::fromLatin1(c.text));
        EXPECT_EQ(rows->Text(c.kind, c.row), QString::fromLatin1(c.text));
    }
}

// Texts and rows of two evaluations, appended in turns, read back in the order they were appended
// through every reading form.
TEST(PeakTextList, TextsAndRowsReadInTheirOrder) {
    const auto a = Rows(QStringLiteral("POS"), {{1, 10, 20, 0, 1}, {2, 11, 20, 0, 2}, {3, 12, 20, 0, 3}});
    const auto b = Rows(QStringLiteral("AVG"), {{7, 70, 80, 0, 1}});
    PeakTextList list{QStringLiteral("first")};
    for (int i = 0; i < 3; ++i) list.AppendRow(a, i, PeakTextKind::Freq);
    list << QStringLiteral("between");
    list.AppendRow(b, 0, PeakTextKind::Level);
    list.AppendRow(a, 2, PeakTextKind::Level);  // not the next row of the run before
    list.AppendRow(a, 0, PeakTextKind::Freq);
    // Eight entries: three Freq texts of a, a plain text, b's level, then rows of a read out of
    // order.
    const QStringList expected = {"first", "1.00", "2.00", "3.00", "between", "70.00", "12.00", "1.00"};

    ASSERT_EQ(list.size(), expected.size());
    EXPECT_FALSE(list.isEmpty());
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(list.at(i), expected[i]) << i;
    // Index 5 is b's row; index 8 is one past the last entry and gives an empty QString, and -1
    // gives the default passed in.
    EXPECT_EQ(list.value(5), QStringLiteral("70.00"));
    EXPECT_EQ(list.value(8), QString());
    EXPECT_EQ(list.value(-1, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(Collected(list), expected);
    EXPECT_EQ(list.ToStringList(), expected);
    const QStringList converted = list;
    EXPECT_EQ(converted, expected);
    EXPECT_TRUE(list == expected);
    EXPECT_TRUE(expected == list);
    // Comparison holds in both directions against a QStringList and against a list built from the
    // texts. A single changed entry, or a missing first entry, makes the lists unequal.
    EXPECT_TRUE(list == PeakTextList(expected));
    QStringList other = expected;
    other[6] = QStringLiteral("12.01");
    EXPECT_FALSE(list == other);
    EXPECT_FALSE(list == PeakTextList(expected.mid(1)));

    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(Collected(list), QStringList());
}

// Writing an entry turns the list into texts: the other entries keep theirs, and a copy taken
// before keeps reading the rows.
TEST(PeakTextList, AWrittenEntryKeepsTheOthersAndEarlierCopies) {
    const auto rows = Rows(QStringLiteral("POS"), {{1, 10, 20, 0, 1}, {2, 11, 20, 0, 2}});
    PeakTextList list;
    list << QStringLiteral("text");
    list.AppendRow(rows, 0, PeakTextKind::Level);
    list.AppendRow(rows, 1, PeakTextKind::Level);
    // The copy is taken before the write, while entries 1 and 2 still refer to rows.
    const PeakTextList copy = list;
    // Writing one entry through operator[] leaves entry 2 reading "11.00" in the list; the copy
    // still reads "10.00" and does not grow when the list does.
    list[1] = QStringLiteral("changed");
    EXPECT_EQ(list, (QStringList{"text", "changed", "11.00"}));
    EXPECT_EQ(copy, (QStringList{"text", "10.00", "11.00"}));
    list << QStringLiteral("more");
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(copy.size(), 3);
}

// Compares bit patterns, so 0.0 and -0.0 count as different; NaN is allowed for separately at the
// call.
bool SameNumber(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The number an entry reads as is the one its text gives, rows and texts alike, also for rows
// appended after the first reading and for values that round at a half.
TEST(PeakTextList, NumbersAreTheTextsNumbers) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto rows = std::make_shared<PeakRows>(QStringLiteral("POS"));
    PeakTextList freqs, levels;
    // Pairs of frequency and level, including halves to round, a tiny negative, a large frequency,
    // infinity and NaN.
    const double values[][2] = {{150.125, 60.005}, {0.015, -0.005}, {1e9 + 0.125, 99.995},
                                {123.456789, inf}, {-2.675, nan},   {30000, 1e-9}};
    // Counts the rows added so far; it is each new row's index, and its n is one more.
    int appended = 0;
    const auto append = [&](int count) {
        for (int i = 0; i < count; ++i, ++appended) {
            rows->Add({values[appended][0], values[appended][1], 0, 0, appended + 1});
            freqs.AppendRow(rows, appended, PeakTextKind::Freq);
            levels.AppendRow(rows, appended, PeakTextKind::Level);
        }
    };
    append(3);
    double first = 0;
    // One number is read before three more rows are added, so the later checks also cover rows
    // appended after a first reading.
    ASSERT_TRUE(levels.NumberAt(0, first));
    append(3);
    // A comma-decimal text and an unreadable text join the level list as plain texts.
    levels << QStringLiteral("1500,50") << QStringLiteral("x");
    for (const PeakTextList* list : {&freqs, &levels}) {
        for (int i = 0; i < list->size(); ++i) {
            double fromText = -1, number = -1;
            // The reference is the shown text read with TryStrToFloatDotComma. NumberAt must agree
            // on whether the text reads and, when it does, on the exact number.
            const bool textReads = TryStrToFloatDotComma(list->at(i), fromText);
            const bool reads = list->NumberAt(i, number);
            EXPECT_EQ(reads, textReads) << list->at(i).toStdString();
            if (reads && textReads) {
                EXPECT_TRUE(SameNumber(number, fromText) || (std::isnan(number) && std::isnan(fromText)))
                    << list->at(i).toStdString() << " " << number;
            }
        }
    }
    double number = 0;
    // Entry 6 is the "1500,50" text, read with the comma as decimal point.
    EXPECT_TRUE(levels.NumberAt(6, number));
    EXPECT_EQ(number, 1500.5);
    EXPECT_FALSE(levels.NumberAt(7, number));
}

}  // namespace
}  // namespace quorvel
