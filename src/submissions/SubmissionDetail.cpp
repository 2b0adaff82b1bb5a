#include "submissions/SubmissionDetail.h"

#include "common/DataGrid.h"
#include "common/Modal.h"
#include "common/Pickers.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"
#include "submissions/AdjustDialog.h"
#include "submissions/CalculationDetailsDialog.h"
#include "submissions/DetailProcessing.h"
#include "submissions/OfficialsDialog.h"
#include "submissions/SubmissionPrint.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPushButton *button(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

QLabel *valueLabel(const QString &objectName, QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral(": - "), parent);
    l->setObjectName(objectName);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Grid columns after the key and "No.": header and field. "Nama Unit" is
// shown only when the list is sorted by unit.
struct DetailColumn {
    const char *header;
    const char *field;
};
constexpr DetailColumn kColumns[] = {
    {"NIP", "nip"}, {"Nama Lengkap", "nama_lengkap"}, {"Kelas", "kelas_jabatan"},
    {"Kelas Khusus", "kelas_khusus"}, {"Nama Jabatan", "nama_jabatan"}, {"Nama Unit", "nama_unit"},
    {"80%", "cpnsjf80_status"}, {"Korwil", "korwil_status"}, {"Plt/h", "plt_status"}, {"Hukdis", "hukdis_status"},
    {"TL1", "tl1"}, {"TL2", "tl2"}, {"TL3", "tl3"}, {"TL4", "tl4"},
    {"PSW1", "psw1"}, {"PSW2", "psw2"}, {"PSW3", "psw3"}, {"PSW4", "psw4"},
    {"TMK", "tmk"}, {"JaPel", "jasa_medis"}, {"Zakat", "zakat"}, {"TPP Total", "tpp_total"},
};
constexpr int kSortUnit = 2;
constexpr int kColNip = 2;
constexpr int kColName = 3;

QStringList columnTexts(int sort, bool headers)
{
    QStringList out;
    for (const DetailColumn &c : kColumns) {
        if (sort != kSortUnit && QLatin1String(c.field) == QLatin1String("nama_unit"))
            continue;
        out << QString::fromUtf8(headers ? c.header : c.field);
    }
    return out;
}

} // namespace

QStringList TfPengajuanTPPDetail::headersFor(int sort) { return columnTexts(sort, true); }
QStringList TfPengajuanTPPDetail::fieldsFor(int sort) { return columnTexts(sort, false); }

TfPengajuanTPPDetail::TfPengajuanTPPDetail(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fPengajuanTPPDetail"));
    auto *outer = new QVBoxLayout(this);
    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    outer->addWidget(pgc1);
    auto *page = new QWidget(pgc1);
    pgc1->addTab(page, QStringLiteral("Pengajuan TPP"));
    auto *pageLayout = new QVBoxLayout(page);

    auto *actions = new QHBoxLayout;
    btnProsesPengajuan = button(QStringLiteral("btnProsesPengajuan"), QStringLiteral("Proses Cetakan"), page);
    btCetakLampiran = button(QStringLiteral("btCetakLampiran"), QStringLiteral("Cetak Lampiran"), page);
    btExportBank = button(QStringLiteral("btExportBank"), QStringLiteral("Export Pemindahbukuan Bank"), page);
    btRincianPerhitungan = button(QStringLiteral("btRincianPerhitungan"), QStringLiteral("Rincian Perhitungan"), page);
    btnPindahkanASN = button(QStringLiteral("btnPindahkanASN"), QStringLiteral("Pindahkan data ASN ke Pengajuan ini"), page);
    btnUpdateDataIndividu = button(QStringLiteral("btnUpdateDataIndividu"), QStringLiteral("Update data ASN"), page);
    for (QPushButton *b : {btnProsesPengajuan, btCetakLampiran, btExportBank, btRincianPerhitungan, btnPindahkanASN,
                           btnUpdateDataIndividu})
        actions->addWidget(b);
    actions->addStretch(1);
    pageLayout->addLayout(actions);
    btCetakLampiran->setEnabled(false);
    btExportBank->setEnabled(false);

    auto *groups = new QHBoxLayout;
    auto *officials = new QGroupBox(QStringLiteral("[ Data Pejabat Penandatangan ]"), page);
    officials->setObjectName(QStringLiteral("gbPejabat"));
    auto *og = new QGridLayout(officials);
    lbPaNip = valueLabel(QStringLiteral("lbPaNip"), officials);
    lbPaJabatan = valueLabel(QStringLiteral("lbPaJabatan"), officials);
    lbBendaharaNip = valueLabel(QStringLiteral("lbBendaharaNip"), officials);
    lbBendaharaJabatan = valueLabel(QStringLiteral("lbBendaharaJabatan"), officials);
    const QList<QPair<QString, QLabel *>> rows = {{QStringLiteral("NIP Pengguna Anggaran"), lbPaNip},
                                                  {QStringLiteral("Jabatan Pengguna Anggaran"), lbPaJabatan},
                                                  {QStringLiteral("NIP Bendahara"), lbBendaharaNip},
                                                  {QStringLiteral("Jabatan Bendahara"), lbBendaharaJabatan}};
    for (int i = 0; i < rows.size(); ++i) {
        og->addWidget(new QLabel(rows[i].first, officials), i, 0);
        og->addWidget(rows[i].second, i, 1);
    }
    og->setColumnStretch(1, 1);
    btnPejabat_update = button(QStringLiteral("btnPejabat_update"), QStringLiteral("Update"), officials);
    og->addWidget(btnPejabat_update, 0, 2, 4, 1, Qt::AlignVCenter);
    groups->addWidget(officials, 3);

    auto *filter = new QGroupBox(QStringLiteral("[ Filter Data ]"), page);
    auto *fl = new QGridLayout(filter);
    cbSorting = new QComboBox(filter);
    cbSorting->setObjectName(QStringLiteral("cbSorting"));
    cbSorting->addItems({QStringLiteral("Nama Lengkap"), QStringLiteral("NIP"), QStringLiteral("Nama Unit")});
    cbSorting->setCurrentIndex(0);
    btnReload = button(QStringLiteral("btnReload"), QStringLiteral("Tampilkan Data"), filter);
    lbJumlahData = new QLabel(QStringLiteral("Jumlah Data : 0"), filter);
    lbJumlahData->setObjectName(QStringLiteral("lbJumlahData"));
    fl->addWidget(new QLabel(QStringLiteral("Urutan Data"), filter), 0, 0);
    fl->addWidget(cbSorting, 0, 1);
    fl->addWidget(btnReload, 0, 2);
    fl->addWidget(lbJumlahData, 1, 0, 1, 3);
    groups->addWidget(filter, 2);
    pageLayout->addLayout(groups);

    sgData = new DataGrid(page);
    sgData->setObjectName(QStringLiteral("sgData"));
    sgData->setContextMenuPolicy(Qt::CustomContextMenu);
    pageLayout->addWidget(sgData, 1);
    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    QAction *individual = pmGrid->addAction(QStringLiteral("Update Data Individu"));

    auto *bottom = new QHBoxLayout;
    auto *note = new QLabel(QStringLiteral("Catatan : Untuk ASN yang gajinya dipotong zakat, wajib diinputkan ke sistem TPP, "
                                           "silahkan klik tombol Update data ASN !"), this);
    note->setObjectName(QStringLiteral("lbCatatan"));
    btnTutup = button(QStringLiteral("btnTutup"), QStringLiteral("Tutup"), this);
    bottom->addWidget(note, 1);
    bottom->addWidget(btnTutup);
    outer->addLayout(bottom);

    // only central administrators move employees between submissions
    btnPindahkanASN->hide();
    btnPindahkanASN->setVisible(login().isCentralAdmin());

    connect(btnReload, &QPushButton::clicked, this, &TfPengajuanTPPDetail::tampilkanData);
    connect(btnProsesPengajuan, &QPushButton::clicked, this, &TfPengajuanTPPDetail::prosesCetakan);
    connect(btCetakLampiran, &QPushButton::clicked, this, [this] { printAttachment(this, regular()); });
    connect(btExportBank, &QPushButton::clicked, this, [this] { exportBankList(this); });
    connect(btRincianPerhitungan, &QPushButton::clicked, this, &TfPengajuanTPPDetail::rincianPerhitungan);
    connect(btnPindahkanASN, &QPushButton::clicked, this, &TfPengajuanTPPDetail::pindahkanASN);
    connect(btnUpdateDataIndividu, &QPushButton::clicked, this, &TfPengajuanTPPDetail::updateDataASN);
    connect(btnPejabat_update, &QPushButton::clicked, this, &TfPengajuanTPPDetail::updatePejabat);
    connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);
    connect(sgData, &DataGrid::rowActivated, this, [this](int) { updateDataASN(); });
    connect(sgData, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmGrid->popup(sgData->viewport()->mapToGlobal(pos)); });
    connect(individual, &QAction::triggered, this, &TfPengajuanTPPDetail::updateDataASN);
}

void TfPengajuanTPPDetail::setSubmission(const SubmissionOpen &s)
{
    id_pengajuan = s.id_pengajuan;
    periode = s.periode;
    setWindowTitle(QString());
    pgc1->setCurrentIndex(0);
    pgc1->setTabText(0, QStringLiteral("Pengajuan TPP || ") + s.periodShown + QStringLiteral(" || ") + s.unitName);
    btnUpdateDataIndividu->setEnabled(s.updateAsnEnabled);
}

QString TfPengajuanTPPDetail::tabCaption() const { return pgc1->tabText(0); }
QString TfPengajuanTPPDetail::currentNip() const { return sgData->currentCell(kColNip); }
QString TfPengajuanTPPDetail::currentName() const { return sgData->currentCell(kColName); }
bool TfPengajuanTPPDetail::regular() const { return processing::isRegular(periode); }

QList<QLabel *> TfPengajuanTPPDetail::officialLabels() const
{
    return {lbPaNip, lbPaJabatan, lbBendaharaNip, lbBendaharaJabatan};
}

void TfPengajuanTPPDetail::tampilkanData()
{
    const QList<QLabel *> labels = officialLabels();
    for (QLabel *l : labels)
        l->setText(QStringLiteral(": - "));
    const int sort = cbSorting->currentIndex();
    auto rs = call::open(QStringLiteral("Call `pengajuan_detail_tampildata`(:var_id, :var_sort)"),
                               {{QStringLiteral("var_id"), id_pengajuan}, {QStringLiteral("var_sort"), QString::number(sort)}}, {call::Wording::standard(), this});
    if (rs) {
        const int n = rs->recordCount();
        lbJumlahData->setText(QStringLiteral("Jumlah Data : ") + QString::number(n));
        sgData->fill(*rs, QStringLiteral("id"), headersFor(sort), fieldsFor(sort));
        if (n > 0) {
            const char *fields[] = {"pa_nip", "pa_jabatan", "bendahara_nip", "bendahara_jabatan"};
            for (int i = 0; i < labels.size(); ++i)
                labels[i]->setText(QStringLiteral(": ") + rs->value(n - 1, QLatin1String(fields[i])));
        }
    }
    for (QLabel *l : labels)
        if (l->text() == QLatin1String(": "))
            l->setText(QStringLiteral(": -"));
}

void TfPengajuanTPPDetail::prosesCetakan()
{
    if (sgData->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa diproses!"), this);
        return;
    }
    if (!processing::checkRegionalSettings(this))
        return;
    const bool reg = regular();
    if (login().user_level == QLatin1String("admin_skpd")) {
        auto rq = call::open(QStringLiteral("call `pengajuan_detail_cek_requirement`(:var_id) "),
                                   {{QStringLiteral("var_id"), id_pengajuan}}, {call::Wording::standard(), this});
        if (!rq)
            return;
        const processing::Refusal r = processing::requirementRefusal(*rq, reg);
        if (r.refused()) {
            platform().message(r.kind, r.text, this);
            return;
        }
    }
    if (!platform().ask(QStringLiteral("Proses semua data yang digunakan untuk mencetak pengajuan TPP"), this))
        return;
    if (!platform().ask(processing::checklist(reg), this))
        return;
    if (!processing::processOnReportQuery(id_pengajuan, reg, this))
        return;
    platform().inform(QStringLiteral("Pemrosesan data selesai, siap dicetak!"), this);
    btCetakLampiran->setEnabled(true);
    btExportBank->setEnabled(reg);
}

void TfPengajuanTPPDetail::updateDataASN()
{
    // the pop-up entry and the double-click follow the button: no monthly
    // inputs for TPP-13 and TPP-14
    if (!btnUpdateDataIndividu->isEnabled())
        return;
    if (sgData->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa diubah!"), this);
        return;
    }
    TfPengajuanTPPDetail_UpdateASN d(this, currentNip(), currentName());
    if (d.load())
        showModal(d);
}

void TfPengajuanTPPDetail::rincianPerhitungan()
{
    if (sgData->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa ditampilkan!"), this);
        return;
    }
    if (currentNip().isEmpty()) {
        platform().warn(QStringLiteral("Pilih data ASN yang akan ditampilkan rincian perhitungannya!"), this);
        return;
    }
    // the server explains the figures stored by the last processing
    openCalculationDetails(this, id_pengajuan, currentNip());
}

void TfPengajuanTPPDetail::updatePejabat()
{
    auto rs = call::open(QStringLiteral("Call `pejabat_ambildata`(:var_id)"),
                               {{QStringLiteral("var_id"), id_pengajuan}}, {call::Wording::standard(), this});
    if (!rs)
        return;
    TfmPejabat_Edit d(this);
    d.fill(rs->field(QStringLiteral("pa_nip")), rs->field(QStringLiteral("pa_jabatan")),
           rs->field(QStringLiteral("bendahara_nip")), rs->field(QStringLiteral("bendahara_jabatan")));
    showModal(d);
}

void TfPengajuanTPPDetail::pindahkanASN()
{
    // the picker asks, moves the chosen employee into this submission and
    // loads this list again
    TfpPenerima p(this);
    p.id_pengajuan = id_pengajuan;
    p.reloadCaller = [this] { tampilkanData(); };
    p.prepare(QStringLiteral("fPengajuanTPPDetail"), QStringLiteral("Pilih ASN Penerima TPP"));
    showModal(p);
}

void openSubmissionDetail(QWidget *list, const SubmissionOpen &s)
{
    TfPengajuanTPPDetail d(list);
    d.setSubmission(s);
    placeDialog(d, WindowShare(0.9, 0.8));
    d.tampilkanData();
    d.exec();
}
