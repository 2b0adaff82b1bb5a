#include "submissions/AdjustDialog.h"

#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"
#include "submissions/SubmissionDetail.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

const char *const TfPengajuanTPPDetail_UpdateASN::kFields[kCounts] = {"tl1", "tl2", "tl3", "tl4",
                                                                        "psw1", "psw2", "psw3", "psw4", "tmk"};

namespace {

constexpr int kMaxCount = 22;

QLineEdit *amountBox(const QString &objectName, QWidget *parent)
{
    auto *e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(objectName);
    e->setAlignment(Qt::AlignRight);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setMaxLength(15);
    return e;
}

} // namespace

TfPengajuanTPPDetail_UpdateASN::TfPengajuanTPPDetail_UpdateASN(TfPengajuanTPPDetail *detail, const QString &nip,
                                                               const QString &name)
    : QDialog(detail), m_detail(detail), m_nip(nip)
{
    setObjectName(QStringLiteral("fPengajuanTPPDetail_UpdateASN"));
    setWindowTitle(QStringLiteral("Update data ASN | ") + nip + QStringLiteral(" | ") + name);
    auto *outer = new QVBoxLayout(this);

    // one slider row: caption, slider 0..22, value label
    auto addRow = [this](QGridLayout *g, int row, int index, const QString &caption) {
        const QString field = QString::fromLatin1(kFields[index]);
        auto *s = new QSlider(Qt::Horizontal, g->parentWidget());
        s->setObjectName(QStringLiteral("tb_") + field);
        s->setRange(0, kMaxCount);
        s->setSingleStep(1);
        s->setPageStep(1);
        s->setTickPosition(QSlider::TicksBelow);
        s->setTickInterval(1);
        s->setMinimumWidth(280);
        auto *l = new QLabel(QStringLiteral("0"), g->parentWidget());
        l->setObjectName(QStringLiteral("lb_") + field);
        l->setMinimumWidth(30);
        g->addWidget(new QLabel(caption, g->parentWidget()), row, 0);
        g->addWidget(s, row, 1);
        g->addWidget(l, row, 2);
        connect(s, &QSlider::valueChanged, l, [l](int v) { l->setText(QString::number(v)); });
        sliders[index] = s;
        values[index] = l;
    };

    auto *late = new QGroupBox(QStringLiteral("Terlambat ( jumlah per bulan)"), this);
    auto *lateGrid = new QGridLayout(late);
    for (int i = 0; i < 4; ++i)
        addRow(lateGrid, i, i, QStringLiteral("TL %1").arg(i + 1));
    auto *early = new QGroupBox(QStringLiteral("Pulang Sebelum Waktu ( jumlah per bulan)"), this);
    auto *earlyGrid = new QGridLayout(early);
    for (int i = 0; i < 4; ++i)
        addRow(earlyGrid, i, 4 + i, QStringLiteral("PSW %1").arg(i + 1));
    auto *absent = new QGroupBox(QStringLiteral("Tidak masuk kerja ( jumlah per bulan)"), this);
    auto *absentGrid = new QGridLayout(absent);
    addRow(absentGrid, 0, 8, QStringLiteral("TMK"));
    outer->addWidget(late);
    outer->addWidget(early);
    outer->addWidget(absent);

    auto *amounts = new QGroupBox(this);
    auto *ag = new QGridLayout(amounts);
    edJasaMedis = amountBox(QStringLiteral("edJasaMedis"), amounts);
    edZakat = amountBox(QStringLiteral("edZakat"), amounts);
    edPOL = amountBox(QStringLiteral("edPOL"), amounts);
    edPOL->hide();
    ag->addWidget(new QLabel(QStringLiteral("Jasa Pelayanan"), amounts), 0, 0);
    ag->addWidget(new QLabel(QStringLiteral("Rp."), amounts), 0, 1);
    ag->addWidget(edJasaMedis, 0, 2);
    ag->addWidget(new QLabel(QStringLiteral("Zakat"), amounts), 1, 0);
    ag->addWidget(new QLabel(QStringLiteral("Rp."), amounts), 1, 1);
    ag->addWidget(edZakat, 1, 2);
    ag->setColumnStretch(2, 1);
    outer->addWidget(amounts);

    auto *notes = new QLabel(QStringLiteral("Keterangan :\n"
                                            ">> Zakat wajib diinputkan sebagain pengurang Bruto pajak penghasilan\n"
                                            ">> Zakat yang diinputkan adalah zakat yang dipotong pada gaji"), this);
    notes->setObjectName(QStringLiteral("lbKeterangan"));
    outer->addWidget(notes);

    auto *bottom = new QHBoxLayout;
    btSimpan = new QPushButton(QStringLiteral("Simpan"), this);
    btSimpan->setObjectName(QStringLiteral("btSimpan"));
    btSimpan->setAutoDefault(false);
    bottom->addStretch(1);
    bottom->addWidget(btSimpan);
    outer->addLayout(bottom);
    connect(btSimpan, &QPushButton::clicked, this, &TfPengajuanTPPDetail_UpdateASN::simpan);
}

int TfPengajuanTPPDetail_UpdateASN::indexOf(const QString &field) const
{
    for (int i = 0; i < kCounts; ++i)
        if (field == QLatin1String(kFields[i]))
            return i;
    return -1;
}

QSlider *TfPengajuanTPPDetail_UpdateASN::slider(const QString &field) const
{
    const int i = indexOf(field);
    return i < 0 ? nullptr : sliders[i];
}

QLabel *TfPengajuanTPPDetail_UpdateASN::valueLabel(const QString &field) const
{
    const int i = indexOf(field);
    return i < 0 ? nullptr : values[i];
}

bool TfPengajuanTPPDetail_UpdateASN::load()
{
    const Params key = {{QStringLiteral("var_nip"), m_nip}, {QStringLiteral("var_periode"), m_detail->periode.left(6)}};
    ResultSet rs;
    const bool ok = call::run([&](call::Op &op) {
        // the first opening for an employee creates the empty record
        if (op.open(QStringLiteral("call `pengajuan_subdetail_cekData`(:var_nip, :var_periode) "), key).recordCount() == 0)
            op.exec(QStringLiteral("call `pengajuan_subdetail_tambah`(:var_nip, :var_periode, :var_nip_admin) "),
                    Params(key) << qMakePair(QStringLiteral("var_nip_admin"), login().nipLogin));
        rs = op.open(QStringLiteral("call `pengajuan_subdetail_cekdata`(:var_nip, :var_periode) "), key);
    }, {call::Wording::standard(), this});
    if (!ok)
        return false;
    edJasaMedis->setText(rs.field(QStringLiteral("jasa_medis")));
    edZakat->setText(rs.field(QStringLiteral("zakat")));
    // positions first, then the labels: a stored count above 22 puts its
    // slider at 22 and keeps the stored value in its label
    for (int i = 0; i < kCounts; ++i)
        sliders[i]->setValue(rs.intField(QLatin1String(kFields[i])));
    for (int i = 0; i < kCounts; ++i)
        values[i]->setText(rs.field(QLatin1String(kFields[i])));
    return true;
}

void TfPengajuanTPPDetail_UpdateASN::simpan()
{
    if (edJasaMedis->text().isEmpty())
        edJasaMedis->setText(QStringLiteral("0"));
    if (edPOL->text().isEmpty())
        edPOL->setText(QStringLiteral("0"));
    const QString periode = m_detail->periode.left(6);
    Params values15 = {{QStringLiteral("var_jasa_medis"), edJasaMedis->text()},
                       {QStringLiteral("var_zakat"), edZakat->text()},
                       {QStringLiteral("var_tmk"), valueLabel(QStringLiteral("tmk"))->text()},
                       {QStringLiteral("var_pol"), edPOL->text()}};
    for (int i = 0; i < 8; ++i)
        values15.append({QStringLiteral("var_") + QLatin1String(kFields[i]), values[i]->text()});
    values15 << qMakePair(QStringLiteral("var_periode"), periode) << qMakePair(QStringLiteral("var_nip"), m_nip)
             << qMakePair(QStringLiteral("var_nip_admin"), login().nipLogin);
    const bool ok = call::run([&](call::Op &op) {
        const Params key = {{QStringLiteral("var_nip"), m_nip}, {QStringLiteral("var_periode"), periode}};
        // The record is created when the dialog opens; should it have
        // vanished since, it is created again (the server's
        // pengajuan_subdetail_tambah takes NIP, period and acting NIP) before
        // the values are stored.
        if (op.open(QStringLiteral("CALL `pengajuan_subdetail_cekData`(:var_nip, :var_periode)"), key).recordCount() == 0)
            op.exec(QStringLiteral("call `pengajuan_subdetail_tambah`(:var_nip, :var_periode, :var_nip_admin) "),
                    Params(key) << qMakePair(QStringLiteral("var_nip_admin"), login().nipLogin));
        op.exec(QStringLiteral("CALL `pengajuan_subdetail_ubah`(:var_jasa_medis, :var_zakat, :var_tmk, :var_pol, :var_tl1, "
                               ":var_tl2, :var_tl3, :var_tl4, :var_psw1, :var_psw2, :var_psw3, :var_psw4, :var_periode, "
                               ":var_nip, :var_nip_admin) "),
                values15);
    }, {call::Wording::standard(), this});
    if (!ok)
        return;
    platform().inform(QStringLiteral("Berhasil menyimpan data!"), this);
    m_detail->tampilkanData();
    accept();
}
