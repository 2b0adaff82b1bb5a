/*
 * Works through a period's units for Proses Semua and words the summary shown afterwards. run
 * drives StepRun one unit per step. A unit with no employees is recorded as Empty without a server
 * call. Every other unit goes through processOne, which reads the requirement check, stops at a
 * lock or a blocking line, and otherwise calls the regular or TPP-13/14 processing procedure, all
 * inside one quiet::run. A server failure makes the outcome Refused. A failure that ends the
 * session cancels the progress window, so no further unit starts. ProcessSummary counts the
 * outcomes and builds the information box from them.
 */
#include "close/ProcessAll.h"

#include "close/PeriodCheck.h"
#include "close/Quiet.h"
#include "close/StepRun.h"
#include "db/Session.h"

namespace {

// The label each outcome kind gets in the summary's list of units that were not processed; the
// empty string is reached only for a value outside the listed kinds.
const char *kindText(UnitOutcome::Kind k)
{
    switch (k) {
    case UnitOutcome::Kind::Processed: return "diproses";
    case UnitOutcome::Kind::NotReady: return "belum siap";
    case UnitOutcome::Kind::Locked: return "dikunci";
    case UnitOutcome::Kind::Empty: return "tanpa ASN";
    case UnitOutcome::Kind::Refused: return "ditolak";
    }
    return "";
}

} // namespace

int ProcessSummary::count(UnitOutcome::Kind k) const
{
    int n = 0;
    for (const UnitOutcome &o : outcomes)
        n += o.kind == k ? 1 : 0;
    return n;
}

// Returns the first outcome whose unit name matches, or nullptr when there is none. The pointer
// points into outcomes, so it holds only while outcomes is not modified.
const UnitOutcome *ProcessSummary::of(const QString &unit) const
{
    for (const UnitOutcome &o : outcomes)
        if (o.unit == unit)
            return &o;
    return nullptr;
}

QString ProcessSummary::text(const QString &namaperiode) const
{
    // Only processed outcomes add their rows: two processed units of 40 and 12 rows plus one Empty
    // unit give 52 ASN.
    int employees = 0;
    for (const UnitOutcome &o : outcomes)
        employees += o.kind == UnitOutcome::Kind::Processed ? o.rows : 0;
    const int processed = count(UnitOutcome::Kind::Processed);
    // A cancelled run reports how far it got, e.g. "setelah 3 dari 10" when 3 of 10 planned units
    // have an outcome.
    QString t = cancelled ? QStringLiteral("Proses Semua periode %1 dibatalkan setelah %2 dari %3 pengajuan.")
                                .arg(namaperiode).arg(outcomes.size()).arg(planned)
                          : QStringLiteral("Proses Semua periode %1 selesai.").arg(namaperiode);
    if (sessionEnded)
        t += QStringLiteral("\rSesi login berakhir: proses dihentikan.");
    t += QStringLiteral("\r\rDiproses : %1 pengajuan (%2 ASN)").arg(processed).arg(employees);
    // Counts every recorded outcome that is not Processed; units never reached appear only in the
    // following line, e.g. planned 10 with 3 outcomes gives "Belum dikerjakan : 7".
    t += QStringLiteral("\rTidak diproses : %1 pengajuan").arg(outcomes.size() - processed);
    if (planned > outcomes.size())
        t += QStringLiteral("\rBelum dikerjakan : %1 pengajuan").arg(planned - outcomes.size());
    for (const UnitOutcome &o : outcomes) {
        if (o.kind == UnitOutcome::Kind::Processed)
            continue;
        t += QStringLiteral("\r- ") + o.unit + QStringLiteral(" (") + QLatin1String(kindText(o.kind)) + QStringLiteral(")");
        if (!o.reason.isEmpty())
            t += QStringLiteral(": ") + o.reason;
    }
    return t;
}

namespace processall {

// Keeps the board's order. A row with no submission id is always dropped; with onlyUnprocessed, a
// row whose stored result has rows (diproses > 0) is dropped too.
QList<BoardRow> candidates(const QList<BoardRow> &board, bool onlyUnprocessed)
{
    QList<BoardRow> out;
    for (const BoardRow &r : board)
        if (r.hasSubmission() && !(onlyUnprocessed && r.processed()))
            out << r;
    return out;
}

UnitOutcome processOne(const BoardRow &unit, bool regular, const QList<CheckLine> &across, bool *sessionEnded)
{
    // kind starts as Refused and is overwritten inside the steps; a failure below sets it back to
    // Refused.
    UnitOutcome o;
    o.unit = unit.namaOpd;
    o.idPengajuan = unit.idPengajuan;
    const Params id{{QStringLiteral("var_id"), unit.idPengajuan}};
    // Set once the requirement call has returned, so that only a failure of that first call gets
    // the "cek persyaratan gagal" prefix.
    bool checked = false;
    const auto failure = quiet::run([&](call::Op &op) {
        const ResultSet rq = op.open(QStringLiteral("call `pengajuan_detail_cek_requirement`(:var_id) "), id);
        checked = true;
        // A locked submission is left out before its requirement lines are even evaluated.
        if (rq.intField(QStringLiteral("status_lock")) == 1) {
            o.kind = UnitOutcome::Kind::Locked;
            o.reason = QStringLiteral("pengajuan dikunci, tidak diproses ulang");
            return;
        }
        QList<CheckLine> lines = periodcheck::requirementLines(rq, unit.indukId, unit.namaOpd, unit.idPengajuan);
        // Cross-unit check lines are matched by submission id and added to the unit's own lines,
        // so a blocking line there also holds the unit back.
        for (const CheckLine &l : across)
            if (l.idPengajuan == unit.idPengajuan)
                lines << l;
        const QString blocking = periodcheck::firstBlocking(lines);
        if (!blocking.isEmpty()) {
            o.kind = UnitOutcome::Kind::NotReady;
            o.reason = blocking;
            return;
        }
        // regular picks the regular procedure, otherwise the TPP-13/14 one; both receive the
        // submission id and the NIP of the logged-in user.
        const ResultSet rows = op.open(regular ? QStringLiteral("call tpp_process_reguler_ter(:var_id, :var_nip) ")
                                               : QStringLiteral("call tpp_process_1314_final(:var_id, :var_nip) "),
                                       {{QStringLiteral("var_id"), unit.idPengajuan},
                                        {QStringLiteral("var_nip"), login().nipLogin}});
        o.rows = rows.recordCount();
        o.kind = o.rows > 0 ? UnitOutcome::Kind::Processed : UnitOutcome::Kind::Empty;
        if (o.rows == 0)
            o.reason = QStringLiteral("pengajuan tanpa ASN");
    });
    if (failure) {
        o.kind = UnitOutcome::Kind::Refused;
        o.reason = (checked ? QString() : QStringLiteral("cek persyaratan gagal: ")) + quiet::text(*failure);
        // Written only when there is a failure, so the caller must initialise the flag itself (run
        // passes false).
        if (sessionEnded)
            *sessionEnded = failure->isSessionEnded();
    }
    return o;
}

ProcessSummary run(StepRun &progress, const QList<BoardRow> &units, bool regular, const QList<CheckLine> &across)
{
    ProcessSummary s;
    s.planned = static_cast<int>(units.size());
    progress.run(
        s.planned,
        [&](int i) {
            return QStringLiteral("Memproses pengajuan %1 dari %2:\n%3").arg(i + 1).arg(s.planned).arg(units[i].namaOpd);
        },
        [&](int i) {
            // A unit whose board row shows zero ASN is recorded as Empty without touching the
            // server.
            if (units[i].asn == 0) {
                s.outcomes << UnitOutcome{UnitOutcome::Kind::Empty, units[i].namaOpd, units[i].idPengajuan,
                                          QStringLiteral("pengajuan tanpa ASN"), 0};
                return;
            }
            bool ended = false;
            s.outcomes << processOne(units[i], regular, across, &ended);
            // The outcome is already recorded; cancel makes StepRun stop before the next unit
            // starts.
            if (ended) {
                s.sessionEnded = true;
                progress.cancel();
            }
        });
    // Each completed step appends exactly one outcome, so fewer outcomes than planned means the
    // run stopped early.
    s.cancelled = s.outcomes.size() < s.planned;
    return s;
}

} // namespace processall
