#include "shell/Screens.h"

QStringList ribbonPanes()
{
    return {QStringLiteral("Transaksi"), QStringLiteral("Master"), QStringLiteral("Setting"), QStringLiteral("Laporan"),
            QStringLiteral("Aksi")};
}

namespace {
RibbonEntry e(const char *pane, const char *caption, const char *objectName, const char *title,
              QStringList tabs, double w, double h, bool levelDependent = true)
{
    return {QString::fromUtf8(pane), QString::fromUtf8(caption), QString::fromUtf8(objectName), levelDependent,
            QString::fromUtf8(title), std::move(tabs), w, h};
}
} // namespace

const QList<RibbonEntry> &ribbonEntries()
{
    static const QList<RibbonEntry> entries = {
        e("Transaksi", "Pengajuan TPP", "btnPengajuanTPP", "", {"Pengajuan TPP"}, 0.73, 0.8),
        e("Transaksi", "Generate Pengajuan", "btnGeneratePengajuan", "Generate data Pengajuan TPP", {}, 0, 0),
        e("Transaksi", "Tutup Periode", "btnTutupPeriode", "Tutup Periode - Seluruh Unit dalam Satu Bulan", {}, 0.95, 0.9),
        e("Master", "Pengguna", "btnPengguna", "", {"Master Data Pengguna Aplikasi"}, 0.74, 0.8),
        e("Master", "Parameter", "btnParameter", "", {"Parameter TPP Bulanan"}, 0.8, 0.8),
        e("Master", "Penerima TPP", "btnPenerimaTPP", "", {"Data Penerima TPP ASN Bulanan"}, 0.9, 0.8),
        e("Master", "Gaji ASN", "btnGajiASN", "", {"Data Gaji ASN", "Rekap Gaji ASN Per-Periode"}, 0.92, 0.8),
        e("Master", "Besaran TPP", "btnBesaranTPP", "", {}, 0, 0),
        e("Master", "Kinerja ASN", "btnKinerjaASN", "",
          {"Nilai Kinerja Periodik ASN (Per-Bulan)", "Pengecualian potongan untuk ASN yang SKP-nya tidak dinilai aasan",
           "Atasan tidak menilai kinerja periodik bawahan (Per-Bulan)"}, 0.8, 0.8),
        e("Master", "Cuti", "btnCuti", "", {"Data Cuti ASN"}, 0.8, 0.8),
        e("Master", "Hukuman Disiplin", "btnHukumanDisiplin", "", {"Data Hukuman Disiplin ASN"}, 0.8, 0.8),
        e("Master", "NRB", "btnNRB", "", {"Data NRB Bulanan"}, 0.7, 0.8),
        e("Master", "Kepala Puskesmas", "btnKepalaPuskesmas", "", {"Data Kepala Puskesmas"}, 0.7, 0.7),
        e("Master", "PLT/PLH", "btnPLTPLH", "", {"Data Pelaksana Tugas (PLT) dan Pelaksana Harian (PLH)"}, 0.8, 0.8),
        e("Master", "Koordinator Wilayah", "btnKoordinatorWilayah", "", {"Data Koordinator Wilayah Dnas Pendidikan"}, 0.8, 0.8),
        e("Master", "Fungsional (TPP 80%)", "btnFungsional80", "", {"Data Pejabat Fungsional belum diangkat (TPP 80%)"}, 0.7, 0.7),
        e("Master", "CPNS-PPPK (TPP 80%)", "btnCPNSPPPK80", "", {"Data CPNS dan PPPK (menerima TPP 80%)"}, 0.8, 0.8),
        e("Master", "ASN Dikecualikan", "btnASNDikecualikan", "Data ASN Dikecualikan", {}, 0.8, 0.8),
        e("Master", "PPh TER", "btnPPhTER", "Parameter Pendukung Perhitungan PPh TER", {}, 0.8, 0.8),
        e("Master", "PTKP", "btnPTKP", "", {"Data PTKP ASN"}, 0.92, 0.8),
        e("Setting", "Profil User", "btnProfilUser", "Profil Admin", {}, 0, 0, false),
        e("Laporan", "Export TPP", "btnExportTPP", "Export Data - TPP Bruto Bulanan", {}, 0, 0),
        e("Laporan", "Monitoring DK", "btnMonitoringDK", "", {"Monitoring - Inputan Disiplin Kerja"}, 0, 0),
        e("Aksi", "Aplikasi", "btnAplikasi", "Tentang Aplikasi", {}, 0, 0, false),
        e("Aksi", "Logout", "btnLogout", "", {}, 0, 0, false),
        e("Aksi", "Tutup", "btnTutup", "", {}, 0, 0, false),
    };
    return entries;
}

const RibbonEntry *ribbonEntry(const QString &caption)
{
    for (const RibbonEntry &r : ribbonEntries())
        if (r.caption == caption)
            return &r;
    return nullptr;
}

const QList<RibbonEntry> &amountMenuEntries()
{
    static const QList<RibbonEntry> entries = {
        e("Master", "Besaran TPP Struktural", "mnBesaranStruktural", "Besaran TPP ASN - Jabatan Struktural", {}, 0.9, 0.8),
        e("Master", "Besaran TPP Fungsional PNS", "mnBesaranFungsionalPNS", "Besaran TPP ASN - Jabatan Fungsional PNS", {}, 0.9, 0.8),
        e("Master", "Besaran TPP Fungsional PPPK", "mnBesaranFungsionalPPPK", "Besaran TPP ASN - Jabatan Fungsional PPPK", {}, 0.8, 0.8),
        e("Master", "Besaran TPP Pelaksana PPPK", "mnBesaranPelaksanaPPPK", "Besaran TPP ASN - Jabatan Pelaksana PPPK", {}, 0.8, 0.8),
        e("Master", "Besaran TPP Pelaksana PNS", "mnBesaranPelaksana", "Besaran TPP ASN - Jabatan Pelaksana PNS", {}, 0.8, 0.8),
        e("Master", "Besaran TPP Kepala Puskesmas", "mnBesaranKapus", "Tambahan Besaran TPP ASN - Jabatan Kepala Puskesmas", {}, 0.5, 0.6),
        e("Master", "Besaran TPP Koordinator Wilayah", "mnBesaranKorwil", "Besaran TPP ASN - Jabatan Koordinator Wilayah", {}, 0.5, 0.6),
        e("Master", "", "", "", {}, 0, 0),
        e("Master", "Besaran TPP Khusus", "mnBesaranKhusus", "Besaran TPP ASN - Besaran TPP Khusus", {}, 0.8, 0.8),
    };
    return entries;
}
