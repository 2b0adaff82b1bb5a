#pragma once
// Internal to the reader: xlsx and ods through liborcus, xls through FreeXL.
#include "spreadsheet/SheetReader.h"

#include <string_view>

namespace sheet {

enum class OrcusFormat { Xlsx, Ods };

// Reads the first worksheet of the file's bytes; hadSheet tells whether the
// workbook has a worksheet at all. Throws whatever the library throws.
SheetData readOrcus(OrcusFormat format, std::string_view bytes, const ReadOptions &options, bool &hadSheet);

// The reader's messages, for a file shown by its name.
QString notSpreadsheetText(const QString &name);
QString damagedText(const QString &name, const QString &detail);
QString passwordText(const QString &name);
QString noWorksheetText(const QString &name);

// Reads the first worksheet of a BIFF file; throws SheetError.
SheetData readXls(const QString &path, const QString &shownName, const ReadOptions &options);

} // namespace sheet
