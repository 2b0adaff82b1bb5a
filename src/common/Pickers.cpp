#include "common/Pickers.h"

#include "common/DataGrid.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

namespace {
const QString kMove = QStringLiteral("fPengajuanTPPDetail");

QList<PickerMode> unitModes()
{
    const QString induk = QStringLiteral("Call `pilih_unit_induk`(:var_keyword)");
    const QString fungsional = QStringLiteral("Call `pilih_unit_fungsional`(:var_keyword)");
    const QList<ListColumn> indukColumns = {{QStringLiteral("Nama Unit Induk"), QStringLiteral("nama_unit")}};
    const QList<ListColumn> amountColumns = {{QStringLiteral("Nama Jabatan"), QStringLiteral("nama_unit")},
                                             {QStringLiteral("Nama Induk"), QStringLiteral("nama_induk")}};
    const PickerHandBack amountUnit{QStringLiteral("edNamaUnit"), {QStringLiteral("nama_unit"), QStringLiteral("nama_induk")}};
    const PickerHandBack kodeUnit{QStringLiteral("kode_unit"), {QStringLiteral("unit_id")}};
    const QString unitId = QStringLiteral("unit_id");
    const QStringList hiddenJabatan = {QStringLiteral("nama_jabatan")};
    return {
        {QStringLiteral("fmonDK"), QStringLiteral("Pilih unit untuk monitoring inputan DK"), induk, unitId, indukColumns, {}, 2,
         {{QStringLiteral("induk_id"), {unitId}}, {QStringLiteral("lblOPD"), {QStringLiteral("nama_unit")}}}},
        {QStringLiteral("fmPengajuanTPP_Edit"), QStringLiteral("Pilih Unit Induk"), induk, unitId, indukColumns, {}, 2,
         {{QStringLiteral("induk_id"), {unitId}}, {QStringLiteral("edNamaUnit"), {QStringLiteral("nama_unit")}}}},
        {QStringLiteral("fmPLT_Edit"), QStringLiteral("Pilih Unit Tugas PLT/PLH"),
         QStringLiteral("Call `pilih_unit_plt`(:var_keyword)"), unitId,
         {{QStringLiteral("Eselon"), QStringLiteral("eselon")},
          {QStringLiteral("Kelas Jab"), QStringLiteral("kelas")},
          {QStringLiteral("Nama Unit"), QStringLiteral("nama_unit")},
          {QStringLiteral("Nama OPD"), QStringLiteral("unit_induk")}},
         {}, 4,
         {kodeUnit, {QStringLiteral("kelas_unit"), {QStringLiteral("kelas")}}, {QStringLiteral("edUnit"), {QStringLiteral("nama_unit")}}}},
        {QStringLiteral("fmKapus_Edit"), QStringLiteral("Pilih Unit Tugas Kepala Puskesmas"),
         QStringLiteral("Call `pilih_unit_kapus`(:var_keyword)"), unitId,
         {{QStringLiteral("Nama Unit"), QStringLiteral("nama_unit")}, {QStringLiteral("Nama OPD"), QStringLiteral("unit_induk")}},
         {}, 2,
         {kodeUnit, {QStringLiteral("edUnit"), {QStringLiteral("nama_unit")}}}},
        {QStringLiteral("fmBesaranTPP_Edit_Struktural"), QStringLiteral("Pilih Unit (Untuk input besaran TPP Struktural)"),
         QStringLiteral("Call `pilih_unit_struktural`(:var_keyword)"), unitId, amountColumns, hiddenJabatan, 2,
         {kodeUnit, {QStringLiteral("edNamaJabatan"), {QStringLiteral("nama_jabatan")}}, amountUnit}},
        // the caller names the PNS or PPPK kind in the tab caption
        {QStringLiteral("fmBesaranTPP_Edit_Fungsional"), QStringLiteral("Pilih Unit (Untuk input besaran TPP Fungsional PNS)"),
         fungsional, unitId, amountColumns, hiddenJabatan, 2, {kodeUnit, amountUnit}},
        // the executor kinds search the functional unit list
        {QStringLiteral("fmBesaranTPP_Edit_Pelaksana"), QStringLiteral("Pilih Unit (Untuk input besaran TPP Pelaksana PNS)"),
         fungsional, unitId, amountColumns, hiddenJabatan, 2, {kodeUnit, amountUnit}},
    };
}

QList<PickerMode> jabatanModes()
{
    const QList<ListColumn> columns = {{QStringLiteral("Nama Jabatan"), QStringLiteral("nama_jabatan")}};
    const QList<PickerHandBack> back = {{QStringLiteral("kode_jabatan"), {QStringLiteral("jabatan_id")}},
                                        {QStringLiteral("edNamaJabatan"), {QStringLiteral("nama_jabatan")}}};
    const QString caption = QStringLiteral("Pilih Jabatan");
    const QString key = QStringLiteral("jabatan_id");
    return {
        {QStringLiteral("fmBesaranTPP_Edit-fungsional"), caption, QStringLiteral("Call `pilih_fungsional`(:var_keyword)"), key,
         columns, {}, 2, back},
        {QStringLiteral("fmBesaranTPP_Edit-pelaksana"), caption, QStringLiteral("Call `pilih_pelaksana`(:var_keyword)"), key,
         columns, {}, 2, back},
    };
}

QList<PickerMode> penerimaModes()
{
    const QList<ListColumn> columns = {{QStringLiteral("NIP"), QStringLiteral("nip")},
                                       {QStringLiteral("Nama ASN"), QStringLiteral("nama_lengkap")},
                                       {QStringLiteral("Nama Jabatan"), QStringLiteral("nama_jabatan")}};
    const QString key = QStringLiteral("id");
    return {
        {QStringLiteral("fmBesaranTPPKhusus_Edit"), QStringLiteral("Pilih ASN Penerima PNS"),
         QStringLiteral("Call `pilih_penerima`(:var_periode, :var_keyword)"), key, columns, {}, 2,
         {{QStringLiteral("edNip"), {QStringLiteral("nip")}}, {QStringLiteral("edNama"), {QStringLiteral("nama_lengkap")}}}},
        // the choice is moved into the detail's submission (TfpPenerima::pilihData)
        {kMove, QStringLiteral("Pilih ASN Penerima TPP"), QStringLiteral("CALL `asn_cari_per_periode`(:var_id, :var_keyword)"),
         key, columns, {}, 2, {}},
    };
}
} // namespace

TfpUnit::TfpUnit(QWidget *caller) : PickerDialog(QStringLiteral("fpUnit"), unitModes(), caller) {}

TfpJabatan::TfpJabatan(QWidget *caller) : PickerDialog(QStringLiteral("fpJabatan"), jabatanModes(), caller) {}

TfpPenerima::TfpPenerima(QWidget *caller) : PickerDialog(QStringLiteral("fpPenerima"), penerimaModes(), caller) {}

Params TfpPenerima::searchParams() const
{
    Params p = PickerDialog::searchParams();
    if (formAction == kMove)
        p.prepend({QStringLiteral("var_id"), id_pengajuan});
    else
        p.prepend({QStringLiteral("var_periode"), periode});
    return p;
}

void TfpPenerima::pilihData()
{
    if (formAction != kMove) {
        PickerDialog::pilihData();
        return;
    }
    if (sgData->dataRowCount() > 0
        && platform().ask(QStringLiteral("Pilih data ASN yang akan dipindah ke pengajuan ini?\r\rCatatan :\rHanya bisa ambil data "
                                         "ASN dari OPD yang sama"),
                          this)) {
        // a refusal shows the server's message; the detail is not reloaded
        // and the picker stays open
        if (!call::exec(QStringLiteral("CALL `pengajuan_detail_pindahASN`(:var_id_pengajuan, :var_id, :var_nip)"),
                        {{QStringLiteral("var_id_pengajuan"), id_pengajuan},
                         {QStringLiteral("var_id"), sgData->currentCell(0)},
                         {QStringLiteral("var_nip"), login().nipLogin}},
                        {call::Wording::messageOnly(), this, {}}))
            return;
    }
    if (reloadCaller)
        reloadCaller();
    accept();
}
