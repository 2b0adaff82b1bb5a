#pragma once
// Internal to the reader (SheetReader.h): one reader per format, each over
// the file's bytes already in memory, and the messages they share. Each
// throws SheetError with a message that names the file and, where one cell
// is at fault, the cell.
#include "spreadsheet/SheetReader.h"

namespace sheet {

class ZipArchive;
class CompoundFile;

// xlsx and xlsm: the package's workbook, shared strings, cell formats and
// first worksheet.
SheetData readXlsx(const ZipArchive &zip, const QString &shownName, const ReadOptions &options);
// ods: the first table of content.xml.
SheetData readOds(const ZipArchive &zip, const QString &shownName, const ReadOptions &options);
// xls: the BIFF8 (and BIFF5/7) records of the workbook stream.
SheetData readXls(const CompoundFile &file, const QString &shownName, const ReadOptions &options);

// An ISO 8601 date, date-time or time ("2025-03-31", "2025-03-31T08:30:00",
// "08:30:00") as a cell text; empty when it does not read.
QString isoDateText(QStringView value);

// The reader's messages, for a file shown by its name.
QString notSpreadsheetText(const QString &name);
QString damagedText(const QString &name, const QString &detail);
QString passwordText(const QString &name);
QString noWorksheetText(const QString &name);

} // namespace sheet
