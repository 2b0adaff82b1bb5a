#include "submissions/NewSubmissionDialog.h"

#include "common/Modal.h"
#include "common/Pickers.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"
#include "submissions/SubmissionList.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfmPengajuanTPP_Edit::TfmPengajuanTPP_Edit(TfPengajuanTPP *list) : QDialog(list), m_list(list)
{
    setObjectName(QStringLiteral("fmPengajuanTPP_Edit"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;

    auto *unitRow = new QHBoxLayout;
    edNamaUnit = new QLineEdit(this);
    edNamaUnit->setObjectName(QStringLiteral("edNamaUnit"));
    edNamaUnit->setReadOnly(true);
    edNamaUnit->setMinimumWidth(360);
    btnPilihUnit = new QPushButton(QStringLiteral("..."), this);
    btnPilihUnit->setObjectName(QStringLiteral("btnPilihUnit"));
    btnPilihUnit->setAutoDefault(false);
    btnPilihUnit->setMaximumWidth(32);
    unitRow->addWidget(edNamaUnit, 1);
    unitRow->addWidget(btnPilihUnit);
    form->addRow(QStringLiteral("Nama Unit Induk"), unitRow);

    edKeterangan = new QLineEdit(this);
    edKeterangan->setObjectName(QStringLiteral("edKeterangan"));
    edKeterangan->setMaxLength(300);
    form->addRow(QStringLiteral("Keterangan"), edKeterangan);

    auto *dateRow = new QHBoxLayout;
    medtTanggalPengajuan = new QLineEdit(this);
    medtTanggalPengajuan->setObjectName(QStringLiteral("medtTanggalPengajuan"));
    medtTanggalPengajuan->setInputMask(QStringLiteral("9999-99-99"));
    medtTanggalPengajuan->setMaxLength(10);
    medtTanggalPengajuan->setMaximumWidth(110);
    dateRow->addWidget(medtTanggalPengajuan);
    dateRow->addWidget(new QLabel(QStringLiteral("* Format : yyyy-mm-dd "), this));
    dateRow->addStretch(1);
    form->addRow(QStringLiteral("Tanggal Pengajuan"), dateRow);
    v->addLayout(form);

    btnSimpan = new QPushButton(QStringLiteral("Simpan"), this);
    btnSimpan->setObjectName(QStringLiteral("btnSimpan"));
    btnSimpan->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSimpan);
    v->addLayout(buttons);

    connect(btnPilihUnit, &QPushButton::clicked, this, &TfmPengajuanTPP_Edit::pilihUnit);
    connect(btnSimpan, &QPushButton::clicked, this, &TfmPengajuanTPP_Edit::simpan);
}

void TfmPengajuanTPP_Edit::prepareNew()
{
    formAction = QStringLiteral("tambah");
    adjustSize();
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    setWindowTitle(QStringLiteral("Tambah data Pengajuan TPP - Periode : ") + m_list->namaperiode);
    induk_id.clear();
    medtTanggalPengajuan->setText(m_list->periode.left(4) + QLatin1Char('-') + m_list->periode.mid(4, 2)
                                  + QStringLiteral("-16"));
}

void TfmPengajuanTPP_Edit::pilihUnit()
{
    TfpUnit p(this);
    p.prepare(QStringLiteral("fmPengajuanTPP_Edit"), QStringLiteral("Pilih Unit Induk"));
    showModal(p);
}

void TfmPengajuanTPP_Edit::simpan()
{
    if (induk_id.isEmpty()) {
        platform().warn(QStringLiteral("pilih dulu unit Induk nya!"), this);
        btnPilihUnit->setFocus();
        return;
    }
    if (edKeterangan->text().size() <= 4) {
        platform().warn(QStringLiteral("Isikan keterangan yang valid!\r\rMisalnya :\rPengajuan TPP PNS Reguler Dinas XYZ"), this);
        edKeterangan->setFocus();
        return;
    }
    const bool ok = call::exec(
        QStringLiteral("Call `pengajuan_tambah`(:var_periode, :var_unit_id, :var_tanggal, :var_keterangan, :var_nip_admin)"),
        {{QStringLiteral("var_periode"), m_list->periode},
         {QStringLiteral("var_unit_id"), induk_id},
         {QStringLiteral("var_tanggal"), medtTanggalPengajuan->text()},
         {QStringLiteral("var_keterangan"), edKeterangan->text()},
         {QStringLiteral("var_nip_admin"), login().nipLogin}},
        {call::Wording::standard(), this, [this] { m_list->tampilkanData(); }});
    if (!ok)
        return;   // the list was loaded again; the dialog keeps its input
    platform().inform(QStringLiteral("Data berhasil ditambahkan!"), this);
    m_list->tampilkanData();
    accept();
}
