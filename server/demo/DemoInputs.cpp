// Demo city, monthly inputs: the per-period lists (80 % payment, regional
// coordinators, exclusions, acting officials, health-centre heads),
// performance scores, leave and penalties, NRB, the tax inputs (TER per
// period, PTKP per year) and the individual monthly inputs (lateness,
// absence, service fees, zakat).
#include "demo/DemoCity.h"
#include "demo/DemoRandom.h"
#include "demo/DemoSql.h"

#include <QSet>

namespace {

// One per-period list of NIPs, written with the columns every list shares.
class NipList {
public:
    // Builds one multi-row INSERT prefix from the table and admin column names. Every row added
    // later gets the same admin NIP, so each list is written as one person's entries.
    NipList(Connection &conn, const char *table, const char *adminColumn, const QString &admin)
        : m_batch(conn, QByteArray("INSERT INTO ") + table + " (periode, nip, " + adminColumn + ", created_at)"),
          m_admin(admin) {}
    // Adds a NIP to a period's list once. A repeated call for the same period and NIP writes no
    // second row. The row date is the 20th of the period's month, with the month part passed
    // through stateMonth, as loadInputs does for its own dates.
    void add(const QString &periode, const QString &nip)
    {
        // The key is the period string followed by the NIP, which is the same key loadInputs uses
        // for its leave map.
        if (m_seen.contains(periode + nip))
            return;
        m_seen.insert(periode + nip);
        const QDate d(periode.left(4).toInt(), DemoCity::stateMonth(periode.mid(4).toInt()), 20);
        m_batch.add(m_batch.row().str(periode).str(nip).str(m_admin).dateTime(d, "11:00:00"));
    }
    void flush() { m_batch.flush(); }

private:
    DemoBatch m_batch;
    QString m_admin;
    QSet<QString> m_seen;
};

} // namespace

void DemoCity::loadInputs()
{
    // Mixing a fixed constant into the seed gives this loader its own reproducible draw sequence,
    // apart from the loaders that mix in other constants. Any change to the order or number of
    // draws below changes every later value.
    DemoRandom r(m_opt.seed ^ 0x494E505554ULL);
    const int n = static_cast<int>(m_emps.size());
    const auto isHead = [this](const DemoEmployee &e) { return m_jobs[e.jobIndex].jenis == QLatin1String("struktural"); };
    const auto jobIs = [this](const DemoEmployee &e, const char *kode) { return m_jobs[e.jobIndex].kode == QLatin1String(kode); };

    // people whose state is the same all year
    QList<int> notAppointed, studying;
    // Draws until it has 12 distinct non-PPPK holders of functional jobs, taken from employee
    // index 12 upward. The loop only ends if at least 12 such employees exist.
    while (notAppointed.size() < 12) {
        const int i = r.range(12, n - 1);
        const DemoEmployee &e = m_emps[i];
        if (!e.pppk && m_jobs[e.jobIndex].jenis == QLatin1String("fungsional") && !notAppointed.contains(i))
            notAppointed << i;
    }
    QList<int> appointedIn;   // month from which each of them is appointed
    // Every third person (k = 0, 3, 6, 9) gets month 13, which no period's state month reaches, so
    // they stay on the 80 % list all year. The others are listed until their drawn month. For
    // example, appointedIn 5 lists them while stateMonth(month) is 1 to 4.
    for (int k = 0; k < notAppointed.size(); ++k)
        appointedIn << (k % 3 == 0 ? 13 : r.range(3, 9));
    // Six distinct people who are not heads, are employed from January to December and are not
    // already in the not-appointed list. The loop needs that many to end.
    while (studying.size() < 6) {
        const int i = r.range(12, n - 1);
        if (!isHead(m_emps[i]) && m_emps[i].lastMonth == 12 && m_emps[i].firstMonth == 1 && !studying.contains(i)
            && !notAppointed.contains(i))
            studying << i;
    }

    // The NipList tables drop repeated period and NIP pairs. The plain DemoBatch tables below
    // write every row they are given.
    NipList jf80(m_conn, "tpp_jf80", "nip_admin", m_adminNip);
    NipList cpns80(m_conn, "tpp_cpnspppk80", "nip_admin", m_adminNip);
    NipList korwil(m_conn, "tpp_korwil", "nip_admin", m_adminNip);
    NipList exempt(m_conn, "tpp_kinerja_pengecualian", "nip_admin", m_adminNip);
    NipList atasan(m_conn, "tpp_kinerja_potongan_atasan", "nip_admin", m_adminNip);
    DemoBatch excl(m_conn, "INSERT INTO tpp_pengecualian_periodik (periode, nip, alasan, created_by, created_at)");
    DemoBatch plt(m_conn, "INSERT INTO tpp_plt (periode, nip, unit_id, kelas_lebih_tinggi, jenis, created_by, created_at)");
    DemoBatch kapus(m_conn, "INSERT INTO tpp_kapus (periode, nip, unit_id, nip_admin, created_at)");
    DemoBatch nilai(m_conn, "INSERT INTO tpp_kinerja_nilai (periode, nip, nilai, nip_admin, created_at)");
    DemoBatch cuti(m_conn, "INSERT INTO tpp_cuti (periode, nip, jenis_cuti, nip_admin, created_at)");
    DemoBatch hukdis(m_conn, "INSERT INTO tpp_hukdis (periode, nip, jenis_hukdis, nip_admin, created_at)");
    DemoBatch ter(m_conn, "INSERT INTO tpp_ter (periode, nip, akhir_periode, nip_admin, created_at)");
    DemoBatch sub(m_conn, "INSERT INTO pengajuan_subdetail (periode, nip, tl1, tl2, tl3, tl4, psw1, psw2, psw3, psw4, tmk, "
                          "jasa_medis, zakat, pol, nip_admin, created_at)");

    // acting officials: the head of the OPD's secretariat (or another head of
    // the OPD) runs each vacant post; one person acts for one post
    QList<QPair<int, int>> acting;   // (employee, unit index of the post)
    QSet<int> actingTaken;
    // Each vacant post is matched with at most one head from the same OPD (same indukId). That
    // head must still be employed in December, must not belong to the OPD's leadership unit, and
    // must not already act for another post.
    for (int post : std::as_const(m_vacantHeads)) {
        int best = -1;
        for (int i = 0; i < n; ++i) {
            const DemoEmployee &e = m_emps[i];
            if (!isHead(e) || actingTaken.contains(i) || e.lastMonth < 12 || m_units[e.unitIndex].indukId != m_units[post].indukId
                || m_units[e.unitIndex].jenis == QLatin1String("pimpinan"))
                continue;
            // The first eligible head is kept until a secretariat head turns up. Each later
            // secretariat head replaces the earlier choice, so the last secretariat head in index
            // order wins.
            if (best < 0 || m_units[e.unitIndex].jenis == QLatin1String("sekretariat"))
                best = i;
        }
        // A post with no eligible head gets no acting official and no tpp_plt rows.
        if (best >= 0) {
            actingTaken.insert(best);
            acting << qMakePair(best, post);
        }
    }

    // regional coordinators of the education office: the school supervisors,
    // and every twelfth senior teacher (the city has no supervisor posts
    // filled), chosen without a random draw
    QSet<int> coordinators;
    // Counts senior teachers in employee order. The post-increment makes the 1st, 13th, 25th and
    // so on qualify, and the counter only advances for F.GURU3 holders.
    int seniorTeachers = 0;
    for (int i = 0; i < n; ++i) {
        const DemoEmployee &e = m_emps[i];
        if (jobIs(e, "F.PENGAWAS") || (jobIs(e, "F.GURU3") && seniorTeachers++ % 12 == 0))
            coordinators.insert(i);
    }

    // the first doctor of each health centre heads it
    QSet<int> kapusHeads;
    QSet<int> centresWithHead;
    // The lowest-index doctor of either grade in each health centre, judged by the starting unit,
    // becomes its head. A centre with no such doctor has no head row.
    for (int i = 0; i < n; ++i) {
        const DemoEmployee &e = m_emps[i];
        if ((jobIs(e, "F.DOKTER2") || jobIs(e, "F.DOKTER1")) && m_units[e.unitIndex].jenis == QLatin1String("puskesmas")
            && !centresWithHead.contains(e.unitIndex)) {
            centresWithHead.insert(e.unitIndex);
            kapusHeads.insert(i);
        }
    }

    // long leave: maternity leave covers three months
    QHash<QString, QString> leave;   // periode + nip -> kind
    // For each month, employees from index 12 upward get a 2 % chance of starting leave. This
    // applies only if they are active, not studying and not already on leave that month. A leave
    // already spanning the month blocks a new draw.
    for (int month = 1; month <= 12; ++month) {
        for (int i = 12; i < n; ++i) {
            const DemoEmployee &e = m_emps[i];
            if (!activeIn(e, month) || studying.contains(i) || leave.contains(periode(month) + e.nip) || !r.chance(2))
                continue;
            // Leave kind by roll: 1 to 60 sick, 61 to 80 maternity, 81 to 95 long leave, 96 to 100
            // unpaid.
            const int roll = r.range(1, 100);
            QString kind = roll <= 60 ? QStringLiteral("sakit") : roll <= 80 ? QStringLiteral("melahirkan")
                           : roll <= 95 ? QStringLiteral("besar") : QStringLiteral("cltn");
            // Maternity leave drawn for a man, or for a woman older than 42 in the demo year,
            // becomes sick leave.
            if (kind == QLatin1String("melahirkan") && (!e.female || kDemoYear - e.born.year() > 42))
                kind = QStringLiteral("sakit");
            const int months = kind == QLatin1String("melahirkan") ? 3 : kind == QLatin1String("besar") ? 2 : 1;
            // Spreads the leave over its length. It stops at December or at the first month the
            // employee is no longer active. For example, maternity leave drawn in November covers
            // November and December only.
            for (int m = month; m < month + months && m <= 12 && activeIn(e, m); ++m)
                leave.insert(periode(m) + e.nip, kind);
        }
    }

    // Periods 13 and 14 are handled here too. They only get the per-period lists, the study
    // exclusions, the health-centre heads and the acting rows, because everything after the
    // regular check is skipped for them.
    for (int month = 1; month <= 14; ++month) {
        const QString p = periode(month);
        const QDate day(kDemoYear, stateMonth(month), 20);
        const bool regular = month <= 12;
        for (int i = 0; i < n; ++i) {
            const DemoEmployee &e = m_emps[i];
            if (!activeIn(e, month))
                continue;
            // indexOf gives -1 for anyone not in the not-appointed list, so only those twelve
            // reach the 80 % check.
            const int ni = static_cast<int>(notAppointed.indexOf(i));
            if (ni >= 0 && stateMonth(month) < appointedIn[ni])
                jf80.add(p, e.nip);
            // Goes on the CPNS/PPPK 80 % list while still a candidate in that period, or as a PPPK
            // whose appointment year is the demo year.
            if (cpnsIn(e, month) || (e.pppk && e.tmtCpns.year() == kDemoYear))
                cpns80.add(p, e.nip);
            if (coordinators.contains(i))
                korwil.add(p, e.nip);
            if (studying.contains(i))
                excl.add(excl.row().str(p).str(e.nip).str(QStringLiteral("Tugas belajar")).str(m_adminNip)
                             .dateTime(day, "10:00:00"));
            if (kapusHeads.contains(i))
                kapus.add(kapus.row().str(p).str(e.nip).num(m_units[e.unitIndex].id).str(m_adminNip)
                              .dateTime(day, "10:30:00"));
            if (!regular)
                continue;
            // regular months: score, leave, penalty, tax inputs, individual inputs
            const QString kind = leave.value(p + e.nip);
            if (!kind.isEmpty())
                cuti.add(cuti.row().str(p).str(e.nip).str(kind).str(m_adminNip).dateTime(day, "09:30:00"));
            const bool longLeave = kind == QLatin1String("melahirkan") || kind == QLatin1String("besar")
                                   || kind == QLatin1String("cltn");
            // Long leave and study leave are exempt from scoring, while sick leave is still
            // scored. Of the rest, 98 % get a score: roll 1 to 10 gives 5, 11 to 70 gives 4, 71 to
            // 95 gives 3, 96 to 99 gives 2 and 100 gives 1.
            if (longLeave || studying.contains(i)) {
                exempt.add(p, e.nip);
            } else if (!r.chance(2)) {
                const int roll = r.range(1, 100);
                const int score = roll <= 10 ? 5 : roll <= 70 ? 4 : roll <= 95 ? 3 : roll <= 99 ? 2 : 1;
                nilai.add(nilai.row().str(p).str(e.nip).num(score).str(m_adminNip).dateTime(day, "08:00:00"));
            }
            // Three in a thousand per employee and month get a penalty, split by a second roll as
            // 7 light, 2 medium and 1 heavy out of 10.
            if (r.range(1, 1000) <= 3) {
                const int roll = r.range(1, 10);
                hukdis.add(hukdis.row().str(p).str(e.nip)
                               .str(roll <= 7 ? QStringLiteral("ringan") : roll <= 9 ? QStringLiteral("sedang") : QStringLiteral("berat"))
                               .str(m_adminNip).dateTime(day, "09:45:00"));
            }
            if (isHead(e) && r.range(1, 1000) <= 15)
                atasan.add(p, e.nip);
            // akhir_periode is 1 only in the month someone leaves before December. A December
            // leaver, and everyone else, gets 0. The row is dated the 5th of the month.
            ter.add(ter.row().str(p).str(e.nip).str(e.lastMonth == month && month < 12 ? QStringLiteral("1") : QStringLiteral("0"))
                        .str(m_adminNip).dateTime(QDate(kDemoYear, month, 5), "13:00:00"));
            // The unit is taken for this month, so someone moved into or out of a health unit
            // counts as health staff only while there.
            const bool health = m_units[unitIn(e, month)].jenis == QLatin1String("puskesmas")
                                || m_units[unitIn(e, month)].jenis == QLatin1String("instalasi");
            const int tl1 = r.chance(20) ? r.range(1, 4) : 0;
            const int tl2 = r.chance(8) ? r.range(1, 2) : 0;
            const int tl3 = r.chance(3) ? 1 : 0;
            const int tl4 = r.chance(1) ? 1 : 0;
            const int psw1 = r.chance(10) ? r.range(1, 3) : 0;
            const int psw2 = r.chance(4) ? 1 : 0;
            const int psw3 = r.chance(2) ? 1 : 0;
            const int psw4 = r.chance(1) ? 1 : 0;
            // Unexcused absence days are only drawn when the month has no leave entry. With leave,
            // the chance is not drawn at all.
            const int tmk = kind.isEmpty() && r.chance(3) ? r.range(1, 3) : 0;
            // Service fees go to 80 % of health-unit staff as a multiple of 50 000. Specialists
            // draw 60 to 150, other doctors 20 to 40 and everyone else 3 to 40. For example, a
            // specialist drawing 100 gets 5 000 000.
            const qint64 japel = health && r.chance(80)
                                     ? r.range(jobIs(e, "F.DOKTERSP") ? 60 : jobIs(e, "F.DOKTER1") || jobIs(e, "F.DOKTER2") ? 20 : 3,
                                               jobIs(e, "F.DOKTERSP") ? 150 : 40) * 50000LL
                                     : 0;
            // the zakat the payroll deducts is entered for the submission too
            // (copied from the salary rows below)
            if (tl1 + tl2 + tl3 + tl4 + psw1 + psw2 + psw3 + psw4 + tmk > 0 || japel > 0 || e.zakat)
                sub.add(sub.row().str(p).str(e.nip).num(tl1).num(tl2).num(tl3).num(tl4).num(psw1).num(psw2).num(psw3)
                            .num(psw4).num(tmk).num(japel).num(0).num(0).str(m_adminNip).dateTime(day.addDays(5), "15:00:00"));
        }
        // Acting rows are written for all 14 periods while the acting head is active.
        // kelas_lebih_tinggi is 1 when the vacant post's head class is above that of the acting
        // head's own starting unit.
        for (const auto &a : std::as_const(acting)) {
            const DemoEmployee &e = m_emps[a.first];
            if (!activeIn(e, month))
                continue;
            const DemoUnit &post = m_units[a.second];
            const DemoUnit &own = m_units[e.unitIndex];
            plt.add(plt.row().str(p).str(e.nip).num(post.id).num(post.headKelas > own.headKelas ? 1 : 0)
                        .str(QStringLiteral("PLT")).str(m_adminNip).dateTime(day, "10:15:00"));
        }
    }
    jf80.flush();
    cpns80.flush();
    korwil.flush();
    exempt.flush();
    atasan.flush();
    excl.flush();
    plt.flush();
    kapus.flush();
    nilai.flush();
    cuti.flush();
    hukdis.flush();
    ter.flush();
    // The UPDATE below joins on the flushed submission rows, so it must come after this flush.
    // Only rows with a matching tpp_gaji row for the same period and NIP and a positive zakat
    // change; the others keep 0.
    sub.flush();
    // zakat of the month as the payroll deducted it
    m_conn.run("UPDATE pengajuan_subdetail s JOIN tpp_gaji g ON g.periode = s.periode AND g.nip = s.nip "
               "SET s.zakat = g.zakat WHERE g.zakat > 0");

    // NRB per OPD: a detailed score per OPD, a few OPD use an exception score
    DemoBatch nrb(m_conn, "INSERT INTO tpp_nrb (periode, unit_id, nrb_reguler, nrb_pengecualian, sumber, created_by, created_at)");
    // Each OPD gets one base score of 52 to 96, drawn once. Each month moves it by -2 to +2,
    // clamps it to 0 to 100 and adds hundredths. For example, base 70, drift -2 and hundredths 37
    // give 68.37.
    QList<int> base;
    for (int k = 0; k < m_indukIds.size(); ++k)
        base << r.range(52, 96);
    for (int month = 1; month <= 12; ++month) {
        for (int k = 0; k < m_indukIds.size(); ++k) {
            // OPDs whose induk id leaves remainder 4 when divided by 9 (4, 13, 22, ...) carry an
            // exception score of 80 and sumber 1. The others get 0 for both.
            const bool pengecualian = m_indukIds[k] % 9 == 4;
            const int whole = qBound(0, base[k] + r.range(-2, 2), 100);
            const double score = whole + r.range(0, 99) / 100.0;
            nrb.add(nrb.row().str(periode(month)).num(m_indukIds[k]).dec(score).dec(pengecualian ? 80.0 : 0.0)
                        .num(pengecualian ? 1 : 0).str(m_adminNip).dateTime(QDate(kDemoYear, month, 10), "14:00:00"));
        }
    }
    nrb.flush();

    // PTKP of the tax year for everybody employed during the year
    DemoBatch ptkp(m_conn, "INSERT INTO tpp_ptkp (tahun, nip, k, t, created_by, created_at)");
    // Every employee in the list gets a PTKP row, including leavers and late joiners. k is 1 when
    // married, and t is the dependant count, which is capped at 3 when the employee is built.
    for (const DemoEmployee &e : std::as_const(m_emps))
        ptkp.add(ptkp.row().str(QString::number(kDemoYear)).str(e.nip).num(e.married ? 1 : 0).num(e.tanggungan)
                     .str(m_adminNip).dateTime(QDate(kDemoYear, 1, 6), "10:00:00"));
    ptkp.flush();
}
