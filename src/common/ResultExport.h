#pragma once
// The spreadsheet export of a server result (the main window's spreadsheet
// export): the save dialog with the proposed name, one call, the result
// written to an xlsx file as the server shaped it (field names as titles),
// "Data berhasil di Export!". A failure of the call or of the writing shows
// "Terjadi kesalahan sistem!\r\rInfo : " and the message.
#include "db/Database.h"

class QWidget;

enum class ExportOutcome { Cancelled, Done, Failed, Empty };

// proposedName: the file name before ".xlsx" (a time stamp already added).
// emptyText: when given, a result without rows writes no file and shows
// this warning instead (ExportOutcome::Empty); without it such a result is
// written as a header row alone.
ExportOutcome exportResult(QWidget *parent, const QString &proposedName, const QString &callText, const Params &params,
                           const QStringList &textFields = {}, const QString &emptyText = {});

// "yyyyMMdd hhmmss" of now, as the proposed names end.
QString exportTimeStamp();
