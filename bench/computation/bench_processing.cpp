// Processing time of the computation engine against the time of merely
// reading the same input rows:
//   1. one submission of 3 000 employees (April 2025, with January to March
//      already processed, so the tax history is read as well);
//   2. all submissions of a period of 10 000 employees (May 2025).
// The demo city is loaded and processed first; employees are cloned (NIP with
// another first digit) to reach the sizes. After the first case, the
// statements of one processing are listed with their times (the server's
// statement profile), slowest first: where the time goes.
// Targets: one submission of 3 000 in under 1 s and at most 3 times its
// read; the whole period of 10 000 in under 4 s.
// Run through scripts/test.sh's settings: TPP_TEST_SETTINGS=<settings> ./bench_processing
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

namespace {

QTextStream out(stdout);

// Clones `count` recipients of period p (with salary, TER, PTKP, score,
// special amount and monthly inputs) under NIPs whose first digit is `digit`.
void cloneEmployees(TestDatabase &db, const QString &p, QChar digit, int count)
{
    if (count <= 0)
        return;
    const QString d(digit);
    db.sql(QStringLiteral(
               "DROP TABLE IF EXISTS bench_src;"
               "CREATE TABLE bench_src (nip CHAR(18) PRIMARY KEY, baru CHAR(18)) ENGINE=InnoDB;"
               "INSERT INTO bench_src SELECT nip, CONCAT('%2', SUBSTRING(nip, 2)) FROM tpp_penerima"
               " WHERE periode = '%1' AND LEFT(nip, 1) IN ('1', '2') ORDER BY nip LIMIT %3;"
               "INSERT IGNORE INTO asn (nip, nama, gelar_depan, gelar_belakang, jenis_asn, jenis_kelamin, induk_id, unit_id)"
               " SELECT s.baru, a.nama, a.gelar_depan, a.gelar_belakang, a.jenis_asn, a.jenis_kelamin, a.induk_id, a.unit_id"
               " FROM bench_src s JOIN asn a ON a.nip = s.nip;"
               "INSERT INTO tpp_penerima (periode, nip, jenis_asn, status_cpns, induk_id, unit_id, jabatan_kode, jenis_jabatan_id,"
               " nama_jabatan, kelas_jabatan, kelas_khusus, eselon, golru, tmt_kerja, norek, aktif)"
               " SELECT p.periode, s.baru, p.jenis_asn, p.status_cpns, p.induk_id, p.unit_id, p.jabatan_kode, p.jenis_jabatan_id,"
               " p.nama_jabatan, p.kelas_jabatan, p.kelas_khusus, p.eselon, p.golru, p.tmt_kerja, p.norek, p.aktif"
               " FROM bench_src s JOIN tpp_penerima p ON p.nip = s.nip AND p.periode = '%1';"
               "INSERT INTO tpp_gaji (tglgaji, nip, nmsatker, nama, kdpangkat, gapok, jistri, janak, tjistri, tjanak, tjeselon,"
               " tjfungsi, tjumum, tjberas, tjkk, tjkm, tbulat, kotor, tjaskes, ppajak, bersih, paskes, piwp, iuran_pensiun, zakat)"
               " SELECT g.tglgaji, s.baru, g.nmsatker, g.nama, g.kdpangkat, g.gapok, g.jistri, g.janak, g.tjistri, g.tjanak,"
               " g.tjeselon, g.tjfungsi, g.tjumum, g.tjberas, g.tjkk, g.tjkm, g.tbulat, g.kotor, g.tjaskes, g.ppajak, g.bersih,"
               " g.paskes, g.piwp, g.iuran_pensiun, g.zakat FROM bench_src s JOIN tpp_gaji g ON g.nip = s.nip AND g.periode = '%1';"
               "INSERT INTO tpp_ter (periode, nip, akhir_periode) SELECT t.periode, s.baru, t.akhir_periode"
               " FROM bench_src s JOIN tpp_ter t ON t.nip = s.nip AND t.periode = '%1';"
               "INSERT IGNORE INTO tpp_ptkp (tahun, nip, k, t) SELECT k.tahun, s.baru, k.k, k.t"
               " FROM bench_src s JOIN tpp_ptkp k ON k.nip = s.nip AND k.tahun = LEFT('%1', 4);"
               "INSERT INTO tpp_kinerja_nilai (periode, nip, nilai) SELECT n.periode, s.baru, n.nilai"
               " FROM bench_src s JOIN tpp_kinerja_nilai n ON n.nip = s.nip AND n.periode = '%1';"
               // the special amounts of excepted classes are per employee: the clones have theirs
               "INSERT INTO tpp_besaran_khusus (periode, nip, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan,"
               " tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan, tpp_total, keterangan)"
               " SELECT k.periode, s.baru, k.tpp_basic, k.tpp_bk, k.tpp_pk, k.tpp_kk, k.tpp_kp, k.tpp_bk_tambahan, k.tpp_pk_tambahan,"
               " k.tpp_kk_tambahan, k.tpp_kp_tambahan, k.tpp_total, k.keterangan"
               " FROM bench_src s JOIN tpp_besaran_khusus k ON k.nip = s.nip AND k.periode = '%1';"
               "INSERT INTO pengajuan_subdetail (periode, nip, tl1, tl2, tl3, tl4, psw1, psw2, psw3, psw4, tmk, jasa_medis, zakat)"
               " SELECT x.periode, s.baru, x.tl1, x.tl2, x.tl3, x.tl4, x.psw1, x.psw2, x.psw3, x.psw4, x.tmk, x.jasa_medis, x.zakat"
               " FROM bench_src s JOIN pengajuan_subdetail x ON x.nip = s.nip AND x.periode = '%1';"
               "DROP TABLE bench_src")
               .arg(p, d).arg(count));
}

// Reads the input rows the processing joins for the given submissions
// (employees, recipients, salary, tax inputs, score, monthly inputs, amount)
// and fetches them; returns the row count.
int readInputs(TestDatabase &db, const QString &where)
{
    const ResultSet rs = db.admin().run(QStringLiteral(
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
    return rs.recordCount();
}

// The statements of one call with their times, slowest first (those above
// 1 % of the call), from the server's statement profile.
void profile(TestDatabase &db, const QString &call)
{
    Connection &c = db.admin();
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
    out << "   statements of one processing (" << rs.recordCount() << " statements, " << total << " s), slowest first:\n";
    for (const auto &[d, q] : rows)
        if (d >= total / 100)
            out << "     " << QString::number(d, 'f', 3) << " s  " << q << "\n";
    out.flush();
}

template <typename F>
double bestOf(int runs, F f)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QElapsedTimer t;
    t.start();
    TestDatabase db(QStringLiteral("bench_computation"), true);
    const QString admin = db.nipOfLevel(QStringLiteral("administrator"));
    db.signIn(admin);   // the public procedures act for the session's user
    out << "demo city loaded in " << t.elapsed() / 1000.0 << " s\n";
    t.restart();
    db.sql(QStringLiteral("CALL tpp_demo_proses('%1')").arg(admin));
    const int demoRows = db.sql(QStringLiteral("SELECT COUNT(*) FROM tpp_hasil_reguler")).value(0, 0).toInt()
                         + db.sql(QStringLiteral("SELECT COUNT(*) FROM tpp_hasil_1314")).value(0, 0).toInt();
    out << "demo processing (2025-01..03 and TPP-13, " << demoRows << " employee results): " << t.elapsed() / 1000.0 << " s\n";
    out.flush();

    // 1. One submission of 3 000 employees in April.
    const QString april = QStringLiteral("202504");
    const int have = db.sql(QStringLiteral("SELECT COUNT(*) FROM tpp_penerima WHERE periode = '%1' AND aktif = 1").arg(april)).value(0, 0).toInt();
    cloneEmployees(db, april, QLatin1Char('9'), 3000 - have);
    db.sql(QStringLiteral("INSERT INTO pengajuan (id, periode, induk_id, keterangan) SELECT 900000, '%1', MIN(id), 'bench' FROM unit_induk;"
                          "INSERT INTO pengajuan_detail (pengajuan_id, periode, nip) SELECT 900000, periode, nip FROM tpp_penerima"
                          " WHERE periode = '%1' AND aktif = 1 ORDER BY nip LIMIT 3000").arg(april));
    const int n1 = db.sql(QStringLiteral("SELECT COUNT(*) FROM pengajuan_detail WHERE pengajuan_id = 900000")).value(0, 0).toInt();
    int rows = 0;
    const double read1 = bestOf(3, [&] { rows = readInputs(db, QStringLiteral("d.pengajuan_id = 900000")); });
    ResultSet processed;
    const double proc1 = bestOf(3, [&] {
        processed = db.admin().run(QStringLiteral("CALL tpp_process_reguler_ter('900000', '%1')").arg(admin).toUtf8());
    });
    const double store1 = bestOf(3, [&] {
        db.admin().run(QStringLiteral("CALL tpp_proses_reguler('900000', '%1')").arg(admin).toUtf8());
    });
    out << "\n1. one submission of " << n1 << " employees (April, tax history of 3 months):\n"
        << "   reading its input rows (" << rows << " rows):     " << read1 << " s\n"
        << "   processing it (store + " << processed.recordCount() << " rows x " << processed.columns().size()
        << " fields returned): " << proc1 << " s\n"
        << "   computing and storing only (no rows returned): " << store1 << " s\n"
        << "   ratio processing / reading: " << proc1 / read1 << " (computing and storing only: " << store1 / read1 << ")\n";
    out.flush();
    profile(db, QStringLiteral("CALL tpp_proses_reguler('900000', '%1')").arg(admin));

    // 2. All submissions of a period of 10 000 employees (May).
    const QString may = QStringLiteral("202505");
    int now = db.sql(QStringLiteral("SELECT COUNT(*) FROM tpp_penerima WHERE periode = '%1'").arg(may)).value(0, 0).toInt();
    for (QChar digit : {QLatin1Char('9'), QLatin1Char('8'), QLatin1Char('7')}) {
        cloneEmployees(db, may, digit, std::min(10000 - now, now));
        now = db.sql(QStringLiteral("SELECT COUNT(*) FROM tpp_penerima WHERE periode = '%1'").arg(may)).value(0, 0).toInt();
        if (now >= 10000)
            break;
    }
    db.sql(QStringLiteral("CALL pengajuan_generateData('%1', '%2')").arg(may, admin));
    const ResultSet ids = db.sql(QStringLiteral("SELECT id FROM pengajuan WHERE periode = '%1' ORDER BY id").arg(may));
    const int n2 = db.sql(QStringLiteral("SELECT COUNT(*) FROM pengajuan_detail WHERE periode = '%1'").arg(may)).value(0, 0).toInt();
    const double read2 = bestOf(3, [&] { rows = readInputs(db, QStringLiteral("d.periode = '%1'").arg(may)); });
    const double proc2 = bestOf(2, [&] {
        for (int i = 0; i < ids.recordCount(); ++i)
            db.admin().run(QStringLiteral("CALL tpp_process_reguler_ter('%1', '%2')").arg(ids.value(i, 0), admin).toUtf8());
    });
    const double store2 = bestOf(2, [&] {
        for (int i = 0; i < ids.recordCount(); ++i)
            db.admin().run(QStringLiteral("CALL tpp_proses_reguler('%1', '%2')").arg(ids.value(i, 0), admin).toUtf8());
    });
    out << "\n2. all " << ids.recordCount() << " submissions of a period of " << n2 << " employees (May):\n"
        << "   reading their input rows (" << rows << " rows): " << read2 << " s\n"
        << "   processing them one call each:        " << proc2 << " s\n"
        << "   computing and storing only:           " << store2 << " s\n"
        << "   ratio processing / reading: " << proc2 / read2 << " (computing and storing only: " << store2 / read2 << ")\n";
    out.flush();
    return 0;
}
