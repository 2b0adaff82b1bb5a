#include "spreadsheet/SheetReader.h"

#include "spreadsheet/OrcusSheet.h"

#include <QFile>
#include <QFileInfo>

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>

namespace sheet {

QString notSpreadsheetText(const QString &name)
{
    return QStringLiteral("File ini bukan file spreadsheet yang bisa dibaca (xlsx, xls atau ods):\r%1").arg(name);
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

namespace {

// An encrypted xlsx is a compound file holding the streams "EncryptionInfo"
// and "EncryptedPackage" instead of a zip archive.
bool isEncryptedPackage(const QByteArray &bytes)
{
    const QString name = QStringLiteral("EncryptedPackage");
    QByteArray utf16;
    for (const QChar c : name) {
        utf16.append(static_cast<char>(c.unicode() & 0xff));
        utf16.append('\0');
    }
    return bytes.contains(utf16);
}

} // namespace

SheetData readFirstSheet(const QString &path, const ReadOptions &options)
{
    const QString file = path.trimmed();
    const QString name = QFileInfo(file).fileName();
    QFile f(file);
    if (!QFileInfo::exists(file))
        throw SheetError(QStringLiteral("File tidak ditemukan:\r%1").arg(file));
    if (QFileInfo(file).isDir() || !f.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("File tidak dapat dibuka:\r%1\r\r%2\r\rJika file sedang dibuka di program lain "
                                        "(misalnya Excel), tutup dulu file tersebut lalu coba lagi.")
                             .arg(file, QFileInfo(file).isDir() ? QStringLiteral("Yang dipilih adalah folder.") : f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw SheetError(QStringLiteral("File tidak dapat dibaca sampai selesai:\r%1\r\r%2\r\rJika file sedang dibuka di "
                                        "program lain (misalnya Excel), tutup dulu file tersebut lalu coba lagi.")
                             .arg(file, f.errorString()));
    f.close();

    const auto *u = reinterpret_cast<const unsigned char *>(bytes.constData());
    const size_t n = static_cast<size_t>(bytes.size());
    if (bytes.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))) {
        if (isEncryptedPackage(bytes))
            throw SheetError(passwordText(name));
        return readXls(file, name, options);
    }
    if (!bytes.startsWith(QByteArrayLiteral("PK\x03\x04")))
        throw SheetError(notSpreadsheetText(name));

    // A zip archive ends with its directory; without it the file was cut off.
    if (bytes.lastIndexOf(QByteArrayLiteral("PK\x05\x06")) < 0)
        throw SheetError(damagedText(name, QStringLiteral("arsip zip tidak utuh (file terpotong)")));
    OrcusFormat format;
    try {
        if (orcus::orcus_xlsx::detect(u, n))
            format = OrcusFormat::Xlsx;
        else if (orcus::orcus_ods::detect(u, n))
            format = OrcusFormat::Ods;
        else
            throw SheetError(notSpreadsheetText(name));
    } catch (const SheetError &) {
        throw;
    } catch (const std::exception &) {
        throw SheetError(damagedText(name, QStringLiteral("arsip zip tidak utuh")));
    }
    bool hadSheet = false;
    SheetData data;
    try {
        data = readOrcus(format, std::string_view(bytes.constData(), n), options, hadSheet);
    } catch (const SheetError &) {
        throw;
    } catch (const std::exception &e) {
        throw SheetError(damagedText(name, QString::fromUtf8(e.what())));
    }
    if (!hadSheet)
        throw SheetError(noWorksheetText(name));
    return data;
}

} // namespace sheet
