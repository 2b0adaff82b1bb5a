#include "amounts/AmountFields.h"

#include "platform/Platform.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace amounts {

QLineEdit *amountBox(const QString &objectName, QWidget *parent, int maxDigits)
{
    auto *e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(objectName);
    e->setMaxLength(maxDigits);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // a pasted text with anything but digits is refused as a whole
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

QString sumText(const QList<QLineEdit *> &boxes)
{
    qint64 sum = 0;
    for (const QLineEdit *e : boxes)
        sum += e->text().trimmed().toLongLong();   // empty (or not a number) counts 0
    return QString::number(sum);
}

QString plainDigits(QString shown)
{
    return shown.remove(QLatin1Char('_')).remove(QLatin1Char('.'));
}

bool basicAndTotalGiven(QWidget *dialog, QLineEdit *basic, QLineEdit *total, QLineEdit *firstAmount)
{
    if (basic->text() == QLatin1String("0")) {
        platform().warn(QStringLiteral("Isikan dahulu nominal Basic TPP nya!"), dialog);
        basic->setFocus();
        return false;
    }
    if (total->text() == QLatin1String("0")) {
        platform().warn(QStringLiteral("Isikan dahulu nominal TPP nya (per-rekening) !"), dialog);
        firstAmount->setFocus();
        return false;
    }
    return true;
}

QPushButton *button(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

} // namespace amounts
