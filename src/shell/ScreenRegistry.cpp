// Which screen each ribbon entry (and each entry of the amount menu) opens.
// Every entry that opens a screen has one line here (the actions "Profil User",
// "Aplikasi", "Logout" and "Tutup" are the main window's own).
#include "shell/Screens.h"

#include "admin/ParametersScreen.h"
#include "admin/RecipientsScreen.h"
#include "admin/SalaryScreen.h"
#include "admin/UsersScreen.h"
#include "amounts/AmountTableScreen.h"
#include "amounts/GroupAmountScreen.h"
#include "amounts/SpecialAmountsScreen.h"
#include "close/PeriodCloseScreen.h"
#include "monthly/Assignments.h"
#include "monthly/KindRecords.h"
#include "monthly/NrbScreen.h"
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
QHash<QString, ScreenDef> registry()
{
    QHash<QString, ScreenDef> r;
    r.insert(QStringLiteral("Pengguna"), {[](QWidget *p) { return new TfmPengguna(p); },
                                          [](QDialog *d) { static_cast<TfmPengguna *>(d)->tampilkanData(); }});
    r.insert(QStringLiteral("Pengajuan TPP"), {[](QWidget *p) { return new TfPengajuanTPP(p); },
                                               [](QDialog *d) { static_cast<TfPengajuanTPP *>(d)->openFromRibbon(); }});
    r.insert(QStringLiteral("Generate Pengajuan"), {[](QWidget *p) { return new TfmGeneratePengajuan(p); }, {}});
    r.insert(QStringLiteral("Tutup Periode"), {[](QWidget *p) { return new PeriodCloseScreen(p); },
                                               [](QDialog *d) { static_cast<PeriodCloseScreen *>(d)->openFromRibbon(); }});
    r.insert(QStringLiteral("Monitoring DK"), {[](QWidget *p) { return new TfmonDK(p); },
                                               [](QDialog *d) { static_cast<TfmonDK *>(d)->clearUnit(); }});
    // list screens that load their list once before they are shown
    const auto list = [&r](const char *caption, std::function<QDialog *(QWidget *)> create) {
        r.insert(QString::fromUtf8(caption), {std::move(create), [](QDialog *d) { static_cast<ListScreen *>(d)->tampilkanData(); }});
    };
    list("Fungsional (TPP 80%)", [](QWidget *p) { return new TfmFungsional80(p); });
    list("CPNS-PPPK (TPP 80%)", [](QWidget *p) { return new TfmCPNSPPPK80(p); });
    list("Koordinator Wilayah", [](QWidget *p) { return new TfmKorwil(p); });
    list("ASN Dikecualikan", [](QWidget *p) { return new TfmPengecualian(p); });
    list("PPh TER", [](QWidget *p) { return new TfmTER(p); });
    list("PTKP", [](QWidget *p) { return new TfmPTKP(p); });
    list("Cuti", [](QWidget *p) { return new TfmCuti(p); });
    list("Hukuman Disiplin", [](QWidget *p) { return new Tfmhukdis(p); });
    list("PLT/PLH", [](QWidget *p) { return new TfmPLT(p); });
    list("Kepala Puskesmas", [](QWidget *p) { return new TfmKapus(p); });
    list("NRB", [](QWidget *p) { return new TfmNRB(p); });
    list("Penerima TPP", [](QWidget *p) { return new TfmPenerimaTPP(p); });
    list("Parameter", [](QWidget *p) { return new TfmParameter(p); });
    r.insert(QStringLiteral("Gaji ASN"), {[](QWidget *p) { return new TfmGaji(p); },
                                          [](QDialog *d) { static_cast<TfmGaji *>(d)->openFromRibbon(); }});
    // the "Besaran TPP" menu
    const auto table = [&r](const char *caption, AmountTableSpec (*spec)()) {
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
    group("Besaran TPP Kepala Puskesmas", healthCentreHeadAmounts);
    group("Besaran TPP Koordinator Wilayah", coordinatorAmounts);
    r.insert(QStringLiteral("Besaran TPP Khusus"), {[](QWidget *p) { return new TfmBesaranKhusus(p); },
                                                    [](QDialog *d) { static_cast<TfmBesaranKhusus *>(d)->tampilkanData(); }});
    r.insert(QStringLiteral("Kinerja ASN"), {[](QWidget *p) { return new TfmKinerja(p); },
                                             [](QDialog *d) { static_cast<TfmKinerja *>(d)->openFromRibbon(); }});
    r.insert(QStringLiteral("Export TPP"), {[](QWidget *p) { return new TfExportTPPBruto(p); }, {}});
    return r;
}
} // namespace

ScreenDef screenFor(const QString &caption)
{
    static const QHash<QString, ScreenDef> r = registry();
    return r.value(caption);
}
