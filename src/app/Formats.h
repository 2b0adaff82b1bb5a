#pragma once
// The program-wide number and date formats: decimal separator "." and short
// dates "yyyy-mm-dd", whatever the workstation's regional settings. Every
// conversion between numbers and text in the program goes through here.
#include <QDate>
#include <QString>

namespace formats {
// Sets the program's default locale: the workstation's own, but with "."
// as decimal separator (other settings stay the workstation's as far as the
// toolkit allows).
void apply();
QString number(double v, int decimals = -1);
// Parses a number written with "." as decimal separator; ok = false otherwise.
double toNumber(const QString &text, bool *ok = nullptr);
QString shortDate(const QDate &d);
QDate fromShortDate(const QString &text);
} // namespace formats
