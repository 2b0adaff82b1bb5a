#pragma once
// "Proses Semua": every unit's submission of the period that is ready is
// processed, each in its own call (the processing procedure is one
// transaction per submission), one unit at a time from the event loop with
// a progress bar and "Batal" between units (StepRun.h). Before its
// processing each unit's requirement check ("Cek Persyaratan") is read: a
// unit that is not ready, is locked or has no employee is left out with the
// reason; a unit the server refuses is recorded with the server's message;
// neither stops the others. The summary names what was processed and what
// was not, and why.
#include "close/PeriodCheck.h"
#include "close/StatusBoard.h"

#include <QList>
#include <QString>

class StepRun;

struct UnitOutcome {
    enum class Kind { Processed, NotReady, Locked, Empty, Refused };
    Kind kind = Kind::Refused;
    QString unit;
    QString idPengajuan;
    QString reason;
    int rows = 0;              // rows processed
};

struct ProcessSummary {
    QList<UnitOutcome> outcomes;
    int planned = 0;
    bool cancelled = false;
    bool sessionEnded = false;

    int count(UnitOutcome::Kind k) const;
    const UnitOutcome *of(const QString &unit) const;
    // The information box after the run.
    QString text(const QString &namaperiode) const;
};

namespace processall {

// The units a run works through, in the board's order: every unit with a
// submission, or (onlyUnprocessed) those without a stored result yet.
QList<BoardRow> candidates(const QList<BoardRow> &board, bool onlyUnprocessed);

// One unit: its requirement check, then (when ready) its processing call.
// `across`: the lines of the checks across the units (`tutup_cek_periode`);
// a blocking one of this unit leaves it out too.
UnitOutcome processOne(const BoardRow &unit, bool regular, const QList<CheckLine> &across = {},
                       bool *sessionEnded = nullptr);

// The whole run in the progress window.
ProcessSummary run(StepRun &progress, const QList<BoardRow> &units, bool regular, const QList<CheckLine> &across = {});

} // namespace processall
