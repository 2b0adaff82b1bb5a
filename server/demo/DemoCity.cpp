#include "demo/DemoCity.h"
#include "demo/DemoNames.h"
#include "demo/DemoRandom.h"
#include "demo/DemoSql.h"
#include "setup/Accounts.h"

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

QString subName(const OpdDef &o, int i)
{
    const QString jenis = QString::fromLatin1(o.jenisSub);
    if (jenis == QLatin1String("sekolah"))
        return i % 3 == 0 ? QStringLiteral("SMP Negeri %1 Sukamaju").arg(i / 3 + 1)
                          : QStringLiteral("SD Negeri %1 Sukamaju").arg(i - i / 3);
    if (jenis == QLatin1String("puskesmas"))
        return QStringLiteral("UPT Puskesmas %1").arg(kDemoLast[(i * 7) % kDemoLast.size()]);
    if (jenis == QLatin1String("kelurahan"))
        return QStringLiteral("Kelurahan %1 %2").arg(kDemoLast[(i * 11 + static_cast<int>(qstrlen(o.kode))) % kDemoLast.size()]).arg(i + 1);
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

void DemoCity::loadUnits()
{
    // sub-units keep the ids 1..n in the order of the table; the leadership
    // unit of every OPD (its head post) follows them
    int unitId = 0;
    QList<int> pimpinanOf;
    int subTotal = 0;
    for (const OpdDef &o : kOpd)
        subTotal += 1 + o.subCount;
    int indukId = 0;
    for (const OpdDef &o : kOpd) {
        ++indukId;
        m_indukIds << indukId;
        m_indukNames << QString::fromUtf8(o.nama);
        const int pimpinanId = subTotal + indukId;
        DemoUnit sek;
        sek.id = ++unitId;
        sek.indukId = indukId;
        sek.kode = QString::fromLatin1(o.kode) + QStringLiteral(".00");
        sek.nama = QStringLiteral("Sekretariat %1").arg(QString::fromUtf8(o.nama));
        sek.jenis = QStringLiteral("sekretariat");
        sek.atasanId = pimpinanId;
        m_units << sek;
        for (int i = 0; i < o.subCount; ++i) {
            DemoUnit u;
            u.id = ++unitId;
            u.indukId = indukId;
            u.kode = QStringLiteral("%1.%2").arg(QString::fromLatin1(o.kode)).arg(i + 1, 2, 10, QLatin1Char('0'));
            u.nama = subName(o, i);
            u.jenis = QString::fromLatin1(o.jenisSub);
            u.atasanId = pimpinanId;
            m_units << u;
        }
    }
    indukId = 0;
    for (const OpdDef &o : kOpd) {
        ++indukId;
        DemoUnit p;
        p.id = subTotal + indukId;
        p.indukId = indukId;
        p.kode = QString::fromLatin1(o.kode);
        p.nama = QString::fromUtf8(o.nama);
        p.jenis = QStringLiteral("pimpinan");
        m_units << p;
    }
    for (int i = 0; i < m_units.size(); ++i)
        m_unitIndex.insert(m_units[i].id, i);

    // the demo city's name in every title, message and signature
    m_conn.run("UPDATE pengaturan SET nilai = 'Sukamaju' WHERE kunci = 'nama_kota'");
    DemoBatch induk(m_conn, "INSERT INTO unit_induk (id, kode, nama_opd, singkatan)");
    indukId = 0;
    for (const OpdDef &o : kOpd)
        induk.add(induk.row().num(++indukId).str(QString::fromLatin1(o.kode)).str(QString::fromUtf8(o.nama))
                      .str(QString::fromUtf8(o.singkatan)));
    induk.flush();
    DemoBatch units(m_conn, "INSERT INTO unit (id, induk_id, kode, nama_unit, jenis_unit)");
    for (const DemoUnit &u : m_units)
        units.add(units.row().num(u.id).num(u.indukId).str(u.kode).str(u.nama).str(u.jenis));
    units.flush();
}

// The twelve demo users: one per level; unit administrators for education,
// health, finance and one district. They are ordinary employees of the city
// as well (executors in the secretariat of their OPD).
QList<DemoLogin> DemoCity::buildUsers()
{
    DemoRandom r(m_opt.seed ^ 0x5553455253ULL);
    struct Acc { const char *level; int induk; };
    const QList<Acc> accounts = {
        {"super_admin", 21}, {"administrator", 21}, {"admin_skpd", 4}, {"admin_skpd", 5}, {"admin_skpd", 19},
        {"admin_skpd", 25}, {"admin_pembangunan", 18}, {"admin_jabatan", 21}, {"admin_mutasi", 21},
        {"admin_besaran", 19}, {"admin_kelasjab", 21}, {"admin_gaji", 19},
    };
    QList<DemoLogin> logins;
    QSet<QString> used;
    for (const Acc &a : accounts) {
        const bool female = r.chance(50);
        QDate born;
        QString nip;
        do
            nip = demoMakeNip(r, female, &born);
        while (used.contains(nip));
        used.insert(nip);
        const QString nama = demoMakeName(r, female);
        const QString gelar = r.pick(kDemoGelarBelakang);
        DemoEmployee e;
        e.nip = nip;
        e.nama = nama;
        e.gelarBelakang = gelar;
        e.female = female;
        e.born = born;
        e.user = true;
        e.tmtCpns = demoNipAppointment(nip);
        // the secretariat of the user's OPD
        for (int i = 0; i < m_units.size(); ++i)
            if (m_units[i].indukId == a.induk && m_units[i].jenis == QLatin1String("sekretariat"))
                e.unitIndex = i;
        m_emps << e;
        logins << DemoLogin{nip, QString::fromLatin1(a.level), m_opt.password, nama + QStringLiteral(", ") + gelar,
                            m_indukNames.value(a.induk - 1)};
        if (a.level == QByteArrayView("administrator"))
            m_adminNip = nip;
    }
    return logins;
}

void DemoCity::insertUsers(const QList<DemoLogin> &logins)
{
    DemoBatch users(m_conn, "INSERT INTO users (nip, level_access, induk_id, created_by)");
    // the users are the first employees
    for (int i = 0; i < logins.size(); ++i)
        users.add(users.row().str(logins[i].nip).str(logins[i].level).num(m_units[m_emps[i].unitIndex].indukId)
                      .str(QStringLiteral("demo")));
    users.flush();
    // every demo user's account of the server, with the published demo password
    ServerAccounts accounts(m_conn, m_conn.settings().database);
    for (const DemoLogin &l : logins) {
        accounts.ensure(l.nip);
        accounts.setPassword(l.nip, l.password);
    }
}

QList<DemoLogin> DemoCity::load()
{
    loadUnits();
    const QList<DemoLogin> logins = buildUsers();
    buildJobs();
    buildEmployees();
    insertPersonnel();
    insertUsers(logins);
    loadRecipients();
    loadSalaries();
    loadParameters();
    loadAmounts();
    loadInputs();
    return logins;
}
