#include "spreadsheet/Sheet.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace sheet {

QString numberText(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QString();
    if (value == 0)
        return QStringLiteral("0");
    if (std::fabs(value) < 1e15 && value == std::floor(value))
        return QString::number(static_cast<long long>(value));
    QString s = QString::number(value, 'g', 15);
    // "1.98501012010011e+17" as a spreadsheet writes it: upper-case exponent
    return s.replace(QLatin1Char('e'), QLatin1Char('E'));
}

QString dateTimeText(int year, int month, int day, int hour, int minute, double second)
{
    const QDate d(year, month, day);
    const int sec = static_cast<int>(std::lround(second));
    QString date = d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    if (hour == 0 && minute == 0 && sec == 0)
        return date;
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(hour, 2, 10, QLatin1Char('0'))
                             .arg(minute, 2, 10, QLatin1Char('0'))
                             .arg(std::min(sec, 59), 2, 10, QLatin1Char('0'));
    return date.isEmpty() ? time : date + QLatin1Char(' ') + time;
}

QString serialDateText(double serial, int originYear, int originMonth, int originDay)
{
    if (std::isnan(serial) || std::isinf(serial) || serial < 0 || serial > 2958466)
        return numberText(serial);
    // whole seconds, so that 0.9999999 of a day does not show 23:59:59.99
    const long long totalSeconds = std::llround(serial * 86400.0);
    const long long days = totalSeconds / 86400;
    const int secs = static_cast<int>(totalSeconds % 86400);
    if (days == 0 && secs != 0)   // a time of day without a date
        return dateTimeText(0, 0, 0, secs / 3600, secs / 60 % 60, secs % 60);
    const QDate d = QDate(originYear, originMonth, originDay).addDays(days);
    return dateTimeText(d.year(), d.month(), d.day(), secs / 3600, secs / 60 % 60, secs % 60);
}

bool isBuiltinDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

bool isDateFormatCode(const QString &code)
{
    // Drop quoted texts, escaped characters and bracketed parts ([Red],
    // [$-409]) except elapsed-time brackets such as [h].
    QString plain;
    bool quoted = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = code.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                break;
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            static const QRegularExpression elapsed(QStringLiteral("^(h+|m+|s+)$"));
            if (elapsed.match(inner).hasMatch())
                plain += inner;
            i = end;
        } else {
            plain += c.toLower();
        }
    }
    if (plain.contains(QLatin1String("general")))
        return false;
    for (const QChar c : std::as_const(plain))
        if (c == QLatin1Char('y') || c == QLatin1Char('m') || c == QLatin1Char('d') || c == QLatin1Char('h')
            || c == QLatin1Char('s'))
            return true;
    return false;
}

} // namespace sheet
