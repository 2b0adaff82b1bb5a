#pragma once
// Where a line of the period-wide check is fixed: the screen named by the
// line ("Gaji ASN", "PTKP", "Pengajuan TPP" ...) opened over the period
// close with the period and the employee (or the unit) already filled in and
// its list loaded. A submission is opened in its detail. The screens are
// described as data, one line each (FixScreens.cpp).
#include <QString>

class QWidget;
struct CheckLine;

namespace fixscreen {

// Opens the line's screen modally; `periode` is the period of the close
// ("202504"). Returns false (after a warning) when the line names no screen
// that can be opened.
bool open(const CheckLine &line, const QString &periode, QWidget *parent);

} // namespace fixscreen
