#include "submissions/GenerationScreen.h"

#include "common/Period.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The text of a statement beside its check box: wrapped to the screen's
// width (a check box's own text never wraps), and a click on it ticks the box.
class StatementText : public QLabel {
public:
    StatementText(const QString &text, QCheckBox *box, QWidget *parent) : QLabel(text, parent), m_box(box)
    {
        setWordWrap(true);
        setBuddy(box);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
            m_box->toggle();
            m_box->setFocus();
        }
        QLabel::mouseReleaseEvent(e);
    }

private:
    QCheckBox *m_box;
};

const char *const kStatements[] = {
    "Saya menyatakan bahwa inputan data mutasi ASN di simpeg sudah sesuai",
    "Saya menyatakan bahwa inputan data Parameter TPP, capaian kinerja ASN, data cuti, data hukuman disiplin, data kepala "
    "puskesmas, data Plt/Plh, data koordinator wilayah, data ASN yang memerima TPP 80%, dan data ASN dikecualikan di sistem "
    "TPP sudah sesuai",
    "Saya menyatakan bahwa inputan data NRB di sistem TPP sudah sesuai",
    "Saya menyatakan bahwa inputan data Gaji ASN di sistem TPP sudah sesuai",
    "Saya menyatakan bahwa inputan data Besaran TPP untuk semua jabatan di sistem TPP sudah sesuai",
};

const char *const kWarnings[] = {
    "> Proses generate data akan menghapus semua pengajuan di periode yang ditentukan!",
    "> Pengajuan TPP yang sudah dilakukan proses oleh admin OPD akan memiliki ID data yang berbeda, dan tidak cocok dengan "
    "data rekon keuangan",
    "> Proses ini akan melakukan generate data pengajuan dari data pada form Penerima TPP",
    "> Untuk ASN yang belum menerima TPP (misalnya belum memenuhi persyaratan masa kerja, atau sebab lainnya) inputkan di "
    "form pengecualian",
    "> Lakukan dengan penuh tanggung jawab !",
};
} // namespace

TfmGeneratePengajuan::TfmGeneratePengajuan(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmGeneratePengajuan"));
    auto *v = new QVBoxLayout(this);

    auto *periodRow = new QHBoxLayout;
    cbBulan = new QComboBox(this);
    cbBulan->setObjectName(QStringLiteral("cbBulan"));
    cbBulan->addItems(period::monthNames());
    cbBulan->setMaxVisibleItems(14);
    cbBulan->setCurrentIndex(0);
    edTahun = new QLineEdit(QStringLiteral("2025"), this);
    edTahun->setObjectName(QStringLiteral("edTahun"));
    edTahun->setMaxLength(4);
    edTahun->setMaximumWidth(70);
    periodRow->addWidget(new QLabel(QStringLiteral("Periode TPP"), this));
    periodRow->addWidget(cbBulan);
    periodRow->addWidget(edTahun);
    periodRow->addStretch(1);
    v->addLayout(periodRow);

    auto *statements = new QGroupBox(this);
    auto *sv = new QGridLayout(statements);
    sv->setColumnStretch(1, 1);
    int n = 0;
    for (const char *text : kStatements) {
        auto *c = new QCheckBox(statements);
        c->setObjectName(QStringLiteral("chkPernyataan%1").arg(n + 1));
        c->setAccessibleName(QString::fromUtf8(text));
        c->setChecked(false);
        auto *t = new StatementText(QString::fromUtf8(text), c, statements);
        t->setObjectName(QStringLiteral("lbPernyataan%1").arg(n + 1));
        sv->addWidget(c, n, 0, Qt::AlignTop);
        sv->addWidget(t, n, 1);
        ++n;
        pernyataan << c;
    }
    v->addWidget(statements);

    auto *warning = new QGroupBox(this);
    auto *wv = new QVBoxLayout(warning);
    auto *title = new QLabel(QStringLiteral("Perhatian !!!"), warning);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    wv->addWidget(title);
    for (const char *text : kWarnings) {
        auto *l = new QLabel(QString::fromUtf8(text), warning);
        l->setWordWrap(true);
        wv->addWidget(l);
    }
    v->addWidget(warning);

    btnGenerate = new QPushButton(QStringLiteral("Generate Data"), this);
    btnGenerate->setObjectName(QStringLiteral("btnGenerate"));
    btnGenerate->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnGenerate);
    v->addLayout(buttons);
    connect(btnGenerate, &QPushButton::clicked, this, &TfmGeneratePengajuan::generateData);
}

void TfmGeneratePengajuan::generateData()
{
    for (int i = 0; i < pernyataan.size(); ++i) {
        if (!pernyataan[i]->isChecked()) {
            platform().inform(QStringLiteral("Silahkan check pernyataan %1 dahulu!").arg(i + 1), this);
            pernyataan[i]->setFocus();
            return;
        }
    }
    period::getPeriode(cbBulan, edTahun, periode, namaperiode);

    auto logs = call::open(QStringLiteral("Call `log_select`(:var_log, :var_periode)"),
                           {{QStringLiteral("var_log"), QStringLiteral("GeneratePengajuan")},
                            {QStringLiteral("var_periode"), periode}},
                           {call::Wording::standard(), this, {}});
    if (!logs)
        return;
    const int earlier = logs->recordCount();
    if (earlier > 0
        && !platform().ask(QStringLiteral("Pengajuan data di periode ini, sebelumnya sudah digenerate sebanyak ")
                               + QString::number(earlier) + QStringLiteral(" kali.") + QStringLiteral("\r")
                               + QStringLiteral("Jika ada pengajuan yang sudah diproses oleh admin OPD akan berakibat "
                                                "kesalahan data pada proses rekon data keuangan.\r")
                               + QStringLiteral("\r") + QStringLiteral("Lanjut proses generate data?"),
                           this))
        return;
    if (!platform().ask(QStringLiteral("Lakukan proses generate data untuk bulan ") + namaperiode + QStringLiteral("?")
                            + QStringLiteral("\r\rPerhatian:\rData pengajuan di periode tsb akan ditimpa!\r")
                            + QStringLiteral("Proses ini tidak bisa di UNDO!"),
                        this))
        return;
    if (!call::exec(QStringLiteral("Call `pengajuan_generateData`(:var_periode, :var_nip_admin)"),
                    {{QStringLiteral("var_periode"), periode}, {QStringLiteral("var_nip_admin"), login().nipLogin}},
                    {call::Wording::standard(), this, {}}))
        return;
    platform().inform(QStringLiteral("proses generate data pengajuan TPP periode ") + namaperiode
                          + QStringLiteral(" berhasil dilakukan!"),
                      this);
    accept();
}
