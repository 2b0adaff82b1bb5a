#include "amounts/AmountFields.h"

#include "common/Inputs.h"
#include "platform/Platform.h"

#include <QLineEdit>
#include <QPushButton>

namespace amounts {

QLineEdit *amountBox(const QString &objectName, QWidget *parent, int maxDigits)
{
    auto *e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(objectName);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inputs::wholeNumber(e, maxDigits);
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

bool basicAndTotalGiven(QWidget *dialog, QLineEdit *basic, const QList<QLineEdit *> &perAccount, QLineEdit *total)
{
    inputs::zeroWhenEmpty(QList<QLineEdit *>{basic} + perAccount);
    if (inputs::isZeroOrEmpty(basic)) {
        platform().warn(QStringLiteral("Isikan dahulu nominal Basic TPP nya!"), dialog);
        basic->setFocus();
        return false;
    }
    if (inputs::isZeroOrEmpty(total)) {
        platform().warn(QStringLiteral("Isikan dahulu nominal TPP nya (per-rekening) !"), dialog);
        perAccount.first()->setFocus();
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
