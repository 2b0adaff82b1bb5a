#pragma once
// The program-wide number and date formats: decimal separator "." and short
// dates "yyyy-mm-dd", whatever the workstation's regional settings. The
// program's own conversions use QString::number / toDouble (always ".") and
// QDate::toString("yyyy-MM-dd").

namespace formats {
// Sets the program's default locale: the workstation's own, or English
// (United States) when the workstation's decimal separator is not ".".
void apply();
} // namespace formats
