#pragma once
// Fixture rows for the report datasets, with every field the processing
// delivers and amounts that add up (the per-kind totals are the sums of the
// rows). Deterministic: row i always gets the same values.
#include "db/ResultSet.h"

#include <QHash>
#include <QStringList>
#include <vector>

namespace fixtures {

using Row = QHash<QString, QString>;

QStringList lampiranFields();     // frxReport: the 250 report fields, then kurang potong and the note of the paid table
QStringList fields1314();         // frx1314, 92 fields
QStringList monitoringFields();   // frxMonitoringDK, 16 fields

// one row per entry of kinds (the value of jenis_asn), in that order
std::vector<Row> lampiranRows(const QStringList &kinds);
std::vector<Row> lampiranRows(int pns, int pppk);
std::vector<Row> rows1314(int pns, int pppk);
// rows of units in turn (unitCount units)
std::vector<Row> monitoringRows(int count, int unitCount = 1);

// recomputes the per-kind totals (sm_ fields) over the rows and sets them on every row
void setKindTotals(std::vector<Row> &rows);

ResultSet toResultSet(const QStringList &fields, const std::vector<Row> &rows);
QStringList kinds(int pns, int pppk);

} // namespace fixtures
