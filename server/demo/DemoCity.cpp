#include "demo/DemoCity.h"
#include "demo/DemoRandom.h"

#include <QDate>
#include <QSet>

namespace {

struct OpdDef {
    const char *kode;
    const char *nama;
    const char *singkatan;
    const char *jenisSub;   // kind of the sub-units beyond the secretariat and fields
    int subCount;
};

// The parent units of the fictional city of Sukamaju.
const OpdDef kOpd[] = {
    {"1.01", "Sekretariat Daerah", "SETDA", "bagian", 8},
    {"1.02", "Sekretariat DPRD", "SETWAN", "bagian", 3},
    {"1.03", "Inspektorat", "ITDA", "bidang", 3},
    {"2.01", "Dinas Pendidikan", "DISDIK", "sekolah", 24},
    {"2.02", "Dinas Kesehatan", "DINKES", "puskesmas", 12},
    {"2.03", "Dinas Pekerjaan Umum dan Penataan Ruang", "DPUPR", "bidang", 5},
    {"2.04", "Dinas Perumahan dan Kawasan Permukiman", "DISPERKIM", "bidang", 3},
    {"2.05", "Satuan Polisi Pamong Praja", "SATPOL PP", "bidang", 3},
    {"2.06", "Dinas Sosial", "DINSOS", "bidang", 3},
    {"2.07", "Dinas Lingkungan Hidup", "DLH", "uptd", 4},
    {"2.08", "Dinas Kependudukan dan Pencatatan Sipil", "DISDUKCAPIL", "bidang", 3},
    {"2.09", "Dinas Perhubungan", "DISHUB", "bidang", 4},
    {"2.10", "Dinas Komunikasi dan Informatika", "DISKOMINFO", "bidang", 3},
    {"2.11", "Dinas Penanaman Modal dan PTSP", "DPMPTSP", "bidang", 3},
    {"2.12", "Dinas Pemuda, Olahraga dan Pariwisata", "DISPORAPAR", "bidang", 3},
    {"2.13", "Dinas Perdagangan dan Perindustrian", "DISDAGIN", "bidang", 3},
    {"2.14", "Dinas Ketahanan Pangan dan Pertanian", "DKPP", "bidang", 3},
    {"3.01", "Badan Perencanaan Pembangunan Daerah", "BAPPEDA", "bidang", 4},
    {"3.02", "Badan Keuangan dan Aset Daerah", "BKAD", "bidang", 5},
    {"3.03", "Badan Pendapatan Daerah", "BAPENDA", "bidang", 4},
    {"3.04", "Badan Kepegawaian dan Pengembangan SDM", "BKPSDM", "bidang", 4},
    {"3.05", "Badan Penanggulangan Bencana Daerah", "BPBD", "bidang", 3},
    {"3.06", "Badan Kesatuan Bangsa dan Politik", "BAKESBANGPOL", "bidang", 2},
    {"4.01", "Rumah Sakit Umum Daerah Sukamaju", "RSUD", "instalasi", 6},
    {"5.01", "Kecamatan Sukamaju Utara", "KEC. UTARA", "kelurahan", 5},
    {"5.02", "Kecamatan Sukamaju Selatan", "KEC. SELATAN", "kelurahan", 5},
    {"5.03", "Kecamatan Sukamaju Timur", "KEC. TIMUR", "kelurahan", 4},
    {"5.04", "Kecamatan Sukamaju Barat", "KEC. BARAT", "kelurahan", 4},
    {"5.05", "Kecamatan Sukamaju Tengah", "KEC. TENGAH", "kelurahan", 4},
};

const QStringList kFirstMale = {
    "Agus", "Budi", "Dedi", "Eko", "Fajar", "Gilang", "Hendra", "Irfan", "Joko", "Kurniawan", "Lukman",
    "Muhammad", "Nugroho", "Oki", "Purnomo", "Rahmat", "Slamet", "Taufik", "Usman", "Wahyu", "Yusuf", "Zainal",
    "Ahmad", "Bambang", "Dimas", "Hadi", "Iwan", "Rizki", "Sigit", "Teguh"};
const QStringList kFirstFemale = {
    "Ani", "Bunga", "Citra", "Dewi", "Endang", "Fitri", "Galuh", "Hesti", "Indah", "Juwita", "Kartika",
    "Lestari", "Maya", "Nur", "Oktaviani", "Putri", "Ratna", "Sari", "Tri", "Umi", "Wulan", "Yuliana",
    "Ayu", "Diah", "Eka", "Rina", "Siti", "Vina", "Winda", "Yanti"};
const QStringList kLast = {
    "Santoso", "Wibowo", "Saputra", "Hidayat", "Pratama", "Setiawan", "Kusuma", "Wijaya", "Nugraha",
    "Permana", "Hakim", "Siregar", "Nasution", "Lubis", "Harahap", "Simanjuntak", "Rahayu", "Purwanti",
    "Susanti", "Handayani", "Maharani", "Anggraini", "Utami", "Suryani", "Firmansyah", "Kurnia", "Ramadhan",
    "Syahputra", "Gunawan", "Halim"};
const QStringList kGelarBelakang = {"S.E.", "S.H.", "S.Kom.", "S.Pd.", "S.T.", "S.Sos.", "M.Si.", "M.M.", "S.AP.", "A.Md."};

QString subName(const OpdDef &o, int i)
{
    const QString jenis = QString::fromLatin1(o.jenisSub);
    if (jenis == QLatin1String("sekolah"))
        return i % 3 == 0 ? QStringLiteral("SMP Negeri %1 Sukamaju").arg(i / 3 + 1)
                          : QStringLiteral("SD Negeri %1 Sukamaju").arg(i - i / 3);
    if (jenis == QLatin1String("puskesmas"))
        return QStringLiteral("UPT Puskesmas %1").arg(kLast[(i * 7) % kLast.size()]);
    if (jenis == QLatin1String("kelurahan"))
        return QStringLiteral("Kelurahan %1 %2").arg(kLast[(i * 11 + static_cast<int>(qstrlen(o.kode))) % kLast.size()]).arg(i + 1);
    if (jenis == QLatin1String("bagian"))
        return QStringLiteral("Bagian %1").arg(QStringList{"Umum", "Hukum", "Organisasi", "Pemerintahan",
                                                           "Perekonomian", "Kesejahteraan Rakyat",
                                                           "Pengadaan Barang dan Jasa", "Protokol"}[i % 8]);
    if (jenis == QLatin1String("instalasi"))
        return QStringLiteral("Instalasi %1").arg(QStringList{"Rawat Jalan", "Rawat Inap", "Gawat Darurat",
                                                              "Farmasi", "Laboratorium", "Radiologi"}[i % 6]);
    if (jenis == QLatin1String("uptd"))
        return QStringLiteral("UPTD %1").arg(QStringList{"Persampahan", "Laboratorium Lingkungan",
                                                         "Pertamanan", "Pengelolaan Air Limbah"}[i % 4]);
    return QStringLiteral("Bidang %1").arg(QStringList{"Perencanaan", "Pelayanan", "Pengendalian", "Pembinaan",
                                                       "Pengembangan"}[i % 5]);
}

} // namespace

void DemoCity::insertRows(const QByteArray &head, const QList<QByteArray> &rows)
{
    // batches of a few hundred rows per statement
    for (qsizetype i = 0; i < rows.size(); i += 500) {
        QByteArray sql = head + " VALUES ";
        for (qsizetype j = i; j < qMin(rows.size(), i + 500); ++j) {
            if (j > i)
                sql += ",";
            sql += "(" + rows[j] + ")";
        }
        m_conn.run(sql);
    }
}

void DemoCity::loadUnits()
{
    QList<QByteArray> induk, units;
    int indukId = 0, unitId = 0;
    for (const OpdDef &o : kOpd) {
        ++indukId;
        m_indukIds << indukId;
        m_indukNames << QString::fromUtf8(o.nama);
        induk << QByteArray::number(indukId) + "," + q(QString::fromLatin1(o.kode)) + "," + q(QString::fromUtf8(o.nama))
                     + "," + q(QString::fromUtf8(o.singkatan));
        // the secretariat of every unit, then its own sub-units
        units << QByteArray::number(++unitId) + "," + QByteArray::number(indukId) + ","
                     + q(QString::fromLatin1(o.kode) + QStringLiteral(".00")) + ","
                     + q(QStringLiteral("Sekretariat %1").arg(QString::fromUtf8(o.nama))) + ",'sekretariat'";
        for (int i = 0; i < o.subCount; ++i)
            units << QByteArray::number(++unitId) + "," + QByteArray::number(indukId) + ","
                         + q(QStringLiteral("%1.%2").arg(QString::fromLatin1(o.kode)).arg(i + 1, 2, 10, QLatin1Char('0')))
                         + "," + q(subName(o, i)) + "," + q(QString::fromLatin1(o.jenisSub));
    }
    insertRows("INSERT INTO unit_induk (id, kode, nama_opd, singkatan)", induk);
    insertRows("INSERT INTO unit (id, induk_id, kode, nama_unit, jenis_unit)", units);
}

namespace {
// NIP: date of birth (8), month of appointment (6), sex (1: male, 2: female), sequence (3)
QString makeNip(DemoRandom &r, bool female, QDate *born)
{
    const QDate b(r.range(1966, 1998), r.range(1, 12), r.range(1, 28));
    const int appointYear = qMin(2024, b.year() + r.range(22, 30));
    if (born)
        *born = b;
    return b.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1%2").arg(appointYear).arg(r.range(1, 12), 2, 10, QLatin1Char('0'))
           + (female ? QLatin1Char('2') : QLatin1Char('1')) + QStringLiteral("%1").arg(r.range(1, 999), 3, 10, QLatin1Char('0'));
}
} // namespace

QList<DemoLogin> DemoCity::loadUsers()
{
    DemoRandom r(m_opt.seed ^ 0x5553455253ULL);
    struct Acc { const char *level; int induk; };
    // one user per level; unit administrators for the secretariat, education,
    // health and one district
    const QList<Acc> accounts = {
        {"super_admin", 21}, {"administrator", 21}, {"admin_skpd", 4}, {"admin_skpd", 5}, {"admin_skpd", 19},
        {"admin_skpd", 25}, {"admin_pembangunan", 18}, {"admin_jabatan", 21}, {"admin_mutasi", 21},
        {"admin_besaran", 19}, {"admin_kelasjab", 21}, {"admin_gaji", 19},
    };
    QList<QByteArray> asnRows, userRows;
    QList<DemoLogin> logins;
    QSet<QString> used;
    for (const Acc &a : accounts) {
        const bool female = r.chance(50);
        QDate born;
        QString nip;
        do
            nip = makeNip(r, female, &born);
        while (used.contains(nip));
        used.insert(nip);
        const QString nama = (female ? r.pick(kFirstFemale) : r.pick(kFirstMale)) + QLatin1Char(' ') + r.pick(kLast);
        const QString gelar = r.pick(kGelarBelakang);
        asnRows << q(nip) + "," + q(nama) + "," + q(gelar) + ",'PNS'," + (female ? "'P'" : "'L'") + ","
                       + q(born.toString(Qt::ISODate)) + "," + QByteArray::number(a.induk);
        userRows << q(nip) + "," + q(QString::fromLatin1(a.level)) + "," + QByteArray::number(a.induk) + ",'demo'";
        logins << DemoLogin{nip, QString::fromLatin1(a.level), m_opt.password, nama + QStringLiteral(", ") + gelar,
                            m_indukNames.value(a.induk - 1)};
    }
    insertRows("INSERT INTO asn (nip, nama, gelar_belakang, jenis_asn, jenis_kelamin, tanggal_lahir, induk_id)", asnRows);
    insertRows("INSERT INTO users (nip, level_access, induk_id, created_by)", userRows);
    for (const DemoLogin &l : logins)
        m_conn.run("CALL tpp_sandi_simpan(" + q(l.nip) + "," + q(l.password) + ",'demo')");
    return logins;
}

QList<DemoLogin> DemoCity::load()
{
    loadUnits();
    return loadUsers();
}
