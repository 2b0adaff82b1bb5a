// Demo city, the rules of each period: parameters (deduction percentages and
// the processing window) and the TPP amount tables.
#include "demo/DemoCity.h"
#include "demo/DemoRandom.h"
#include "demo/DemoSql.h"

#include <QMap>

#include <set>
#include <tuple>

namespace {

// Basic TPP of a job class (a reference figure, not paid).
qint64 basicOfKelas(int kelas)
{
    static const qint64 kBasic[] = {0, 1650000, 1900000, 2150000, 2450000, 2800000, 3200000, 3650000, 4200000,
                                    4850000, 5600000, 6500000, 7800000, 9400000, 11500000, 14000000, 17500000,
                                    22000000};
    return kBasic[qBound(1, kelas, 17)];
}

struct Amount {
    qint64 basic = 0, bk = 0, pk = 0, kk = 0, kp = 0, bkT = 0, pkT = 0, kkT = 0, kpT = 0;
    qint64 total() const { return bk + pk + kk + kp + bkT + pkT + kkT + kpT; }
};

qint64 thousands(double v) { return qRound64(v / 1000.0) * 1000; }

// The amount of a post: the total before the twins is the basic times the
// period's index; BK takes the rounding remainder so that the parts add up.
Amount amountOf(int kelas, double index, bool hazard, bool langka)
{
    Amount a;
    a.basic = basicOfKelas(kelas);
    const qint64 total = thousands(static_cast<double>(a.basic) * index);
    const int pkShare = langka ? 35 : 40;
    const int kkShare = hazard ? 20 : 10;
    const int kpShare = langka ? 10 : 0;
    a.pk = thousands(static_cast<double>(total) * pkShare / 100.0);
    a.kk = thousands(static_cast<double>(total) * kkShare / 100.0);
    a.kp = thousands(static_cast<double>(total) * kpShare / 100.0);
    a.bk = total - a.pk - a.kk - a.kp;
    return a;
}

DemoRow &amountValues(DemoRow &row, const Amount &a, bool twins)
{
    row.num(a.basic).num(a.bk).num(a.pk).num(a.kk).num(a.kp);
    if (twins)
        row.num(a.bkT).num(a.pkT).num(a.kkT).num(a.kpT);
    return row.num(a.total());
}

// The city raised the amounts by 5 % from July; TPP-13 and TPP-14 take the
// amounts of the month whose state they follow.
double periodIndex(int month) { return DemoCity::stateMonth(month) >= 7 ? 1.05 : 1.0; }

} // namespace

void DemoCity::loadParameters()
{
    DemoBatch b(m_conn, "INSERT INTO tpp_parameter_periodik (periode, tl1, tl2, tl3, tl4, psw1, psw2, psw3, psw4, tk, "
                        "hukdis1, hukdis2, hukdis3, ak_minimal, nrb_minimal, tanggal_aktif, tanggal_buka, tanggal_tutup, "
                        "nip_admin, created_at)");
    // windows open from the first day of the month and stay open, so every
    // period of the demo year can be processed
    const QDate tutup(2035, 12, 31);
    for (int month = 1; month <= 14; ++month) {
        const QDate buka(kDemoYear, stateMonth(month), 1);
        DemoRow row = b.row().str(periode(month));
        if (month <= 12)
            row.dec(0.5).dec(1).dec(1.25).dec(1.5).dec(0.5).dec(1).dec(1.25).dec(1.5).dec(3).dec(10).dec(20).dec(30)
                .dec(0).dec(60).null();
        else
            row.dec(0).dec(0).dec(0).dec(0).dec(0).dec(0).dec(0).dec(0).dec(0).dec(0).dec(0).dec(0).dec(0).dec(0)
                .date(QDate(kDemoYear, stateMonth(month), 7));
        b.add(row.dateTime(buka, "00:00:00").dateTime(tutup, "23:59:59").str(m_adminNip)
                  .dateTime(buka.addDays(-3), "10:00:00"));
    }
    b.flush();
}

void DemoCity::loadAmounts()
{
    DemoRandom r(m_opt.seed ^ 0x42455341524148ULL);
    // units whose posts get additional (tambahan) workload amounts
    const auto extraUnit = [this](const DemoUnit &u) {
        const QString opd = m_indukNames.value(u.indukId - 1);
        return opd.startsWith(QLatin1String("Badan Keuangan")) || opd.startsWith(QLatin1String("Badan Pendapatan"));
    };
    const auto hazardUnit = [](const DemoUnit &u) {
        return u.jenis == QLatin1String("puskesmas") || u.jenis == QLatin1String("instalasi") || u.jenis == QLatin1String("uptd");
    };

    // structural: every head post, every period
    DemoBatch st(m_conn, "INSERT INTO tpp_besaran_struktural (periode, unit_id, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, "
                         "tpp_bk_tambahan, tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan, tpp_total, created_by, created_at)");
    // functional and executor: every (unit, job, ASN kind) held during the year
    std::set<std::tuple<int, int, bool>> posts;
    for (const DemoEmployee &e : std::as_const(m_emps)) {
        if (m_jobs[e.jobIndex].jenis == QLatin1String("struktural"))
            continue;
        posts.insert({e.unitIndex, e.jobIndex, e.pppk});
        if (e.movedUnitIndex >= 0)
            posts.insert({e.movedUnitIndex, e.jobIndex, e.pppk});
    }
    DemoBatch jf(m_conn, "INSERT INTO tpp_besaran_jfjp (periode, unit_id, jenis_jabatan_id, jenis_asn, jabatan_kode, tpp_basic, "
                         "tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan, tpp_pk_tambahan, tpp_kk_tambahan, "
                         "tpp_kp_tambahan, tpp_total, created_by, created_at)");
    DemoBatch kh(m_conn, "INSERT INTO tpp_besaran_khusus (periode, nip, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, "
                         "tpp_bk_tambahan, tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan, tpp_total, keterangan, "
                         "created_by, created_at)");
    DemoBatch kapus(m_conn, "INSERT INTO tpp_besaran_kapus (periode, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total, "
                            "created_by, created_at)");
    DemoBatch korwil(m_conn, "INSERT INTO tpp_besaran_korwil (periode, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total, "
                             "created_by, created_at)");
    // special amounts: a fixed yearly figure per specialist
    QMap<QString, qint64> khususTotal;
    for (const DemoEmployee &e : std::as_const(m_emps))
        if (m_jobs[e.jobIndex].kelasKhusus)
            khususTotal.insert(e.nip, r.range(18, 26) * 1000000LL);

    for (int month = 1; month <= 14; ++month) {
        const QString p = periode(month);
        const double index = periodIndex(month);
        const QDate written(kDemoYear, stateMonth(month), 1);
        const QByteArray at = "08:15:00";
        for (const DemoUnit &u : std::as_const(m_units)) {
            if (u.headJabatan.isEmpty())
                continue;
            Amount a = amountOf(u.headKelas, index, hazardUnit(u), false);
            if (extraUnit(u))
                a.bkT = thousands(static_cast<double>(a.bk) * 0.10);
            if (u.jenis == QLatin1String("pimpinan"))
                a.pkT = thousands(static_cast<double>(a.pk) * 0.05);
            DemoRow row = st.row().str(p).num(u.id);
            st.add(amountValues(row, a, true).str(m_adminNip).dateTime(written.addDays(-5), at.constData()));
        }
        for (const auto &[unitIdx, jobIdx, pppk] : std::as_const(posts)) {
            const DemoUnit &u = m_units[unitIdx];
            const DemoJob &job = m_jobs[jobIdx];
            if (job.kelasKhusus)
                continue;   // excepted class: special amounts per employee
            Amount a = amountOf(job.kelas, index * (pppk ? 0.9 : 1.0), hazardUnit(u), job.langka);
            if (extraUnit(u))
                a.bkT = thousands(static_cast<double>(a.bk) * 0.10);
            if (u.jenis == QLatin1String("instalasi"))
                a.kkT = thousands(static_cast<double>(a.kk) * 0.25);
            DemoRow row = jf.row().str(p).num(u.id).str(job.jenis).str(pppk ? QStringLiteral("pppk") : QStringLiteral("pns"))
                              .str(job.kode);
            jf.add(amountValues(row, a, true).str(m_adminNip).dateTime(written.addDays(-5), at.constData()));
        }
        for (auto it = khususTotal.cbegin(); it != khususTotal.cend(); ++it) {
            Amount a;
            a.basic = basicOfKelas(12);
            const qint64 total = thousands(static_cast<double>(it.value()) * index);
            a.pk = thousands(static_cast<double>(total) * 0.30);
            a.kk = thousands(static_cast<double>(total) * 0.15);
            a.kp = thousands(static_cast<double>(total) * 0.25);
            a.bk = total - a.pk - a.kk - a.kp;
            DemoRow row = kh.row().str(p).str(it.key());
            kh.add(amountValues(row, a, true).str(QStringLiteral("TPP Khusus Kelas Pengecualian")).str(m_adminNip)
                       .dateTime(written.addDays(-4), at.constData()));
        }
        // one amount per period for all health-centre heads and for all coordinators
        const auto flat = [&](DemoBatch &b, qint64 basic, qint64 bk, qint64 pk, qint64 kk, qint64 kp) {
            Amount a;
            a.basic = basic;
            a.bk = bk;
            a.pk = pk;
            a.kk = kk;
            a.kp = kp;
            DemoRow row = b.row().str(p);
            b.add(amountValues(row, a, false).str(m_adminNip).dateTime(written.addDays(-5), at.constData()));
        };
        flat(kapus, 2500000, 1000000, 800000, 500000, 200000);
        flat(korwil, 6000000, 3000000, 2000000, 600000, 400000);
    }
    st.flush();
    jf.flush();
    kh.flush();
    kapus.flush();
    korwil.flush();
}
