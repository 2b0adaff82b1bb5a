#pragma once
// Small input behaviours the entry dialogs share: number boxes, digit boxes
// (an NIP), and Enter in a box running the dialog's action.
#include <QList>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace inputs {

// Number boxes: every numeric field of the program behaves alike.
// - The normal editing keys work: selection, Backspace, Delete, Ctrl+A,
//   Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z.
// - A key or a paste that would not leave a number of the box's kind
//   changes nothing; a text is never cut short to fit.
// - A decimal comma is taken as the program's decimal point "." the moment
//   it is typed or pasted, so the box always shows the text that is sent.
// - Blanks are dropped; in a whole-number box a pasted amount written with
//   thousands separators ("2.500.000", "2,500,000") becomes its digits.
//
// A whole number of at most maxDigits digits (amounts, counts).
void wholeNumber(QLineEdit *box, int maxDigits);
// A number with at most `digits` digits before and `decimals` after the
// decimal point (percentages, scores).
void decimalNumber(QLineEdit *box, int digits, int decimals);
// An NIP-like box: digits only, at most maxLength of them.
void digitsOnly(QLineEdit *box, int maxLength);

// True when the box holds no number or a number equal to zero ("", "0",
// "000", "0.00"): the refusals that refuse 0 refuse an empty box alike.
bool isZeroOrEmpty(const QLineEdit *box);
// Every empty box of the list shows "0" (what an empty amount is stored as).
void zeroWhenEmpty(const QList<QLineEdit *> &boxes);

// Enter (either key) in the widget runs the action instead of anything else.
void onEnter(QWidget *widget, std::function<void()> action);
// A push button that Enter in the dialog's boxes never presses.
QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption);

} // namespace inputs
