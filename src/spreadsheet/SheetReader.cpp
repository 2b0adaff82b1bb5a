/*
 * Opens the file at a path, reads all of its bytes and picks a reader by their first bytes and the
 * package's entries. A compound file goes to readXls unless it holds encryption streams; a zip
 * with content types or package relations goes to readXlsx, and one that isOdsPackage accepts goes
 * to readOds. Every failure leaves as SheetError, and a ZipError raised inside becomes a
 * damaged-file message. It also defines the Indonesian messages the readers share, with "\r"
 * between lines, and isoDateText.
 */
#include "spreadsheet/SheetReader.h"

#include "spreadsheet/Compound.h"
#include "spreadsheet/Readers.h"
#include "spreadsheet/Zip.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace sheet {

QString notSpreadsheetText(const QString &name)
{
    return QStringLiteral("File ini bukan file spreadsheet yang bisa dibaca (xlsx, xlsm, xls atau ods):\r%1").arg(name);
}

QString damagedText(const QString &name, const QString &detail)
{
    return QStringLiteral("File spreadsheet rusak dan tidak dapat dibaca:\r%1\r\rInfo : %2").arg(name, detail);
}

QString passwordText(const QString &name)
{
    return QStringLiteral("File spreadsheet dilindungi kata sandi:\r%1\r\r"
                          "Buka file di program spreadsheet, hapus kata sandinya, simpan, lalu import lagi.")
        .arg(name);
}

QString noWorksheetText(const QString &name)
{
    return QStringLiteral("File spreadsheet tidak memiliki lembar kerja:\r%1").arg(name);
}

QString isoDateText(QStringView value)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:(\d{4})-(\d{2})-(\d{2}))?(?:T?(\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?(?:Z|[+-]\d{2}:?\d{2})?$)"));
    const QRegularExpressionMatch m = re.match(value.trimmed().toString());
    // An empty text matches the pattern, so one of the two parts is required.
    if (!m.hasMatch() || (m.capturedLength(1) == 0 && m.capturedLength(4) == 0))
        return {};
    const int h = m.captured(4).toInt(), mi = m.captured(5).toInt();
    const double fraction = m.capturedLength(7) ? (QStringLiteral("0.") + m.captured(7)).toDouble() : 0;
    // "08:30:59.7" rounds to 60 seconds and is held at 59.
    const int sec = std::min(59, static_cast<int>(std::lround(m.captured(6).toInt() + fraction)));
    if (h > 23 || mi > 59)
        return {};
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(h, 2, 10, QLatin1Char('0'))
                             .arg(mi, 2, 10, QLatin1Char('0'))
                             .arg(sec, 2, 10, QLatin1Char('0'));
    // A time alone, midnight included, gives "hh:mm:ss".
    if (m.capturedLength(1) == 0)
        return time;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return {};
    const QString date = d.toString(QStringLiteral("yyyy-MM-dd"));
    // A date-time at midnight shows the date alone.
    return (h || mi || sec) ? date + QLatin1Char(' ') + time : date;
}

namespace {

bool isOdsPackage(const ZipArchive &zip)
{
    const QByteArray mime = zip.read(QStringLiteral("mimetype")).trimmed();
    if (mime.startsWith("application/vnd.oasis.opendocument.spreadsheet"))
        return true;
    // without a mimetype entry: a package whose content is a spreadsheet
    return mime.isEmpty() && zip.read(QStringLiteral("content.xml")).contains("office:spreadsheet");
}

} // namespace

SheetData readFirstSheet(const QString &path, const ReadOptions &options)
{
    // The path is trimmed; name is the file name without its folder, used in the messages.
    const QString file = path.trimmed();
    const QString name = QFileInfo(file).fileName();
    QFile f(file);
    // Checked before opening, so a missing file gets its own message; a folder or a failed open
    // gets the reason after it.
    if (!QFileInfo::exists(file))
        throw SheetError(QStringLiteral("File tidak ditemukan:\r%1").arg(file));
    if (QFileInfo(file).isDir() || !f.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("File tidak dapat dibuka:\r%1\r\r%2\r\rJika file sedang dibuka di program lain "
                                        "(misalnya Excel), tutup dulu file tersebut lalu coba lagi.")
                             .arg(file, QFileInfo(file).isDir() ? QStringLiteral("Yang dipilih adalah folder.") : f.errorString()));
    const QByteArray bytes = f.readAll();
    // A read can fail after it has started, which leaves the bytes incomplete.
    if (f.error() != QFileDevice::NoError)
        throw SheetError(QStringLiteral("File tidak dapat dibaca sampai selesai:\r%1\r\r%2\r\rJika file sedang dibuka di "
                                        "program lain (misalnya Excel), tutup dulu file tersebut lalu coba lagi.")
                             .arg(file, f.errorString()));
    f.close();

    try {
        if (bytes.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))) {
            const CompoundFile cf(bytes);
            // an encrypted xlsx is a compound file with the encrypted package in it
            for (const QString &s : cf.streams())
                if (s.compare(QLatin1String("EncryptedPackage"), Qt::CaseInsensitive) == 0
                    || s.compare(QLatin1String("EncryptionInfo"), Qt::CaseInsensitive) == 0)
                    throw SheetError(passwordText(name));
            SheetData d = readXls(cf, name, options);
            d.setFileName(name);
            return d;
        }
        // Anything else must begin like a zip package for ZipArchive to read it.
        if (!bytes.startsWith(QByteArrayLiteral("PK\x03\x04")) && !bytes.startsWith(QByteArrayLiteral("PK\x05\x06")))
            throw SheetError(notSpreadsheetText(name));
        const ZipArchive zip(bytes);
        SheetData d;
        // Either entry is enough to try xlsx, and it is tried before ods.
        if (zip.contains(QStringLiteral("[Content_Types].xml")) || zip.contains(QStringLiteral("_rels/.rels")))
            d = readXlsx(zip, name, options);
        else if (isOdsPackage(zip))
            d = readOds(zip, name, options);
        else
            throw SheetError(notSpreadsheetText(name));
        d.setFileName(name);
        return d;
    } catch (const ZipError &e) {
        // A SheetError thrown inside passes through unchanged; only a ZipError, from the archive
        // or a reader, is turned into the damaged-file message.
        throw SheetError(damagedText(name, e.detail()));
    }
}

} // namespace sheet
