/*
 * Builds deterministic report fixtures: lists of field names, synthetic rows for two kinds of
 * allowance processing and a monitoring view, and a conversion into a ResultSet. kinds() gives the
 * list of employee kinds, and a row builder walks it. Each row starts with every field set to "0",
 * then gets the values shared by the submission and the person, then its kind-specific amounts.
 * setKindTotals() runs only after the whole vector is built, because its sums span all rows.
 * toResultSet() then uses a field list to choose which row values become columns, and in what
 * order.
 */
#include "support/ReportFixtures.h"

#include <QStringList>

namespace fixtures {

namespace {

// SkipEmptyParts drops the empty pieces that doubled or trailing spaces would leave, so the long
// space-separated literals below may wrap freely.
QStringList split(const char *names) { return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Name groups shared by lampiranFields and fields1314. The two lists combine the groups in
// different orders, and that order becomes the column order in toResultSet.
const char *kIdentity = "id periode id_pengajuan nip nip_formatted nama_lengkap nama_jabatan nama_opd jenis_asn "
                        "kelas_jabatan golru_formatted norek";
const char *kSpecial = "cpns korwil jf_belum_diangkat kapus_status kapus_unit_id kapus_unit_nama hukdis cuti_sakit nilai_skp";
const char *kBasis = "tpp_basic tpp_bk tpp_pk tpp_kk tpp_kp tpp_bk_tambahan tpp_pk_tambahan tpp_kk_tambahan "
                     "tpp_kp_tambahan tpp_total japel";
const char *kTambahan = "tambahan_keterangan tambahan_bk tambahan_pk tambahan_kk tambahan_kp tambahan_jumlah";
const char *kRasio = "rasio_bkx rasio_pkx rasio_kkx rasio_kpx rasio_bk rasio_pk rasio_kk rasio_kp rasio_japel";
const char *kDp1 = "tpp_dp1_bk tpp_dp1_pk tpp_dp1_kk tpp_dp1_kp tpp_dp1_jumlah";
const char *kSmTpp = "sm_bk_pns sm_pk_pns sm_kk_pns sm_kp_pns sm_total_pns sm_bk_pppk sm_pk_pppk sm_kk_pppk sm_kp_pppk "
                     "sm_total_pppk sm_bk_asn sm_pk_asn sm_kk_asn sm_kp_asn sm_total_asn";
const char *kSigners = "pa_nip pa_jabatan pa_nama pa_pangkat bd_nip bd_jabatan bd_nama bd_pangkat";

// personValues picks from these arrays by row index modulo the array length, so the tables can
// grow without changing how rows are built.
const char *kFirstNames[] = {"Budi", "Siti", "Agus", "Dewi", "Rahmat", "Sri", "Hendra", "Nur", "Yusuf", "Ratna"};
const char *kLastNames[] = {"Santoso", "Rahayu", "Wibowo", "Lestari", "Hidayat", "Wahyuni", "Saputra", "Aisyah",
                            "Pratama", "Kusuma Wardhani"};
const char *kJabatan[] = {"Kepala Bidang Perencanaan, Pengendalian dan Evaluasi Pembangunan Daerah",
                          "Analis Kebijakan Ahli Muda", "Pengadministrasi Umum", "Perawat Terampil",
                          "Guru Ahli Pertama", "Pranata Komputer Ahli Pertama"};

// Plain decimal digits with no grouping separators; a negative amount keeps its leading minus
// sign.
QString money(long long v) { return QString::number(v); }

} // namespace

// The full field list for the lampiran rows. lampiranRows presets every name here to "0", so any
// field that is not computed still holds a number.
QStringList lampiranFields()
{
    QStringList f = split(kIdentity) + split(kSpecial) + split(kBasis) + split(kTambahan) + split(kRasio) + split(kDp1);
    f += split("prk_awal nrb potongan_nrb potongan_skp potongan_atasan prk");
    f += split("dk_awal potongan_hukdis potongan_tl1 potongan_tl2 potongan_tl3 potongan_tl4 potongan_psw1 "
               "potongan_psw2 potongan_psw3 potongan_psw4 potongan_tmk dk");
    f += split("prosentase_tpp tpp_dp_bk tpp_dp_pk tpp_dp_kk tpp_dp_kp tpp_dp_jumlah");
    f += split("pajak_keterangan akhir_periode akhir_periode_formatted status_tunjangan ter_level ter_persen "
               "ter_nominal ter_akhir_nominal");
    f += split("jistri janak gapok tjistri tjanak tjeselon tjfungsi tjumum tjberas tjkk tjkm paskes kotor tjaskes "
               "ppajak piwp bersih pembulatan_gaji");
    f += split("gaji_bruto gaji_bruto_tpp biaya_jabatan iuran_pensiun zakat pengurang_gajitpp netto_gajitpp "
               "netto_gajitpp_12");
    // Adds six numbered fields per month for n = 1..11, which is 66 names in total. lampiranRows
    // fills only n = 1 and 2, so the rest stay "0".
    for (int n = 1; n <= 11; ++n)
        for (const char *base : {"gaji_bruto_tpp", "iuran_pensiun", "zakat", "gaji_pajak", "netto_gajitpp", "ter_nominal"})
            f << QString::fromLatin1(base) + QString::number(n);
    f += split("bruto_setahun biaya_jabatan_setahun iuran_pensiun_setahun zakat_setahun gaji_pajak_setahun "
               "netto_setahun ter_setahun ptkp pkp pph21_setahunx pph21_sebulanx pph21_setahun pph21_sebulan "
               "pph21_tpp pph21_tpp_bk pph21_tpp_pk pph21_tpp_kk pph21_tpp_kp pph_final_japel pph21_lebih_bayar");
    f += split("bpjs_bruto bpjs_bruto_tpp paskesx bpjs_netto_sebelum bpjs_netto bpjs_tpp_ppu bpjs_tpp_ppu_bk "
               "bpjs_tpp_ppu_pk bpjs_tpp_ppu_kk bpjs_tpp_ppu_kp bpjs_tpp_ppu_japel bpjs_tpp_ppu_all bpjs_tpp_apbd "
               "bpjs_tpp_apbd_bk bpjs_tpp_apbd_pk bpjs_tpp_apbd_kk bpjs_tpp_apbd_kp bpjs_tpp_apbd_japel");
    f += split("japel_diterima tpp_diterima_bk tpp_diterima_pk tpp_diterima_kk tpp_diterima_kp tpp_diterima");
    f += split("nip_admin hak_akses tanggal_proses tanggal_proses_formatted");
    f += split("pph21_kurang_potong keterangan_bayar");
    f += split(kSmTpp) + split("sm_bpjs_pns sm_bpjs_pppk sm_bpjs_asn");
    f += split(kSigners);
    return f;
}

// Field list for rows1314. It has no salary, PPh 21 or BPJS fields, and it ends with
// tanggal_proses_formatted after the signer fields.
QStringList fields1314()
{
    QStringList f = split("id periode id_pengajuan nip nip_formatted nama_lengkap nama_jabatan nama_opd jenis_asn "
                          "cpns korwil jf_belum_diangkat kelas_jabatan");
    f += split(kBasis);
    f += split("cuti_sakit hukdis norek nilai_skp kapus_status kapus_unit_id kapus_unit_nama");
    f += split(kTambahan) + split(kRasio) + split(kDp1);
    f += split("prosentase_tpp tpp_dp_bk tpp_dp_pk tpp_dp_kk tpp_dp_kp tpp_dp_jumlah golru_formatted "
               "pajak_keterangan pajak_nominal tpp_diterima_bk tpp_diterima_kk tpp_diterima "
               "pppk_kurang_dari_setahun_status pppk_masa_kerja_keterangan nip_admin hak_akses tanggal_proses");
    f += split(kSmTpp) + split(kSigners);
    f << QStringLiteral("tanggal_proses_formatted");
    return f;
}

// Columns of the monitoring rows, in output order. monitoringRows sets exactly these keys.
QStringList monitoringFields()
{
    return split("periode nama_opd nip nama_lengkap tl1 tl2 tl3 tl4 psw1 psw2 psw3 psw4 tmk jenis_hukdis "
                 "tanggal_proses tanggal_proses_formatted");
}

// All PNS entries come first, then all PPPK entries. For example, kinds(2, 1) gives PNS, PNS,
// PPPK, so the row index i used by the builders counts across both kinds.
QStringList kinds(int pns, int pppk)
{
    QStringList k;
    for (int i = 0; i < pns; ++i)
        k << QStringLiteral("PNS");
    for (int i = 0; i < pppk; ++i)
        k << QStringLiteral("PPPK");
    return k;
}

namespace {

// The values every row of one processed submission shares.
void submissionValues(Row &r)
{
    // Fixed strings, so every call yields identical rows. rows1314 overwrites periode after this
    // call.
    r[QStringLiteral("periode")] = QStringLiteral("202503");
    r[QStringLiteral("id_pengajuan")] = QStringLiteral("4711");
    r[QStringLiteral("nama_opd")] = QStringLiteral("Dinas Kesehatan");
    r[QStringLiteral("nip_admin")] = QStringLiteral("198001012005011001");
    r[QStringLiteral("hak_akses")] = QStringLiteral("admin_skpd");
    r[QStringLiteral("tanggal_proses")] = QStringLiteral("2025-03-20 14:05:09");
    r[QStringLiteral("tanggal_proses_formatted")] = QStringLiteral("20-03-2025 14:05:09");
    r[QStringLiteral("pa_nip")] = QStringLiteral("197001011995031002");
    r[QStringLiteral("pa_jabatan")] = QStringLiteral("Kepala Dinas Kesehatan");
    r[QStringLiteral("pa_nama")] = QStringLiteral("dr. Bambang Sutrisno, M.Kes.");
    r[QStringLiteral("pa_pangkat")] = QStringLiteral("Pembina Utama Muda (IV/c)");
    r[QStringLiteral("bd_nip")] = QStringLiteral("198505052010012003");
    r[QStringLiteral("bd_jabatan")] = QStringLiteral("Bendahara Pengeluaran");
    r[QStringLiteral("bd_nama")] = QStringLiteral("Rina Marlina, S.E.");
    r[QStringLiteral("bd_pangkat")] = QStringLiteral("Penata (III/c)");
}

// identity, allowance components and the amount after deductions, shared
// by both processings
void personValues(Row &r, int i, const QString &kind)
{
    // Every value below is derived from i alone, so the same index always produces the same
    // person. This holds regardless of kind, except for golru_formatted.
    const bool pns = kind == QLatin1String("PNS");
    r[QStringLiteral("id")] = QString::number(1000 + i);
    // Each number is zero-padded to its width. For i = 0 the parts are 70, 01, 01 and 0200001000,
    // which gives the 18-digit nip 197001010200001000.
    const QString nip = QStringLiteral("19%1%2%3%4").arg(70 + i % 25, 2, 10, QLatin1Char('0'))
                            .arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                            .arg(200001000 + i * 7, 10, 10, QLatin1Char('0'));
    r[QStringLiteral("nip")] = nip;
    // Splits the nip into groups of 8, 6, 1 and the rest. The i = 0 nip becomes "19700101 020000 1
    // 000".
    r[QStringLiteral("nip_formatted")] = nip.left(8) + QLatin1Char(' ') + nip.mid(8, 6) + QLatin1Char(' ')
        + nip.mid(14, 1) + QLatin1Char(' ') + nip.mid(15);
    // The last-name index is (i / 10 + i) % 10, so a first name is paired with a different last
    // name in each block of ten. For example, i = 13 takes first-name entry 3 and last-name entry
    // 4. Indices with i % 7 == 3 get a title suffix.
    r[QStringLiteral("nama_lengkap")] = QString::fromLatin1(kFirstNames[i % 10]) + QLatin1Char(' ')
        + QString::fromLatin1(kLastNames[(i / 10 + i) % 10]) + (i % 7 == 3 ? QStringLiteral(", S.Kep.") : QString());
    r[QStringLiteral("nama_jabatan")] = QString::fromLatin1(kJabatan[i % 6]);
    r[QStringLiteral("jenis_asn")] = kind;
    r[QStringLiteral("kelas_jabatan")] = QString::number(5 + i % 8);
    // A PNS gets III/a to III/d, cycling with i % 4. Any other kind gets IX.
    r[QStringLiteral("golru_formatted")] = pns ? QStringLiteral("III/%1").arg(QChar('a' + i % 4)) : QStringLiteral("IX");
    // The number after the fixed prefix is padded to 9 digits. For example, i = 0 gives
    // 0012000345600.
    r[QStringLiteral("norek")] = QStringLiteral("0012%1").arg(345600 + i * 13, 9, 10, QLatin1Char('0'));
    r[QStringLiteral("cpns")] = i % 9 == 4 ? QStringLiteral("Ya") : QStringLiteral("-");
    r[QStringLiteral("korwil")] = QStringLiteral("-");
    r[QStringLiteral("jf_belum_diangkat")] = QStringLiteral("-");
    r[QStringLiteral("kapus_status")] = i % 11 == 5 ? QStringLiteral("Ya") : QStringLiteral("-");
    r[QStringLiteral("kapus_unit_id")] = QString();
    r[QStringLiteral("kapus_unit_nama")] = QString();
    r[QStringLiteral("hukdis")] = QStringLiteral("-");
    r[QStringLiteral("cuti_sakit")] = QStringLiteral("-");
    r[QStringLiteral("nilai_skp")] = QStringLiteral("Baik");
    // base cycles through eight steps of 250000, from 1500000 at i = 0 up to 3250000 at i = 7.
    const long long base = 1500000 + (i % 8) * 250000;
    // kp takes the remainder, so the four parts always add up to base even when the percentages
    // truncate. For i = 1, base 1750000 splits into 700000, 525000, 350000 and 175000.
    const long long bk = base * 40 / 100, pk = base * 30 / 100, kk = base * 20 / 100, kp = base - bk - pk - kk;
    // Rows with i % 5 == 2 get an extra 150000 on the BK part only. That extra is what the
    // tambahan fields and tpp_dp1_bk carry.
    const long long tbk = i % 5 == 2 ? 150000 : 0;
    r[QStringLiteral("tpp_basic")] = money(base);
    r[QStringLiteral("tpp_bk")] = money(bk);
    r[QStringLiteral("tpp_pk")] = money(pk);
    r[QStringLiteral("tpp_kk")] = money(kk);
    r[QStringLiteral("tpp_kp")] = money(kp);
    r[QStringLiteral("tpp_bk_tambahan")] = money(tbk);
    r[QStringLiteral("tpp_pk_tambahan")] = money(0);
    r[QStringLiteral("tpp_kk_tambahan")] = money(0);
    r[QStringLiteral("tpp_kp_tambahan")] = money(0);
    r[QStringLiteral("tpp_total")] = money(base + tbk);
    // Every fourth row, starting at i = 1, gets a japel of 350000. personValues only records it;
    // the lampiran computations later tax and split it.
    const long long japel = i % 4 == 1 ? 350000 : 0;
    r[QStringLiteral("japel")] = money(japel);
    r[QStringLiteral("tambahan_keterangan")] = tbk ? QStringLiteral("Plt. Kepala Seksi") : QStringLiteral("-");
    r[QStringLiteral("tambahan_bk")] = money(tbk);
    r[QStringLiteral("tambahan_pk")] = money(0);
    r[QStringLiteral("tambahan_kk")] = money(0);
    r[QStringLiteral("tambahan_kp")] = money(0);
    r[QStringLiteral("tambahan_jumlah")] = money(tbk);
    for (const char *k : {"rasio_bkx", "rasio_pkx", "rasio_kkx", "rasio_kpx", "rasio_bk", "rasio_pk", "rasio_kk", "rasio_kp"})
        r[QString::fromLatin1(k)] = QStringLiteral("100");
    r[QStringLiteral("rasio_japel")] = QStringLiteral("100");
    r[QStringLiteral("tpp_dp1_bk")] = money(bk + tbk);
    r[QStringLiteral("tpp_dp1_pk")] = money(pk);
    r[QStringLiteral("tpp_dp1_kk")] = money(kk);
    r[QStringLiteral("tpp_dp1_kp")] = money(kp);
    r[QStringLiteral("tpp_dp1_jumlah")] = money(base + tbk);
    // deductions: a few rows lose 5 % (rounded to whole rupiah per component)
    const int pct = i % 6 == 1 ? 95 : 100;
    // Each component is cut separately and truncated, so tpp_dp_jumlah is the sum of the cut
    // parts. For i = 1 at 95 %, that is 665000 + 498750 + 332500 + 166250 = 1662500.
    const long long dbk = (bk + tbk) * pct / 100, dpk = pk * pct / 100, dkk = kk * pct / 100, dkp = kp * pct / 100;
    r[QStringLiteral("prosentase_tpp")] = QString::number(pct);
    r[QStringLiteral("tpp_dp_bk")] = money(dbk);
    r[QStringLiteral("tpp_dp_pk")] = money(dpk);
    r[QStringLiteral("tpp_dp_kk")] = money(dkk);
    r[QStringLiteral("tpp_dp_kp")] = money(dkp);
    r[QStringLiteral("tpp_dp_jumlah")] = money(dbk + dpk + dkk + dkp);
}

} // namespace

// One row per entry of kindList, built in order. The sm_* totals are filled only after the loop,
// once every row exists.
std::vector<Row> lampiranRows(const QStringList &kindList)
{
    std::vector<Row> rows;
    // size() of a QStringList is signed, hence the cast for reserve.
    rows.reserve(static_cast<size_t>(kindList.size()));
    const QStringList fields = lampiranFields();
    for (int i = 0; i < kindList.size(); ++i) {
        Row r;
        // The "0" default covers every field in lampiranFields. The later assignments overwrite
        // only the fields they compute.
        for (const QString &f : fields)
            r[f] = QStringLiteral("0");
        // The order matters: the shared values go in first, personValues next, and the
        // lampiran-specific amounts last, so the later writes win.
        submissionValues(r);
        personValues(r, i, kindList[i]);
        // The amounts are read back from the strings personValues wrote, so these computations use
        // exactly the values shown in the row.
        const long long dbk = r[QStringLiteral("tpp_dp_bk")].toLongLong(), dpk = r[QStringLiteral("tpp_dp_pk")].toLongLong(),
                        dkk = r[QStringLiteral("tpp_dp_kk")].toLongLong(), dkp = r[QStringLiteral("tpp_dp_kp")].toLongLong();
        const long long japel = r[QStringLiteral("japel")].toLongLong();
        const long long tpp = dbk + dpk + dkk + dkp;
        r[QStringLiteral("prk_awal")] = QStringLiteral("70");
        r[QStringLiteral("nrb")] = QStringLiteral("85");
        r[QStringLiteral("prk")] = QStringLiteral("70");
        r[QStringLiteral("dk_awal")] = QStringLiteral("30");
        r[QStringLiteral("potongan_tl1")] = i % 6 == 1 ? QStringLiteral("5") : QStringLiteral("0");
        r[QStringLiteral("dk")] = i % 6 == 1 ? QStringLiteral("25") : QStringLiteral("30");
        // salary of the month and the tax
        const long long gapok = 2900000 + (i % 10) * 110000;
        // gapok steps by 110000 per i % 10. For i = 0: gapok 2900000, tjistri 290000, tjanak
        // 58000, kotor 3722680, and piwp = 3248000 * 8 / 100 = 259840.
        const long long tjistri = gapok / 10, tjanak = gapok / 50, tjumum = 185000, tjberas = 289680;
        const long long kotor = gapok + tjistri + tjanak + tjumum + tjberas;
        const long long piwp = (gapok + tjistri + tjanak) * 8 / 100;
        r[QStringLiteral("jistri")] = QStringLiteral("1");
        r[QStringLiteral("janak")] = QStringLiteral("1");
        r[QStringLiteral("gapok")] = money(gapok);
        r[QStringLiteral("tjistri")] = money(tjistri);
        r[QStringLiteral("tjanak")] = money(tjanak);
        r[QStringLiteral("tjumum")] = money(tjumum);
        r[QStringLiteral("tjberas")] = money(tjberas);
        r[QStringLiteral("kotor")] = money(kotor);
        r[QStringLiteral("piwp")] = money(piwp);
        r[QStringLiteral("ppajak")] = money(i % 3 == 0 ? 25000 : 0);
        r[QStringLiteral("bersih")] = money(kotor - piwp);
        const long long bruto = kotor;
        const long long brutoTpp = bruto + tpp + japel;
        // Capped at 500000. For i = 0, brutoTpp = 3722680 + 1500000 = 5222680, so 5 % is 261134,
        // which stays under the cap.
        const long long biayaJabatan = std::min(500000LL, brutoTpp * 5 / 100);
        const long long zakat = i % 8 == 7 ? 62500 : 0;
        r[QStringLiteral("gaji_bruto")] = money(bruto);
        r[QStringLiteral("gaji_bruto_tpp")] = money(brutoTpp);
        r[QStringLiteral("biaya_jabatan")] = money(biayaJabatan);
        r[QStringLiteral("iuran_pensiun")] = money(piwp);
        r[QStringLiteral("zakat")] = money(zakat);
        r[QStringLiteral("pengurang_gajitpp")] = money(biayaJabatan + piwp + zakat);
        r[QStringLiteral("netto_gajitpp")] = money(brutoTpp - biayaJabatan - piwp - zakat);
        r[QStringLiteral("akhir_periode")] = QStringLiteral("0");
        r[QStringLiteral("akhir_periode_formatted")] = QStringLiteral("Tidak");
        r[QStringLiteral("status_tunjangan")] = QStringLiteral("K/1");
        r[QStringLiteral("ter_level")] = QStringLiteral("B");
        r[QStringLiteral("ter_persen")] = QStringLiteral("2.5");
        // 2.5 % done in integers as ×25 / 1000. For i = 0 this is 5222680 * 25 / 1000 = 130567.
        const long long ter = brutoTpp * 25 / 1000;
        r[QStringLiteral("ter_nominal")] = money(ter);
        r[QStringLiteral("pajak_keterangan")] = QStringLiteral("5 %");
        // Only months 1 and 2 are filled, with identical values. Months 3..11 keep the "0" preset.
        for (int n = 1; n <= 2; ++n) {
            const QString s = QString::number(n);
            r[QStringLiteral("gaji_bruto_tpp") + s] = money(brutoTpp);
            r[QStringLiteral("iuran_pensiun") + s] = money(piwp);
            r[QStringLiteral("zakat") + s] = money(zakat);
            r[QStringLiteral("netto_gajitpp") + s] = money(brutoTpp - biayaJabatan - piwp - zakat);
            r[QStringLiteral("ter_nominal") + s] = money(ter);
            r[QStringLiteral("gaji_pajak") + s] = money(i % 3 == 0 ? 25000 : 0);
        }
        // The _setahun figures are three times the monthly values, except ter_setahun, which is
        // twice ter. ptkp is a fixed amount.
        r[QStringLiteral("bruto_setahun")] = money(brutoTpp * 3);
        r[QStringLiteral("biaya_jabatan_setahun")] = money(biayaJabatan * 3);
        r[QStringLiteral("iuran_pensiun_setahun")] = money(piwp * 3);
        r[QStringLiteral("zakat_setahun")] = money(zakat * 3);
        r[QStringLiteral("netto_setahun")] = money((brutoTpp - biayaJabatan - piwp - zakat) * 3);
        r[QStringLiteral("ter_setahun")] = money(ter * 2);
        r[QStringLiteral("ptkp")] = money(63000000);
        r[QStringLiteral("gaji_pajak_setahun")] = money(i % 3 == 0 ? 75000 : 0);
        // PPh 21 of the TPP: 2.5 % per component
        const long long pbk = dbk * 25 / 1000, ppk = dpk * 25 / 1000, pkk = dkk * 25 / 1000, pkp = dkp * 25 / 1000;
        // Tax is taken per component, each truncated. For i = 1, dbk 665000 gives 665000 * 25 /
        // 1000 = 16625.
        r[QStringLiteral("pph21_tpp_bk")] = money(pbk);
        r[QStringLiteral("pph21_tpp_pk")] = money(ppk);
        r[QStringLiteral("pph21_tpp_kk")] = money(pkk);
        r[QStringLiteral("pph21_tpp_kp")] = money(pkp);
        r[QStringLiteral("pph21_tpp")] = money(pbk + ppk + pkk + pkp);
        r[QStringLiteral("pph21_setahun")] = money((pbk + ppk + pkk + pkp) * 3);
        const long long finalJapel = japel * 5 / 100;
        r[QStringLiteral("pph_final_japel")] = money(finalJapel);
        // health insurance: 1 % employee (PPU), 4 % city budget (APBD)
        r[QStringLiteral("bpjs_bruto")] = money(gapok + tjistri + tjanak);
        // bpjs_bruto covers gapok plus the two family allowances; this variant adds the cut TPP
        // and japel. bpjs_netto holds the same sum.
        r[QStringLiteral("bpjs_bruto_tpp")] = money(gapok + tjistri + tjanak + tpp + japel);
        r[QStringLiteral("paskesx")] = money((gapok + tjistri + tjanak) / 100);
        r[QStringLiteral("bpjs_netto")] = money(gapok + tjistri + tjanak + tpp + japel);
        // Each share is truncated per component. The APBD amounts below are four times these
        // truncated shares, not 4 % recomputed from the base.
        const long long ubk = dbk / 100, upk = dpk / 100, ukk = dkk / 100, ukp = dkp / 100, uj = japel / 100;
        r[QStringLiteral("bpjs_tpp_ppu_bk")] = money(ubk);
        r[QStringLiteral("bpjs_tpp_ppu_pk")] = money(upk);
        r[QStringLiteral("bpjs_tpp_ppu_kk")] = money(ukk);
        r[QStringLiteral("bpjs_tpp_ppu_kp")] = money(ukp);
        r[QStringLiteral("bpjs_tpp_ppu_japel")] = money(uj);
        r[QStringLiteral("bpjs_tpp_ppu")] = money(ubk + upk + ukk + ukp + uj);
        r[QStringLiteral("bpjs_tpp_apbd_bk")] = money(ubk * 4);
        r[QStringLiteral("bpjs_tpp_apbd_pk")] = money(upk * 4);
        r[QStringLiteral("bpjs_tpp_apbd_kk")] = money(ukk * 4);
        r[QStringLiteral("bpjs_tpp_apbd_kp")] = money(ukp * 4);
        r[QStringLiteral("bpjs_tpp_apbd_japel")] = money(uj * 4);
        r[QStringLiteral("bpjs_tpp_apbd")] = money((ubk + upk + ukk + ukp + uj) * 4);
        // paid: after tax and the employee's insurance share
        const long long rbk = dbk - pbk - ubk, rpk = dpk - ppk - upk, rkk = dkk - pkk - ukk, rkp = dkp - pkp - ukp;
        // The paid amount is each part minus its tax and its employee insurance share. For i = 1:
        // BK 665000 − 16625 − 6650 = 641725, and japel 350000 − 17500 − 3500 = 329000.
        const long long rj = japel - finalJapel - uj;
        r[QStringLiteral("tpp_diterima_bk")] = money(rbk);
        r[QStringLiteral("tpp_diterima_pk")] = money(rpk);
        r[QStringLiteral("tpp_diterima_kk")] = money(rkk);
        r[QStringLiteral("tpp_diterima_kp")] = money(rkp);
        r[QStringLiteral("japel_diterima")] = money(rj);
        r[QStringLiteral("tpp_diterima")] = money(rbk + rpk + rkk + rkp + rj);
        // value() reads the name personValues already stored in this row.
        r[QStringLiteral("keterangan_bayar")] = QStringLiteral("a.n. ") + r.value(QStringLiteral("nama_lengkap"));
        rows.push_back(std::move(r));
    }
    setKindTotals(rows);
    return rows;
}

// A convenience overload: the PNS rows come first, then the PPPK rows.
std::vector<Row> lampiranRows(int pns, int pppk) { return lampiranRows(kinds(pns, pppk)); }

// Sums paid amounts and employee BPJS shares per kind across all rows, then writes the same totals
// into every row. Any jenis_asn other than "PNS" counts as PPPK.
void setKindTotals(std::vector<Row> &rows)
{
    // per kind: BK, PK, KK, KP, total paid, BPJS (employee share)
    long long sum[2][6] = {};
    // The order here matches the column index p of sum. The first five parts map to the names
    // array below, and index 5 is the BPJS share.
    const char *parts[] = {"tpp_diterima_bk", "tpp_diterima_pk", "tpp_diterima_kk", "tpp_diterima_kp", "tpp_diterima",
                           "bpjs_tpp_ppu"};
    for (const Row &r : rows) {
        const int k = r.value(QStringLiteral("jenis_asn")) == QLatin1String("PNS") ? 0 : 1;
        for (int p = 0; p < 6; ++p)
            sum[k][p] += r.value(QString::fromLatin1(parts[p])).toLongLong();
    }
    const char *names[] = {"bk", "pk", "kk", "kp", "total"};
    for (Row &r : rows) {
        for (int p = 0; p < 5; ++p) {
            const QString n = QString::fromLatin1(names[p]);
            r[QStringLiteral("sm_%1_pns").arg(n)] = money(sum[0][p]);
            r[QStringLiteral("sm_%1_pppk").arg(n)] = money(sum[1][p]);
            r[QStringLiteral("sm_%1_asn").arg(n)] = money(sum[0][p] + sum[1][p]);
        }
        // Only rows whose fields include sm_bpjs_pns get the BPJS totals. lampiranFields lists it
        // and fields1314 does not, so rows1314 rows are left without these keys.
        if (r.contains(QStringLiteral("sm_bpjs_pns"))) {
            r[QStringLiteral("sm_bpjs_pns")] = money(sum[0][5]);
            r[QStringLiteral("sm_bpjs_pppk")] = money(sum[1][5]);
            r[QStringLiteral("sm_bpjs_asn")] = money(sum[0][5] + sum[1][5]);
        }
    }
}

// Same person values as the lampiran rows, but only a final-tax split into two paid parts. The row
// index is shared across both kinds, as in kinds().
std::vector<Row> rows1314(int pns, int pppk)
{
    std::vector<Row> rows;
    const QStringList kindList = kinds(pns, pppk);
    const QStringList fields = fields1314();
    for (int i = 0; i < kindList.size(); ++i) {
        Row r;
        for (const QString &f : fields)
            r[f] = QStringLiteral("0");
        submissionValues(r);
        r[QStringLiteral("periode")] = QStringLiteral("202513");
        personValues(r, i, kindList[i]);
        // tax is 5 % of the cut total for every kind; only the pajak_keterangan text differs
        // between PNS and PPPK.
        const long long dp = r[QStringLiteral("tpp_dp_jumlah")].toLongLong();
        const long long tax = dp * 5 / 100;
        // Because i counts across the whole list, which PPPK rows are flagged depends on how many
        // PNS rows precede them. With kinds(2, 4), only i = 3 is flagged.
        const bool shortService = kindList[i] == QLatin1String("PPPK") && i % 3 == 0;
        r[QStringLiteral("pajak_keterangan")] = r[QStringLiteral("jenis_asn")] == QLatin1String("PNS")
            ? QStringLiteral("PPh Final 5 %") : QStringLiteral("PPh Final 0 %");
        r[QStringLiteral("pajak_nominal")] = money(tax);
        const long long bk = r[QStringLiteral("tpp_dp_bk")].toLongLong() - tax;
        // This part is the whole cut total except BK, i.e. PK, KK and KP combined. For i = 1 that
        // is 1662500 − 665000 = 997500.
        const long long kk = dp - r[QStringLiteral("tpp_dp_bk")].toLongLong();
        r[QStringLiteral("tpp_diterima_bk")] = money(bk);
        r[QStringLiteral("tpp_diterima_kk")] = money(kk);
        r[QStringLiteral("tpp_diterima")] = money(bk + kk);
        // Zero PK and KP are written so setKindTotals can read its usual parts; both are removed
        // again after the totals.
        r[QStringLiteral("tpp_diterima_pk")] = money(0);
        r[QStringLiteral("tpp_diterima_kp")] = money(0);
        r[QStringLiteral("pppk_kurang_dari_setahun_status")] = shortService ? QStringLiteral("Ya") : QStringLiteral("-");
        r[QStringLiteral("pppk_masa_kerja_keterangan")] = shortService ? QStringLiteral("Masa kerja 7 bulan") : QStringLiteral("-");
        rows.push_back(std::move(r));
    }
    // This must run before the removal below, since it reads tpp_diterima_pk and tpp_diterima_kp
    // from each row.
    setKindTotals(rows);
    // the helper fields used for the sums are not part of this dataset
    for (Row &r : rows) {
        r.remove(QStringLiteral("tpp_diterima_pk"));
        r.remove(QStringLiteral("tpp_diterima_kp"));
    }
    return rows;
}

// Rows for the monitoring view, all PNS. unitCount controls how many consecutive blocks of rows
// share a unit name.
std::vector<Row> monitoringRows(int count, int unitCount)
{
    const char *units[] = {"Dinas Kesehatan", "Dinas Pendidikan dan Kebudayaan", "Badan Keuangan Daerah",
                           "Kecamatan Lorindah Utara"};
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) {
        Row r;
        // The person is built in a separate row, so only nip and the name carry over; none of the
        // allowance fields reach the monitoring row.
        Row person;
        personValues(person, i, QStringLiteral("PNS"));
        r[QStringLiteral("periode")] = QStringLiteral("202503");
        // Rows are split into unitCount contiguous blocks; beyond four units the names wrap. For
        // example, count 8 and unitCount 2 put i = 0..3 in the first unit and i = 4..7 in the
        // second. The max(1, …) guards keep zero arguments from dividing by zero.
        r[QStringLiteral("nama_opd")] = QString::fromLatin1(units[(i * std::max(1, unitCount) / std::max(1, count)) % 4]);
        r[QStringLiteral("nip")] = person[QStringLiteral("nip")];
        r[QStringLiteral("nama_lengkap")] = person[QStringLiteral("nama_lengkap")];
        for (const char *f : {"tl1", "tl2", "tl3", "tl4", "psw1", "psw2", "psw3", "psw4", "tmk"})
            r[QString::fromLatin1(f)] = QString::number((i + int(f[1])) % 3 == 0 ? 1 : 0);
        r[QStringLiteral("jenis_hukdis")] = i % 9 == 4 ? QStringLiteral("Teguran lisan") : QStringLiteral("-");
        r[QStringLiteral("tanggal_proses")] = QStringLiteral("2025-03-20 14:05:09");
        r[QStringLiteral("tanggal_proses_formatted")] = QStringLiteral("20-03-2025 14:05:09");
        rows.push_back(std::move(r));
    }
    return rows;
}

// The columns follow the order of fields, not the row's own keys, so the same rows can be
// projected onto either field list.
ResultSet toResultSet(const QStringList &fields, const std::vector<Row> &rows)
{
    ResultSet rs(fields);
    rs.reserve(rows.size());
    for (const Row &r : rows) {
        QStringList values;
        values.reserve(fields.size());
        for (const QString &f : fields)
            values << r.value(f);
        rs.appendRow(std::move(values));
    }
    return rs;
}

} // namespace fixtures
