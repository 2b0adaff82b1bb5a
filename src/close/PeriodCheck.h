#pragma once
// The period-wide check: the requirement check of every submission of the
// period ("Cek Persyaratan", `pengajuan_detail_cek_requirement`, called once
// per submission) and the checks that span the units (`tutup_cek_periode`),
// turned into one list of lines: unit, employee, what is missing or wrong,
// whether it stops the processing, and the screen where it is fixed.
//
// What a requirement check reports is read through a table of its fields
// (PeriodCheck.cpp); a further count `jumlah_<x>` / `jml_<x>` above 0 with its
// names `nama_<x>`, or a text `keterangan_<x>` / `pesan_<x>`, is listed too,
// so a check that learns to name more is shown without a change here.
#include "db/ResultSet.h"

#include <QList>
#include <QString>

struct CheckLine {
    QString indukId;
    QString unit;
    QString idPengajuan;
    QString nip;
    QString nama;          // the employee, or what the server named
    QString sifat;         // "Wajib" (stops the processing) or "Peringatan"
    QString masalah;
    QString layar;         // the screen where it is fixed

    bool blocking() const { return sifat == QLatin1String("Wajib"); }
    bool operator==(const CheckLine &o) const
    {
        return indukId == o.indukId && idPengajuan == o.idPengajuan && nip == o.nip && nama == o.nama
               && masalah == o.masalah;
    }
};

namespace periodcheck {

inline const QString kWajib = QStringLiteral("Wajib");
inline const QString kPeringatan = QStringLiteral("Peringatan");

// The lines of one submission's requirement check (every row of its result).
QList<CheckLine> requirementLines(const ResultSet &rq, const QString &indukId, const QString &unit,
                                  const QString &idPengajuan);
// The lines of `tutup_cek_periode`.
QList<CheckLine> periodLines(const ResultSet &rs);

// The first blocking line's text ("Data gaji belum tersedia: Ayu, Budi"), or
// an empty text when none blocks.
QString firstBlocking(const QList<CheckLine> &lines);

// The grid's headers and the cells of a line, in the grid's order.
QStringList headers();
QStringList cells(const CheckLine &line);

} // namespace periodcheck
