// Opening the detail of a submission of 2 000 employees, the first opening
// in a fresh process for each sort order: the list call on the server, the
// grid fill with column sizing, and the whole "Tampilkan Data" of the screen
// (both, with the officials labels). The goal for the whole opening is under
// 1 s.
#include "Bench.h"
#include "BenchDatabase.h"
#include "common/DataGrid.h"
#include "db/Call.h"
#include "db/Session.h"
#include "submissions/SubmissionDetail.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Must match the NIP of the single users row that loadSubmission inserts; it is passed to
// shareDatabase as the login the children use.
const QString kAdmin = QStringLiteral("198001012005010001");

// Fills one parent unit with 40 units and `employees` employees, all in submission 1 for period
// 202503. The recursion limit is raised so the counting query can reach `employees`. The
// employee's number decides its job: employee 8 gets a NIP ending in 0008, and 8 % 4 = 0 makes it
// PU, "pelaksana", class 5, in unit 101 + 8 % 40 = 109. Even numbers get a subdetail row and every
// 50th a hukdis row. ANALYZE refreshes the statistics after the bulk inserts.
void loadSubmission(TestDatabase &db, int employees)
{
    db.sql(QStringLiteral(R"SQL(SET SESSION max_recursive_iterations = 10000;
INSERT INTO unit_induk (id, kode, nama_opd) VALUES (1, 'DIK', 'Dinas Pendidikan dan Kebudayaan');
INSERT INTO unit (id, induk_id, kode, nama_unit)
WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 40)
SELECT 100 + i, 1, CONCAT('DIK-', i), CONCAT('Sekolah Dasar Negeri ', i, ' Kecamatan Lorindah Timur') FROM n;
INSERT INTO jabatan (kode, nama_jabatan, jenis_jabatan_id, kelas_jabatan) VALUES
    ('GURU', 'Guru Ahli Pertama Kelas Rendah', 'fungsional', 8), ('PU', 'Pengadministrasi Perkantoran', 'pelaksana', 5);
INSERT INTO asn (nip, nama, gelar_depan, gelar_belakang, induk_id, unit_id)
WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < %1)
SELECT CONCAT('19800101200501', LPAD(i, 4, '0')), CONCAT('Pegawai Nomor ', i, ' Santoso Wibowo'),
       IF(i % 5 = 0, 'Drs.', ''), IF(i % 3 = 0, 'S.Pd., M.Pd.', ''), 1, 101 + i % 40 FROM n;
INSERT INTO users (nip, level_access, induk_id) VALUES ('198001012005010001', 'super_admin', NULL);
INSERT INTO tpp_penerima (periode, nip, jenis_asn, induk_id, unit_id, jabatan_kode, jenis_jabatan_id, nama_jabatan, kelas_jabatan)
SELECT '202503', nip, 'PNS', 1, unit_id, IF(CAST(RIGHT(nip, 4) AS UNSIGNED) % 4 = 0, 'PU', 'GURU'),
       IF(CAST(RIGHT(nip, 4) AS UNSIGNED) % 4 = 0, 'pelaksana', 'fungsional'),
       IF(CAST(RIGHT(nip, 4) AS UNSIGNED) % 4 = 0, 'Pengadministrasi Perkantoran', 'Guru Ahli Pertama Kelas Rendah'),
       IF(CAST(RIGHT(nip, 4) AS UNSIGNED) % 4 = 0, 5, 8) FROM asn;
INSERT INTO tpp_besaran_jfjp (periode, unit_id, jenis_jabatan_id, jenis_asn, jabatan_kode, tpp_bk, tpp_total)
SELECT '202503', id, 'fungsional', 'pns', 'GURU', 3100000, 3100000 FROM unit;
INSERT INTO tpp_besaran_jfjp (periode, unit_id, jenis_jabatan_id, jenis_asn, jabatan_kode, tpp_bk, tpp_total)
SELECT '202503', id, 'pelaksana', 'pns', 'PU', 2300000, 2300000 FROM unit;
INSERT INTO pengajuan (id, periode, induk_id, keterangan) VALUES (1, '202503', 1, 'Pengajuan TPP Maret');
INSERT INTO pengajuan_detail (pengajuan_id, periode, nip) SELECT 1, '202503', nip FROM asn;
INSERT INTO pengajuan_subdetail (periode, nip, tl1, psw2, tmk, jasa_medis, zakat)
SELECT '202503', nip, CAST(RIGHT(nip, 1) AS UNSIGNED), 1, 0, 250000, 0 FROM asn WHERE CAST(RIGHT(nip, 4) AS UNSIGNED) % 2 = 0;
INSERT INTO tpp_hukdis (periode, nip, jenis_hukdis) SELECT '202503', nip, 'ringan' FROM asn WHERE CAST(RIGHT(nip, 4) AS UNSIGNED) % 50 = 0;
INSERT INTO pengajuan_pejabat (pengajuan_id, pa_nip, pa_jabatan, bendahara_nip, bendahara_jabatan)
VALUES (1, '197001012000011001', 'Kepala Dinas Pendidikan dan Kebudayaan', '197501012000012002', 'Bendahara Pengeluaran');
ANALYZE TABLE pengajuan_detail, tpp_penerima, pengajuan_subdetail;
)SQL").arg(employees));
}

// The first opening in this process, sorted by `sort`.
bool open(const bench::Options &o, bench::Figures &f, int sort)
{
    // Collects the messages the screen would show. Any message at all counts as a failed opening
    // below.
    ScriptedPlatform pf;
    bench::Attached db(o.shared);
    // The employee count that the preparing process passed on. The grid's row count must equal it.
    const int employees = db.value(0).toInt();
    TfPengajuanTPPDetail detail;
    detail.resize(1600, 900);
    detail.setSubmission({QStringLiteral("1"), QStringLiteral("202503"), QStringLiteral("03-2025"),
                          QStringLiteral("Dinas Pendidikan dan Kebudayaan"), true});
    // The sort index picks the list call's ordering and, through headersFor and fieldsFor, the
    // grid's columns.
    detail.cbSorting->setCurrentIndex(sort);
    QElapsedTimer t;
    t.start();
    detail.tampilkanData();
    // Events queued by the fill are handled inside the measured time, so the figure covers what
    // the user waits for.
    QApplication::processEvents();
    const double whole = t.nsecsElapsed() / 1e6;
    if (!pf.shown.isEmpty() || detail.sgData->dataRowCount() != employees) {
        std::fprintf(stderr, "%d rows of %d, message \"%s\"\n", detail.sgData->dataRowCount(), employees, qPrintable(pf.lastText()));
        return false;
    }
    // the two parts again, on their own
    t.restart();
    // The second list call in this process, so it is timed apart from the first opening, not cold.
    const auto rs = call::open(QStringLiteral("Call `pengajuan_detail_tampildata`(:var_id, :var_sort)"),
                               {{QStringLiteral("var_id"), QStringLiteral("1")}, {QStringLiteral("var_sort"), QString::number(sort)}});
    const double callMs = t.nsecsElapsed() / 1e6;
    if (!rs)
        return false;
    DataGrid grid;
    grid.resize(1500, 700);
    t.restart();
    // A separate grid gets the same rows and columns as the screen, which times the fill on its
    // own.
    grid.fill(*rs, QStringLiteral("id"), TfPengajuanTPPDetail::headersFor(sort), TfPengajuanTPPDetail::fieldsFor(sort));
    const double fillMs = t.nsecsElapsed() / 1e6;
    // This name must match the goal set in main exactly. Otherwise runStep fails the step for a
    // missing figure.
    f.add(QStringLiteral("whole \"Tampilkan Data\""), whole, QStringLiteral("ms"));
    f.add(QStringLiteral("list call (again)"), callMs, QStringLiteral("ms"));
    f.add(QStringLiteral("grid fill (again)"), fillMs, QStringLiteral("ms"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Benchmark b(QStringLiteral("Detail of a submission of 2 000 employees, first opening"));
    b.prepare([](bench::Options &o) {
        // A small run uses 300 employees so every benchmark can be checked quickly.
        const int employees = o.small ? 300 : 2000;
        TestDatabase db(QStringLiteral("bench_detail"));
        loadSubmission(db, employees);
        o.shared = bench::shareDatabase(db, kAdmin, {QString::number(employees)});
        return true;
    });
    // Each sort order is its own step, so each one gets its own fresh processes and a true first
    // opening.
    for (int sort = 0; sort < 3; ++sort)
        b.step(QStringLiteral("sort order %1").arg(sort), [sort](const bench::Options &o, bench::Figures &f) { return open(o, f, sort); })
            .goal(QStringLiteral("whole \"Tampilkan Data\""), 1000);
    return b.run(argc, argv);
}
