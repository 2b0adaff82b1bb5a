#include "submissions/DetailProcessing.h"

#include "db/Call.h"
#include "db/City.h"
#include "db/DataModule.h"
#include "db/Session.h"

#include <optional>

namespace processing {

bool isRegular(const QString &periode)
{
    const int month = periode.mid(4, 2).toInt();
    return month != 13 && month != 14;
}

bool regionalSettingsOk(const RegionalSettings &r)
{
    if (r.windows)
        return r.localeName == QLatin1String("en_US") && r.country == QLatin1String("US");
    // The program sets its own number and date formats at start, so what it
    // writes does not depend on the workstation's locale; elsewhere the C
    // (POSIX) locale of a plain desktop passes, and any English (United
    // States) locale whatever its encoding.
    const QString name = r.localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    return name == QLatin1String("C") || name == QLatin1String("POSIX") || name == QLatin1String("en_US");
}

bool checkRegionalSettings(QWidget *parent)
{
    if (regionalSettingsOk(platform().regionalSettings()))
        return true;
    const QString question = QStringLiteral(
        "Peringatan:\r\nWilayah (Region) atau Format Windows Anda tidak sesuai!\r\n"
        "Pastikan Region adalah \"United States\" dan Format adalah \"English (United States)\".\r\n\r\n"
        "Buka pengaturan region?");
    // a Yes/No box: the platform's question
    if (platform().ask(question, parent) && !platform().openRegionalSettings())
        platform().inform(QStringLiteral(
            "Pengaturan region tidak dapat dibuka dari aplikasi.\r\n\r\n"
            "Silahkan ubah pengaturan region komputer ini: Region \"United States\" dan "
            "Format \"English (United States)\" (en_US), kemudian jalankan ulang aplikasi."), parent);
    return false;
}

QString nameList(const QString &names, int count)
{
    return count > 3 ? names + QStringLiteral(", dll") : names;
}

Refusal requirementRefusal(const ResultSet &rq, bool regular)
{
    if (rq.intField(QStringLiteral("jml_parameter")) == 0)
        return {MsgKind::Information, QStringLiteral("Data parameter proses TPP periode ini belum tersedia, silahkan hubungi admin TPP Kota ")
                                          + city::name() + QStringLiteral("!")};
    if (rq.intField(QStringLiteral("jml_pejabat")) == 0)
        return {MsgKind::Information, QStringLiteral("Data pejabat penandatangan pengajuan TPP periode ini belum tersedia, silahkan lakukan update!")};
    if (const int n = rq.intField(QStringLiteral("jml_kelas_khusus")); n > 0)
        return {MsgKind::Information,
                QStringLiteral("Data besaran TPP Khusus untuk ASN dengan kelas pengecualian ada yang belum tersedia sejumlah ")
                    + QString::number(n)
                    + QStringLiteral(" ASN, silahkan menghubungi admin Besaran TPP (Bagian Organisasi Setda) untuk melakukan update data!")};
    if (rq.intField(QStringLiteral("status_lock")) == 1)
        return {MsgKind::Information, QStringLiteral("Data pengajuan TPP masih dikunci!")};
    if (rq.field(QStringLiteral("pengajuan_buka")) == QLatin1String("0"))
        return {MsgKind::Information, QStringLiteral("Pengajuan diproses diluar pada tanggal yang ditetapkan!")};
    if (!regular)
        return {};
    struct Missing {
        const char *count;
        const char *names;
        const char *text;
    };
    static const Missing missing[] = {
        {"jumlah_gaji_kosong", "nama_gaji_kosong",
         "Ada data gaji yang belum tersedia, silahkan kontak admin gaji untuk cek data gaji untuk nama dibawah ini!\r\r"},
        {"jumlah_ter_kosong", "nama_ter_kosong",
         "Ada data pendukung pajak TER yang belum tersedia, silahkan kontak admin gaji untuk cek data gaji untuk nama dibawah ini!\r\r"},
        {"jumlah_ptkp_kosong", "nama_ptkp_kosong",
         "Ada data PTKP yang belum tersedia, silahkan kontak admin gaji untuk cek data gaji untuk nama dibawah ini!\r\r"},
    };
    for (const Missing &m : missing) {
        const int n = rq.intField(QLatin1String(m.count));
        if (n > 0)
            return {MsgKind::Warning, QString::fromUtf8(m.text) + nameList(rq.field(QLatin1String(m.names)), n)};
    }
    return {};
}

QString checklist(bool regular)
{
    const QString head = QStringLiteral("WARNING !!!\rMohon melakukan cek data di bawah ini sebelum dilakukan pencetakan :\r\r");
    const QString tail = QStringLiteral(
        "\r\rPastikan sesuai dengan regulasi yang berlaku!\r\r"
        "APABILA TERJADI KESALAHAN PADA PENGAJUAN MENJADI TANGGUNG JAWAB PERANGKAT DAERAH MASING-MASING !\r\r"
        "Catatan : Klik YES berarti setuju.");
    const QString items = regular
        ? QStringLiteral("1. Nama Jabatan\r2. Kelas Jabatan\r3. Status Keaktifan (Berhak menerima atau tidak)\r"
                         "4. Status Pelaksana Tugas (Plt) dan Pelaksana Harian (Plh)\r5. Kepala Puskesmas\r"
                         "6. Koordinator Wilayah\r7. CPNS\r8. JF Belum Diangkat\r9. Cuti Sakit\r"
                         "10. Potongan (Pajak & BPJS)\r11. Nomor Rekening\r12. Nominal diterima\r"
                         "13. Data lain yang ada di lampiran")
        : QStringLiteral("1. Nama Jabatan\r2. Kelas Jabatan\r3. Status Keaktifan (Berhak menerima atau tidak)\r"
                         "4. Koordinator Wilayah\r5. CPNS\r6. JF Belum Diangkat\r7. Potongan (Pajak PPh Final)\r"
                         "8. Nomor Rekening\r9. Nominal diterima\r10. Data lain yang ada di lampiran");
    return head + items + tail;
}

bool processOnReportQuery(const QString &idPengajuan, bool regular, QWidget *parent)
{
    DataModule &d = dm();
    Query &q = regular ? d.zqRpt : d.zq1314;
    std::optional<DbError> failure;
    {
        BusyCursor busy;
        try {
            d.ServerConnect();
            // the previous result goes first: after a failed call no rows of
            // an earlier processing remain
            q.close();
            q.setSql(regular ? QStringLiteral("call tpp_process_reguler_ter(:var_id, :var_nip) ")
                             : QStringLiteral("call tpp_process_1314_final(:var_id, :var_nip) "));
            q.setParam(QStringLiteral("var_id"), idPengajuan);
            q.setParam(QStringLiteral("var_nip"), login().nipLogin);
            q.open();
        } catch (const DbError &e) {
            failure = e;
        }
        // the rows are in memory; the connection is not needed to read them
        d.ServerClose();
    }
    if (failure) {
        call::reportFailure(*failure, call::Wording::processing(), parent);
        return false;
    }
    return true;
}

} // namespace processing
