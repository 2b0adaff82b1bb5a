#include "common/NipDialog.h"

#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
struct NipTarget {
    const char *formAction;
    const char *call;
};
// The lists the dialog serves, one line each.
const NipTarget kTargets[] = {
    {"fmFungsional80", "Call `jf80_tambah`(:var_periode, :var_nip, :var_nip_admin)"},
    {"fmCPNSPPPK80", "Call `cpnspppk80_tambah`(:var_periode, :var_nip, :var_nip_admin)"},
    {"fmKorwil", "Call `korwil_tambah`(:var_periode, :var_nip, :var_nip_admin)"},
    {"fmKinerja-pengecualian", "Call `kinerja_pengecualian_tambah`(:var_periode, :var_nip, :var_nip_admin)"},
    {"fmKinerja-atasan", "Call `kinerja_potongan_atasan_tambah`(:var_periode, :var_nip, :var_nip_admin)"},
};
} // namespace

QString nipTargetCall(const QString &formAction)
{
    for (const NipTarget &t : kTargets)
        if (formAction == QLatin1String(t.formAction))
            return QString::fromLatin1(t.call);
    return {};
}

QLineEdit *newNipEdit(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("edNIP"));
    e->setMaxLength(18);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), e));
    e->setMinimumWidth(200);
    return e;
}

QPushButton *newSaveButton(QWidget *parent)
{
    auto *b = new QPushButton(QStringLiteral("Simpan"), parent);
    b->setObjectName(QStringLiteral("btnSimpan"));
    b->setAutoDefault(false);
    return b;
}

TfInputNIP::TfInputNIP(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fInputNIP"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edNIP = newNipEdit(this);
    form->addRow(new QLabel(QStringLiteral("Input NIP"), this), edNIP);
    v->addLayout(form);
    btnSimpan = newSaveButton(this);
    v->addWidget(btnSimpan, 0, Qt::AlignRight);
    connect(btnSimpan, &QPushButton::clicked, this, [this] { simpan(); });
    connect(edNIP, &QLineEdit::returnPressed, this, [this] { simpan(); });
}

bool TfInputNIP::simpan()
{
    if (edNIP->text().trimmed().size() < 18) {
        platform().warn(QStringLiteral("Masukkan NIP yang valid! \r\rKriteria :\r- NIP 18 Digit"), this);
        return false;
    }
    const QString call = nipTargetCall(formAction);
    if (call.isEmpty())
        return false;
    const QString p = periode ? periode() : QString();
    if (!call::exec(call, {{QStringLiteral("var_periode"), p}, {QStringLiteral("var_nip"), edNIP->text()},
                           {QStringLiteral("var_nip_admin"), login().nipLogin}},
                    {call::Wording::standard(), this, {}}))
        return false;
    platform().inform(QStringLiteral("Data berhasil ditambahkan!"), this);
    accept();
    return true;
}

void openNipDialog(QWidget *caller, const QString &formAction, const QString &caption,
                   const std::function<QString()> &periode, const std::function<void()> &refresh)
{
    TfInputNIP d(caller);
    d.formAction = formAction;
    d.periode = periode;
    d.setWindowTitle(caption);
    d.edNIP->clear();
    d.exec();
    if (refresh)
        refresh();
}
