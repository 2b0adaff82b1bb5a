/*
 * Turns stored cell values into the texts SheetData holds: cell names from row and column numbers,
 * numbers in general format, date serials or calendar parts as dates and times, and number format
 * codes or built-in ids as a NumberStyle. SheetBuilder::finish passes each number with the style
 * that builtinFormatStyle or formatCodeStyle gave its cell format to serialText, which falls back
 * to numberText for anything it does not show as a date.
 */
#include "spreadsheet/Sheet.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace sheet {

QString cellName(int fileRow, int fileColumn)
{
    QString letters;
    // Bijective base 26, so there is no zero letter: column 28 gives (27 % 26) = 'B' and then c =
    // 1, which gives 'A', so "AB". A column of 0 gives no letters.
    for (int c = fileColumn; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(fileRow);
}

QString numberText(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QString();
    if (value == 0)
        return QStringLiteral("0");
    // Below 1e15 a whole number fits a long long exactly and prints without a decimal part or
    // exponent, so 3.0 gives "3".
    if (std::fabs(value) < 1e15 && value == std::floor(value))
        return QString::number(static_cast<long long>(value));
    QString s = QString::number(value, 'g', 15);
    // "1.98501012010011e+17" as a spreadsheet writes it: upper-case exponent
    return s.replace(QLatin1Char('e'), QLatin1Char('E'));
}

QString dateTimeText(int year, int month, int day, int hour, int minute, double second)
{
    const QDate d(year, month, day);
    // 59.6 seconds rounds to 60 and is held at 59 below rather than carried into the next minute.
    const int sec = static_cast<int>(std::lround(second));
    // Invalid parts, such as a month of 0, leave the date empty so that only the time shows.
    QString date = d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    // Midnight shows the date alone, and gives an empty text when the date is invalid too.
    if (hour == 0 && minute == 0 && sec == 0)
        return date;
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(hour, 2, 10, QLatin1Char('0'))
                             .arg(minute, 2, 10, QLatin1Char('0'))
                             .arg(std::min(sec, 59), 2, 10, QLatin1Char('0'));
    return date.isEmpty() ? time : date + QLatin1Char(' ') + time;
}

namespace {
QString timeText(long long seconds)
{
    // Hours do not wrap at 24; serialText passes at most 86399 seconds, which is 23:59:59.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

QString serialText(double serial, NumberStyle style, DateSystem system)
{
    // 2958465 is 9999-12-31: beyond it (and below 0) a spreadsheet shows no date
    if (style == NumberStyle::Plain || std::isnan(serial) || std::isinf(serial) || serial < 0 || serial >= 2958466)
        return numberText(serial);
    // whole seconds, so that 0.9999999 of a day does not show 23:59:59.99
    const long long totalSeconds = std::llround(serial * 86400.0);
    const long long days = totalSeconds / 86400;
    const long long secs = totalSeconds % 86400;
    // Serial 0 in Date style falls through and shows 1899-12-30.
    if (days == 0 && (secs != 0 || style == NumberStyle::Time))   // a time of day without a date
        return timeText(secs);
    QDate d;
    if (system == DateSystem::From1904)
        d = QDate(1904, 1, 1).addDays(days);
    else if (days == 0)
        d = QDate(1899, 12, 30);
    else if (days == 60)   // the day the 1900 date system counts and the calendar does not
        return secs ? QStringLiteral("1900-02-29 ") + timeText(secs) : QStringLiteral("1900-02-29");
    else
        d = QDate(1899, 12, days < 60 ? 31 : 30).addDays(days);
    const QString date = d.toString(QStringLiteral("yyyy-MM-dd"));
    return secs ? date + QLatin1Char(' ') + timeText(secs) : date;
}

NumberStyle builtinFormatStyle(int id)
{
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return NumberStyle::Time;
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return NumberStyle::Date;
    return NumberStyle::Plain;
}

NumberStyle formatCodeStyle(const QString &code)
{
    // The first section (positive numbers), without quoted texts, escaped
    // characters and bracketed parts ([Red], [$-409]) but with elapsed-time
    // brackets such as [h].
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
        } else if (c == QLatin1Char(';')) {
            break;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // The character after these is a literal, not a format letter, so it is skipped.
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = code.indexOf(QLatin1Char(']'), i);
            // An unclosed bracket ends the scan with what has been gathered so far.
            if (end < 0)
                break;
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            static const QRegularExpression elapsed(QStringLiteral("^(h+|m+|s+)$"));
            // "[h]:mm" keeps "h" and so counts as a time.
            if (elapsed.match(inner).hasMatch())
                plain += inner;
            i = end;
        } else {
            plain += c.toLower();
        }
    }
    if (plain.contains(QLatin1String("general")))
        return NumberStyle::Plain;
    // Removed so that the "m" and "a" of am/pm are not read as month letters.
    plain.remove(QLatin1String("am/pm")).remove(QLatin1String("a/p"));
    const bool date = plain.contains(QLatin1Char('y')) || plain.contains(QLatin1Char('d'))
                      || plain.contains(QLatin1String("mmm"));
    const bool time = plain.contains(QLatin1Char('h')) || plain.contains(QLatin1Char('s'));
    // "m" counts as a month only with no hour or second beside it: "h:mm" and "mm:ss" are times,
    // and "yyyy-mm-dd hh:mm" is a Date whose time serialText still shows.
    if (date || (!time && plain.contains(QLatin1Char('m'))))   // "mm-yy", or a month alone
        return NumberStyle::Date;
    return time ? NumberStyle::Time : NumberStyle::Plain;
}

} // namespace sheet
