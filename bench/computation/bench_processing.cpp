// Processing of the computation engine as the user waits for it (the call
// of "Proses Cetakan", which computes, stores and returns the rows), beside
// the time of merely reading the same input rows and beside the floor of
// reading them plus writing the same result rows with one INSERT ... SELECT
// (through the administrative connection, side by side in the same fresh
// process), with the server's processor time:
//   1. one submission of 3 000 employees (April 2025, January to March
//      already processed, so the tax history is read as well), with the
//      server's statement profile of one processing, slowest first;
//   2. all submissions of a period of 10 000 employees (May 2025), with
//      April's tax history stored as an office meets May (April processed
//      before it: here March's history copied), and once with April never
//      processed (its tax figures then read from the salary alone);
//   3. submissions of 1 000 to 30 000 employees: the cost per employee.
// The demo city is loaded and processed first; every employee is then cloned
// with all of their rows (bench/support/Clones.h) to reach the sizes.
// Goals: at most 3 times the read and at most 2.5 times the floor; the
// period of 10 000 under 4 s; the cost per employee the same at every size.
#include "Bench.h"
#include "BenchDatabase.h"
#include "Clones.h"
#include "db/DataModule.h"
#include "submissions/DetailProcessing.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kMay = QStringLiteral("202505");
using bench::kBenchSubmission;

// Reads the input rows the processing joins for the given submissions
// (employees, recipients, salary, tax inputs, score, monthly inputs, amount),
// the tax history of the year's earlier months and the period's lists for
// their employees, and fetches them; returns the number of employees.
int readInputs(Connection &admin, const QString &where)
{
    const ResultSet rs = admin.run(QStringLiteral(
        "SELECT d.*, a.*, p.*, g.*, tr.*, pt.*, kn.*, sd.*, bj.* FROM pengajuan_detail d"
        " JOIN asn a ON a.nip = d.nip"
        " LEFT JOIN tpp_penerima p ON p.periode = d.periode AND p.nip = d.nip"
        " LEFT JOIN tpp_gaji g ON g.periode = d.periode AND g.nip = d.nip"
        " LEFT JOIN tpp_ter tr ON tr.periode = d.periode AND tr.nip = d.nip"
        " LEFT JOIN tpp_ptkp pt ON pt.tahun = LEFT(d.periode, 4) AND pt.nip = d.nip"
        " LEFT JOIN tpp_kinerja_nilai kn ON kn.periode = d.periode AND kn.nip = d.nip"
        " LEFT JOIN pengajuan_subdetail sd ON sd.periode = d.periode AND sd.nip = d.nip"
        " LEFT JOIN tpp_besaran_jfjp bj ON bj.periode = d.periode AND bj.unit_id = p.unit_id"
        "  AND bj.jenis_jabatan_id = p.jenis_jabatan_id AND bj.jenis_asn = p.jenis_asn AND bj.jabatan_kode = p.jabatan_kode"
        " WHERE %1").arg(where).toUtf8());
    admin.run(QStringLiteral("SELECT r.* FROM pengajuan_detail d JOIN tpp_riwayat_pajak r ON r.nip = d.nip"
                             " AND r.periode >= CONCAT(LEFT(d.periode, 4), '01') AND r.periode < d.periode WHERE %1")
                  .arg(where)
                  .toUtf8());
    QStringList lists;
    for (const char *t : {"tpp_cpnspppk80", "tpp_jf80", "tpp_korwil", "tpp_pengecualian_periodik", "tpp_plt", "tpp_kapus",
                          "tpp_cuti", "tpp_hukdis", "tpp_kinerja_pengecualian", "tpp_kinerja_potongan_atasan"})
        lists << QStringLiteral("SELECT l.nip FROM pengajuan_detail d JOIN %1 l ON l.periode = d.periode AND l.nip = d.nip WHERE %2")
                     .arg(QLatin1String(t), where);
    admin.run(lists.join(QStringLiteral(" UNION ALL ")).toUtf8());
    return rs.recordCount();
}

// The statements of one call with their times, slowest first (those above
// 1 % of the call), from the server's statement profile.
void profile(Connection &c, const QString &call)
{
    c.run("SET profiling = 1");
    c.run("SET profiling_history_size = 100");
    c.run(call.toUtf8());
    const ResultSet rs = c.run("SHOW PROFILES");
    c.run("SET profiling = 0");
    std::vector<std::pair<double, QString>> rows;
    double total = 0;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const double d = rs.value(r, QStringLiteral("Duration")).toDouble();
        total += d;
        rows.emplace_back(d, rs.value(r, QStringLiteral("Query")).simplified().left(90));
    }
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("statements of one processing (%d statements, %.3f s), slowest first:\n", rs.recordCount(), total);
    for (const auto &[d, q] : rows)
        if (d >= total / 100)
            std::printf("  %.3f s  %s\n", d, qPrintable(q));
}

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Wall and server processor time of one piece of work.
struct Timed {
    double wall = 0, server = 0;
};
template <typename F>
Timed timed(Connection &admin, F f)
{
    const double s0 = bench::serverCpuMs(admin);
    QElapsedTimer t;
    t.start();
    f();
    const double wall = ms(t);
    return {wall, bench::serverCpuMs(admin) - s0};
}

// Processes one submission as the screen does; the rows returned, or -1.
int process(const QString &id)
{
    if (!processing::processOnReportQuery(id, true, nullptr))
        return -1;
    return dm().zqRpt.result().recordCount();
}

// One submission of `employees`; with `compare`, beside its read and floor.
bool submission(const bench::Options &o, bench::Figures &f, int employees, bool compare)
{
    ScriptedPlatform pf;
    bench::Attached db(o.shared);
    bench::fillSubmission(db.admin(), employees);
    Connection &admin = db.admin();
    const QString where = QStringLiteral("d.pengajuan_id = %1").arg(kBenchSubmission);
    int read = 0, rows = 0;
    const Timed r = compare ? timed(admin, [&] { read = readInputs(admin, where); }) : Timed();
    const Timed p = timed(admin, [&] { rows = process(QString::number(kBenchSubmission)); });
    if (rows != employees || (compare && read != employees)) {
        std::fprintf(stderr, "%d rows processed, %d read, of %d employees: %s\n", rows, read, employees, qPrintable(pf.lastText()));
        return false;
    }
    const double per = 1000.0 / employees;
    f.add(QStringLiteral("processing"), p.wall, QStringLiteral("ms"));
    f.add(QStringLiteral("  its server processor time"), p.server, QStringLiteral("ms"));
    f.add(QStringLiteral("per 1 000 employees"), p.wall * per, QStringLiteral("ms"));
    f.add(QStringLiteral("  server processor time"), p.server * per, QStringLiteral("ms"));
    if (!compare)
        return true;
    admin.run("DROP TEMPORARY TABLE IF EXISTS bench_floor");
    admin.run("CREATE TEMPORARY TABLE bench_floor LIKE tpp_hasil_reguler");
    const Timed w = timed(admin, [&] {
        admin.run(QStringLiteral("INSERT INTO bench_floor SELECT * FROM tpp_hasil_reguler WHERE id_pengajuan = %1").arg(kBenchSubmission).toUtf8());
    });
    const Timed floor{r.wall + w.wall, r.server + w.server};
    std::printf("%d employees, %d rows x %d fields returned\n", rows, rows, static_cast<int>(dm().zqRpt.result().columns().size()));
    f.add(QStringLiteral("reading its inputs"), r.wall, QStringLiteral("ms"));
    f.add(QStringLiteral("floor (read + INSERT ... SELECT)"), floor.wall, QStringLiteral("ms"));
    f.add(QStringLiteral("  floor's server processor time"), floor.server, QStringLiteral("ms"));
    f.add(QStringLiteral("processing / read"), p.wall / r.wall, QStringLiteral("x"));
    f.add(QStringLiteral("processing / floor"), p.wall / floor.wall, QStringLiteral("x"));
    f.add(QStringLiteral("  by server processor time"), floor.server > 0 ? p.server / floor.server : 0, QStringLiteral("x"));
    profile(admin, QStringLiteral("CALL tpp_proses_reguler('%1', '%2')").arg(kBenchSubmission).arg(db.nip()));
    return true;
}

// April's tax history of every employee, May's previous month: stored (as
// if April was processed, March's figures copied; the rows of the
// benchmark's own April submission stay as they are) or never processed.
void storeApril(bench::Attached &db, bool stored)
{
    if (stored)
        db.sql(QStringLiteral("INSERT IGNORE INTO tpp_riwayat_pajak (nip, periode, tahun, bulan, id_pengajuan, gaji_bruto,"
                              " gaji_bruto_tpp, biaya_jabatan, iuran_pensiun, zakat, netto_gajitpp, ter_nominal, gaji_pajak,"
                              " akhir_periode, tanggal_proses)"
                              " SELECT nip, '%1', tahun, 4, id_pengajuan, gaji_bruto, gaji_bruto_tpp, biaya_jabatan, iuran_pensiun,"
                              " zakat, netto_gajitpp, ter_nominal, gaji_pajak, akhir_periode, tanggal_proses"
                              " FROM tpp_riwayat_pajak WHERE periode = '202503'")
                   .arg(bench::kBenchPeriod));
    else
        db.sql(QStringLiteral("DELETE FROM tpp_riwayat_pajak WHERE periode = '%1' AND id_pengajuan <> %2")
                   .arg(bench::kBenchPeriod)
                   .arg(kBenchSubmission));
}

// All submissions of May, one processing call each, beside the read of
// their inputs: processed for the first time (the results and the month's
// tax history of the run before deleted first), or `again` over the results
// of the run before, every row replaced in its call; with April's tax
// history stored or, `!aprilStored`, never processed.
bool period(const bench::Options &o, bench::Figures &f, bool again, bool aprilStored)
{
    ScriptedPlatform pf;
    bench::Attached db(o.shared);
    Connection &admin = db.admin();
    storeApril(db, aprilStored);
    if (!again) {
        db.sql(QStringLiteral("DELETE FROM tpp_hasil_reguler WHERE periode = '%1'").arg(kMay));
        db.sql(QStringLiteral("DELETE FROM tpp_riwayat_pajak WHERE periode = '%1'").arg(kMay));
    }
    bench::waitForRest(admin);
    const ResultSet ids = db.sql(QStringLiteral("SELECT id FROM pengajuan WHERE periode = '%1' ORDER BY id").arg(kMay));
    int read = 0, rows = 0;
    const Timed r = timed(admin, [&] { read = readInputs(admin, QStringLiteral("d.periode = '%1'").arg(kMay)); });
    bool ok = true;
    const Timed p = timed(admin, [&] {
        for (int i = 0; i < ids.recordCount() && ok; ++i) {
            const int n = process(ids.value(i, 0));
            ok = n > 0;
            rows += n;
        }
    });
    if (!ok || rows != read) {
        std::fprintf(stderr, "%d rows processed, %d read: %s\n", rows, read, qPrintable(pf.lastText()));
        return false;
    }
    std::printf("%d submissions of %d employees\n", ids.recordCount(), rows);
    f.add(QStringLiteral("processing the period"), p.wall, QStringLiteral("ms"));
    f.add(QStringLiteral("  its server processor time"), p.server, QStringLiteral("ms"));
    f.add(QStringLiteral("reading its inputs"), r.wall, QStringLiteral("ms"));
    f.add(QStringLiteral("processing / read"), p.wall / r.wall, QStringLiteral("x"));
    return true;
}

bool prepare(bench::Options &o)
{
    QElapsedTimer t;
    t.start();
    TestDatabase db(QStringLiteral("bench_computation"), true);
    const QString admin = db.nipOfLevel(QStringLiteral("administrator"));
    db.signIn(admin);
    const int largest = o.small ? 300 : 30000, periodSize = o.small ? 400 : 10000;
    bench::processedCity(db, admin, largest);
    // a period of `periodSize`: the other recipients of May are not active
    db.sql(QStringLiteral("UPDATE tpp_penerima p JOIN (SELECT nip FROM tpp_penerima WHERE periode = '%1' AND aktif = 1"
                          " ORDER BY nip LIMIT 1000000 OFFSET %2) x ON x.nip = p.nip SET p.aktif = 0 WHERE p.periode = '%1';"
                          "CALL pengajuan_generateData('%1', '%3')")
               .arg(kMay)
               .arg(periodSize)
               .arg(admin));
    std::printf("prepared in %.0f s\n", t.elapsed() / 1000.0);
    o.shared = bench::shareDatabase(db, admin);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    bench::Benchmark b(QStringLiteral("Processing of submissions (compute, store, return the rows)"));
    b.prepare(prepare);
    const int one = small ? 300 : 3000;
    b.step(QStringLiteral("one submission of 3 000 employees, beside its read and its floor"),
           [one](const bench::Options &o, bench::Figures &f) { return submission(o, f, one, true); })
        .goal(QStringLiteral("processing / read"), 3, QStringLiteral("at most 3x"))
        .goal(QStringLiteral("processing / floor"), 2.5, QStringLiteral("at most 2.5x"));
    b.step(QStringLiteral("a period of 10 000 employees, every submission, processed for the first time"),
           [](const bench::Options &o, bench::Figures &f) { return period(o, f, false, true); })
        .goal(QStringLiteral("processing the period"), 4000);
    b.step(QStringLiteral("the same period processed again (every result replaced)"),
           [](const bench::Options &o, bench::Figures &f) { return period(o, f, true, true); })
        .goal(QStringLiteral("processing the period"), 4000);
    b.step(QStringLiteral("the same period processed for the first time, its previous month never processed"),
           [](const bench::Options &o, bench::Figures &f) { return period(o, f, false, false); });
    const std::vector<int> sizes = small ? std::vector<int>{100, 300} : std::vector<int>{1000, 3000, 10000, 30000};
    for (int n : sizes)
        b.step(QStringLiteral("cost per employee: one submission of %1").arg(n),
               [n](const bench::Options &o, bench::Figures &f) { return submission(o, f, n, false); });
    return b.run(argc, argv);
}
