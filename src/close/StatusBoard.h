#pragma once
// The status board of a period: one row per parent unit (the server's
// `tutup_papan`), its columns described as data, and the totals row at the
// bottom. The board is also what the long runs work through: the units with
// a submission to process, the units with a stored result to print.
#include "db/ResultSet.h"

#include <QList>
#include <QString>

class DataGrid;

struct BoardRow {
    QString indukId;
    QString kode;
    QString namaOpd;
    QString idPengajuan;        // empty: no submission in the period
    QString dibuat;             // "Generate", "Manual", "-"
    QString diprosesPada;       // time of the stored result, empty when none
    QString diprosesOleh;       // NIP
    QString diprosesOlehNama;
    QString dicetakPada;
    QString status;
    bool dikunci = false;
    int penerima = 0;           // active recipients of the period
    int asn = 0;                // employees in the submission
    int diproses = 0;           // rows of the stored result
    qint64 tpp = 0;
    qint64 pph21 = 0;
    qint64 kurangPotong = 0;
    qint64 bpjs = 0;
    qint64 dibayar = 0;

    bool hasSubmission() const { return !idPengajuan.isEmpty(); }
    bool processed() const { return diproses > 0; }
};

struct BoardTotals {
    int units = 0;
    int submissions = 0;
    int processed = 0;
    int printed = 0;
    int locked = 0;
    int penerima = 0;
    int asn = 0;
    int diproses = 0;
    qint64 tpp = 0;
    qint64 pph21 = 0;
    qint64 kurangPotong = 0;
    qint64 bpjs = 0;
    qint64 dibayar = 0;
};

namespace board {

// The rows of a `tutup_papan` result, in its order.
QList<BoardRow> rows(const ResultSet &rs);
BoardTotals totals(const QList<BoardRow> &rows);

// An amount as the board shows it: whole rupiah with the Indonesian
// thousands separator ("1.234.567", as every list of the program).
QString amount(qint64 value);

// Fills the grid: column 0 the parent unit's key, "No.", the board's
// columns, and a last row "JUMLAH" with the totals.
void fill(DataGrid *grid, const QList<BoardRow> &rows);
// The grid's headers, after the key column (tests, the xlsx of the board).
QStringList headers();

} // namespace board
