#include "db/Formats.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace formats {

void apply()
{
    const QLocale sys = QLocale::system();
    if (sys.decimalPoint() == QLatin1String("."))
        QLocale::setDefault(sys);
    else
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

double numberOf(const QString &value, bool *ok)
{
    bool good = false;
    const double d = QLocale::c().toDouble(value.trimmed(), &good);
    good = good && std::isfinite(d);
    if (ok)
        *ok = good;
    return good ? d : 0.0;
}

QString thousands(const QString &value, const QString &separator)
{
    bool ok = false;
    const double d = numberOf(value, &ok);
    if (!ok)
        return value;
    const double rounded = std::round(d);   // half away from zero
    QString digits = QString::number(std::fabs(rounded), 'f', 0);
    for (auto i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, separator);
    return rounded < 0 ? QLatin1Char('-') + digits : digits;
}

QString amount(const QString &value)
{
    static const QRegularExpression grouped(QStringLiteral("^\\s*-?[0-9]{1,3}(\\.[0-9]{3})+\\s*$"));
    if (grouped.match(value).hasMatch())
        return value;
    return thousands(value, thousandsSeparator());
}

} // namespace formats
