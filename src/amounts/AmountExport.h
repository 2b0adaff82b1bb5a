#pragma once
// The spreadsheet export of the amount screens: the save dialog with the
// proposed name, one call, its result set written as an xlsx workbook (a
// header row of the column names, one row per record).
#include "db/Database.h"

class QWidget;

namespace amounts {

// proposedName: the name before the time stamp, e.g. "Export Besaran
// Struktural - Periode 202503"; " - yyyymmdd hhnnss" is added. Shows
// "Data berhasil di Export!", or "Terjadi kesalahan sistem!\r\rInfo : " and
// the message. False when cancelled or failed.
bool exportToFile(QWidget *screen, const QString &proposedName, const QString &callText, const Params &params);

} // namespace amounts
