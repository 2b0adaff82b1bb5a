#include "amounts/SpecialAmountsScreen.h"

#include "amounts/AmountExport.h"
#include "amounts/AmountFields.h"
#include "common/DataGrid.h"
#include "common/ImportDialog.h"
#include "common/Modal.h"
#include "common/Period.h"
#include "common/Pickers.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kNameColumn = 3;

ListSpec specialAmountsSpec()
{
    ListSpec s;
    s.objectName = QStringLiteral("fmBesaranKhusus");
    s.tabCaption = QStringLiteral("Besaran TPP Khusus");
    s.periodLabel = QStringLiteral("Periode TPP");
    s.keywordLabel = QStringLiteral("Nama ASN");
    s.listCall = QStringLiteral("Call `besaran_khusus_tampildata`(:var_periode, :var_nama)");
    s.columns = {{QStringLiteral("Periode"), QStringLiteral("periode"), period::gridText},
                 {QStringLiteral("Nama ASN"), QStringLiteral("nama_lengkap")},
                 {QStringLiteral("Basic TPP"), QStringLiteral("tpp_basic"), cellformat::amount},
                 {QStringLiteral("TPP BK"), QStringLiteral("tpp_bk"), cellformat::amount},
                 {QStringLiteral("TPP PK"), QStringLiteral("tpp_pk"), cellformat::amount},
                 {QStringLiteral("TPP KK"), QStringLiteral("tpp_kk"), cellformat::amount},
                 {QStringLiteral("TPP KP"), QStringLiteral("tpp_kp"), cellformat::amount},
                 {QStringLiteral("TPP BK T"), QStringLiteral("tpp_bk_tambahan"), cellformat::amount},
                 {QStringLiteral("TPP PK T"), QStringLiteral("tpp_pk_tambahan"), cellformat::amount},
                 {QStringLiteral("TPP KK T"), QStringLiteral("tpp_kk_tambahan"), cellformat::amount},
                 {QStringLiteral("TPP KP T"), QStringLiteral("tpp_kp_tambahan"), cellformat::amount},
                 {QStringLiteral("TPP Total"), QStringLiteral("tpp_total"), cellformat::amount},
                 {QStringLiteral("Keterangan"), QStringLiteral("keterangan")},
                 {QStringLiteral("Admin"), QStringLiteral("created_by")},
                 {QStringLiteral("Created At"), QStringLiteral("created_at")}};
    s.cekIdCall = QStringLiteral("Call `besaran_khusus_cek_id`(:var_id)");
    s.hapusCall = QStringLiteral("Call `besaran_khusus_hapus`(:var_id, :var_nip)");
    s.deleteQuestion = [](const ListScreen &l) {
        return QStringLiteral("Hapus data besaran khusus dibawah ini? \r\rPeriode : ") + l.namaperiode + QStringLiteral("\r")
               + QStringLiteral("Nama ASN : ") + l.sgData->currentCell(kNameColumn);
    };
    s.actions = {QStringLiteral("Tambah"), QStringLiteral("Hapus")};
    return s;
}
} // namespace

TfmBesaranKhusus::TfmBesaranKhusus(QWidget *parent) : ListScreen(specialAmountsSpec(), parent)
{
    edNamaASN = edKeyword;
    edNamaASN->setObjectName(QStringLiteral("edNamaASN"));
    edNamaASN->setPlaceholderText(QString());
    edNamaASN->setMaxLength(100);
    btnTampil->setObjectName(QStringLiteral("btTampilData"));
    lbJumlahData->setObjectName(QStringLiteral("lbJumlahDataSTTerisi"));
    btnExport = addAction(QStringLiteral("btnExport"), QStringLiteral("Export Data ASN dengan Kelas Jabatan Pengecualian"));
    btnImport = addAction(QStringLiteral("btnImport"), QStringLiteral("Import Data"));
    connect(btnExport, &QPushButton::clicked, this, &TfmBesaranKhusus::exportData);
    connect(btnImport, &QPushButton::clicked, this, &TfmBesaranKhusus::importData);
}

Params TfmBesaranKhusus::listParams() const
{
    return {{QStringLiteral("var_periode"), periode}, {QStringLiteral("var_nama"), keywordText()}};
}

void TfmBesaranKhusus::tambah()
{
    TfmBesaranTPPKhusus_Edit d(this);
    d.prepareAdd();
    showModal(d);
}

void TfmBesaranKhusus::exportData()
{
    getPeriode();
    amounts::exportToFile(this, QStringLiteral("Export Besaran Khusus (Kelas Jabatan Pengecualian) - Periode ") + periode,
                          QStringLiteral("CALL `besaran_khusus_kelasjab_pengecualian`(:var_periode)"),
                          {{QStringLiteral("var_periode"), periode}});
}

void TfmBesaranKhusus::importData()
{
    getPeriode();
    if (!platform().ask(QStringLiteral("Import data besaran TPP Khusus untuk TPP periode ") + namaperiode + QStringLiteral("?")
                            + QStringLiteral("\r\r") + QStringLiteral("Melakukan Import data akan menghapus semua inputan sebelumnya!")
                            + QStringLiteral("\r\r") + QStringLiteral("Lakukan export excel dulu untuk melakukan backup data!")
                            + QStringLiteral("\r\r") + QStringLiteral("Catatan :") + QStringLiteral("\r")
                            + QStringLiteral("- File *.xls sesuai export dari aplikasi"),
                        this))
        return;
    ImportCaller c{this, QStringLiteral("Import data besaran TPP Khusus periode ") + namaperiode, [this] { return periode; },
                   [this] { tampilkanData(); }, &RowCountX};
    runImport(QStringLiteral("tppkhusus"), c);
}

TfmBesaranTPPKhusus_Edit::TfmBesaranTPPKhusus_Edit(TfmBesaranKhusus *screen) : QDialog(screen), m_screen(screen)
{
    setObjectName(QStringLiteral("fmBesaranTPPKhusus_Edit"));
    auto *v = new QVBoxLayout(this);
    v->setSizeConstraint(QLayout::SetFixedSize);
    auto *form = new QFormLayout;
    auto *nipRow = new QHBoxLayout;
    edNip = new QLineEdit(this);
    edNip->setObjectName(QStringLiteral("edNip"));
    edNip->setReadOnly(true);
    btnPilihASN = amounts::button(QStringLiteral("btnPilihASN"), QStringLiteral("..."), this);
    btnPilihASN->setMaximumWidth(32);
    nipRow->addWidget(edNip, 1);
    nipRow->addWidget(btnPilihASN);
    form->addRow(QStringLiteral("NIP"), nipRow);
    edNama = new QLineEdit(this);
    edNama->setObjectName(QStringLiteral("edNama"));
    edNama->setReadOnly(true);
    edNama->setMinimumWidth(380);
    form->addRow(QStringLiteral("Nama ASN"), edNama);
    edKeterangan = new QLineEdit(this);
    edKeterangan->setObjectName(QStringLiteral("edKeterangan"));
    edKeterangan->setMaxLength(200);
    form->addRow(QStringLiteral("Keterangan"), edKeterangan);
    edBasic = amounts::amountBox(QStringLiteral("edBasic"), this);
    edBK = amounts::amountBox(QStringLiteral("edBK"), this);
    edPK = amounts::amountBox(QStringLiteral("edPK"), this);
    edKK = amounts::amountBox(QStringLiteral("edKK"), this);
    edKP = amounts::amountBox(QStringLiteral("edKP"), this);
    form->addRow(QStringLiteral("Basic TPP"), edBasic);
    form->addRow(QStringLiteral("Beban Kerja"), edBK);
    form->addRow(QStringLiteral("Prestasi Kerja"), edPK);
    form->addRow(QStringLiteral("Kondisi Kerja"), edKK);
    form->addRow(QStringLiteral("Kelangkaan Profesi"), edKP);
    edTotal = new QLineEdit(QStringLiteral("0"), this);
    edTotal->setObjectName(QStringLiteral("edTotal"));
    edTotal->setReadOnly(true);
    edTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Total TPP"), edTotal);
    v->addLayout(form);
    btnSimpan = amounts::button(QStringLiteral("btnSimpan"), QStringLiteral("Simpan"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSimpan);
    v->addLayout(buttons);

    for (QLineEdit *e : {edBasic, edBK, edPK, edKK, edKP})
        connect(e, &QLineEdit::textChanged, this, [this] { edTotal->setText(amounts::sumText({edBK, edPK, edKK, edKP})); });
    connect(btnPilihASN, &QPushButton::clicked, this, &TfmBesaranTPPKhusus_Edit::pilihASN);
    connect(btnSimpan, &QPushButton::clicked, this, &TfmBesaranTPPKhusus_Edit::simpan);
}

void TfmBesaranTPPKhusus_Edit::prepareAdd()
{
    formAction = QStringLiteral("tambah-besarankhusus");
    setWindowTitle(QStringLiteral("Tambah data besaran TPP Khusus - Periode ") + m_screen->namaperiode);
    edNip->clear();
    edNama->clear();
    edKeterangan->clear();
    for (QLineEdit *e : {edBasic, edBK, edPK, edKK, edKP, edTotal})
        e->setText(QStringLiteral("0"));
}

void TfmBesaranTPPKhusus_Edit::pilihASN()
{
    TfpPenerima p(this);
    p.periode = m_screen->periode;
    p.prepare(QStringLiteral("fmBesaranTPPKhusus_Edit"), QStringLiteral("Pilih ASN Penerima PNS"));
    showModal(p);
}

bool TfmBesaranTPPKhusus_Edit::simpan()
{
    if (edNip->text().isEmpty()) {
        platform().warn(QStringLiteral("Pilih dahulu ASN!"), this);
        edNip->setFocus();
        return false;
    }
    if (edKeterangan->text().size() < 5) {
        platform().warn(QStringLiteral("Isikan keterangannya!"), this);
        edKeterangan->setFocus();
        return false;
    }
    if (!amounts::basicAndTotalGiven(this, edBasic, {edBK, edPK, edKK, edKP}, edTotal))
        return false;
    // the list is shown again after the call, before a failure's box; a
    // stored amount is seen in the list, so no box follows a success
    const bool ok = call::exec(
        QStringLiteral("Call `besaran_khusus_tambah`(:var_periode, :var_nip, :var_keterangan, :var_basic, :var_bk, :var_pk, "
                       ":var_kk, :var_kp, :var_total, :var_nip_admin)"),
        {{QStringLiteral("var_periode"), m_screen->periode},
         {QStringLiteral("var_nip"), edNip->text()},
         {QStringLiteral("var_keterangan"), edKeterangan->text()},
         {QStringLiteral("var_basic"), edBasic->text()},
         {QStringLiteral("var_bk"), edBK->text()},
         {QStringLiteral("var_pk"), edPK->text()},
         {QStringLiteral("var_kk"), edKK->text()},
         {QStringLiteral("var_kp"), edKP->text()},
         {QStringLiteral("var_total"), edTotal->text()},
         {QStringLiteral("var_nip_admin"), login().nipLogin}},
        {call::Wording::standard(), this, [this] { m_screen->tampilkanData(); }});
    if (!ok)
        return false;
    m_screen->tampilkanData();
    accept();
    return true;
}
