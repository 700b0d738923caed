#include "calculator/number_format.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace tilmora {
QChar ResultFormat::DecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.at(0);
}

QString FormatGeneral(double value, QChar decimalSeparator) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0) return QStringLiteral("0");

    // Round to 15 significant digits first; the notation is chosen on the rounded value.
    const QString sci = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde+XX
    const qsizetype ePos = sci.indexOf(QLatin1Char('e'));
    QString digits = sci.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exponent = sci.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);

    QString out = value < 0 ? QStringLiteral("-") : QString();
    // Fixed from 0.0001 up to 15 integer digits; below 0.0001 the exponent form, as the classic
    // general form does (0.00001 is "1E-5").
    if (exponent <= 14 && exponent >= -4) {
        if (exponent >= 0) {
            QString intPart = digits.left(exponent + 1);
            while (intPart.size() < exponent + 1) intPart.append(QLatin1Char('0'));
            out += intPart;
            const QString frac = digits.mid(exponent + 1);
            if (!frac.isEmpty()) out += decimalSeparator + frac;
        } else {
            out += QLatin1Char('0') + QString(decimalSeparator) + QString(-exponent - 1, QLatin1Char('0')) +
                   digits;
        }
    } else {
        out += digits.left(1);
        if (digits.size() > 1) out += decimalSeparator + digits.mid(1);
        out += QLatin1Char('E') + QString::number(exponent);
    }
    return out;
}

QString FormatGeneral(double value) {
    return FormatGeneral(value, ResultFormat::DecimalSeparator());
}

NumberReading ReadNumber(const QString& text) {
    static const QRegularExpression kNumber(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!kNumber.match(text).hasMatch()) return {ReadStatus::Unreadable, 0.0};
    // The syntax is checked above; from_chars parses in the C locale whatever the user's is, and
    // reports a number beyond the double range either way (1e999 as well as 1e-999).
    QByteArray ascii = text.trimmed().toLatin1();
    if (ascii.startsWith('+')) ascii.remove(0, 1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    if (error == std::errc::result_out_of_range || !std::isfinite(value))
        return {ReadStatus::OutOfRange, 0.0};
    if (error != std::errc() || end != ascii.constData() + ascii.size()) return {ReadStatus::Unreadable, 0.0};
    return {ReadStatus::Ok, value};
}

}  // namespace tilmora
