#include "common/Inputs.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QValidator>

namespace inputs {

namespace {

class KeyFilter : public QObject {
public:
    KeyFilter(QObject *parent, std::function<bool(QKeyEvent *)> swallow) : QObject(parent), m_swallow(std::move(swallow)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && m_swallow(static_cast<QKeyEvent *>(e)))
            return true;
        return QObject::eventFilter(o, e);
    }

private:
    std::function<bool(QKeyEvent *)> m_swallow;
};

void addFilter(QWidget *w, std::function<bool(QKeyEvent *)> swallow)
{
    w->installEventFilter(new KeyFilter(w, std::move(swallow)));
}

// The text of a number box after every edit. The box undoes an edit the
// validator calls Invalid, and takes the text as the validator rewrote it.
class NumberValidator : public QValidator {
public:
    NumberValidator(int digits, int decimals, QObject *parent)
        : QValidator(parent), m_decimals(decimals),
          m_shape(decimals > 0 ? QStringLiteral("^[0-9]{0,%1}(\\.[0-9]{0,%2})?$").arg(digits).arg(decimals)
                               : QStringLiteral("^[0-9]{0,%1}$").arg(digits))
    {
    }

    State validate(QString &input, int &pos) const override
    {
        static const QRegularExpression blanks(QStringLiteral("\\s"));
        QString t = input;
        const int before = static_cast<int>(t.left(pos).remove(blanks).size());
        t.remove(blanks);
        int cursor = before;
        if (m_decimals > 0) {
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        } else {
            // an amount pasted with its thousands separators
            static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}([.,][0-9]{3})+$"));
            if (grouped.match(t).hasMatch()) {
                cursor -= static_cast<int>(t.left(cursor).count(QLatin1Char('.')) + t.left(cursor).count(QLatin1Char(',')));
                t.remove(QLatin1Char('.')).remove(QLatin1Char(','));
            }
        }
        if (!m_shape.match(t).hasMatch())
            return Invalid;
        input = t;
        pos = std::min(cursor, static_cast<int>(t.size()));
        if (t.isEmpty() || t == QLatin1String(".") || t.endsWith(QLatin1Char('.')))
            return Intermediate;
        return Acceptable;
    }

private:
    int m_decimals;
    QRegularExpression m_shape;
};

void numberBox(QLineEdit *box, int digits, int decimals)
{
    // room for a pasted text with separators and blanks: the validator, not
    // the length, decides
    box->setMaxLength(4 * (digits + decimals) + 8);
    box->setValidator(new NumberValidator(digits, decimals, box));
}

} // namespace

void wholeNumber(QLineEdit *box, int maxDigits) { numberBox(box, maxDigits, 0); }

void decimalNumber(QLineEdit *box, int digits, int decimals) { numberBox(box, digits, decimals); }

void digitsOnly(QLineEdit *box, int maxLength)
{
    box->setMaxLength(maxLength);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
}

bool isZeroOrEmpty(const QLineEdit *box)
{
    const QString t = box->text().trimmed();
    for (QChar c : t)
        if (c != QLatin1Char('0') && c != QLatin1Char('.') && c != QLatin1Char(','))
            return false;
    return true;
}

void zeroWhenEmpty(const QList<QLineEdit *> &boxes)
{
    for (QLineEdit *e : boxes)
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
}

void onEnter(QWidget *widget, std::function<void()> action)
{
    addFilter(widget, [action = std::move(action)](QKeyEvent *k) {
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        action();
        return true;
    });
}

QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

} // namespace inputs
