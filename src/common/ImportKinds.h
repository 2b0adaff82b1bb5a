#pragma once
// The table of import kinds: everything that differs between the twelve
// spreadsheet imports, one row of data per kind (ImportKinds.cpp). The import
// dialog (ImportDialog.h) and the screens read it; adding a kind is adding a
// row here and its import procedure on the server.
//
// What travels: one call per import, the kind's call text with
//     :var_periode or :var_tahun   the key of the rows replaced (the calling
//                                  screen's period, or its year box for PTKP)
//     :var_data                    all data rows as one JSON array (ImportRows.h)
//     :var_nip_admin               the acting user
// and, for the job-class amounts, :var_jenis_jabatan and :var_jenis_asn.
#include <QList>
#include <QString>
#include <QStringList>

// What a file column must hold, checked in the client because only the client
// knows how the spreadsheet stored a cell (text or number). The server checks
// the values themselves.
enum class CellRule : char {
    Any = '-',     // not checked here
    Nip = 'n',     // a text cell: a NIP stored as a number has lost its last digits
    Text = 't',    // a text cell, not a number
    Number = 'd',  // a number (a text cell must read as a number)
};

enum class ImportDialogFile { Master, Taspen };   // `odImportMaster` or `od1`

struct ImportKind {
    QString pemanggil;          // the kind, as the calling screen names it
    int columns = 0;            // C: file columns read and sent
    QStringList headers;        // grid header texts, file column 1 first
    QString rules;              // one CellRule character per file column
    int fixedColumns = 1;
    QList<int> hiddenColumns;   // grid columns (1-based, as the file's) of width 0
    int dialogWidth = 0;        // 0: the calling screen's size
    ImportDialogFile fileDialog = ImportDialogFile::Master;
    bool warnEmpty = false;     // warns "Tidak ada data yang bisa diimport!" before showing
    bool countBox = true;       // "Total data akan diproses : n" before sending
    QString call;               // call text of the import procedure
    QString keyParam;           // "var_periode" or "var_tahun"
    QString jenisJabatan;       // job-class kinds: filter of the replaced rows
    QString jenisAsn;
    QString successText;
    // file columns (1-based) sent as empty texts: the names (and class or
    // remark) beside the codes, there for the file's reader, which no check
    // reads and no row stores (the kind's import on the server leaves them
    // out of its rows too)
    QList<int> unsentColumns;

    CellRule rule(int column) const
    {
        return column < rules.size() ? static_cast<CellRule>(rules[column].toLatin1()) : CellRule::Any;
    }
};

const QList<ImportKind> &importKinds();
// The kind named by `pemanggil`; nullptr for a name not in the table.
const ImportKind *importKind(const QString &pemanggil);
