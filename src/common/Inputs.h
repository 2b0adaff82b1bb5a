#pragma once
// Small input behaviours the entry dialogs share: boxes that take digits
// only, key filters that let only some typed characters through, and Enter
// in a box running the dialog's action.
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace inputs {

// At most maxLength characters, digits only (an NIP box: 18).
void digitsOnly(QLineEdit *box, int maxLength);
// Typed characters outside `allowed` are swallowed; backspace passes only
// when `backspace` is true. Keys that type nothing (Delete, arrows) and
// changes by program always pass.
void allowTyped(QLineEdit *box, const QString &allowed, bool backspace);
// Enter (either key) in the widget runs the action instead of anything else.
void onEnter(QWidget *widget, std::function<void()> action);
// A push button that Enter in the dialog's boxes never presses.
QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption);

} // namespace inputs
