#pragma once
// The CSV export of a laid-out report: every page becomes a grid whose
// columns are the distinct left edges and whose lines are the distinct top
// edges of its text objects; one text object is one field.
#include "reporting/PageModel.h"

namespace reporting {

// One value as written: line breaks inside it become one blank, every other
// character below code 32 is removed; quoted when it holds "," or a double
// quote, inner double quotes doubled.
QString csvValue(const QString &text);

// The CSV text of the whole report, lines ended by CR LF.
QString csvText(const Document &d);

// Writes the CSV in Windows-1252. Writes nothing and returns false with an
// Indonesian message when a character has no Windows-1252 form or the file
// cannot be written.
bool writeCsv(const Document &d, const QString &path, QString *error);

} // namespace reporting
