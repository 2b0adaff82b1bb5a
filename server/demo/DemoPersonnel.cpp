// Demo city, personnel: positions and their classes, the head post of every
// unit, about 3 000 employees (PNS and PPPK, CPNS, joiners and leavers of the
// year) with rank, service years, family and bank account.
#include "demo/DemoCity.h"
#include "demo/DemoNames.h"
#include "demo/DemoRandom.h"
#include "demo/DemoSql.h"

#include <QMap>
#include <QSet>

namespace {

// Rank codes of PNS in order; PPPK grades are separate codes.
const QStringList kRanks = {"1A", "1B", "1C", "1D", "2A", "2B", "2C", "2D", "3A", "3B", "3C", "3D",
                            "4A", "4B", "4C", "4D", "4E"};

// One position with the values used for its holders. The lowest and highest rank codes must appear
// in kRanks. An empty PPPK grade means the post never gets a PPPK holder.
struct JobDef {
    const char *kode;
    const char *nama;
    const char *jenis;
    int kelas;
    const char *eselon;
    qint64 tunjangan;
    bool langka;
    bool khusus;
    const char *rankMin;    // lowest and highest rank of a PNS holder
    const char *rankMax;
    const char *pppkGrade;  // grade of a PPPK holder
    const char *gelar;      // title after the name ("" = from the general list or none)
};

// Looked up by kode through jobDef. Because a miss falls back to the first entry, a slot naming a
// code not listed here would silently become S.SEKDA.
const JobDef kJobDefs[] = {
    {"S.SEKDA", "Sekretaris Daerah", "struktural", 15, "II.a", 3250000, false, false, "4D", "4E", "", ""},
    {"S.KEPALA", "Kepala Perangkat Daerah", "struktural", 14, "II.b", 2025000, false, false, "4B", "4C", "", ""},
    {"S.ASISTEN", "Asisten Sekretaris Daerah", "struktural", 14, "II.b", 2025000, false, false, "4B", "4C", "", ""},
    {"S.CAMAT", "Camat", "struktural", 12, "III.a", 1260000, false, false, "4A", "4B", "", ""},
    {"S.SEKRETARIS", "Sekretaris Perangkat Daerah", "struktural", 12, "III.a", 1260000, false, false, "4A", "4B", "", ""},
    {"S.KABAG", "Kepala Bagian", "struktural", 12, "III.a", 1260000, false, false, "4A", "4B", "", ""},
    {"S.KABID", "Kepala Bidang", "struktural", 11, "III.b", 980000, false, false, "3D", "4A", "", ""},
    {"S.SEKCAM", "Sekretaris Kecamatan", "struktural", 11, "III.b", 980000, false, false, "3D", "4A", "", ""},
    {"S.LURAH", "Lurah", "struktural", 9, "IV.a", 540000, false, false, "3C", "3D", "", ""},
    {"S.KAUPTD", "Kepala UPTD", "struktural", 9, "IV.a", 540000, false, false, "3C", "3D", "", ""},
    {"F.GURU1", "Guru Ahli Pertama", "fungsional", 8, "", 327000, false, false, "3A", "3B", "9", "S.Pd."},
    {"F.GURU2", "Guru Ahli Muda", "fungsional", 9, "", 384000, false, false, "3C", "3D", "10", "S.Pd."},
    {"F.GURU3", "Guru Ahli Madya", "fungsional", 10, "", 450000, false, false, "4A", "4C", "", "M.Pd."},
    {"F.PENGAWAS", "Pengawas Sekolah Ahli Madya", "fungsional", 11, "", 1000000, false, false, "4A", "4C", "", "M.Pd."},
    {"F.DOKTER1", "Dokter Ahli Pertama", "fungsional", 9, "", 1100000, true, false, "3B", "3C", "10", ""},
    {"F.DOKTER2", "Dokter Ahli Muda", "fungsional", 10, "", 1300000, true, false, "3C", "3D", "", ""},
    {"F.DOKTERGIGI", "Dokter Gigi Ahli Pertama", "fungsional", 9, "", 1100000, true, false, "3B", "3C", "10", ""},
    {"F.DOKTERSP", "Dokter Spesialis Ahli Muda", "fungsional", 12, "", 1800000, true, true, "3D", "4B", "", ""},
    {"F.PERAWAT1", "Perawat Terampil", "fungsional", 7, "", 300000, false, false, "2C", "3B", "7", "A.Md.Kep."},
    {"F.PERAWAT2", "Perawat Ahli Pertama", "fungsional", 8, "", 500000, false, false, "3A", "3B", "9", "S.Kep., Ns."},
    {"F.BIDAN1", "Bidan Terampil", "fungsional", 7, "", 300000, false, false, "2C", "3B", "7", "A.Md.Keb."},
    {"F.BIDAN2", "Bidan Ahli Pertama", "fungsional", 8, "", 500000, false, false, "3A", "3B", "9", "S.Tr.Keb."},
    {"F.APOTEKER", "Apoteker Ahli Pertama", "fungsional", 8, "", 500000, true, false, "3A", "3B", "9", "S.Farm., Apt."},
    {"F.PLK", "Pranata Laboratorium Kesehatan Terampil", "fungsional", 7, "", 300000, false, false, "2C", "3B", "7", "A.Md.AK."},
    {"F.SANITARIAN", "Sanitarian Terampil", "fungsional", 7, "", 300000, false, false, "2C", "3B", "7", "A.Md.KL."},
    {"F.NUTRISIONIS", "Nutrisionis Terampil", "fungsional", 7, "", 300000, false, false, "2C", "3B", "7", "A.Md.Gz."},
    {"F.PERENCANA", "Perencana Ahli Muda", "fungsional", 9, "", 700000, false, false, "3C", "3D", "", ""},
    {"F.ANALISKEB", "Analis Kebijakan Ahli Muda", "fungsional", 9, "", 700000, false, false, "3C", "3D", "", ""},
    {"F.ANALISKEU", "Analis Keuangan Pusat dan Daerah Ahli Pertama", "fungsional", 8, "", 500000, false, false, "3A", "3B", "9", "S.E."},
    {"F.AUDITOR1", "Auditor Ahli Pertama", "fungsional", 8, "", 600000, true, false, "3A", "3B", "", "S.E."},
    {"F.AUDITOR2", "Auditor Ahli Muda", "fungsional", 9, "", 900000, true, false, "3C", "3D", "", "S.E., M.Ak."},
    {"F.PRAKOM", "Pranata Komputer Ahli Pertama", "fungsional", 8, "", 540000, true, false, "3A", "3B", "9", "S.Kom."},
    {"F.ARSIPARIS", "Arsiparis Terampil", "fungsional", 6, "", 280000, false, false, "2C", "3B", "7", "A.Md."},
    {"F.POLPP", "Polisi Pamong Praja Terampil", "fungsional", 6, "", 300000, false, false, "2A", "3B", "5", ""},
    {"F.PENYULUH", "Penyuluh Pertanian Ahli Pertama", "fungsional", 8, "", 400000, false, false, "3A", "3B", "9", "S.P."},
    {"F.PEKSOS", "Pekerja Sosial Ahli Pertama", "fungsional", 8, "", 400000, false, false, "3A", "3B", "9", "S.Sos."},
    {"F.PBJ", "Pengelola Pengadaan Barang/Jasa Ahli Pertama", "fungsional", 8, "", 500000, false, false, "3A", "3B", "", "S.E."},
    {"F.ASN", "Analis Sumber Daya Manusia Aparatur Ahli Pertama", "fungsional", 8, "", 500000, false, false, "3A", "3B", "", "S.Psi."},
    {"P.PENGEMUDI", "Pengemudi", "pelaksana", 3, "", 0, false, false, "1C", "2B", "5", ""},
    {"P.OPERATOR", "Operator Layanan Operasional", "pelaksana", 5, "", 0, false, false, "2A", "2D", "5", ""},
    {"P.PENGADM", "Pengadministrasi Perkantoran", "pelaksana", 5, "", 0, false, false, "2A", "3A", "5", ""},
    {"P.TEKNISI", "Teknisi Sarana dan Prasarana", "pelaksana", 5, "", 0, false, false, "2A", "2D", "5", ""},
    {"P.PENGELOLA", "Pengelola Layanan Operasional", "pelaksana", 6, "", 0, false, false, "2C", "3B", "7", "A.Md."},
    {"P.PENGOLAH", "Pengolah Data dan Informasi", "pelaksana", 6, "", 0, false, false, "2C", "3B", "7", "A.Md."},
    {"P.KEUANGAN", "Pengelola Keuangan", "pelaksana", 7, "", 0, false, false, "3A", "3C", "9", ""},
    {"P.PENATA", "Penata Layanan Operasional", "pelaksana", 7, "", 0, false, false, "3A", "3C", "9", ""},
    {"P.PENATATI", "Penata Kelola Sistem dan Teknologi Informasi", "pelaksana", 8, "", 0, false, false, "3A", "3D", "9", "S.Kom."},
};

// A post in a unit's staffing plan: the holder count is drawn from lo to hi inclusive, and
// pppkPercent is each holder's chance of being PPPK.
struct Slot {
    const char *job;
    int lo;
    int hi;
    int pppkPercent;
};

// The posts of a unit by its kind (beside the head post) and what some OPD add.
QList<Slot> slotsOf(const DemoUnit &u, const QString &opdKode)
{
    const QString &j = u.jenis;
    QList<Slot> s;
    // Leadership units get only their head post and no staff.
    if (j == QLatin1String("pimpinan"))
        return s;
    if (j == QLatin1String("sekolah"))
        return {{"F.GURU1", 8, 15, 55}, {"F.GURU2", 5, 9, 20}, {"F.GURU3", 2, 5, 0}, {"P.PENGADM", 1, 2, 30},
                {"P.OPERATOR", 0, 1, 50}};
    if (j == QLatin1String("puskesmas"))
        return {{"F.DOKTER1", 1, 2, 20}, {"F.DOKTER2", 1, 1, 0}, {"F.DOKTERGIGI", 0, 1, 20}, {"F.PERAWAT1", 5, 9, 40},
                {"F.PERAWAT2", 2, 4, 30}, {"F.BIDAN1", 3, 6, 40}, {"F.BIDAN2", 1, 2, 30}, {"F.APOTEKER", 1, 1, 30},
                {"F.PLK", 1, 1, 30}, {"F.SANITARIAN", 1, 1, 30}, {"F.NUTRISIONIS", 1, 1, 30}, {"P.PENGADM", 1, 2, 30},
                {"P.PENGELOLA", 1, 2, 20}};
    if (j == QLatin1String("instalasi"))
        return {{"F.DOKTERSP", 2, 3, 0}, {"F.DOKTER1", 2, 3, 20}, {"F.PERAWAT1", 9, 15, 40}, {"F.PERAWAT2", 4, 8, 30},
                {"F.BIDAN1", 0, 3, 40}, {"F.APOTEKER", 0, 2, 30}, {"F.PLK", 1, 2, 30}, {"P.PENGADM", 1, 2, 30},
                {"P.PENGELOLA", 1, 3, 20}};
    if (j == QLatin1String("kelurahan"))
        return {{"P.PENGADM", 2, 4, 20}, {"P.PENGELOLA", 2, 3, 10}, {"P.PENGOLAH", 1, 2, 10}, {"P.OPERATOR", 1, 2, 30}};
    if (j == QLatin1String("uptd"))
        return {{"P.TEKNISI", 4, 8, 30}, {"P.OPERATOR", 3, 6, 40}, {"P.PENGADM", 1, 2, 20}, {"P.PENGELOLA", 1, 2, 10},
                {"F.SANITARIAN", 0, 2, 20}};
    if (j == QLatin1String("sekretariat")) {
        s = {{"P.PENGADM", 2, 4, 15}, {"P.PENGELOLA", 2, 5, 10}, {"P.PENGEMUDI", 0, 2, 0}, {"P.PENGOLAH", 1, 3, 10}, {"P.PENATA", 1, 3, 10},
             {"P.KEUANGAN", 1, 2, 0}, {"P.OPERATOR", 1, 2, 30}, {"P.PENATATI", 0, 1, 0}, {"F.PERENCANA", 0, 1, 0},
             {"F.ANALISKEU", 0, 2, 0}, {"F.ARSIPARIS", 0, 1, 20}, {"F.PRAKOM", 0, 1, 20}};
        // Only the OPD with code 3.04 adds the human-resources analysts to its secretariat.
        if (opdKode == QLatin1String("3.04"))
            s << Slot{"F.ASN", 2, 4, 0};
        return s;
    }
    // bidang, bagian
    s = {{"P.PENGADM", 1, 3, 15}, {"P.PENGELOLA", 2, 5, 10}, {"P.PENGOLAH", 1, 4, 10}, {"P.PENATA", 1, 3, 10},
         {"P.TEKNISI", 0, 1, 30}, {"F.ANALISKEB", 1, 2, 0}};
    // Field and section units get at most one extra slot. The first matching OPD code wins, and
    // the name check for procurement units is reached only when no code matched.
    if (opdKode == QLatin1String("1.03"))
        s << Slot{"F.AUDITOR1", 2, 4, 0} << Slot{"F.AUDITOR2", 1, 2, 0};
    else if (opdKode == QLatin1String("2.14"))
        s << Slot{"F.PENYULUH", 3, 6, 40};
    else if (opdKode == QLatin1String("2.05"))
        s << Slot{"F.POLPP", 8, 14, 30};
    else if (opdKode == QLatin1String("2.06"))
        s << Slot{"F.PEKSOS", 2, 4, 40};
    else if (opdKode == QLatin1String("2.10"))
        s << Slot{"F.PRAKOM", 2, 4, 30};
    else if (opdKode == QLatin1String("3.01"))
        s << Slot{"F.PERENCANA", 2, 4, 0};
    else if (opdKode == QLatin1String("2.01"))
        s << Slot{"F.PENGAWAS", 1, 2, 0};
    else if (u.nama.contains(QLatin1String("Pengadaan")))
        s << Slot{"F.PBJ", 2, 4, 0};
    return s;
}

QString stripPrefix(const QString &name, const QString &prefix)
{
    // Removes one leading occurrence. A name without the prefix is returned unchanged.
    return name.startsWith(prefix) ? name.mid(prefix.size()) : name;
}

// Gives -1 for a code not in kRanks.
int rankIndex(const QString &code) { return static_cast<int>(kRanks.indexOf(code)); }

} // namespace

// Jobs are stored in table order, and m_jobIndex maps each code to its position. The head posts
// set afterwards are what buildEmployees reads to decide which units get a head employee.
void DemoCity::buildJobs()
{
    for (const JobDef &d : kJobDefs) {
        DemoJob j;
        j.kode = QString::fromLatin1(d.kode);
        j.nama = QString::fromUtf8(d.nama);
        j.jenis = QString::fromLatin1(d.jenis);
        j.kelas = d.kelas;
        j.eselon = QString::fromLatin1(d.eselon);
        j.kelasKhusus = d.khusus;
        j.langka = d.langka;
        j.tunjangan = d.tunjangan;
        m_jobIndex.insert(j.kode, static_cast<int>(m_jobs.size()));
        m_jobs << j;
    }
    // head posts
    for (DemoUnit &u : m_units) {
        // The OPD name is looked up by induk id minus one, giving an empty string when that index
        // is out of range.
        const QString opd = m_indukNames.value(u.indukId - 1);
        QString code, title;
        if (u.jenis == QLatin1String("pimpinan")) {
            // Induk 1's leadership post is the regional secretary. A district OPD's is its camat,
            // and any other OPD's is its head, with the title depending on the OPD name.
            if (u.indukId == 1) {
                code = QStringLiteral("S.SEKDA");
                title = QStringLiteral("Sekretaris Daerah");
            } else if (opd.startsWith(QLatin1String("Kecamatan "))) {
                code = QStringLiteral("S.CAMAT");
                title = QStringLiteral("Camat ") + stripPrefix(opd, QStringLiteral("Kecamatan "));
            } else {
                code = QStringLiteral("S.KEPALA");
                title = opd == QLatin1String("Inspektorat") ? QStringLiteral("Inspektur")
                        : opd.startsWith(QLatin1String("Sekretariat ")) ? QStringLiteral("Sekretaris ") + stripPrefix(opd, QStringLiteral("Sekretariat "))
                        : opd.startsWith(QLatin1String("Rumah Sakit")) ? QStringLiteral("Direktur ") + opd
                                                                        : QStringLiteral("Kepala ") + opd;
            }
        } else if (u.jenis == QLatin1String("sekretariat")) {
            if (u.indukId == 1) {
                code = QStringLiteral("S.ASISTEN");
                title = QStringLiteral("Asisten Administrasi Umum");
            } else if (opd.startsWith(QLatin1String("Kecamatan "))) {
                code = QStringLiteral("S.SEKCAM");
                title = QStringLiteral("Sekretaris ") + opd;
            } else {
                code = QStringLiteral("S.SEKRETARIS");
                title = QStringLiteral("Sekretaris ") + opd;
            }
        } else if (u.jenis == QLatin1String("bidang")) {
            code = QStringLiteral("S.KABID");
            title = QStringLiteral("Kepala ") + u.nama + QLatin1Char(' ') + opd;
        } else if (u.jenis == QLatin1String("bagian")) {
            code = QStringLiteral("S.KABAG");
            title = QStringLiteral("Kepala ") + u.nama + QLatin1Char(' ') + opd;
        } else if (u.jenis == QLatin1String("uptd")) {
            code = QStringLiteral("S.KAUPTD");
            title = QStringLiteral("Kepala ") + u.nama;
        } else if (u.jenis == QLatin1String("kelurahan")) {
            code = QStringLiteral("S.LURAH");
            title = QStringLiteral("Lurah ") + stripPrefix(u.nama, QStringLiteral("Kelurahan "));
        }
        // Units of other kinds, such as schools, health centres and installations, get no head
        // post. buildEmployees therefore adds no head for them.
        if (code.isEmpty())
            continue;
        const DemoJob &job = m_jobs[jobIndex(code)];
        u.headJabatan = code;
        u.headTitle = title;
        u.headEselon = job.eselon;
        u.headKelas = job.kelas;
    }
}

// Any employees already in the list keep their NIPs reserved in used. The vacant-post loop needs
// at least five field units to end.
void DemoCity::buildEmployees()
{
    DemoRandom r(m_opt.seed ^ 0x454D504C4F594545ULL);
    QSet<QString> used;
    for (const DemoEmployee &e : std::as_const(m_emps))
        used.insert(e.nip);

    // a few head posts stay vacant all year (run by acting officials)
    QList<int> bidang;
    for (int i = 0; i < m_units.size(); ++i)
        if (m_units[i].jenis == QLatin1String("bidang"))
            bidang << i;
    while (m_vacantHeads.size() < 5) {
        const int i = bidang[r.range(0, static_cast<int>(bidang.size()) - 1)];
        if (!m_vacantHeads.contains(i))
            m_vacantHeads << i;
    }

    // A fixed appointment year or month is used when positive, and drawn otherwise. The NIP is
    // redrawn while it is already taken, or while the appointment it encodes falls before 1
    // January of the year the person turns 20. The birth date of the last attempt is written to
    // *born.
    auto makeNip = [&](bool female, QDate *born, int appointYear, int appointMonth) {
        QString nip;
        do {
            const int day = r.range(1, 28);
            const int month = r.range(1, 12);
            const QDate b(r.range(1966, 1998), month, day);
            *born = b;
            const int y = appointYear > 0 ? appointYear : qMin(2024, b.year() + r.range(22, 30));
            const int m = appointMonth > 0 ? appointMonth : r.range(1, 12);
            const int sequence = r.range(1, 999);
            nip = b.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1%2").arg(y).arg(m, 2, 10, QLatin1Char('0'))
                  + (female ? QLatin1Char('2') : QLatin1Char('1')) + QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));
        } while (used.contains(nip) || QDate(born->year() + 20, 1, 1) > demoNipAppointment(nip));
        used.insert(nip);
        return nip;
    };

    // rank by service years within the bounds of the job
    auto rankFor = [&](const JobDef &d, const QDate &tmt, bool *naik) {
        const int years = qMax(0, kDemoYear - tmt.year());
        const int lo = rankIndex(QString::fromLatin1(d.rankMin));
        const int hi = rankIndex(QString::fromLatin1(d.rankMax));
        const int start = lo <= rankIndex(QStringLiteral("2D")) ? lo : qMin(lo, rankIndex(QStringLiteral("3A")));
        // the highest post holds the highest rank
        const int idx = qstrcmp(d.kode, "S.SEKDA") == 0 ? hi : qBound(lo, start + years / 4, hi);
        *naik = idx < hi && years % 4 == 3 && years > 0;
        return idx;
    };

    auto addEmployee = [&](int unitIndex, const JobDef &d, bool pppk, int cohort) {
        DemoEmployee e;
        const bool mostlyWomen = qstrncmp(d.kode, "F.PERAWAT", 9) == 0 || qstrncmp(d.kode, "F.GURU", 6) == 0;
        // Midwives are always women, nurses and teachers are women with 65 % chance, and everyone
        // else with 45 %.
        e.female = r.chance(qstrncmp(d.kode, "F.BIDAN", 7) == 0 ? 100 : mostlyWomen ? 65 : 45);
        // cohort 1: CPNS of 2025 (from June); 2: PPPK of 2025 (from March)
        const int appointYear = cohort == 1 ? 2025 : cohort == 2 ? 2025 : pppk ? r.range(2021, 2024) : 0;
        // PPPK not in a new cohort are appointed in January, April, July or October (1 to 4 times
        // 3 minus 2).
        const int appointMonth = cohort == 1 ? 6 : cohort == 2 ? 3 : pppk ? r.range(1, 4) * 3 - 2 : 0;
        // Retirement age is 60 for teachers, doctors, school supervisors and the three top posts,
        // and 58 for everyone else.
        const int bup = qstrncmp(d.kode, "F.GURU", 6) == 0 || qstrncmp(d.kode, "F.DOKTER", 8) == 0
                                || qstrcmp(d.kode, "F.PENGAWAS") == 0 || qstrcmp(d.kode, "S.SEKDA") == 0
                                || qstrcmp(d.kode, "S.KEPALA") == 0 || qstrcmp(d.kode, "S.ASISTEN") == 0
                            ? 60 : 58;
        QDate born;
        // Redraws anyone who would have retired before the demo year. The rejected NIP is released
        // from used so it can be drawn again.
        for (;;) {
            e.nip = makeNip(e.female, &born, appointYear, appointMonth);
            // nobody past the retirement age before the year; those who reach
            // it during the year leave at the end of their birthday month
            if (born.year() + bup >= kDemoYear)
                break;
            used.remove(e.nip);
        }
        e.born = born;
        e.nama = demoMakeName(r, e.female);
        const QString kode = QString::fromLatin1(d.kode);
        // F.DOKTERGIGI is tested first because it also starts with F.DOKTER.
        if (kode.startsWith(QLatin1String("F.DOKTERGIGI")))
            e.gelarDepan = QStringLiteral("drg.");
        else if (kode.startsWith(QLatin1String("F.DOKTER")))
            e.gelarDepan = QStringLiteral("dr.");
        // A title after the name comes from the specialist list, then from the job's own title.
        // Failing that, posts of class 7 or more and structural posts get one from the general
        // list, and the rest get none.
        if (kode == QLatin1String("F.DOKTERSP"))
            e.gelarBelakang = r.pick({QStringLiteral("Sp.PD."), QStringLiteral("Sp.A."), QStringLiteral("Sp.OG."),
                                      QStringLiteral("Sp.B."), QStringLiteral("Sp.An."), QStringLiteral("Sp.Rad.")});
        else if (qstrlen(d.gelar) > 0)
            e.gelarBelakang = QString::fromUtf8(d.gelar);
        else if (d.kelas >= 7 || kode.startsWith(QLatin1String("S.")))
            e.gelarBelakang = r.pick(kDemoGelarBelakang);
        e.pppk = pppk;
        e.unitIndex = unitIndex;
        e.jobIndex = jobIndex(kode);
        e.tmtCpns = demoNipAppointment(e.nip);
        if (pppk) {
            e.golongan = QString::fromLatin1(d.pppkGrade);
            e.masaKerja = qMax(0, kDemoYear - e.tmtCpns.year());
        } else {
            bool naik = false;
            const int idx = rankFor(d, e.tmtCpns, &naik);
            e.golongan = kRanks[idx];
            // Only established PNS with a due promotion get one, at a 60 % chance, in April or
            // October. idx + 1 stays inside kRanks because naik requires idx below the top of the
            // range.
            if (naik && cohort == 0 && r.chance(60)) {
                e.golonganNaik = kRanks[idx + 1];
                e.naikMonth = r.chance(50) ? 4 : 10;
            }
            // service years count from the start; a move from group II to III
            // counts five years less
            const int startIdx = rankIndex(QString::fromLatin1(d.rankMin));
            e.masaKerja = qBound(0, kDemoYear - e.tmtCpns.year() - (startIdx < 8 && idx >= 8 ? 5 : 0), 33);
            // Appointments from 2024 on become PNS on 1 July of the demo year. Earlier ones become
            // PNS one year after appointment.
            e.tmtPns = e.tmtCpns.year() >= 2024 ? QDate(kDemoYear, 7, 1) : e.tmtCpns.addYears(1);
        }
        // New CPNS start in June with no PNS date, so cpnsIn holds for them in every period. New
        // PPPK start in March.
        if (cohort == 1) {
            e.firstMonth = 6;
            e.tmtPns = QDate();
        } else if (cohort == 2) {
            e.firstMonth = 3;
        }
        // Someone reaching retirement age in the demo year leaves after the birth month. Only
        // established staff who do not retire that year can leave early, at a 1 % chance, in
        // months 2 to 11.
        if (born.year() + bup == kDemoYear) {
            e.lastMonth = born.month();
            e.alasanBerhenti = QStringLiteral("Pensiun BUP");
        } else if (cohort == 0 && r.chance(1)) {
            e.lastMonth = r.range(2, 11);
            e.alasanBerhenti = r.chance(50) ? QStringLiteral("Pindah ke luar daerah") : QStringLiteral("Meninggal dunia");
        }
        const int age = kDemoYear - born.year();
        // PTKP dependants: the children, at most three; some unmarried employees
        // (widowed, or supporting a parent) have dependants too
        e.married = age >= 25 && r.chance(age >= 30 ? 85 : 55);
        const int roll = r.range(1, 100);
        // Married employees have 0 to 3 children. Unmarried ones have 1 to 3 children when the
        // roll is at most 4, and one extra dependant when it is above 90. The two cases cannot
        // both happen because they share one roll.
        e.children = e.married ? r.range(0, 3) : roll <= 4 ? r.range(1, 3) : 0;
        e.tanggungan = qMin(3, e.children + (!e.married && roll > 90 ? 1 : 0));
        e.zakat = r.chance(15);
        // Banks are split 85 / 10 / 5 %, and each account number is a bank-specific prefix
        // followed by seven random digits.
        const int bank = r.range(1, 100);
        e.bank = bank <= 85 ? QStringLiteral("Bank Sukamaju") : bank <= 95 ? QStringLiteral("BRI") : QStringLiteral("BNI");
        e.norek = QStringLiteral("%1%2").arg(bank <= 85 ? 101 : bank <= 95 ? 3341 : 88).arg(r.range(1000000, 9999999));
        // 5 % of employees have no NPWP and get an empty string.
        e.npwp = r.chance(95) ? QStringLiteral("3275%1%2").arg(r.range(100000, 999999)).arg(r.range(100000, 999999))
                              : QString();
        m_emps << e;
    };

    // Returns the first entry for a code not in the table.
    const auto jobDef = [](const QString &code) -> const JobDef & {
        for (const JobDef &d : kJobDefs)
            if (code == QLatin1String(d.kode))
                return d;
        return kJobDefs[0];
    };

    // Each unit gets its head unless the post is vacant, then its staff. The extra posts of an OPD
    // are chosen by the code of the unit's parent. A unit whose parent is not found uses its own
    // code.
    for (int ui = 0; ui < m_units.size(); ++ui) {
        const DemoUnit &u = m_units[ui];
        if (!u.headJabatan.isEmpty() && !m_vacantHeads.contains(ui))
            addEmployee(ui, jobDef(u.headJabatan), false, 0);
        const QString opdKode = m_units[m_unitIndex.value(u.atasanId, ui)].kode;
        for (const Slot &s : slotsOf(u, opdKode)) {
            const int n = r.range(s.lo, s.hi);
            for (int k = 0; k < n; ++k) {
                // A slot drawn as PPPK falls back to PNS when the job has no PPPK grade.
                const bool pppk = r.chance(s.pppkPercent) && qstrlen(jobDef(QString::fromLatin1(s.job)).pppkGrade) > 0;
                // some of the year's new staff
                const int cohort = r.chance(2) ? (pppk ? 2 : 1) : 0;
                addEmployee(ui, jobDef(QString::fromLatin1(s.job)), pppk, cohort);
            }
        }
    }

    // the demo users: executors in the secretariat of their OPD, never leaving
    for (DemoEmployee &e : m_emps) {
        // Employees flagged as users keep their NIP, name and months, but their job, rank, family
        // and account are overwritten. The admin and the first employee get P.PENATATI and the
        // others P.PENATA.
        if (!e.user)
            continue;
        const QString code = e.nip == m_adminNip || e.nip == m_emps.first().nip ? QStringLiteral("P.PENATATI")
                                                                                : QStringLiteral("P.PENATA");
        const JobDef &d = jobDef(code);
        bool naik = false;
        e.jobIndex = jobIndex(code);
        e.golongan = kRanks[rankFor(d, e.tmtCpns, &naik)];
        e.masaKerja = qBound(0, kDemoYear - e.tmtCpns.year(), 33);
        e.tmtPns = e.tmtCpns.addYears(1);
        e.married = true;
        e.children = 2;
        e.tanggungan = 2;
        e.bank = QStringLiteral("Bank Sukamaju");
        // The account number and NPWP are built from the NIP, so they are unique whenever the NIPs
        // are.
        e.norek = QStringLiteral("101") + e.nip.right(7);
        e.npwp = QStringLiteral("3275") + e.nip.left(12);
    }

    // a few executors move to a unit of another OPD in the middle of the year
    for (DemoEmployee &e : m_emps) {
        // Movers are 2 % of non-user executors in field or secretariat units who are employed all
        // year. Each gets up to 20 random tries to find a unit of the same kind in another OPD,
        // and stays put when none is found.
        const DemoUnit &u = m_units[e.unitIndex];
        if (e.user || m_jobs[e.jobIndex].jenis != QLatin1String("pelaksana") || e.lastMonth < 12
            || e.firstMonth > 1 || (u.jenis != QLatin1String("bidang") && u.jenis != QLatin1String("sekretariat"))
            || !r.chance(2))
            continue;
        for (int tries = 0; tries < 20; ++tries) {
            const int to = r.range(0, static_cast<int>(m_units.size()) - 1);
            if (m_units[to].jenis == u.jenis && m_units[to].indukId != u.indukId) {
                e.movedUnitIndex = to;
                break;
            }
        }
    }
}

// A period counts when its state month lies between the first and last month inclusive.
bool DemoCity::activeIn(const DemoEmployee &e, int month) const
{
    const int m = stateMonth(month);
    return m >= e.firstMonth && m <= e.lastMonth;
}

int DemoCity::unitIn(const DemoEmployee &e, int month) const
{
    // From kDemoMoveMonth on, a mover is placed in the new unit. Before that, and for everyone
    // else, the starting unit applies.
    return e.movedUnitIndex >= 0 && stateMonth(month) >= kDemoMoveMonth ? e.movedUnitIndex : e.unitIndex;
}

QString DemoCity::golonganIn(const DemoEmployee &e, int month) const
{
    // The promoted rank applies from the promotion month onward.
    return !e.golonganNaik.isEmpty() && stateMonth(month) >= e.naikMonth ? e.golonganNaik : e.golongan;
}

bool DemoCity::cpnsIn(const DemoEmployee &e, int month) const
{
    // PPPK are never candidates. A PNS is one while there is no PNS date, or while the 1st of the
    // period's month is before it. For example, with a PNS date of 1 July, months 1 to 6 count.
    return !e.pppk && (!e.tmtPns.isValid() || QDate(kDemoYear, stateMonth(month), 1) < e.tmtPns);
}

void DemoCity::insertPersonnel()
{
    DemoBatch jab(m_conn, "INSERT INTO jabatan (kode, nama_jabatan, jenis_jabatan_id, kelas_jabatan, eselon, kelas_khusus)");
    for (const DemoJob &j : std::as_const(m_jobs))
        jab.add(jab.row().str(j.kode).str(j.nama).str(j.jenis).num(j.kelas).str(j.eselon).num(j.kelasKhusus ? 1 : 0));
    jab.flush();

    DemoBatch heads(m_conn, "INSERT INTO unit_struktural (unit_id, jabatan_kode, nama_jabatan, eselon, kelas_jabatan, "
                            "unit_atasan_id, keterangan)");
    // Only units with a head post get a row. Top units get a NULL superior, and vacant posts are
    // marked as run by an acting official.
    for (int i = 0; i < m_units.size(); ++i) {
        const DemoUnit &u = m_units[i];
        if (u.headJabatan.isEmpty())
            continue;
        DemoRow row = heads.row().num(u.id).str(u.headJabatan).str(u.headTitle).str(u.headEselon).num(u.headKelas);
        if (u.atasanId > 0)
            row.num(u.atasanId);
        else
            row.null();
        heads.add(row.str(m_vacantHeads.contains(i) ? QStringLiteral("Lowong, dijabat Plt.") : QString()));
    }
    heads.flush();

    DemoBatch asn(m_conn, "INSERT INTO asn (nip, nama, gelar_depan, gelar_belakang, jenis_asn, jenis_kelamin, tanggal_lahir, "
                          "induk_id, unit_id, aktif)");
    DemoBatch detail(m_conn, "INSERT INTO asn_detail (nip, status_cpns, tmt_cpns, tmt_pns, tmt_pppk, tmt_berhenti, "
                             "alasan_berhenti, golongan_kode, tmt_golongan, masa_kerja_tahun, jabatan_kode, tmt_jabatan, "
                             "status_kawin, jumlah_anak, jumlah_tanggungan, nama_bank, norek, npwp, potong_zakat)");
    // The personnel record shows the December unit and is active only for those still employed in
    // December.
    for (const DemoEmployee &e : std::as_const(m_emps)) {
        const DemoUnit &u = m_units[unitIn(e, 12)];
        const bool aktif = e.lastMonth == 12;
        asn.add(asn.row().str(e.nip).str(e.nama).str(e.gelarDepan).str(e.gelarBelakang)
                    .str(e.pppk ? QStringLiteral("PPPK") : QStringLiteral("PNS"))
                    .str(e.female ? QStringLiteral("P") : QStringLiteral("L")).date(e.born).num(u.indukId).num(u.id)
                    .num(aktif ? 1 : 0));
        // A leaver's end date is the last day of the last month worked. For example, a last month
        // of 4 gives 30 April.
        const QDate berhenti = e.lastMonth < 12 ? QDate(kDemoYear, e.lastMonth, 1).addMonths(1).addDays(-1) : QDate();
        const QString gol = golonganIn(e, 12);
        // The rank date is the promotion month, or otherwise 1 April of the later of the
        // appointment year and three years before the demo year. It is then moved up to the
        // appointment date if earlier.
        const QDate tmtGol = e.golonganNaik.isEmpty() ? QDate(qMax(e.tmtCpns.year(), kDemoYear - 3), 4, 1)
                                                      : QDate(kDemoYear, e.naikMonth, 1);
        // A PPPK's appointment date goes into tmt_pppk, leaving both PNS dates NULL, while a PNS
        // has tmt_pppk NULL.
        detail.add(detail.row().str(e.nip).num(cpnsIn(e, 12) ? 1 : 0)
                       .date(e.pppk ? QDate() : e.tmtCpns).date(e.pppk ? QDate() : e.tmtPns)
                       .date(e.pppk ? e.tmtCpns : QDate()).date(berhenti).str(e.alasanBerhenti).str(gol)
                       .date(qMax(tmtGol, e.tmtCpns)).num(e.masaKerja).str(m_jobs[e.jobIndex].kode)
                       .date(qMax(e.tmtCpns, QDate(kDemoYear - 2, 1, 2)))
                       .num(e.married ? 1 : 0).num(e.children).num(e.tanggungan).str(e.bank).str(e.norek).str(e.npwp)
                       .num(e.zakat ? 1 : 0));
    }
    asn.flush();
    detail.flush();

    // the personnel history the recipients pull reads: the position held
    // from the start (and the unit after a transfer), the rank before and
    // after a promotion, the salary account
    DemoBatch jabatan(m_conn, "INSERT INTO asn_riwayat_jabatan (nip, tmt, induk_id, unit_id, jabatan_kode, keterangan)");
    DemoBatch golongan(m_conn, "INSERT INTO asn_riwayat_golongan (nip, tmt, golongan_kode)");
    DemoBatch rekening(m_conn, "INSERT INTO asn_riwayat_rekening (nip, tmt, nama_bank, norek)");
    // Each employee gets a position row from the later of appointment and 2 January two years
    // back, plus a second row for a transfer. Each also gets a rank row, a second one after a
    // promotion, and one account row from appointment.
    for (const DemoEmployee &e : std::as_const(m_emps)) {
        const QString kode = m_jobs[e.jobIndex].kode;
        const DemoUnit &first = m_units[e.unitIndex];
        jabatan.add(jabatan.row().str(e.nip).date(qMax(e.tmtCpns, QDate(kDemoYear - 2, 1, 2))).num(first.indukId)
                        .num(first.id).str(kode).str(QString()));
        if (e.movedUnitIndex >= 0) {
            const DemoUnit &moved = m_units[e.movedUnitIndex];
            jabatan.add(jabatan.row().str(e.nip).date(QDate(kDemoYear, kDemoMoveMonth, 1)).num(moved.indukId).num(moved.id)
                            .str(kode).str(QStringLiteral("Mutasi antar OPD")));
        }
        golongan.add(golongan.row().str(e.nip).date(qMax(e.tmtCpns, QDate(kDemoYear - 4, 4, 1))).str(e.golongan));
        if (!e.golonganNaik.isEmpty())
            golongan.add(golongan.row().str(e.nip).date(QDate(kDemoYear, e.naikMonth, 1)).str(e.golonganNaik));
        rekening.add(rekening.row().str(e.nip).date(e.tmtCpns).str(e.bank).str(e.norek));
    }
    jabatan.flush();
    golongan.flush();
    rekening.flush();

    // formation: every (unit, functional or executor job) held during the
    // year, and one vacant post in some units
    QMap<QPair<int, int>, int> formation;   // (unit id, job) -> holders
    // Counts holders of each functional or executor job per unit over the whole year. A mover
    // counts in both units, and structural heads are left out.
    for (const DemoEmployee &e : std::as_const(m_emps)) {
        if (m_jobs[e.jobIndex].jenis == QLatin1String("struktural"))
            continue;
        ++formation[{m_units[e.unitIndex].id, e.jobIndex}];
        if (e.movedUnitIndex >= 0)
            ++formation[{m_units[e.movedUnitIndex].id, e.jobIndex}];
    }
    // Secretariat units of OPDs whose induk id is a multiple of 7 need one policy analyst more
    // than they hold.
    const int vacantJob = jobIndex(QStringLiteral("F.ANALISKEB"));
    for (const DemoUnit &u : std::as_const(m_units))
        if (u.jenis == QLatin1String("sekretariat") && u.indukId % 7 == 0)
            formation[{u.id, vacantJob}] += 1;
    DemoBatch uj(m_conn, "INSERT INTO unit_jabatan (unit_id, jabatan_kode, kebutuhan)");
    // The map is ordered, so rows go in by unit id and then by job index.
    for (auto it = formation.cbegin(); it != formation.cend(); ++it)
        uj.add(uj.row().num(it.key().first).str(m_jobs[it.key().second].kode).num(it.value()));
    uj.flush();
}
