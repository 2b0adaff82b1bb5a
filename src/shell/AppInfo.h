#pragma once
#include "db/City.h"

#include <QString>

namespace appinfo {
// The program's own version; the server names the oldest version that may run.
constexpr int kMajor = 2025;
constexpr int kMinor = 4;
inline QString versionText() { return QString::number(kMajor) + QLatin1Char('.') + QString::number(kMinor); }
inline QString shortTitle() { return QStringLiteral("TPP ASN Kota ") + city::name(); }
inline QString longTitle()
{
    return QStringLiteral("Aplikasi Perhitungan Tambahan Penghasilan Pegawai (TPP) ASN Pemerintah Kota ") + city::name()
           + QStringLiteral(" - Edisi 2025");
}
} // namespace appinfo
