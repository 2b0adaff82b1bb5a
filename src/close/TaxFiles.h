#pragma once
// The income tax of a regular period for the tax office, from
// `tutup_pajak_daftar` (one row per employee of the stored results, by
// withholding unit):
//
// - the list (xlsx): every employee with the withholder, the month's gross,
//   the TER rate and the tax on salary and TPP, what the TPP withheld and
//   what it could not (kurang potong), a total row after each unit and one
//   for the city;
// - the monthly withholding slips of permanent employees as the bulk-import
//   XML of the national tax system (root MmPayrollBulk), one file per
//   withholder's tax number. A slip is one employee's month: the gross on
//   which the TER is computed (salary and TPP together) and the TER rate, so
//   that gross x rate is the month's tax (docs/period-close.md). The element
//   names follow the public template as known; a first file should be
//   test-imported before it is relied on.
//
// Left out of the XML, and named: the last month of the tax period (its
// slip is the annual one), an employee without a valid tax number or PTKP
// status, a gross of 0, and a unit without a withholder.
#include "db/ResultSet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace taxfile {

// Writes the list; throws sheet::SheetError.
void writeList(const QString &path, const ResultSet &rows);

struct XmlFile {
    QString tin;           // the withholder's tax number (16 digits)
    QString fileName;
    QByteArray data;
    int slips = 0;
};

struct XmlSet {
    QList<XmlFile> files;
    QStringList leftOut;   // "<unit> - <name> (<NIP>): <reason>"
    int slips() const;
};

XmlSet buildXml(const ResultSet &rows, const QString &periode);

QString listFileName(const QString &periode);
QString xmlFileName(const QString &periode, const QString &tin);

// The tax of a slip as the tax office computes it: gross x rate %, rounded
// down to whole rupiah ("1.50" -> 150 hundredths, no floating point).
qint64 slipTax(const QString &gross, const QString &rate);

} // namespace taxfile
