#pragma once
// The small city of the submission tests, with what the amount tables need
// besides: an amount administrator, a formation of functional and executor
// posts (one of them vacant), a PPPK recipient, an excepted job class and its
// holder, and a processed submission of February 2025.
#include "amounts/AmountEditor.h"
#include "amounts/AmountTableScreen.h"
#include "common/ImportDialog.h"
#include "submissions/test_list_fixture.h"
#include "support/Modal.h"
#include "support/ScriptedPlatform.h"

#include <functional>
#include <memory>

namespace fixture {

inline const QString kBesaran = QStringLiteral("198001012005011006");    // admin_besaran
inline const QString kKhusus = QStringLiteral("199001012015011007");     // holds the excepted class K1
inline const QString kProcessed = QStringLiteral("202502");

inline void loadAmounts(TestDatabase &db)
{
    load(db);
    db.sql(QStringLiteral(
        "INSERT INTO asn (nip, nama, induk_id) VALUES ('198001012005011006', 'Admin Besaran', 3),"
        " ('199001012015011007', 'Gita Spesialis', 1);"
        "INSERT INTO users (nip, level_access, induk_id, status_aktif) VALUES ('198001012005011006', 'admin_besaran', 3, 1);"
        "INSERT INTO jabatan (kode, nama_jabatan, jenis_jabatan_id, kelas_jabatan, kelas_khusus) VALUES"
        " ('K1', 'Dokter Spesialis Bedah', 'fungsional', 13, 1), ('P2', 'Pengelola Keuangan', 'pelaksana', 7, 0);"
        "INSERT INTO unit_jabatan (unit_id, jabatan_kode, kebutuhan) VALUES (11, 'F1', 1), (12, 'F2', 1), (11, 'P1', 2),"
        " (21, 'P1', 1), (21, 'F2', 1);"
        "UPDATE tpp_penerima SET jenis_asn = 'PPPK' WHERE nip = '199001012015011006';"
        "INSERT INTO tpp_penerima (periode, nip, induk_id, unit_id, jabatan_kode, jenis_jabatan_id, nama_jabatan,"
        " kelas_jabatan, kelas_khusus, aktif) VALUES"
        " ('202503', '199001012015011007', 1, 12, 'K1', 'fungsional', 'Dokter Spesialis Bedah', 13, 1, 1);"
        "INSERT INTO tpp_hasil_reguler (id, periode, id_pengajuan, nip, tanggal_proses)"
        " VALUES (1, '202502', 1, '199001012015011001', NOW())"));
}

inline void loginBesaran() { loginAs(kBesaran, QStringLiteral("admin_besaran"), QStringLiteral("3")); }

inline void clearAmounts(TestDatabase &db)
{
    db.sql(QStringLiteral("DELETE FROM tpp_besaran_struktural; DELETE FROM tpp_besaran_jfjp; DELETE FROM tpp_besaran_khusus;"
                          " DELETE FROM tpp_besaran_kapus; DELETE FROM tpp_besaran_korwil; TRUNCATE TABLE log_aktivitas"));
}

// One stored amount: basic, the four amounts, the four additional ones; the
// total is their sum. Returns the row's id.
inline QString addStructural(TestDatabase &db, int unit, const QList<qint64> &a, const QString &periode = kPeriode)
{
    db.sql(QStringLiteral("INSERT INTO tpp_besaran_struktural (periode, unit_id, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp,"
                          " tpp_bk_tambahan, tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan, tpp_total, created_by)"
                          " VALUES ('%1', %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, '%13')")
               .arg(periode).arg(unit).arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3]).arg(a[4]).arg(a[5]).arg(a[6]).arg(a[7]).arg(a[8])
               .arg(a[1] + a[2] + a[3] + a[4] + a[5] + a[6] + a[7] + a[8]).arg(kAdmin));
    return db.sql(QStringLiteral("SELECT MAX(id) FROM tpp_besaran_struktural")).value(0, 0);
}

inline QString addJob(TestDatabase &db, const QString &jabatan, const QString &asn, int unit, const QString &kode,
                      const QList<qint64> &a, const QString &periode = kPeriode)
{
    db.sql(QStringLiteral("INSERT INTO tpp_besaran_jfjp (periode, unit_id, jenis_jabatan_id, jenis_asn, jabatan_kode, tpp_basic,"
                          " tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan, tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan,"
                          " tpp_total, created_by) VALUES ('%1', %2, '%3', '%4', '%5', %6, %7, %8, %9, %10, %11, %12, %13, %14,"
                          " %15, '%16')")
               .arg(periode).arg(unit).arg(jabatan, asn, kode).arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3]).arg(a[4]).arg(a[5])
               .arg(a[6]).arg(a[7]).arg(a[8]).arg(a[1] + a[2] + a[3] + a[4] + a[5] + a[6] + a[7] + a[8]).arg(kAdmin));
    return db.sql(QStringLiteral("SELECT MAX(id) FROM tpp_besaran_jfjp")).value(0, 0);
}

// What every amounts test holds: its database with this city and the
// scripted platform. Before each test function: the amount tables empty, no
// boxes or answers left, the amount administrator signed in.
struct AmountsCity {
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ScriptedPlatform> pf;

    void start(const QString &name)
    {
        db = std::make_unique<TestDatabase>(name);
        loadAmounts(*db);
        pf = std::make_unique<ScriptedPlatform>();
    }
    void reset()
    {
        clearAmounts(*db);
        pf->clear();
        pf->answers.clear();
        pf->files.clear();
        pf->fileDialogs.clear();
        loginBesaran();
    }
    QString one(const QString &sql) { return db->sql(sql).value(0, 0); }
};

} // namespace fixture
