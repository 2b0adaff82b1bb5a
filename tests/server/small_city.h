#pragma once
// A small city for the server's own tests of calls made by a hostile or
// unlucky caller: one parent unit and one job, four employees, an
// administrator and a super admin, the parameters of March 2025, the
// recipients of March pulled from the personnel data and one submission with
// its signing officials.
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

namespace smallcity {

inline const QString kAdmin = QStringLiteral("198001012005011001");
inline const QString kSuper = QStringLiteral("197501012000011001");
inline const QString kAyu = QStringLiteral("199001012015012001");
inline const QString kBudi = QStringLiteral("199101012016011002");
inline const QString kPeriode = QStringLiteral("202503");

inline QString one(TestDatabase &db, const QString &sql) { return db.sql(sql).value(0, 0); }

inline void load(TestDatabase &db)
{
    db.sql(QStringLiteral(
        "INSERT INTO unit_induk (id, kode, nama_opd) VALUES (1, 'U1', 'Dinas Contoh');"
        "INSERT INTO jabatan (kode, nama_jabatan, jenis_jabatan_id, kelas_jabatan) VALUES ('P1', 'Pengadministrasi', 'pelaksana', 5);"
        "INSERT INTO asn (nip, nama, induk_id) VALUES ('%1', 'Admin Kota', 1), ('%2', 'Super Kota', 1), ('%3', 'Ayu Lestari', 1),"
        " ('%4', 'Budi Santoso', 1);"
        "INSERT INTO asn_detail (nip, jabatan_kode) SELECT nip, 'P1' FROM asn;"
        "INSERT INTO users (nip, level_access, created_by) VALUES ('%1', 'administrator', ''), ('%2', 'super_admin', '');"
        "INSERT INTO tpp_parameter_periodik (periode, tanggal_buka, tanggal_tutup, nip_admin)"
        " VALUES ('%5', '2025-03-01', '2025-12-31', '')")
               .arg(kAdmin, kSuper, kAyu, kBudi, kPeriode));
    QVERIFY(db.signIn(kAdmin));
    db.sql(QStringLiteral("CALL penerima_tarikdata_langsung('%1', '2025-03-01', '')").arg(kPeriode));
    db.sql(QStringLiteral("CALL pengajuan_tambah('%1', '1', '2025-03-16', 'Pengajuan Maret', '')").arg(kPeriode));
    db.sql(QStringLiteral("CALL pejabat_tambah('%1', '%2', 'Kepala Dinas Contoh Kota', '%3', 'Bendahara Pengeluaran', '')")
               .arg(db.sql(QStringLiteral("SELECT MAX(id) FROM pengajuan")).value(0, 0), kAdmin, kAyu));
}

// The March submission.
inline QString submission(TestDatabase &db) { return one(db, QStringLiteral("SELECT MAX(id) FROM pengajuan")); }

// Waits until the connection `id` waits for a lock (metadata or row), as
// seen from the administrative connection; false after ten seconds.
inline bool waitsForLock(TestDatabase &db, const QString &id)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        const QString state = one(db, QStringLiteral("SELECT STATE FROM information_schema.PROCESSLIST WHERE ID = %1").arg(id));
        if (state.contains(QLatin1String("lock"), Qt::CaseInsensitive))
            return true;
        QThread::msleep(20);
    }
    return false;
}

// The names among `names` that are temporary tables of the connection: once
// a temporary table exists the server checks no privilege on it, so even the
// application account sees its definition.
inline QStringList temporaryTables(Connection &c, const QStringList &names)
{
    QStringList found;
    for (const QString &n : names) {
        try {
            if (c.run("SHOW CREATE TABLE `" + n.toUtf8() + "`").value(0, 1).startsWith(QLatin1String("CREATE TEMPORARY TABLE")))
                found << n;
        } catch (const DbError &) {
        }
    }
    return found;
}

// The working tables the routines make in a caller's connection.
inline const QStringList kWorkingTables{QStringLiteral("tmp_impor"), QStringLiteral("tmp_tarik"),
                                        QStringLiteral("tmp_besaran_kosong")};

} // namespace smallcity
