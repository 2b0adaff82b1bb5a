// Importing a payroll export of 12 000 rows (26 columns, the twenty salary
// fields among others, in the payroll's own order) through the salary import
// dialog: reading the file into the preview, then mapping, checking, sending
// and storing every row; then the same month imported again (every row
// replaces a stored one), each in a fresh process, with the peak memory of
// the client; the goal for reading, checking and storing is under 2 s.
#include "Bench.h"
#include "BenchDatabase.h"
#include "admin/SalaryImport.h"
#include "admin/SalaryScreen.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"
#include "support/Workbooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int kRows = 12000;   // fewer on a small run
const QString kAdmin = QStringLiteral("198001012005011004");

// the payroll's columns: the twenty fields and six more, not in the
// statement's order
const QStringList kHeader = {"kdsatker", "nmsatker", "nip", "nama", "tglgaji", "kdpangkat", "npwp", "gapok", "jistri",
                             "janak", "tjistri", "tjanak", "tjeselon", "tjfungsi", "tjumum", "tjberas", "tjkk", "tjkm",
                             "tbulat", "kotor", "potpfk10", "tjaskes", "ppajak", "bersih", "norek", "kdbank"};

fixture::Rows payroll(int variant)
{
    fixture::Rows rows;
    QVariantList head;
    for (const QString &h : kHeader)
        head << h;
    rows << head;
    static const char *ranks[] = {"2A", "2C", "3A", "3B", "3C", "3D", "4A", "4B", "7", "9"};
    for (int i = 0; i < kRows; ++i) {
        const qint64 gapok = 2200000 + (i % 97) * 31000 + variant * 1000;
        const qint64 tjistri = i % 3 ? gapok / 10 : 0;
        const qint64 tjanak = (i % 4) * gapok / 50;
        const qint64 kotor = gapok + tjistri + tjanak + 185000 + 289680;
        rows << QVariantList{QStringLiteral("1.%1").arg(i % 40), QStringLiteral("Dinas Nomor %1 Kota Lorindah").arg(i % 40),
                             QStringLiteral("19%1").arg(7000000000000000LL + i * 7919LL, 16, 10, QLatin1Char('0')),
                             QStringLiteral("Pegawai %1 %2").arg(i).arg(i % 11 ? QStringLiteral("Santoso") : QStringLiteral("D'Ayu")),
                             QStringLiteral("3/1/2025"), QString::fromLatin1(ranks[i % 10]), QStringLiteral("3275%1").arg(i, 11, 10, QLatin1Char('0')),
                             gapok, i % 3 ? 1 : 0, i % 4, tjistri, tjanak, 0, 0, 185000, 289680,
                             (gapok * 24 + 5000) / 10000, (gapok * 72 + 5000) / 10000, i % 100, kotor, gapok / 10,
                             gapok / 100, (kotor / 100) * 2, kotor - gapok / 10 - gapok / 100 - (kotor / 100) * 2,
                             QStringLiteral("1010%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("BSM")};
    }
    return rows;
}

double ms(const QElapsedTimer &t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// One import through the dialog: the file read into the preview (load), then
// mapped, checked, sent and stored (import).
bool importOnce(TfmGaji &screen, const QString &file, bench::Figures *f)
{
    TfmGaji_Import d(&screen);
    QElapsedTimer t;
    t.start();
    if (!d.load(file))
        return false;
    const double load = ms(t);
    d.chkPernyataan->setChecked(true);
    t.restart();
    if (!d.importData())
        return false;
    const double import = ms(t);
    if (f) {
        f->add(QStringLiteral("load (read, preview, map)"), load, QStringLiteral("ms"));
        f->add(QStringLiteral("import (check, send, store)"), import, QStringLiteral("ms"));
        f->add(QStringLiteral("total"), load + import, QStringLiteral("ms"));
    }
    return true;
}

// An import of the first file into an empty month, or (`again`) of the
// corrected file over it.
bool measure(const bench::Options &o, bench::Figures &f, bool again)
{
    ScriptedPlatform pf;
    bench::Attached db(o.shared);
    const QString first = db.value(0), second = db.value(1);
    const int rows = db.value(2).toInt();
    db.sql(QStringLiteral("DELETE FROM tpp_gaji"));
    bench::waitForRest(db.admin());
    TfmGaji screen;
    screen.resize(1400, 900);
    const bool ok = (!again || importOnce(screen, first, nullptr)) && importOnce(screen, again ? second : first, &f);
    const ResultSet stored = db.sql(QStringLiteral("SELECT COUNT(*), SUM(gapok) FROM tpp_gaji WHERE periode = '202503'"));
    for (const ShownMessage &m : pf.shown)
        if (m.kind == MsgKind::Error || m.kind == MsgKind::Warning)
            std::fprintf(stderr, "refused: %s\n", qPrintable(m.text));
    if (!ok || stored.value(0, 0).toInt() != rows) {
        std::fprintf(stderr, "%s rows stored of %d\n", qPrintable(stored.value(0, 0)), rows);
        return false;
    }
    std::printf("%s rows stored, gapok sum %s\n", qPrintable(stored.value(0, 0)), qPrintable(stored.value(0, 1)));
    f.add(QStringLiteral("peak memory of the client"), bench::peakMb(), QStringLiteral("MB"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::Benchmark b(QStringLiteral("Import of a payroll export of 12 000 rows x 26 columns"));
    b.prepare([&dir](bench::Options &o) {
        if (o.small)
            kRows = 300;
        TestDatabase db(QStringLiteral("bench_salary"));
        db.sql(QStringLiteral("INSERT INTO unit_induk (id, kode, nama_opd) VALUES (1, '1', 'Badan Keuangan');"
                              "INSERT INTO asn (nip, nama, induk_id) VALUES ('%1', 'Admin Gaji', 1);"
                              "INSERT INTO users (nip, level_access, induk_id) VALUES ('%1', 'admin_gaji', 1)").arg(kAdmin));
        const QString first = dir.filePath(QStringLiteral("gaji_maret.xlsx"));
        const QString second = dir.filePath(QStringLiteral("gaji_maret_koreksi.xlsx"));
        fixture::xlsx(first, payroll(0));
        fixture::xlsx(second, payroll(1));
        std::printf("%d rows, %.1f MB xlsx\n", kRows, QFileInfo(first).size() / 1048576.0);
        o.shared = bench::shareDatabase(db, kAdmin, {first, second, QString::number(kRows)});
        return true;
    });
    b.step(QStringLiteral("first import into an empty month"), [](const bench::Options &o, bench::Figures &f) {
         return measure(o, f, false);
     }).goal(QStringLiteral("total"), 2000);
    b.step(QStringLiteral("the month imported again (every row replaced)"), [](const bench::Options &o, bench::Figures &f) {
         return measure(o, f, true);
     }).goal(QStringLiteral("total"), 2000);
    return b.run(argc, argv);
}
