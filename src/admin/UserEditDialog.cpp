#include "admin/UserEditDialog.h"

#include "admin/UsersScreen.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

TfmPengguna_Edit::TfmPengguna_Edit(TfmPengguna *caller) : QDialog(caller), m_caller(caller)
{
    setObjectName(QStringLiteral("fmPengguna_Edit"));
    setWindowTitle(QStringLiteral("Tambah Admin Baru"));
    auto *form = new QFormLayout(this);
    edNIP = new QLineEdit(this);
    edNIP->setObjectName(QStringLiteral("edNIP"));
    edNIP->setMaxLength(18);
    edNIP->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), edNIP));
    edNIP->setMinimumWidth(220);
    cbLevel = new QComboBox(this);
    cbLevel->setObjectName(QStringLiteral("cbLevel"));
    for (const LevelChoice &l : userLevelChoices())
        cbLevel->addItem(l.shown);
    cbLevel->setCurrentIndex(1);   // "Admin TPP OPD"
    btnSimpan = new QPushButton(QStringLiteral("Simpan"), this);
    btnSimpan->setObjectName(QStringLiteral("btnSimpan"));
    btnSimpan->setAutoDefault(false);
    form->addRow(QStringLiteral("NIP Admin"), edNIP);
    form->addRow(QStringLiteral("Hak Akses"), cbLevel);
    form->addRow(btnSimpan);
    connect(btnSimpan, &QPushButton::clicked, this, &TfmPengguna_Edit::simpan);
    connect(edNIP, &QLineEdit::returnPressed, this, &TfmPengguna_Edit::simpan);
    // Enter in the level box saves too
    cbLevel->installEventFilter(this);
}

bool TfmPengguna_Edit::eventFilter(QObject *o, QEvent *e)
{
    if (o == cbLevel && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            simpan();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfmPengguna_Edit::simpan()
{
    if (edNIP->text().size() < 18) {
        platform().warn(QStringLiteral("Inputkan NIP yang valid (18 Digit)!"), this);
        edNIP->setFocus();
        return;
    }
    const QString code = userLevelChoices()[cbLevel->currentIndex()].code;
    const bool ok = call::run([&](call::Op &op) {
        // the existing-user check is the server's: user_tambah refuses a NIP
        // that already has a user, with its own message
        op.exec(QStringLiteral("Call `user_tambah`(:var_nip, :var_level, :var_nip_admin)"),
                {{QStringLiteral("var_nip"), edNIP->text()},
                 {QStringLiteral("var_level"), code},
                 {QStringLiteral("var_nip_admin"), login().nipLogin}});
    }, {call::Wording::standard(), this, {}});
    if (!ok)
        return;
    platform().inform(QStringLiteral("Admin berhasil ditambahakan!"), this);
    m_caller->tampilkanData();
    accept();
}
