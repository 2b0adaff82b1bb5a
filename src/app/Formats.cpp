/*
 * Implements the program-wide number and date conversions on top of the toolkit's locale and
 * string functions.
 */
#include "app/Formats.h"

#include <QLocale>

namespace formats {

void apply()
{
    const QLocale sys = QLocale::system();
    // A workstation with another decimal separator gets US English as a whole, not just its
    // separator.
    if (sys.decimalPoint() == QLatin1String("."))
        QLocale::setDefault(sys);
    else
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

QString number(double v, int decimals)
{
    return decimals < 0 ? QString::number(v, 'g', 15) : QString::number(v, 'f', decimals);
}

double toNumber(const QString &text, bool *ok)
{
    return text.trimmed().toDouble(ok);   // QString::toDouble is locale-independent: "." only
}

QString shortDate(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QDate fromShortDate(const QString &text) { return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")); }

} // namespace formats
