#pragma once
// What the amount editors share: boxes for whole rupiah amounts and their
// total.
#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace amounts {

// A box for a whole rupiah amount (the number box of inputs::wholeNumber):
// at most maxDigits digits, right-aligned, initially "0".
QLineEdit *amountBox(const QString &objectName, QWidget *parent, int maxDigits = 8);

// The sum of the boxes' whole-number values as plain digits; an empty box
// counts 0 and blanks around a value are ignored.
QString sumText(const QList<QLineEdit *> &boxes);

// An amount as the lists show it ("1.500.000") back to plain digits: every
// "_" and "." removed.
QString plainDigits(QString shown);

// The checks of "Simpan" on the amounts: an empty amount box first shows
// "0", as it is stored (the editor's total follows its boxes); then a basic
// or a total of 0 is refused with a warning and the focus on the basic or on
// the first per-account amount. An empty form is refused like one of zeros.
bool basicAndTotalGiven(QWidget *dialog, QLineEdit *basic, const QList<QLineEdit *> &perAccount, QLineEdit *total);

// A push button of the amount screens (Enter belongs to the boxes).
QPushButton *button(const QString &objectName, const QString &caption, QWidget *parent);

} // namespace amounts
