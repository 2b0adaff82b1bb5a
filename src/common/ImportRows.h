#pragma once
// The rows of a loaded worksheet on their way to the server: the client's
// check of how each cell was stored, and the JSON array that one import call
// carries. Row 0 of the sheet is the header row and is never sent; every data
// row travels as [file row number, text of column 1, ..., text of column C].
#include "common/ImportKinds.h"
#include "spreadsheet/Sheet.h"

#include <QByteArray>
#include <atomic>

namespace importrows {

// "1 234": a row number as the messages write it.
QString rowNumber(int n);
// "Baris 1 234, kolom NIP: " + reason
QString refusal(int fileRow, const QString &column, const QString &reason);

// The first cell that the kind's rules refuse, as a refusal text; empty when
// every cell fits. A cell holding an error value (#N/A, #DIV/0!) is refused
// in every column, named by its address and the file.
QString checkCells(const sheet::SheetData &sheet, const ImportKind &kind);

// The data rows as one JSON array; `done` counts the rows written. The
// columns in `unsent` (1-based, ImportKind::unsentColumns) travel as empty
// texts.
QByteArray toJson(const sheet::SheetData &sheet, int columns, std::atomic<int> *done = nullptr,
                  const QList<int> &unsent = {});

} // namespace importrows
