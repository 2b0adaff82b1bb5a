// Demo city, payroll: the TPP recipients of every period of the year (the
// snapshot the pull from the personnel system writes) and the payroll rows of
// every month.
#include "demo/DemoCity.h"
#include "demo/DemoPayrollRules.h"
#include "demo/DemoRandom.h"
#include "demo/DemoSql.h"

namespace {

// v * basisPoints / 10000, rounded half up (whole rupiah)
qint64 pct(qint64 v, qint64 basisPoints) { return (v * basisPoints + 5000) / 10000; }

// General allowance of executors by rank group.
qint64 tunjanganUmum(const QString &golongan)
{
    // Expects a non-empty code, since the first character is read without a check.
    const QChar g = golongan.at(0);
    // A PNS rank code of a digit and a letter maps by group: 1 gives 175 000, 2 gives 180 000, 3
    // gives 185 000 and anything else 190 000. For example, "2C" gives 180 000.
    if (golongan.size() == 2 && g.isDigit() && golongan.at(1).isLetter())
        return g == QLatin1Char('1') ? 175000 : g == QLatin1Char('2') ? 180000 : g == QLatin1Char('3') ? 185000 : 190000;
    // Any other code is read as a number. "5" gives 180 000 and "10" gives 185 000. A code that
    // does not parse reads as 0 and gives 180 000.
    return golongan.toInt() < 9 ? 180000 : 185000;   // PPPK grades
}

} // namespace

void DemoCity::loadRecipients()
{
    // Its own seed constant keeps these draws apart from the other loaders' sequences.
    DemoRandom r(m_opt.seed ^ 0x50454E4552494D41ULL);
    // two employees are switched off for the last months of the year
    QList<int> suspended;
    // Picks two distinct employees from index 12 upward who are still employed in December.
    // Periods 9 to 12 list them with aktif 0, while periods 13 and 14 still list them as active.
    while (suspended.size() < 2) {
        const int i = r.range(12, static_cast<int>(m_emps.size()) - 1);
        if (m_emps[i].lastMonth == 12 && !suspended.contains(i))
            suspended << i;
    }
    DemoBatch b(m_conn, "INSERT INTO tpp_penerima (periode, nip, jenis_asn, status_cpns, induk_id, unit_id, jabatan_kode, "
                        "jenis_jabatan_id, nama_jabatan, kelas_jabatan, kelas_khusus, eselon, golru, tmt_kerja, nama_bank, "
                        "norek, npwp, aktif, tanggal_data, created_by, created_at)");
    for (int month = 1; month <= 14; ++month) {
        // Periods 13 and 14 carry data dates of 7 May and 7 February. Each regular period carries
        // the 7th of its own month.
        const QDate dataDate = month == 13 ? QDate(kDemoYear, 5, 7) : month == 14 ? QDate(kDemoYear, 2, 7)
                                                                               : QDate(kDemoYear, month, 7);
        for (int i = 0; i < m_emps.size(); ++i) {
            const DemoEmployee &e = m_emps[i];
            if (!activeIn(e, month))
                continue;
            // Unit, induk and head details come from the unit held in that period. A head's title,
            // class and eselon come from that unit's head post, and everyone else's come from the
            // job.
            const DemoUnit &u = m_units[unitIn(e, month)];
            const DemoJob &job = m_jobs[e.jobIndex];
            const bool head = job.jenis == QLatin1String("struktural");
            const bool off = suspended.contains(i) && month >= 9 && month <= 12;
            b.add(b.row().str(periode(month)).str(e.nip).str(e.pppk ? QStringLiteral("PPPK") : QStringLiteral("PNS"))
                      .num(cpnsIn(e, month) ? 1 : 0).num(u.indukId).num(u.id).str(job.kode).str(job.jenis)
                      .str(head ? u.headTitle : job.nama).num(head ? u.headKelas : job.kelas).num(job.kelasKhusus ? 1 : 0)
                      .str(head ? u.headEselon : QString()).str(golonganIn(e, month)).date(e.tmtCpns).str(e.bank)
                      .str(e.norek).str(e.npwp).num(off ? 0 : 1).date(dataDate).str(m_adminNip)
                      .dateTime(dataDate, "09:00:00"));
        }
    }
    b.flush();
}

// Only the twelve regular months get salary rows, each dated the 1st. loadInputs later copies the
// zakat column from these rows into the submission rows.
void DemoCity::loadSalaries()
{
    DemoBatch b(m_conn, "INSERT INTO tpp_gaji (tglgaji, nip, nmsatker, nama, kdpangkat, gapok, jistri, janak, tjistri, tjanak, "
                        "tjeselon, tjfungsi, tjumum, tjberas, tjkk, tjkm, tbulat, kotor, tjaskes, ppajak, bersih, paskes, "
                        "piwp, iuran_pensiun, zakat, created_by, created_at)");
    for (int month = 1; month <= 12; ++month) {
        const QDate tgl(kDemoYear, month, 1);
        for (const DemoEmployee &e : std::as_const(m_emps)) {
            if (!activeIn(e, month))
                continue;
            const DemoJob &job = m_jobs[e.jobIndex];
            const QString gol = golonganIn(e, month);
            qint64 gapok = demoGajiPokok(gol, e.masaKerja);
            // The basic salary comes from the rank held that month and the service years. A
            // candidate gets 80 % of it, rounded to the rupiah by pct, and every percentage
            // allowance below builds on that reduced figure.
            if (cpnsIn(e, month))
                gapok = pct(gapok, 8000);   // candidates receive 80 % of the basic salary
            const int jistri = e.married ? 1 : 0;
            // At most two children count for the allowances. The spouse allowance is 10 % and each
            // counted child 2 % of the basic salary.
            const int janak = qMin(e.children, 2);
            const qint64 tjistri = jistri ? pct(gapok, 1000) : 0;
            const qint64 tjanak = pct(gapok, 200) * janak;
            const qint64 tjeselon = job.jenis == QLatin1String("struktural") ? job.tunjangan : 0;
            const qint64 tjfungsi = job.jenis == QLatin1String("fungsional") ? job.tunjangan : 0;
            const qint64 tjumum = job.jenis == QLatin1String("pelaksana") ? tunjanganUmum(gol) : 0;
            // Rice allowance of 72 420 per counted person. For example, a married employee with
            // three children counts 1 + 1 + 2 = 4 and gets 289 680.
            const qint64 tjberas = 72420 * (1 + jistri + janak);
            const qint64 tjkk = pct(gapok, 24);
            const qint64 tjkm = pct(gapok, 72);
            const qint64 keluarga = gapok + tjistri + tjanak;
            // The BPJS health wage is capped at 12 000 000. The employer part is 4 % of it and the
            // employee deduction 1 %.
            const qint64 upahBpjs = qMin<qint64>(keluarga + tjeselon + tjfungsi + tjumum, 12000000);
            const qint64 paskes = pct(upahBpjs, 400);
            const qint64 tjaskes = pct(upahBpjs, 100);
            // IWP: pension 4.75 % and THT 3.25 % of basic salary and family
            // allowances; both are the employee's deductible pension
            // contributions, so the payroll's iuran_pensiun is the same amount
            const qint64 piwp = pct(keluarga, 800);
            const qint64 kotor0 = keluarga + tjeselon + tjfungsi + tjumum + tjberas + tjkk + tjkm;
            // Rounds the take-home before tax up to the next 100. For example, a remainder of 56
            // gives tbulat 44, and a remainder of 0 gives 0 thanks to the outer modulo.
            const qint64 tbulat = (100 - (kotor0 - piwp - tjaskes) % 100) % 100;
            const qint64 kotor = kotor0 + tbulat;
            // The tax base adds the employer's health contribution to the rounded gross. The
            // category comes from marital status and dependant count.
            const qint64 ppajak = demoPphTer(demoTerKategori(e.married, e.tanggungan), kotor + paskes);
            const qint64 bersih = kotor - piwp - tjaskes - ppajak;
            // 2.5 % of the gross for zakat payers. It is not taken off bersih here.
            const qint64 zakat = e.zakat ? pct(kotor, 250) : 0;
            // The work unit name is looked up by induk id minus one. QList::value gives an empty
            // string when that index is out of range. The pension contribution is written twice,
            // as piwp and as iuran_pensiun.
            b.add(b.row().date(tgl).str(e.nip).str(m_indukNames.value(m_units[unitIn(e, month)].indukId - 1))
                      .str(e.nama).str(gol).num(gapok).num(jistri).num(janak).num(tjistri).num(tjanak).num(tjeselon)
                      .num(tjfungsi).num(tjumum).num(tjberas).num(tjkk).num(tjkm).num(tbulat).num(kotor).num(tjaskes)
                      .num(ppajak).num(bersih).num(paskes).num(piwp).num(piwp).num(zakat).str(m_adminNip)
                      .dateTime(tgl, "07:30:00"));
        }
    }
    b.flush();
}
