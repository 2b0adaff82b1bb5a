#include "submissions/OfficialsDialog.h"

#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"
#include "submissions/SubmissionDetail.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

QLineEdit *nipBox(const QString &objectName, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(18);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), e));
    return e;
}

QLineEdit *titleBox(const QString &objectName, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(200);   // the stored title's length
    e->setMinimumWidth(360);
    return e;
}

QLabel *hint(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setItalic(true);
    l->setFont(f);
    return l;
}

} // namespace

TfmPejabat_Edit::TfmPejabat_Edit(TfPengajuanTPPDetail *detail) : QDialog(detail), m_detail(detail)
{
    setObjectName(QStringLiteral("fmPejabat_Edit"));
    setWindowTitle(QStringLiteral("Tambah/Ubah Data Pejabat >>> ") + detail->tabCaption());
    auto *form = new QFormLayout(this);
    edpan = nipBox(QStringLiteral("edpan"), this);
    edpaj = titleBox(QStringLiteral("edpaj"), this);
    edben = nipBox(QStringLiteral("edben"), this);
    edbej = titleBox(QStringLiteral("edbej"), this);
    form->addRow(QStringLiteral("NIP PA"), edpan);
    form->addRow(QStringLiteral("Jabatan PA"), edpaj);
    form->addRow(QString(), hint(QStringLiteral("Misal : Pengguna Anggaran, Plt. Pengguna Anggaran, dll "), this));
    form->addRow(QStringLiteral("NIP Bendahara"), edben);
    form->addRow(QStringLiteral("Jabatan Bendahara"), edbej);
    form->addRow(QString(), hint(QStringLiteral("Misal : Bendahara Pengeluaran, Plt. Bendahara Pengeluaran, dll "), this));
    btnSimpan = new QPushButton(QStringLiteral("Simpan"), this);
    btnSimpan->setObjectName(QStringLiteral("btnSimpan"));
    btnSimpan->setAutoDefault(false);
    form->addRow(btnSimpan);
    connect(btnSimpan, &QPushButton::clicked, this, &TfmPejabat_Edit::simpan);
}

void TfmPejabat_Edit::fill(const QString &paNip, const QString &paJabatan, const QString &bendaharaNip,
                           const QString &bendaharaJabatan)
{
    edpan->setText(paNip);
    edpaj->setText(paJabatan.isEmpty() ? QStringLiteral("Pengguna Anggaran") : paJabatan);
    edben->setText(bendaharaNip);
    edbej->setText(bendaharaJabatan.isEmpty() ? QStringLiteral("Bendahara") : bendaharaJabatan);
}

void TfmPejabat_Edit::simpan()
{
    struct Rule {
        QLineEdit *box;
        int minLength;
        const char *warning;
    };
    const Rule rules[] = {{edpan, 18, "isikan NIP PA yang valid!"},
                          {edpaj, 15, "isikan Jabatan PA yang valid!"},
                          {edben, 18, "isikan NIP bendahara yang valid!"},
                          {edbej, 8, "isikan jabatan bendahara yang valid!"}};
    for (const Rule &r : rules) {
        if (r.box->text().size() < r.minLength) {
            platform().warn(QString::fromUtf8(r.warning), this);
            r.box->setFocus();
            return;
        }
    }
    const Params values = {{QStringLiteral("var_id"), m_detail->id_pengajuan},
                           {QStringLiteral("var_pan"), edpan->text()},
                           {QStringLiteral("var_paj"), edpaj->text()},
                           {QStringLiteral("var_ben"), edben->text()},
                           {QStringLiteral("var_bej"), edbej->text()},
                           {QStringLiteral("var_admin"), login().nipLogin}};
    bool existed = false;
    const bool ok = call::run([&](call::Op &op) {
        existed = op.open(QStringLiteral("Call `pejabat_cek_data`(:var_id)"),
                          {{QStringLiteral("var_id"), m_detail->id_pengajuan}}).recordCount() > 0;
        op.exec(existed ? QStringLiteral("Call `pejabat_ubah`(:var_id, :var_pan, :var_paj, :var_ben, :var_bej, :var_admin)")
                        : QStringLiteral("Call `pejabat_tambah`(:var_id, :var_pan, :var_paj, :var_ben, :var_bej, :var_admin)"),
                values);
    }, {call::Wording::standard(), this});
    if (!ok)
        return;
    platform().inform(existed ? QStringLiteral("Data berhasil diubah!") : QStringLiteral("Data berhasil ditambahkan!"), this);
    m_detail->tampilkanData();
    accept();
}
