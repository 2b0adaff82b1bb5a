#pragma once
// Internal to the reader: xlsx and ods through liborcus, xls through FreeXL.
#include "spreadsheet/SheetReader.h"

#include <QHash>

#include <string_view>
#include <vector>

namespace orcus {
class zip_archive;
}

namespace sheet {

enum class OrcusFormat { Xlsx, Ods };

// Reads the first worksheet of the file's bytes; hadSheet tells whether the
// workbook has a worksheet at all. Throws whatever the library throws. An
// xlsx file goes to scanXlsx first and to the library when the scanner
// gives up.
SheetData readOrcus(OrcusFormat format, std::string_view bytes, const ReadOptions &options, bool &hadSheet);
// The same through the library alone.
SheetData readWithOrcus(OrcusFormat format, std::string_view bytes, const ReadOptions &options, bool &hadSheet);

// The first worksheet of an xlsx file read by the scanner of our own (its
// cell table only); false when the file holds anything the scanner leaves to
// readOrcus.
bool scanXlsx(std::string_view bytes, const ReadOptions &options, SheetData &out);

// Parts of an xlsx package: an entry's bytes (empty when missing), and the
// path of the workbook's first worksheet.
QByteArray zipEntry(orcus::zip_archive &zip, const char *name);
QByteArray firstSheetPath(orcus::zip_archive &zip);

// Whether cell format xf shows a date: its number format (a code of the
// workbook's own, else a built-in format id).
bool xfIsDate(const QHash<size_t, QString> &codes, const std::vector<size_t> &xfNumFmt, unsigned xf);

// The reader's messages, for a file shown by its name.
QString notSpreadsheetText(const QString &name);
QString damagedText(const QString &name, const QString &detail);
QString passwordText(const QString &name);
QString noWorksheetText(const QString &name);

// Reads the first worksheet of a BIFF file; throws SheetError.
SheetData readXls(const QString &path, const QString &shownName, const ReadOptions &options);

} // namespace sheet
