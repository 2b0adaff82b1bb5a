/*
 * Holds the table of import kinds as one static list, built on first use, that importKind searches
 * by name. Each entry is aggregate-initialised in ImportKind's field order: name, column count,
 * headers, rule string, fixed columns, hidden columns, dialog width, file dialog, warnEmpty,
 * countBox, call text, key parameter, jenisJabatan, jenisAsn, success text and unsentColumns.
 * Entries that stop early leave the remaining fields at their defaults, such as empty
 * unsentColumns. The four job-class kinds share one shape through jobClass.
 */
#include "common/ImportKinds.h"

namespace {

const QString kInsertUpdate = QStringLiteral("Insert & Update data sukses!");
const QString kInsert = QStringLiteral("Insert data sukses!");

// Ten amount headers shared by tppstruktural and jobClass; they match the ten trailing 'd' rules
// of those kinds, so every amount column must read as a number.
QStringList amountHeaders()
{
    return {QStringLiteral("Basic TPP"), QStringLiteral("TPP BK"), QStringLiteral("TPP PK"), QStringLiteral("TPP KK"),
            QStringLiteral("TPP KP"), QStringLiteral("TPP BK Tambahan"), QStringLiteral("TPP PK Tambahan"),
            QStringLiteral("TPP KK Tambahan"), QStringLiteral("TPP KP Tambahan"), QStringLiteral("TPP Total")};
}

// The four job-class kinds differ only in name and in the two filter texts. Each reads 18 columns:
// 8 descriptive columns followed by the 10 amounts.
ImportKind jobClass(const char *pemanggil, const char *jabatan, const char *asn)
{
    // In "-tt-----dddddddddd", columns 2 and 3 must be text cells and columns 9 to 18 numbers. Two
    // columns are fixed, columns 1 to 4 are hidden, and columns 5 to 8 are sent as empty texts.
    // jabatan and asn become jenisJabatan and jenisAsn, which importData sends as
    // var_jenis_jabatan and var_jenis_asn.
    ImportKind k{QString::fromLatin1(pemanggil), 18,
                 QStringList{QStringLiteral("Kd Unit"), QStringLiteral("Jenis Jabatan"), QStringLiteral("Jenis ASN"),
                             QStringLiteral("Kd Jabatan"), QStringLiteral("Nama Unit Induk"),
                             QStringLiteral("Nama Jabatan Atasan"), QStringLiteral("Nama Jabatan"),
                             QStringLiteral("Kelas Jabatan")} + amountHeaders(),
                 QStringLiteral("-tt-----dddddddddd"), 2, {1, 2, 3, 4}, 0, ImportDialogFile::Taspen, true, true,
                 QStringLiteral("Call `besaran_jfjp_import`(:var_periode, :var_jenis_jabatan, :var_jenis_asn, :var_data, :var_nip_admin)"),
                 QStringLiteral("var_periode"), QString::fromLatin1(jabatan), QString::fromLatin1(asn), kInsert,
                 {5, 6, 7, 8}};
    return k;
}

} // namespace

const QList<ImportKind> &importKinds()
{
    // A function-local static is built once, thread-safely, on first call, so the pointers
    // importKind returns stay valid for the rest of the program. Within the table, kinerja is the
    // only entry with countBox off and so skips the count message. tppstruktural hides only column
    // 1 and leaves columns 2 to 5 unsent. The dialog width is 0 for the kinds opened with the
    // Taspen dialog, so those take the calling screen's size.
    static const QList<ImportKind> kinds = {
        {QStringLiteral("fungsional80"), 2, {QStringLiteral("NIP"), QStringLiteral("Nama ASN")}, QStringLiteral("n-"), 1, {},
         400, ImportDialogFile::Master, false, true,
         QStringLiteral("Call `jf80_import`(:var_periode, :var_data, :var_nip_admin)"), QStringLiteral("var_periode"), {}, {},
         kInsertUpdate},
        {QStringLiteral("cpnspppk80"), 2, {QStringLiteral("NIP"), QStringLiteral("Nama ASN")}, QStringLiteral("n-"), 1, {},
         400, ImportDialogFile::Master, false, true,
         QStringLiteral("Call `cpnspppk80_import`(:var_periode, :var_data, :var_nip_admin)"), QStringLiteral("var_periode"), {},
         {}, kInsertUpdate},
        {QStringLiteral("pengecualian"), 3, {QStringLiteral("NIP"), QStringLiteral("Nama ASN"), QStringLiteral("Alasan")},
         QStringLiteral("n-t"), 1, {}, 500, ImportDialogFile::Master, false, true,
         QStringLiteral("Call `pengecualian_periodik_import`(:var_periode, :var_data, :var_nip_admin)"),
         QStringLiteral("var_periode"), {}, {}, kInsertUpdate},
        {QStringLiteral("kinerja"), 3, {QStringLiteral("NIP"), QStringLiteral("Nama ASN"), QStringLiteral("Nilai")},
         QStringLiteral("n-d"), 1, {}, 500, ImportDialogFile::Master, false, false,
         QStringLiteral("Call `kinerja_nilai_import`(:var_periode, :var_data, :var_nip_admin)"), QStringLiteral("var_periode"),
         {}, {}, kInsertUpdate},
        {QStringLiteral("ptkp"), 4,
         {QStringLiteral("NIP"), QStringLiteral("Nama ASN"), QStringLiteral("K"), QStringLiteral("T")},
         QStringLiteral("n---"), 1, {}, 500, ImportDialogFile::Master, false, true,
         QStringLiteral("Call `ptkp_import`(:var_tahun, :var_data, :var_nip_admin)"), QStringLiteral("var_tahun"), {}, {},
         kInsertUpdate},
        {QStringLiteral("pphter"), 3,
         {QStringLiteral("NIP"), QStringLiteral("Nama Lengkap"), QStringLiteral("Akhir Periode")}, QStringLiteral("n--"), 2,
         {}, 0, ImportDialogFile::Taspen, true, true,
         QStringLiteral("Call `ter_import`(:var_periode, :var_data, :var_nip_admin)"), QStringLiteral("var_periode"), {}, {},
         kInsert},
        {QStringLiteral("tppkhusus"), 14,
         QStringList{QStringLiteral("NIP"), QStringLiteral("Nama Lengkap"), QStringLiteral("Kelas Jabatan"),
                     QStringLiteral("Nama OPD"), QStringLiteral("TPP Basic"), QStringLiteral("TPP BK"),
                     QStringLiteral("TPP PK"), QStringLiteral("TPP KK"), QStringLiteral("TPP KP"),
                     QStringLiteral("TPP BK Tambahan"), QStringLiteral("TPP PK Tambahan"),
                     QStringLiteral("TPP KK Tambahan"), QStringLiteral("TPP KP Tambahan"), QStringLiteral("TPP Total")},
         QStringLiteral("n---dddddddddd"), 4, {}, 0, ImportDialogFile::Taspen, true, true,
         QStringLiteral("Call `besaran_khusus_import`(:var_periode, :var_data, :var_nip_admin)"),
         QStringLiteral("var_periode"), {}, {}, kInsertUpdate},
        {QStringLiteral("tppstruktural"), 15,
         QStringList{QStringLiteral("Kd Unit"), QStringLiteral("Nama Unit"), QStringLiteral("Nama Jabatan"),
                     QStringLiteral("Kelas Jab."), QStringLiteral("Keterangan")} + amountHeaders(),
         QStringLiteral("-----dddddddddd"), 2, {1}, 0, ImportDialogFile::Taspen, true, true,
         QStringLiteral("Call `besaran_struktural_import`(:var_periode, :var_data, :var_nip_admin)"),
         QStringLiteral("var_periode"), {}, {}, kInsert, {2, 3, 4, 5}},
        jobClass("tppfungsionalpns", "fungsional", "pns"),
        jobClass("tppfungsionalpppk", "fungsional", "pppk"),
        jobClass("tpppelaksanapns", "pelaksana", "pns"),
        jobClass("tpppelaksanapppk", "pelaksana", "pppk"),
        // the withholder of each parent unit: its rows replace those of the
        // units in the file (no period or year key); the numbers must be
        // text cells, a number cell has lost its last digits
        {QStringLiteral("pemotongpajak"), 4,
         {QStringLiteral("Kode Unit Induk"), QStringLiteral("Nama Unit Induk"), QStringLiteral("NPWP Pemotong"),
          QStringLiteral("NITKU")},
         QStringLiteral("--tt"), 1, {}, 700, ImportDialogFile::Master, true, true,
         QStringLiteral("Call `pemotong_pajak_import`(:var_data, :var_nip_admin)"), {}, {}, {}, kInsertUpdate},
    };
    return kinds;
}

// Linear, case-sensitive search; if two entries shared a name, the first would win.
const ImportKind *importKind(const QString &pemanggil)
{
    for (const ImportKind &k : importKinds())
        if (k.pemanggil == pemanggil)
            return &k;
    return nullptr;
}
