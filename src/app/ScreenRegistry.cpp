// Which screen each ribbon entry (and each entry of the amount menu) opens.
// Add one line per screen here when it is built; entries without a line open
// a notice that the screen is not available yet.
#include "app/Screens.h"

#include "admin/UsersScreen.h"
#include "amounts/AmountTableScreen.h"
#include "amounts/GroupAmountScreen.h"
#include "amounts/SpecialAmountsScreen.h"
#include "monthly/PerformanceScreen.h"
#include "monthly/PeriodLists.h"
#include "monthly/TaxInputs.h"
#include "reports/GrossExport.h"
#include "reports/MonitoringScreen.h"
#include "submissions/GenerationScreen.h"
#include "submissions/SubmissionList.h"

#include <QDialog>
#include <QHash>

namespace {
// Maps each caption to a ScreenDef made of a factory that builds the screen and an opening step
// run on it afterwards. Each opening step casts the dialog back to the type its own factory
// created, so the two halves of an entry must name the same class.
QHash<QString, ScreenDef> registry()
{
    QHash<QString, ScreenDef> r;
    r.insert(QStringLiteral("Pengguna"), {[](QWidget *p) { return new TfmPengguna(p); },
                                          [](QDialog *d) { static_cast<TfmPengguna *>(d)->tampilkanData(); }});
    r.insert(QStringLiteral("Pengajuan TPP"), {[](QWidget *p) { return new TfPengajuanTPP(p); },
                                               [](QDialog *d) { static_cast<TfPengajuanTPP *>(d)->openFromRibbon(); }});
    // No opening step is given for this screen or for Export TPP.
    r.insert(QStringLiteral("Generate Pengajuan"), {[](QWidget *p) { return new TfmGeneratePengajuan(p); }, {}});
    r.insert(QStringLiteral("Monitoring DK"), {[](QWidget *p) { return new TfmonDK(p); },
                                               [](QDialog *d) { static_cast<TfmonDK *>(d)->clearUnit(); }});
    // the "Besaran TPP" menu
    const auto table = [&r](const char *caption, AmountTableSpec (*spec)()) {
        // The spec function is called anew for each screen built, and the caption is converted
        // from Latin-1.
        r.insert(QLatin1String(caption), {[spec](QWidget *p) { return new AmountTableScreen(spec(), p); },
                                          [](QDialog *d) { static_cast<AmountTableScreen *>(d)->tampilkanData(); }});
    };
    table("Besaran TPP Struktural", structuralAmounts);
    table("Besaran TPP Fungsional PNS", functionalPnsAmounts);
    table("Besaran TPP Fungsional PPPK", functionalPppkAmounts);
    table("Besaran TPP Pelaksana PPPK", executorPppkAmounts);
    table("Besaran TPP Pelaksana PNS", executorPnsAmounts);
    const auto group = [&r](const char *caption, GroupAmountSpec (*spec)()) {
        r.insert(QLatin1String(caption), {[spec](QWidget *p) { return new GroupAmountScreen(spec(), p); },
                                          [](QDialog *d) { static_cast<GroupAmountScreen *>(d)->reloadData(); }});
    };
    // Kepala Puskesmas and Koordinator Wilayah amounts share GroupAmountScreen and reload through
    // reloadData rather than tampilkanData.
    group("Besaran TPP Kepala Puskesmas", healthCentreHeadAmounts);
    group("Besaran TPP Koordinator Wilayah", coordinatorAmounts);
    // TfmBesaranKhusus is a ListScreen too, but keeps its own cast to its concrete type.
    r.insert(QStringLiteral("Besaran TPP Khusus"), {[](QWidget *p) { return new TfmBesaranKhusus(p); },
                                                    [](QDialog *d) { static_cast<TfmBesaranKhusus *>(d)->tampilkanData(); }});
    // Passing each new screen through list() makes the compiler check that its class converts to
    // ListScreen, which the shared show step's cast relies on.
    const auto list = [](ListScreen *l) { return l; };
    // One opening step serves all the list screens below: it shows their data through the
    // ListScreen interface.
    const auto show = [](QDialog *d) { static_cast<ListScreen *>(d)->tampilkanData(); };
    r.insert(QStringLiteral("Fungsional (TPP 80%)"), {[list](QWidget *p) { return list(new TfmFungsional80(p)); }, show});
    r.insert(QStringLiteral("CPNS-PPPK (TPP 80%)"), {[list](QWidget *p) { return list(new TfmCPNSPPPK80(p)); }, show});
    r.insert(QStringLiteral("Koordinator Wilayah"), {[list](QWidget *p) { return list(new TfmKorwil(p)); }, show});
    r.insert(QStringLiteral("ASN Dikecualikan"), {[list](QWidget *p) { return list(new TfmPengecualian(p)); }, show});
    r.insert(QStringLiteral("PPh TER"), {[list](QWidget *p) { return list(new TfmTER(p)); }, show});
    r.insert(QStringLiteral("PTKP"), {[list](QWidget *p) { return list(new TfmPTKP(p)); }, show});
    r.insert(QStringLiteral("Kinerja ASN"), {[](QWidget *p) { return new TfmKinerja(p); },
                                             [](QDialog *d) { static_cast<TfmKinerja *>(d)->openFromRibbon(); }});
    r.insert(QStringLiteral("Export TPP"), {[](QWidget *p) { return new TfExportTPPBruto(p); }, {}});
    return r;
}
} // namespace

ScreenDef screenFor(const QString &caption)
{
    // The table is built on the first call only; function-local static initialisation makes that
    // happen once even with concurrent callers.
    static const QHash<QString, ScreenDef> r = registry();
    // A caption not in the table yields a default-constructed ScreenDef.
    return r.value(caption);
}
