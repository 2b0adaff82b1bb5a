#pragma once
// Writes a table to an xlsx workbook of one worksheet through libxlsxwriter:
// a bold header row that stays in view (frozen), one row per record, column
// widths fitted to the widest text. Columns marked numeric get number cells
// (a text that is no plain number stays a text cell); all others get text
// cells, so NIPs and codes keep their digits and leading zeros.
//
// The file is written beside the target under a temporary name and moved
// into place only when complete: a failure leaves an existing file as it was.
// A failure throws SheetError with a clear message (for example when the file
// is open in another program).
#include "spreadsheet/Sheet.h"

#include <QStringList>
#include <QVector>
#include <functional>

class ResultSet;

namespace sheet {

struct SheetTable {
    QStringList headers;
    QVector<bool> numeric;                          // per column; missing = text
    int rowCount = 0;
    std::function<QString(int row, int column)> cell;
};

void writeXlsx(const QString &path, const SheetTable &table, const QString &sheetName = QStringLiteral("Sheet1"));

// A result set as the server shaped it: every field a column in the order of
// the result, the field names as titles. Fields of a numeric server type are
// written as numbers, except the fields named in textFields (codes).
void writeXlsx(const QString &path, const ResultSet &rs, const QStringList &textFields = {});

} // namespace sheet
