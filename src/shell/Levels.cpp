#include "shell/Levels.h"

#include "shell/Screens.h"

LevelView levelView(const QString &level)
{
    const QString T = QStringLiteral("Transaksi"), M = QStringLiteral("Master"), L = QStringLiteral("Laporan");
    if (level == QLatin1String("super_admin") || level == QLatin1String("administrator")) {
        LevelView v{{T, M, L}, {}};
        for (const RibbonEntry &e : ribbonEntries())
            if (e.levelDependent)
                v.entries << e.caption;
        return v;
    }
    if (level == QLatin1String("admin_skpd"))
        return {{T}, {QStringLiteral("Pengajuan TPP")}};
    if (level == QLatin1String("admin_pembangunan"))
        return {{M}, {QStringLiteral("NRB")}};
    if (level == QLatin1String("admin_jabatan"))
        return {{M},
                {QStringLiteral("Kepala Puskesmas"), QStringLiteral("PLT/PLH"), QStringLiteral("Koordinator Wilayah"),
                 QStringLiteral("Fungsional (TPP 80%)"), QStringLiteral("CPNS-PPPK (TPP 80%)")}};
    if (level == QLatin1String("admin_mutasi"))
        return {{M}, {QStringLiteral("Fungsional (TPP 80%)"), QStringLiteral("CPNS-PPPK (TPP 80%)"), QStringLiteral("ASN Dikecualikan")}};
    if (level == QLatin1String("admin_besaran"))
        return {{M}, {QStringLiteral("Besaran TPP")}};
    if (level == QLatin1String("admin_gaji"))
        return {{T, M, L},
                {QStringLiteral("Tutup Periode"), QStringLiteral("Gaji ASN"), QStringLiteral("PPh TER"), QStringLiteral("Export TPP"),
                 QStringLiteral("PTKP")}};
    return {};
}
