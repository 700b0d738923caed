#pragma once

#include <QChar>
#include <QString>

namespace tilmora {

// The decimal separator of shown results: the user's own, i.e. the default locale's (tests set
// another default locale).
class ResultFormat {
  public:
    static QChar DecimalSeparator();
};

// General number-to-text form: up to 15 significant digits, fixed notation while the value has at
// most 15 integer digits and is at least 1e-4, otherwise "1.5E-5" / "1E15"; trailing zeros dropped.
QString FormatGeneral(double value, QChar decimalSeparator);
QString FormatGeneral(double value);  // with ResultFormat::DecimalSeparator()

enum class ReadStatus { Ok, Unreadable, OutOfRange };

struct NumberReading {
    ReadStatus status = ReadStatus::Unreadable;
    double value = 0.0;
};

// Strict reader for typed numbers: optional sign, digits with "." as the decimal mark, optional
// exponent, surrounding blanks allowed, nothing else ("1,5" is unreadable). A number beyond the
// double range is out of range.
NumberReading ReadNumber(const QString& text);

}  // namespace tilmora
