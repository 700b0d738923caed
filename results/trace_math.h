#pragma once

// The "Math" tab's trace arithmetic: two of the chart's traces combined point by point into the
// "Math" trace.

#include <QStringList>

namespace quorvel {

class ChartModel;
class ChartSeries;

// The items of the operand boxes (ComboBox2, ComboBox3) and of the operation box (ComboBox1).
QStringList MathOperandItems();
QStringList MathOperationItems();
// The series of operand item `index` (0 .. 7), 0 for none (nothing selected).
int MathOperandSeries(int index);
// The code of operation item `index`: '-', '+', '*', '/', 'm'; '-' with nothing selected.
char MathOperationCode(int index);

// R emptied, then one point per point of A: A's level combined with B's level at A's x rounded to
// whole kHz (0 outside B), in red. '/' leaves out the points where B's value is 0.
void CombineSeries(const ChartSeries& a, const ChartSeries& b, ChartSeries& r, char code);

// "Calc": the "Math" trace emptied, then filled when both operands are selected.
void CalculateMath(ChartModel& chart, int leftIndex, int operationIndex, int rightIndex);

}  // namespace quorvel
