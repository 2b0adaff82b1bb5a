#pragma once
// The period of a list screen: month box + year box -> `periode` ("202514")
// and `namaperiode` ("TPP-14 2025").
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace period {

// The fourteen entries of the month box.
QStringList monthNames();
// The same with the fourteenth entry named "TPP-14 (THR)" (submission list,
// TPP-13/14 parameters).
QStringList monthNamesThr();

// The years a list accepts: from `min` to the current year (of the
// workstation's clock) plus `yearsAhead`.
struct YearBounds {
    int min = 2024;
    int yearsAhead = 4;
    int max() const;
};

// The current year and month (1 to 12) of the workstation's clock.
int currentYear();
int currentMonth();

// True when the text is a whole number within the bounds.
bool yearValid(const QString &text, YearBounds bounds = {});
// The year box's check before a period is read: false after the warning
// "Inputkan tahun yang valid!", with the box focused, when its text is no
// year within the bounds.
bool yearAccepted(QLineEdit *edTahun, QWidget *parent, YearBounds bounds = {});

// `periode` from a month position (0 = Januari) and the year text as typed.
QString code(int monthIndex, const QString &yearText);
// "MM-YYYY" for a period code, as grids show a period.
QString gridText(const QString &periode);

// `getPeriode()`: with a month selected, sets both fields from the boxes;
// with none, leaves them as they are.
void getPeriode(const QComboBox *cbBulan, const QLineEdit *edTahun, QString &periode, QString &namaperiode);

} // namespace period
