#pragma once
// Reads the first worksheet of a spreadsheet file into cell texts (Sheet.h):
// xlsx and xlsm (XlsxReader.cpp), ods (OdsReader.cpp) and legacy xls
// (XlsReader.cpp), each format by a reader of this program. The kind of file
// is told from its contents, not from its name. Only the used range of the
// first worksheet is kept: the smallest block that holds every cell with a
// value.
//
// A file that cannot be read throws SheetError with a clear message: the file
// cannot be opened (missing, no right to read it, locked by another program),
// is not a spreadsheet, is damaged (the message names the cell where one cell
// is at fault), or is protected by a password.
//
// Independent of screens and of the database; safe to run on a worker thread.
#include "spreadsheet/Sheet.h"

#include <atomic>

namespace sheet {

struct ReadOptions {
    // Columns kept from the left of the used range; 0 = all of them.
    int maxColumns = 0;
    // When set, the number of rows read so far (for a progress display on
    // another thread).
    std::atomic<int> *rowsRead = nullptr;
};

SheetData readFirstSheet(const QString &path, const ReadOptions &options = {});

} // namespace sheet
