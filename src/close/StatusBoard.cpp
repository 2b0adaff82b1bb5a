/*
 * Turns the server's board result into BoardRow values, sums them into BoardTotals and fills a
 * DataGrid. The columns are one static table of header, cell formatter and optional total
 * formatter, so the headers, the row cells and the totals row stay aligned by index; a column
 * added to the table shows up in all three. fill puts two columns in front of the table's: a
 * hidden key column and a running number.
 */
#include "close/StatusBoard.h"

#include "common/DataGrid.h"
#include "db/Formats.h"

#include <functional>

namespace board {

namespace {

// One column of the board: its header and how a row and the totals show it.
struct Column {
    // Header text; headers converts it from UTF-8.
    const char *header;
    std::function<QString(const BoardRow &)> cell;
    // An empty function means the totals row shows an empty cell in this column.
    std::function<QString(const BoardTotals &)> total;
};

QString count(int n) { return QString::number(n); }

const QList<Column> &columns()
{
    // Built once, on first use. The order here is the grid's column order after the key and "No."
    // columns.
    static const QList<Column> c = {
        {"Kode", [](const BoardRow &r) { return r.kode; }, {}},
        {"Nama Unit Induk", [](const BoardRow &r) { return r.namaOpd; },
         [](const BoardTotals &t) { return QStringLiteral("JUMLAH (%1 unit)").arg(t.units); }},
        {"Status", [](const BoardRow &r) { return r.status; }, {}},
        {"Pengajuan", [](const BoardRow &r) { return r.dibuat; },
         [](const BoardTotals &t) { return count(t.submissions); }},
        {"Penerima Aktif", [](const BoardRow &r) { return count(r.penerima); },
         [](const BoardTotals &t) { return count(t.penerima); }},
        {"Jumlah ASN", [](const BoardRow &r) { return count(r.asn); }, [](const BoardTotals &t) { return count(t.asn); }},
        {"Diproses", [](const BoardRow &r) { return r.diprosesPada; },
         [](const BoardTotals &t) { return QStringLiteral("%1 unit").arg(t.processed); }},
        {"Dikunci", [](const BoardRow &r) { return r.dikunci ? QStringLiteral("Ya") : QStringLiteral("-"); },
         [](const BoardTotals &t) { return count(t.locked); }},
        {"Dicetak", [](const BoardRow &r) { return r.dicetakPada; },
         [](const BoardTotals &t) { return QStringLiteral("%1 unit").arg(t.printed); }},
        {"TPP", [](const BoardRow &r) { return amount(r.tpp); }, [](const BoardTotals &t) { return amount(t.tpp); }},
        {"PPh 21", [](const BoardRow &r) { return amount(r.pph21); }, [](const BoardTotals &t) { return amount(t.pph21); }},
        {"Kurang Potong", [](const BoardRow &r) { return amount(r.kurangPotong); },
         [](const BoardTotals &t) { return amount(t.kurangPotong); }},
        {"BPJS 1 %", [](const BoardRow &r) { return amount(r.bpjs); }, [](const BoardTotals &t) { return amount(t.bpjs); }},
        {"Dibayar", [](const BoardRow &r) { return amount(r.dibayar); }, [](const BoardTotals &t) { return amount(t.dibayar); }},
        {"Diproses Oleh", [](const BoardRow &r) {
             // Empty when no processor NIP is stored; otherwise "name (NIP)".
             return r.diprosesOleh.isEmpty() ? QString() : r.diprosesOlehNama + QStringLiteral(" (") + r.diprosesOleh + QLatin1Char(')');
         }, {}},
    };
    return c;
}

// Reads the field's text and converts it with toLongLong, so a value that is not a number becomes
// 0.
qint64 money(const ResultSet &rs, int r, const char *field) { return rs.value(r, QLatin1String(field)).toLongLong(); }

} // namespace

QList<BoardRow> rows(const ResultSet &rs)
{
    QList<BoardRow> out;
    out.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
        BoardRow b;
        b.indukId = rs.value(r, QStringLiteral("induk_id"));
        b.kode = rs.value(r, QStringLiteral("kode"));
        b.namaOpd = rs.value(r, QStringLiteral("nama_opd"));
        b.idPengajuan = rs.value(r, QStringLiteral("id_pengajuan"));
        b.dibuat = rs.value(r, QStringLiteral("dibuat"));
        b.diprosesPada = rs.value(r, QStringLiteral("diproses_pada"));
        b.diprosesOleh = rs.value(r, QStringLiteral("diproses_oleh"));
        b.diprosesOlehNama = rs.value(r, QStringLiteral("diproses_oleh_nama"));
        b.dicetakPada = rs.value(r, QStringLiteral("dicetak_pada"));
        b.status = rs.value(r, QStringLiteral("status"));
        // Only the exact text "Ya" counts as locked; any other value, empty included, is false.
        b.dikunci = rs.value(r, QStringLiteral("dikunci")) == QLatin1String("Ya");
        b.penerima = rs.intField(QStringLiteral("jumlah_penerima"), r);
        b.asn = rs.intField(QStringLiteral("jumlah_asn"), r);
        b.diproses = rs.intField(QStringLiteral("jumlah_diproses"), r);
        b.tpp = money(rs, r, "tpp");
        b.pph21 = money(rs, r, "pph21");
        b.kurangPotong = money(rs, r, "kurang_potong");
        b.bpjs = money(rs, r, "bpjs");
        b.dibayar = money(rs, r, "dibayar");
        out << b;
    }
    return out;
}

BoardTotals totals(const QList<BoardRow> &rows)
{
    BoardTotals t;
    for (const BoardRow &r : rows) {
        // Every row counts as a unit, whether or not it has a submission.
        ++t.units;
        t.submissions += r.hasSubmission() ? 1 : 0;
        t.processed += r.processed() ? 1 : 0;
        // Counts rows by their status text "Dicetak", not by whether dicetakPada is filled.
        t.printed += r.status == QLatin1String("Dicetak") ? 1 : 0;
        t.locked += r.dikunci ? 1 : 0;
        t.penerima += r.penerima;
        t.asn += r.asn;
        t.diproses += r.diproses;
        t.tpp += r.tpp;
        t.pph21 += r.pph21;
        t.kurangPotong += r.kurangPotong;
        t.bpjs += r.bpjs;
        t.dibayar += r.dibayar;
    }
    return t;
}

// The number is turned into digits first and formats::amount groups them, e.g. 1234567 gives
// "1.234.567".
QString amount(qint64 value) { return formats::amount(QString::number(value)); }

QStringList headers()
{
    QStringList h;
    for (const Column &c : columns())
        h << QString::fromUtf8(c.header);
    return h;
}

void fill(DataGrid *grid, const QList<BoardRow> &rows)
{
    const QList<Column> &cols = columns();
    // An empty header for the key column, then "No.", then the table's headers; this must match
    // the two leading cells of every row.
    QStringList head{QString(), QStringLiteral("No.")};
    head << headers();
    std::vector<QStringList> cells;
    cells.reserve(static_cast<size_t>(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r) {
        // The parent unit's key goes in column 0, then a running number that starts at 1.
        QStringList line{rows[r].indukId, QString::number(r + 1)};
        for (const Column &c : cols)
            line << c.cell(rows[r]);
        cells.push_back(std::move(line));
    }
    const BoardTotals t = totals(rows);
    // The totals row leaves the key and "No." cells blank.
    QStringList last{QString(), QString()};
    for (const Column &c : cols)
        last << (c.total ? c.total(t) : QString());
    cells.push_back(std::move(last));
    grid->gridModel()->reset(static_cast<int>(head.size()), head, std::move(cells), 4);
    // A width of 0 hides the key column; it stays in the model for looking rows up, while every
    // other column is auto-sized.
    grid->setColumnWidth(0, 0);
    for (int c = 1; c < head.size(); ++c)
        grid->autoSizeCol(c);
}

} // namespace board
