#pragma once
// "Cetak & Ekspor Semua": the attachment of every processed unit of the
// period written to PDF, one file per unit in the chosen folder, named by
// period, unit code and unit ("TPP 202504 - 1.02 - DINAS KESEHATAN -
// Lampiran.pdf"), plus one file holding every unit's attachment, and the
// bank transfer list of the whole period as CSV (months 01 to 12; the
// attachment of TPP-13/14 has no bank list, as on the submission's screen).
// The stored results are read again (nothing is computed) and laid out one
// unit at a time; the PDFs are written on writer threads of their own while
// the run goes on with the next unit. Each written attachment is recorded
// for the status board; a failure in one unit is recorded and the run goes
// on. Every file is written under a temporary name and moved into place only
// when complete.
#include "close/StatusBoard.h"

#include <QSet>
#include <QString>
#include <QStringList>

class StepRun;

struct PrintSummary {
    QString folder;
    QStringList unitFiles;      // file names (in the folder), in the board's order
    QString combinedFile;
    QString bankFile;
    int employees = 0;
    int pages = 0;
    QStringList failures;       // "<unit>: <reason>"
    int planned = 0;
    int done = 0;
    bool cancelled = false;

    QString text(const QString &namaperiode) const;
};

namespace printall {

// File names, made safe for every file system (no \ / : * ? " < > | or
// control characters, no blank or dot at the end, the unit's part at most
// 100 characters) and unique within one run regardless of case (`taken`).
QString unitFileName(const QString &periode, const QString &kode, const QString &namaOpd, QSet<QString> *taken);
QString combinedFileName(const QString &periode);
QString bankFileName(const QString &periode);

// The units a print works through: those with a stored result.
QList<BoardRow> candidates(const QList<BoardRow> &board);

// The whole run in the progress window; `folder` must exist. Templates are
// read from `templateDir` (the folder "report" beside the program unless a
// test says otherwise).
// `combinedName` is the file name of the combined attachment (the name the
// user chose in the save dialog).
PrintSummary run(StepRun &progress, const QList<BoardRow> &units, const QString &periode, const QString &folder,
                 const QString &combinedName, const QString &templateDir);

// The folder "report" beside the program.
QString defaultTemplateDir();

// The period's bank list template (in the folder "report").
inline constexpr const char *kBankPeriode = "tpp_bank_periode.json";

} // namespace printall
