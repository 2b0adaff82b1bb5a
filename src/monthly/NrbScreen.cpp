#include "monthly/NrbScreen.h"

#include "common/Inputs.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

ListSpec nrbSpec()
{
    ListSpec s;
    s.objectName = QStringLiteral("fmNRB");
    s.tabCaption = QStringLiteral("Data NRB Bulanan");
    s.keyword = false;
    s.listCall = QStringLiteral("Call `nrb_tampildata_periode`(:var_periode)");
    s.columns = {{QStringLiteral("Periode"), QStringLiteral("periode"), period::gridText},
                 {QStringLiteral("Nama OPD"), QStringLiteral("nama_unit")},
                 {QStringLiteral("NRB Detail"), QStringLiteral("nrb_reguler"), cellformat::number2},
                 {QStringLiteral("NRB Pengecualian"), QStringLiteral("nrb_pengecualian"), cellformat::number2},
                 {QStringLiteral("NRB Digunakan"), QStringLiteral("sumber_nrb")},
                 {QStringLiteral("NIP Admin"), QStringLiteral("created_by")},
                 {QStringLiteral("Created At"), QStringLiteral("created_at")},
                 // the row's unit, period code and chosen score, for "Update"
                 {QString(), QStringLiteral("unit_id"), nullptr, true},
                 {QString(), QStringLiteral("periode"), nullptr, true},
                 {QString(), QStringLiteral("sumber"), nullptr, true}};
    s.actions = {};
    return s;
}

// grid columns of the row's values
constexpr int kOpd = 3, kDetail = 4, kPengecualian = 5, kUnit = 9, kPeriode = 10, kSumber = 11;

} // namespace

TfmNRB::TfmNRB(QWidget *parent) : ListScreen(nrbSpec(), parent)
{
    btnUpdate = addAction(QStringLiteral("btnUpdate"), QStringLiteral("Update"));
    connect(btnUpdate, &QPushButton::clicked, this, &TfmNRB::update);
}

void TfmNRB::update()
{
    if (sgData->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa diubah!"), this);
        return;
    }
    TfmNRB_Edit d(this);
    d.exec();
}

TfmNRB_Edit::TfmNRB_Edit(TfmNRB *caller) : QDialog(caller), m_caller(caller)
{
    setObjectName(QStringLiteral("fmNRB_Edit"));
    setWindowTitle(QStringLiteral("Update data NRB - ") + caller->periode);
    auto *form = new QFormLayout(this);
    const DataGrid *g = caller->sgData;
    lbOPD = new QLabel(g->currentCell(kOpd), this);
    lbOPD->setObjectName(QStringLiteral("lbOPD"));
    lbPeriode = new QLabel(g->currentCell(2), this);
    lbPeriode->setObjectName(QStringLiteral("lbPeriode"));
    auto scoreBox = [this](const char *name, const QString &text) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // a score from 0 to 100 with at most two decimals (the server checks the range)
        inputs::decimalNumber(e, 3, 2);
        e->setText(text);
        inputs::onEnter(e, [this] { simpan(); });
        return e;
    };
    edNRBD = scoreBox("edNRBD", g->currentCell(kDetail));
    edNRBP = scoreBox("edNRBP", g->currentCell(kPengecualian));
    cbNRB = new QComboBox(this);
    cbNRB->setObjectName(QStringLiteral("cbNRB"));
    cbNRB->addItems({QStringLiteral("NRB Detail"), QStringLiteral("NRB Pengecualian")});
    const QString sumber = g->currentCell(kSumber);
    cbNRB->setCurrentIndex(sumber == QLatin1String("1") ? 1 : 0);
    unit_id = g->currentCell(kUnit);
    periode_id = g->currentCell(kPeriode);
    btnUpdate = inputs::button(this, QStringLiteral("btnUpdate"), QStringLiteral("Update"));
    form->addRow(QStringLiteral("Nama OPD"), lbOPD);
    form->addRow(QStringLiteral("Periode"), lbPeriode);
    form->addRow(QStringLiteral("NRB Detail"), edNRBD);
    form->addRow(QStringLiteral("NRB Pengecualian"), edNRBP);
    form->addRow(QStringLiteral("NRB Digunakan"), cbNRB);
    form->addRow(btnUpdate);
    connect(btnUpdate, &QPushButton::clicked, this, &TfmNRB_Edit::simpan);
}

void TfmNRB_Edit::simpan()
{
    bool exists = false;
    const call::Options o{call::Wording::standard(), this, {}};
    if (!call::run([&](call::Op &op) {
            exists = op.open(QStringLiteral("Call `nrb_cek`(:var_periode, :var_unit)"),
                             {{QStringLiteral("var_periode"), periode_id}, {QStringLiteral("var_unit"), unit_id}})
                         .recordCount() > 0;
        }, o))
        return;
    const Params p = {{QStringLiteral("var_periode"), periode_id},
                      {QStringLiteral("var_unit"), unit_id},
                      {QStringLiteral("var_nrbr"), edNRBD->text()},
                      {QStringLiteral("var_nrbp"), edNRBP->text()},
                      {QStringLiteral("var_sumber"), QString::number(cbNRB->currentIndex())},
                      {QStringLiteral("var_nip_admin"), login().nipLogin}};
    const QString text = exists
        ? QStringLiteral("Call `nrb_ubah`(:var_periode, :var_unit, :var_nrbr, :var_nrbp, :var_sumber, :var_nip_admin)")
        : QStringLiteral("Call `nrb_tambah`(:var_periode, :var_unit, :var_nrbr, :var_nrbp, :var_sumber, :var_nip_admin)");
    if (!call::exec(text, p, o))
        return;
    platform().inform(exists ? QStringLiteral("Data NRB berhasil diubah!") : QStringLiteral("Data NRB berhasil ditambahkan!"), this);
    m_caller->tampilkanData();
    accept();
}
