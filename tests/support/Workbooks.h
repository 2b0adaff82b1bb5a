#pragma once
// Small workbooks made by the tests themselves: xlsx through libxlsxwriter,
// ods as a zip archive written here, legacy xls (BIFF8 in a compound file)
// written here, and the compound file of a password-protected xlsx.
//
// A row is a list of cells; a cell's QVariant type decides what is stored:
// QString = text, int / long long / double = number, QDate = date (shown as
// yyyy-mm-dd), bool = boolean, ErrorValue = an error value (ods and xls; xlsx
// writes its text), an invalid QVariant = no cell.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace fixture {

// An error value such as "#N/A", as a formula that failed leaves it.
struct ErrorValue {
    QString text;
};

using Rows = QList<QVariantList>;

// sheets: the first sheet's rows, and further sheets after it
void xlsx(const QString &path, const Rows &rows, const QList<Rows> &moreSheets = {});
void ods(const QString &path, const Rows &rows);
// password: the workbook carries the record of a protected (obfuscated) file
void xls(const QString &path, const Rows &rows, bool password = false);
// A compound file with one stream of the given name (an encrypted xlsx holds
// "EncryptedPackage").
void compoundFile(const QString &path, const QString &streamName, const QByteArray &stream);
// A zip archive of stored files (name, contents).
QByteArray zipStored(const QList<QPair<QString, QByteArray>> &files);

} // namespace fixture

Q_DECLARE_METATYPE(fixture::ErrorValue)
