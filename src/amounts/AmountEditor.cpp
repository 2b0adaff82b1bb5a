#include "amounts/AmountEditor.h"

#include "amounts/AmountFields.h"
#include "amounts/AmountTableScreen.h"
#include "common/Modal.h"
#include "common/Pickers.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kStruktural = QStringLiteral("struktural");
}

const AmountKind *amountKind(const QString &jenisBesaran)
{
    static const QList<AmountKind> kinds = {
        {kStruktural, {}, {}, QStringLiteral("fmBesaranTPP_Edit_Struktural"),
         QStringLiteral("Pilih Unit (Untuk input besaran TPP Struktural)"), {}},
        {QStringLiteral("fungsional-pns"), QStringLiteral("fungsional"), QStringLiteral("pns"),
         QStringLiteral("fmBesaranTPP_Edit_Fungsional"), QStringLiteral("Pilih Unit (Untuk input besaran TPP Fungsional PNS)"),
         QStringLiteral("fmBesaranTPP_Edit-fungsional")},
        {QStringLiteral("fungsional-pppk"), QStringLiteral("fungsional"), QStringLiteral("pppk"),
         QStringLiteral("fmBesaranTPP_Edit_Fungsional"), QStringLiteral("Pilih Unit (Untuk input besaran TPP Fungsional PPPK)"),
         QStringLiteral("fmBesaranTPP_Edit-fungsional")},
        {QStringLiteral("pelaksana-pns"), QStringLiteral("pelaksana"), QStringLiteral("pns"),
         QStringLiteral("fmBesaranTPP_Edit_Pelaksana"), QStringLiteral("Pilih Unit (Untuk input besaran TPP Pelaksana PNS)"),
         QStringLiteral("fmBesaranTPP_Edit-pelaksana")},
        {QStringLiteral("pelaksana-pppk"), QStringLiteral("pelaksana"), QStringLiteral("pppk"),
         QStringLiteral("fmBesaranTPP_Edit_Pelaksana"), QStringLiteral("Pilih Unit (Untuk input besaran TPP Pelaksana PPPK)"),
         QStringLiteral("fmBesaranTPP_Edit-pelaksana")},
    };
    for (const AmountKind &k : kinds)
        if (k.jenisBesaran == jenisBesaran)
            return &k;
    return nullptr;
}

TfmBesaranTPP_Edit::TfmBesaranTPP_Edit(AmountTableScreen *screen) : QDialog(screen), m_screen(screen)
{
    setObjectName(QStringLiteral("fmBesaranTPP_Edit"));
    auto *v = new QVBoxLayout(this);
    v->setSizeConstraint(QLayout::SetFixedSize);
    auto *g = new QGridLayout;
    const auto picker = [this](const QString &name) {
        QPushButton *b = amounts::button(name, QStringLiteral("..."), this);
        b->setMaximumWidth(32);
        return b;
    };
    const auto nameBox = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setMinimumWidth(420);
        return e;
    };
    edNamaJabatan = nameBox(QStringLiteral("edNamaJabatan"));
    btnPilihJabatan = picker(QStringLiteral("btnPilihJabatan"));
    edNamaUnit = nameBox(QStringLiteral("edNamaUnit"));
    btnPilihUnit = picker(QStringLiteral("btnPilihUnit"));
    g->addWidget(new QLabel(QStringLiteral("Nama Jabatan"), this), 0, 0);
    g->addWidget(edNamaJabatan, 0, 1, 1, 2);
    g->addWidget(btnPilihJabatan, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Nama Unit"), this), 1, 0);
    g->addWidget(edNamaUnit, 1, 1, 1, 2);
    g->addWidget(btnPilihUnit, 1, 3);

    edBasic = amounts::amountBox(QStringLiteral("edBasic"), this);
    g->addWidget(new QLabel(QStringLiteral("Basic TPP"), this), 2, 0);
    g->addWidget(edBasic, 2, 1);

    lb8 = new QLabel(QStringLiteral("Besaran TPP "), this);
    lb8->setObjectName(QStringLiteral("lb8"));
    lb9 = new QLabel(QStringLiteral("Tambahan Besaran TPP "), this);
    lb9->setObjectName(QStringLiteral("lb9"));
    g->addWidget(lb8, 3, 1);
    g->addWidget(lb9, 3, 2);
    const struct {
        const char *label, *name;
        QLineEdit **box, **twin;
    } rows[] = {{"Beban Kerja", "edBK", &edBK, &edBK1},
                {"Prestasi Kerja", "edPK", &edPK, &edPK1},
                {"Kondisi Kerja", "edKK", &edKK, &edKK1},
                {"Kelangkaan Profesi", "edKP", &edKP, &edKP1}};
    int r = 4;
    for (const auto &row : rows) {
        *row.box = amounts::amountBox(QLatin1String(row.name), this);
        *row.twin = amounts::amountBox(QLatin1String(row.name) + QLatin1Char('1'), this);
        g->addWidget(new QLabel(QLatin1String(row.label), this), r, 0);
        g->addWidget(*row.box, r, 1);
        g->addWidget(*row.twin, r, 2);
        ++r;
    }
    edTotal = new QLineEdit(QStringLiteral("0"), this);
    edTotal->setObjectName(QStringLiteral("edTotal"));
    edTotal->setReadOnly(true);
    edTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(new QLabel(QStringLiteral("Total TPP"), this), r, 0);
    g->addWidget(edTotal, r, 1);
    v->addLayout(g);

    btnSimpan = amounts::button(QStringLiteral("btnSimpan"), QStringLiteral("Simpan"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSimpan);
    v->addLayout(buttons);

    QWidget *order[] = {edNamaJabatan, btnPilihJabatan, edNamaUnit, btnPilihUnit, edBasic, edBK, edBK1, edPK, edPK1,
                        edKK, edKK1, edKP, edKP1, edTotal, btnSimpan};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // every change of one of the nine amounts (the basic too) recomputes the total
    for (QLineEdit *e : QList<QLineEdit *>{edBasic} + perAccountBoxes())
        connect(e, &QLineEdit::textChanged, this, &TfmBesaranTPP_Edit::hitungTotal);
    connect(btnPilihUnit, &QPushButton::clicked, this, &TfmBesaranTPP_Edit::pilihUnit);
    connect(btnPilihJabatan, &QPushButton::clicked, this, &TfmBesaranTPP_Edit::pilihJabatan);
    connect(btnSimpan, &QPushButton::clicked, this, &TfmBesaranTPP_Edit::simpan);
}

QList<QLineEdit *> TfmBesaranTPP_Edit::perAccountBoxes() const
{
    return {edBK, edPK, edKK, edKP, edBK1, edPK1, edKK1, edKP1};
}

void TfmBesaranTPP_Edit::hitungTotal()
{
    edTotal->setText(amounts::sumText(perAccountBoxes()));
}

void TfmBesaranTPP_Edit::prepare(const QString &action, const QString &kind, const QString &title, bool jobPicker)
{
    formAction = action;
    jenisBesaran = kind;
    setWindowTitle(title);
    btnPilihJabatan->setVisible(jobPicker);
    clearFields();
}

void TfmBesaranTPP_Edit::clearFields()
{
    edNamaJabatan->clear();
    edNamaUnit->clear();
    for (QLineEdit *e : QList<QLineEdit *>{edBasic} + perAccountBoxes())
        e->setText(QStringLiteral("0"));
    edTotal->setText(QStringLiteral("0"));
}

void TfmBesaranTPP_Edit::showAdditional(bool fields, bool label)
{
    for (QLineEdit *e : {edBK1, edPK1, edKK1, edKP1})
        e->setVisible(fields);
    lb9->setVisible(label);
}

void TfmBesaranTPP_Edit::pilihUnit()
{
    const AmountKind *k = amountKind(jenisBesaran);
    if (!k)
        return;
    TfpUnit p(this);
    p.prepare(k->unitMode, k->unitCaption);
    showModal(p);
}

void TfmBesaranTPP_Edit::pilihJabatan()
{
    const AmountKind *k = amountKind(jenisBesaran);
    if (!k || k->jobMode.isEmpty())
        return;
    TfpJabatan p(this);
    p.prepare(k->jobMode, QStringLiteral("Pilih Jabatan"));
    showModal(p);
}

bool TfmBesaranTPP_Edit::simpan()
{
    const AmountKind *k = amountKind(jenisBesaran);
    if (!k)
        return false;
    const bool structural = jenisBesaran == kStruktural;
    if (!structural && kode_jabatan.isEmpty()) {
        platform().warn(QStringLiteral("Pilih dahulu nama jabatannya!"), this);
        edNamaUnit->setFocus();
        return false;
    }
    if (kode_unit.isEmpty()) {
        platform().warn(QStringLiteral("Pilih dahulu unitnya!"), this);
        edNamaUnit->setFocus();
        return false;
    }
    if (!amounts::basicAndTotalGiven(this, edBasic, perAccountBoxes(), edTotal))
        return false;
    const bool add = formAction == QLatin1String("tambah");
    const QString period = add ? m_screen->periode : periode;
    if (add) {
        const auto rs = structural
            ? call::open(QStringLiteral("Call `besaran_struktural_cek`(:var_periode, :var_unit)"),
                         {{QStringLiteral("var_periode"), period}, {QStringLiteral("var_unit"), kode_unit}},
                         {call::Wording::standard(), this, {}})
            : call::open(QStringLiteral("Call `besaran_jfjp_cek`(:var_periode, :var_jabatan, :var_jenis_asn, :var_jabatan_id, "
                                        ":var_unit)"),
                         {{QStringLiteral("var_periode"), period},
                          {QStringLiteral("var_jabatan"), k->jabatan},
                          {QStringLiteral("var_jenis_asn"), k->jenisAsn},
                          {QStringLiteral("var_jabatan_id"), kode_jabatan},
                          {QStringLiteral("var_unit"), kode_unit}},
                         {call::Wording::standard(), this, {}});
        if (!rs)
            return false;
        jumlahdatatersedia = rs->recordCount();
        if (jumlahdatatersedia > 0) {
            platform().inform(QStringLiteral("Data sudah ada di database!"), this);
            return false;
        }
    }

    Params p{{QStringLiteral("var_periode"), period}};
    if (!structural)
        p << qMakePair(QStringLiteral("var_jabatan"), k->jabatan) << qMakePair(QStringLiteral("var_jenis_asn"), k->jenisAsn);
    p << qMakePair(QStringLiteral("var_unit"), kode_unit);
    if (!structural)
        p << qMakePair(QStringLiteral("var_jabatan_id"), kode_jabatan);
    p << qMakePair(QStringLiteral("var_basic"), edBasic->text()) << qMakePair(QStringLiteral("var_bk"), edBK->text())
      << qMakePair(QStringLiteral("var_pk"), edPK->text()) << qMakePair(QStringLiteral("var_kk"), edKK->text())
      << qMakePair(QStringLiteral("var_kp"), edKP->text())
      // sent whether shown or hidden
      << qMakePair(QStringLiteral("var_bk_tambahan"), edBK1->text())
      << qMakePair(QStringLiteral("var_pk_tambahan"), edPK1->text())
      << qMakePair(QStringLiteral("var_kk_tambahan"), edKK1->text())
      << qMakePair(QStringLiteral("var_kp_tambahan"), edKP1->text()) << qMakePair(QStringLiteral("var_total"), edTotal->text())
      << qMakePair(QStringLiteral("var_nip_admin"), login().nipLogin);
    QString text;
    if (structural)
        text = add ? QStringLiteral("Call `besaran_struktural_tambah`(:var_periode, :var_unit, :var_basic, :var_bk, :var_pk, :var_kk, "
                                    ":var_kp, :var_bk_tambahan, :var_pk_tambahan, :var_kk_tambahan, :var_kp_tambahan, :var_total, "
                                    ":var_nip_admin)")
                   : QStringLiteral("Call `besaran_struktural_ubah`(:var_periode, :var_unit, :var_basic, :var_bk, :var_pk, :var_kk, "
                                    ":var_kp, :var_bk_tambahan, :var_pk_tambahan, :var_kk_tambahan, :var_kp_tambahan,  :var_total, "
                                    ":var_nip_admin)");
    else
        text = add ? QStringLiteral("Call `besaran_jfjp_tambah`(:var_periode, :var_jabatan, :var_jenis_asn, :var_unit, :var_jabatan_id, "
                                    ":var_basic, :var_bk, :var_pk, :var_kk, :var_kp, :var_bk_tambahan, :var_pk_tambahan, "
                                    ":var_kk_tambahan, :var_kp_tambahan, :var_total, :var_nip_admin)")
                   : QStringLiteral("Call `besaran_jfjp_ubah`(:var_periode, :var_jabatan, :var_jenis_asn, :var_unit, :var_jabatan_id, "
                                    ":var_basic, :var_bk, :var_pk, :var_kk, :var_kp, :var_bk_tambahan, :var_pk_tambahan, "
                                    ":var_kk_tambahan, :var_kp_tambahan,  :var_total, :var_nip_admin)");
    // a failed write shows the list again before its box; the editor keeps its values
    if (!call::exec(text, p, {call::Wording::standard(), this, [this] { m_screen->tampilkanData(); }}))
        return false;
    platform().inform(add ? QStringLiteral("Data berhasil ditambahkan!") : QStringLiteral("Data berhasil diubah!"), this);
    m_screen->tampilkanData();
    accept();
    return true;
}
