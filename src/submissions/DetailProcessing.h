#pragma once
// "Proses Cetakan" of the submission detail: the regional-settings check,
// the requirement checks of a unit administrator, the two confirmations and
// the processing call, whose rows stay in the report query of the month kind
// (`dm().zqRpt` for months 1 to 12, `dm().zq1314` for TPP-13 and TPP-14).
#include "db/ResultSet.h"
#include "platform/Platform.h"

#include <QString>

class QWidget;

namespace processing {

// Months 1 to 12 of a period code ("202503") are regular; 13 and 14 are
// TPP-13 and TPP-14.
bool isRegular(const QString &periode);

// A Windows workstation must use the English (United States) formats and
// the United States as its location; another desktop an English (United
// States) locale or the C (POSIX) locale.
bool regionalSettingsOk(const RegionalSettings &r);
// Checks the regional settings; when they are wrong, offers to open the
// desktop's regional settings (or explains what to change when it has no
// tool for it). True when processing may go on.
bool checkRegionalSettings(QWidget *parent);

// The names of a missing-data list, followed by ", dll" when the count
// exceeds 3.
QString nameList(const QString &names, int count);

// The first failing requirement of a unit administrator's processing, in
// the order the checks are made; an empty text when all pass.
struct Refusal {
    MsgKind kind = MsgKind::Information;
    QString text;
    bool refused() const { return !text.isEmpty(); }
};
Refusal requirementRefusal(const ResultSet &requirement, bool regular);

// The checklist question asked before processing.
QString checklist(bool regular);

// The processing call on the report query of the month kind. False when it
// failed; the box ("Gagal terhubung ke Sistem !" or "Error! \r" + message)
// has been shown.
bool processOnReportQuery(const QString &idPengajuan, bool regular, QWidget *parent);

} // namespace processing
