#pragma once
// A small city for the tests of the submission detail, its processing, the
// individual adjustments and the officials. Three units (OPD 1 "Dinas Alpha"
// with two sub-units, OPD 2 "Dinas Beta", OPD 3 "Dinas Gamma"), their users,
// and submissions, one per unit and period:
//   1  202503 OPD 1: Citra, Budi, Andi, Dewi (officials with an empty treasurer title)
//   2  202503 OPD 3: Eko (a recipient of OPD 1 in the period: may move to 1)
//   3  202503 OPD 2: Fajar
//   4  202504 OPD 1: Gita
//   5  202513 OPD 1: Hadi (TPP-13)
//   6  202505 OPD 1: no employee
//   7  202502 OPD 1 locked: Intan
#include "db/Session.h"
#include "submissions/SubmissionDetail.h"
#include "support/TestDatabase.h"

namespace detailfixture {

inline const QString kSuper = QStringLiteral("199001012020011001");
inline const QString kSkpd1 = QStringLiteral("199001012020011002");
inline const QString kSkpd2 = QStringLiteral("199001012020011003");
inline const QString kAndi = QStringLiteral("198501012010011011");
inline const QString kBudi = QStringLiteral("198501012010011012");
inline const QString kCitra = QStringLiteral("198001012005012013");
inline const QString kDewi = QStringLiteral("198501012010012014");
inline const QString kEko = QStringLiteral("198501012010011015");
inline const QString kFajar = QStringLiteral("198501012010011016");
inline const QString kGita = QStringLiteral("198501012010012017");
inline const QString kHadi = QStringLiteral("198501012010011018");
inline const QString kIntan = QStringLiteral("198501012010012019");

inline void load(TestDatabase &db)
{
    db.sql(QStringLiteral(R"SQL(
INSERT INTO unit_induk (id, kode, nama_opd) VALUES (1, 'A', 'Dinas Alpha'), (2, 'B', 'Dinas Beta'), (3, 'C', 'Dinas Gamma');
INSERT INTO unit (id, induk_id, kode, nama_unit) VALUES
    (11, 1, 'A1', 'Bidang Zeta'), (12, 1, 'A2', 'Bidang Anggrek'), (21, 2, 'B1', 'Bidang Beta'),
    (31, 3, 'C1', 'Bidang Gamma');
INSERT INTO asn (nip, nama, gelar_depan, gelar_belakang, induk_id, unit_id) VALUES
    ('199001012020011001', 'Super Admin', '', '', 1, 11),
    ('199001012020011002', 'Admin Alpha', '', '', 1, 11),
    ('199001012020011003', 'Admin Beta', '', '', 2, 21),
    ('198501012010011011', 'Andi', '', 'S.T.', 1, 11),
    ('198501012010011012', 'Budi', 'Dr.', '', 1, 12),
    ('198001012005012013', 'Citra', '', '', 1, 11),
    ('198501012010012014', 'Dewi', '', '', 1, 12),
    ('198501012010011015', 'Eko', '', '', 1, 11),
    ('198501012010011016', 'Fajar', '', '', 2, 21),
    ('198501012010012017', 'Gita', '', '', 1, 11),
    ('198501012010011018', 'Hadi', '', '', 1, 11),
    ('198501012010012019', 'Intan', '', '', 1, 11);
INSERT INTO users (nip, level_access, induk_id) VALUES
    ('199001012020011001', 'super_admin', NULL),
    ('199001012020011002', 'admin_skpd', 1),
    ('199001012020011003', 'admin_skpd', 2);
INSERT INTO tpp_penerima (periode, nip, jenis_asn, induk_id, unit_id, jabatan_kode, jenis_jabatan_id, nama_jabatan,
                          kelas_jabatan, kelas_khusus) VALUES
    ('202503', '198501012010011011', 'PNS', 1, 11, 'JF1', 'fungsional', 'Analis Kebijakan', 9, 0),
    ('202503', '198501012010011012', 'PNS', 1, 12, 'JP1', 'pelaksana', 'Pengadministrasi Umum', 5, 1),
    ('202503', '198001012005012013', 'PNS', 1, 11, 'JP1', 'pelaksana', 'Pengadministrasi Umum', 5, 0),
    ('202503', '198501012010012014', 'PPPK', 1, 12, 'JP1', 'pelaksana', 'Pengadministrasi Umum', 5, 0),
    ('202503', '198501012010011015', 'PNS', 1, 11, 'JP1', 'pelaksana', 'Pengelola Data', 6, 0),
    ('202503', '198501012010011016', 'PNS', 2, 21, 'JP1', 'pelaksana', 'Pengelola Data', 6, 0),
    ('202504', '198501012010012017', 'PNS', 1, 11, 'JP1', 'pelaksana', 'Pengelola Data', 6, 0),
    ('202513', '198501012010011018', 'PNS', 1, 11, 'JP1', 'pelaksana', 'Pengelola Data', 6, 0),
    ('202502', '198501012010012019', 'PNS', 1, 11, 'JP1', 'pelaksana', 'Pengelola Data', 6, 0);
INSERT INTO pengajuan (id, periode, induk_id, keterangan, status_lock) VALUES
    (1, '202503', 1, 'Reguler', 0), (2, '202503', 3, 'Reguler', 0), (3, '202503', 2, 'Reguler', 0),
    (4, '202504', 1, 'Reguler', 0), (5, '202513', 1, 'TPP-13', 0), (6, '202505', 1, 'Kosong', 0),
    (7, '202502', 1, 'Terkunci', 1);
INSERT INTO pengajuan_detail (id, pengajuan_id, periode, nip) VALUES
    (101, 1, '202503', '198501012010011011'), (102, 1, '202503', '198501012010011012'),
    (103, 1, '202503', '198001012005012013'), (104, 1, '202503', '198501012010012014'),
    (201, 2, '202503', '198501012010011015'), (301, 3, '202503', '198501012010011016'),
    (401, 4, '202504', '198501012010012017'), (501, 5, '202513', '198501012010011018'),
    (701, 7, '202502', '198501012010012019');
INSERT INTO pengajuan_pejabat (pengajuan_id, pa_nip, pa_jabatan, bendahara_nip, bendahara_jabatan) VALUES
    (1, '197001012000011001', 'Kepala Dinas Alpha', '197501012000012002', '');
INSERT INTO pengajuan_subdetail (periode, nip, tl1, tl2, psw3, tmk, jasa_medis, zakat) VALUES
    ('202503', '198501012010011011', 25, 3, 1, 2, 150000, 87500);
INSERT INTO jabatan (kode, nama_jabatan, jenis_jabatan_id, kelas_jabatan) VALUES
    ('JF1', 'Analis Kebijakan', 'fungsional', 9), ('JP1', 'Pengadministrasi Umum', 'pelaksana', 5);
INSERT INTO tpp_besaran_jfjp (periode, unit_id, jenis_jabatan_id, jenis_asn, jabatan_kode, tpp_bk, tpp_total) VALUES
    ('202503', 11, 'fungsional', 'pns', 'JF1', 4000000, 4000000),
    ('202503', 11, 'pelaksana', 'pns', 'JP1', 2500000, 2500000);
INSERT INTO tpp_besaran_khusus (periode, nip, tpp_bk, tpp_total) VALUES ('202503', '198501012010011012', 7000000, 7000000);
INSERT INTO tpp_cpnspppk80 (periode, nip) VALUES ('202503', '198501012010012014');
INSERT INTO tpp_hukdis (periode, nip, jenis_hukdis) VALUES ('202503', '198001012005012013', 'sedang');
)SQL"));
}

inline void loginAs(const QString &nip, const QString &level, const QString &unit = QString())
{
    TestDatabase::loginAs(nip, level, unit);
}
inline void loginSuper() { loginAs(kSuper, QStringLiteral("super_admin")); }
inline void loginSkpd1() { loginAs(kSkpd1, QStringLiteral("admin_skpd"), QStringLiteral("1")); }
inline void loginSkpd2() { loginAs(kSkpd2, QStringLiteral("admin_skpd"), QStringLiteral("2")); }

// A submission of "Dinas Alpha" as the list hands it over.
inline SubmissionOpen submission(const QString &id, const QString &periode = QStringLiteral("202503"), bool updateAsn = true)
{
    return {id, periode, periode.mid(4, 2) + QLatin1Char('-') + periode.left(4), QStringLiteral("Dinas Alpha"), updateAsn};
}

// The detail of a submission, loaded.
inline std::unique_ptr<TfPengajuanTPPDetail> openDetail(const SubmissionOpen &s)
{
    auto d = std::make_unique<TfPengajuanTPPDetail>();
    d->setSubmission(s);
    d->tampilkanData();
    return d;
}

} // namespace detailfixture
