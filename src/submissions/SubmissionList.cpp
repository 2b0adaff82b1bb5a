#include "submissions/SubmissionList.h"

#include "common/DataGrid.h"
#include "common/Modal.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"
#include "submissions/NewSubmissionDialog.h"
#include "submissions/SubmissionDetail.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kPeriodColumn = 2;
constexpr int kUnitColumn = 4;

ListSpec submissionListSpec()
{
    ListSpec s;
    s.objectName = QStringLiteral("fPengajuanTPP");
    s.tabCaption = QStringLiteral("Pengajuan TPP");
    s.monthsThr = true;
    s.years = {2024, 1};   // up to next year
    s.trimKeyword = true;
    s.listCall = QStringLiteral("Call `pengajuan_tampildata_semua`(:var_periode, :var_keyword)");
    s.columns = {{QStringLiteral("Periode"), QStringLiteral("periode"), period::gridText},
                 {QStringLiteral("Tgl Pengajuan"), QStringLiteral("tanggal_pengajuan")},
                 {QStringLiteral("Nama Unit Induk"), QStringLiteral("nama_unit")},
                 {QStringLiteral("Keterangan"), QStringLiteral("keterangan")},
                 {QStringLiteral("NRB"), QStringLiteral("nrb")},
                 {QStringLiteral("Jumlah ASN"), QStringLiteral("jumlah")},
                 {QStringLiteral("Status"), QStringLiteral("status_lock_text")},
                 {QStringLiteral("Created By"), QStringLiteral("created_by")},
                 {QStringLiteral("Created At"), QStringLiteral("created_at")}};
    s.cekIdCall = QStringLiteral("Call `pengajuan_cek_id`(:var_id)");
    s.hapusCall = QStringLiteral("Call `pengajuan_hapus`(:var_id, :var_nip)");
    s.deleteQuestion = [](const ListScreen &) { return QStringLiteral("Hapus data pengajuan TPP dibawah ini? "); };
    return s;
}
} // namespace

std::function<void(QWidget *, const SubmissionOpen &)> TfPengajuanTPP::openDetail = openSubmissionDetail;

TfPengajuanTPP::TfPengajuanTPP(QWidget *parent) : ListScreen(submissionListSpec(), parent)
{
    cbBulan->setCurrentIndex(period::currentMonth() - 1);
    // Enter in the keyword box does not load the list here
    edKeyword->disconnect(this);

    btnProses = addAction(QStringLiteral("btnProses"), QStringLiteral("Proses Pengajuan"));
    btnLock = addAction(QStringLiteral("btnLock"), QStringLiteral("Lock"));
    btnUnlock = addAction(QStringLiteral("btnUnlock"), QStringLiteral("Unlock"));
    connect(btnProses, &QPushButton::clicked, this, &TfPengajuanTPP::prosesPengajuan);
    connect(btnLock, &QPushButton::clicked, this, &TfPengajuanTPP::lock);
    connect(btnUnlock, &QPushButton::clicked, this, &TfPengajuanTPP::unlock);

    const bool central = login().isCentralAdmin();
    btnUbah->hide();
    for (QPushButton *b : {btnTambah, btnHapus, btnLock, btnUnlock})
        b->setVisible(central);
}

void TfPengajuanTPP::openFromRibbon()
{
    edTahun->setText(QString::number(period::currentYear()));
    tampilkanData();
}

QString TfPengajuanTPP::listCallText() const
{
    return login().isCentralAdmin()
               ? spec().listCall
               : QStringLiteral("Call `pengajuan_tampildata_per_opd`(:var_periode, :var_keyword, :var_induk)");
}

Params TfPengajuanTPP::listParams() const
{
    Params p = ListScreen::listParams();
    if (!login().isCentralAdmin())
        p.append({QStringLiteral("var_induk"), login().user_unit});
    return p;
}

void TfPengajuanTPP::tambah()
{
    TfmPengajuanTPP_Edit d(this);
    d.prepareNew();
    showModal(d);
}

void TfPengajuanTPP::lock() { setLock(true); }
void TfPengajuanTPP::unlock() { setLock(false); }

void TfPengajuanTPP::setLock(bool locked)
{
    if (sgData->dataRowCount() == 0) {
        platform().warn(locked ? QStringLiteral("Tidak ada data yang bisa di-Kunci!")
                               : QStringLiteral("Tidak ada data yang bisa di-Buka!"), this);
        return;
    }
    id_pengajuan = sgData->currentCell(0);
    // the acting NIP goes with the call: the server lets only central
    // administrators change a lock
    const QString text = locked ? QStringLiteral("CALL `pengajuan_lock_by_id`(:var_id, :var_nip) ")
                                : QStringLiteral("CALL `pengajuan_unlock_by_id`(:var_id, :var_nip) ");
    if (!call::exec(text, {{QStringLiteral("var_id"), id_pengajuan}, {QStringLiteral("var_nip"), login().nipLogin}},
                    {call::Wording::standard(), this, {}}))
        return;
    platform().inform(locked ? QStringLiteral("Pengajuan berhasil di-Kunci!") : QStringLiteral("Pengajuan berhasil di-Buka!"),
                      this);
    tampilkanData();
}

void TfPengajuanTPP::rowAction(int) { prosesPengajuan(); }

void TfPengajuanTPP::prosesPengajuan()
{
    if (sgData->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa di-Proses!"), this);
        return;
    }
    SubmissionOpen s;
    s.id_pengajuan = sgData->currentCell(0);
    s.periodShown = sgData->currentCell(kPeriodColumn);
    s.unitName = sgData->currentCell(kUnitColumn);
    s.periode = s.periodShown.mid(3, 4) + s.periodShown.left(2);
    if (login().user_level == QLatin1String("admin_skpd")) {
        auto rs = call::open(QStringLiteral("call `pengajuan_detail_cek_requirement`(:var_id) "),
                             {{QStringLiteral("var_id"), s.id_pengajuan}}, {call::Wording::standard(), this, {}});
        if (!rs)
            return;
        if (rs->intField(QStringLiteral("status_lock")) == 1) {
            platform().inform(QStringLiteral("Data pengajuan TPP masih dikunci!"), this);
            return;
        }
    }
    // TPP-13 and TPP-14 (the last two months) have no "Update data ASN"
    s.updateAsnEnabled = cbBulan->currentIndex() < 12;
    openDetail(this, s);
    accept();
}
