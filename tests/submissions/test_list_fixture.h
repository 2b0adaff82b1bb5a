#pragma once
// A small city for the submission tests: three parent units, a few
// sub-units and positions, users of several levels and the recipients of
// March 2025 and TPP-13 2025.
#include "db/Session.h"
#include "support/TestDatabase.h"

namespace fixture {

inline const QString kAdmin = QStringLiteral("198001012005011001");      // administrator
inline const QString kSuper = QStringLiteral("198001012005011002");      // super_admin
inline const QString kSkpdAlpha = QStringLiteral("198001012005011003");  // admin_skpd of unit 1
inline const QString kGaji = QStringLiteral("198001012005011004");       // admin_gaji
inline const QString kInactive = QStringLiteral("198001012005011005");   // administrator, switched off
inline const QString kPeriode = QStringLiteral("202503");

inline void load(TestDatabase &db)
{
    db.sql(QStringLiteral(
        "INSERT INTO unit_induk (id, kode, nama_opd, singkatan) VALUES (1, '1.01', 'Dinas Alpha', 'DA'),"
        " (2, '1.02', 'Dinas Beta', 'DB'), (3, '1.03', 'Dinas Gamma', 'DG');"
        "INSERT INTO unit (id, induk_id, kode, nama_unit, jenis_unit) VALUES (11, 1, '1.01.01', 'Bidang Satu', 'bidang'),"
        " (12, 1, '1.01.02', 'Puskesmas Melati', 'puskesmas'), (21, 2, '1.02.01', 'Bidang Dua', 'bidang');"
        "INSERT INTO jabatan (kode, nama_jabatan, jenis_jabatan_id, kelas_jabatan, eselon) VALUES"
        " ('S1', 'Kepala Bidang', 'struktural', 11, 'III.b'), ('F1', 'Perawat Ahli Pertama', 'fungsional', 8, ''),"
        " ('F2', 'Dokter Ahli Muda', 'fungsional', 9, ''), ('P1', 'Pengadministrasi Umum', 'pelaksana', 5, '');"
        "INSERT INTO unit_struktural (unit_id, jabatan_kode, nama_jabatan, eselon, kelas_jabatan) VALUES"
        " (11, 'S1', 'Kepala Bidang Satu', 'III.b', 11), (21, 'S1', 'Kepala Bidang Dua', 'III.a', 12);"
        "INSERT INTO asn (nip, nama, induk_id) VALUES"
        " ('198001012005011001', 'Admin Pusat', 3), ('198001012005011002', 'Super Admin', 3),"
        " ('198001012005011003', 'Admin Alpha', 1), ('198001012005011004', 'Admin Gaji', 3),"
        " ('198001012005011005', 'Admin Nonaktif', 3),"
        " ('199001012015011001', 'Ani Lestari', 1), ('199001012015011002', 'Budi Santoso', 1),"
        " ('199001012015011003', 'Citra Dewi', 1), ('199001012015011004', 'Dedi Kurnia', 1),"
        " ('199001012015011005', 'Eko Pratama', 2), ('199001012015011006', 'Fitri Wulan', 2);"
        "INSERT INTO users (nip, level_access, induk_id, status_aktif) VALUES"
        " ('198001012005011001', 'administrator', 3, 1), ('198001012005011002', 'super_admin', 3, 1),"
        " ('198001012005011003', 'admin_skpd', 1, 1), ('198001012005011004', 'admin_gaji', 3, 1),"
        " ('198001012005011005', 'administrator', 3, 0);"
        // March 2025: three active recipients in unit 1 (one more switched off), two in unit 2
        "INSERT INTO tpp_penerima (periode, nip, induk_id, unit_id, jabatan_kode, jenis_jabatan_id, nama_jabatan, aktif) VALUES"
        " ('202503', '199001012015011001', 1, 11, 'F1', 'fungsional', 'Perawat Ahli Pertama', 1),"
        " ('202503', '199001012015011002', 1, 11, 'P1', 'pelaksana', 'Pengadministrasi Umum', 1),"
        " ('202503', '199001012015011003', 1, 12, 'F2', 'fungsional', 'Dokter Ahli Muda', 1),"
        " ('202503', '199001012015011004', 1, 12, 'P1', 'pelaksana', 'Pengadministrasi Umum', 0),"
        " ('202503', '199001012015011005', 2, 21, 'S1', 'struktural', 'Kepala Bidang Dua', 1),"
        " ('202503', '199001012015011006', 2, 21, 'P1', 'pelaksana', 'Pengadministrasi Umum', 1),"
        " ('202513', '199001012015011001', 1, 11, 'F1', 'fungsional', 'Perawat Ahli Pertama', 1),"
        " ('202513', '199001012015011005', 2, 21, 'S1', 'struktural', 'Kepala Bidang Dua', 1)"));
}

// The login state of a user of the fixture.
inline void loginAs(const QString &nip, const QString &level, const QString &unit = QString())
{
    TestDatabase::loginAs(nip, level, unit);
}
inline void loginAdmin() { loginAs(kAdmin, QStringLiteral("administrator"), QStringLiteral("3")); }
inline void loginSkpdAlpha() { loginAs(kSkpdAlpha, QStringLiteral("admin_skpd"), QStringLiteral("1")); }

// A submission of a unit, as the list shows it; returns its key.
inline QString addSubmission(TestDatabase &db, int induk, const QString &periode = kPeriode, int locked = 0,
                             const QString &keterangan = QStringLiteral("Pengajuan reguler"))
{
    db.sql(QStringLiteral("INSERT INTO pengajuan (periode, induk_id, tanggal_pengajuan, keterangan, status_lock, created_by)"
                          " VALUES ('%1', %2, '%3-16', '%4', %5, '%6')")
               .arg(periode).arg(induk).arg(periode.left(4) + QLatin1Char('-') + periode.mid(4, 2), QString(keterangan).replace(QLatin1Char('\''), QStringLiteral("''")))
               .arg(locked).arg(kAdmin));
    return db.sql(QStringLiteral("SELECT MAX(id) FROM pengajuan")).value(0, 0);
}

inline void clearSubmissions(TestDatabase &db)
{
    db.sql(QStringLiteral("DELETE FROM pengajuan; DELETE FROM pengajuan_log; TRUNCATE TABLE log_aktivitas"));
}

} // namespace fixture
