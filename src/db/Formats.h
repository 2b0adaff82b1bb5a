#pragma once
// The program's number and date formats.
// - Conversions between numbers and text use "." as the decimal separator
//   and short dates "yyyy-mm-dd", whatever the workstation's regional
//   settings (QString::number / toDouble, QDate::toString("yyyy-MM-dd")).
// - Every amount the user reads (grids, reports, the explanation of a
//   computation) is a whole number with the Indonesian thousands separator
//   ".": 2500000 -> "2.500.000". Scores and percentages keep "." as their
//   decimal point and need no grouping (they stay below 1 000).
#include <QString>

namespace formats {
// Sets the program's default locale: the workstation's own, or English
// (United States) when the workstation's decimal separator is not ".".
void apply();

// The thousands separator of the amounts the user reads.
inline const QString &thousandsSeparator()
{
    static const QString s = QStringLiteral(".");
    return s;
}
// The number a text holds ("." as decimal point, blanks around it ignored);
// 0 and *ok false when it holds none.
double numberOf(const QString &value, bool *ok = nullptr);
// A number as a whole number, rounded half away from zero, with `separator`
// between groups of three digits ("1234567.5", "," -> "1,234,568"). A text
// that is not a number is returned as it is; an empty text stays empty.
QString thousands(const QString &value, const QString &separator);
// An amount as the user reads it: thousands(value, "."). A text already
// grouped that way ("2.500.000", as some lists come from the server) is
// kept as it is, never read as a decimal number.
QString amount(const QString &value);
} // namespace formats
