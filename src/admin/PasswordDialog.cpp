/*
 * Builds the password dialog and runs its three modes. The caller picks a mode by calling
 * prepareByUser, prepareByAdmin or prepareOneTime before showing it; each one goes through
 * prepare, which clears the fields, stores formAction and shows or hides the old-password row.
 * simpan runs from the button or from Enter in any field and dispatches on formAction: "by_user"
 * goes to saveByUser, "sekali_pakai" to saveOneTime, and any other value to the administrator
 * path. Each save path checks the new password with newPasswordAccepted before it sends the
 * derived key. generatePassword fills both new-password fields with a makePassword result.
 */
#include "admin/PasswordDialog.h"

#include "db/Accounts.h"
#include "db/Call.h"
#include "db/DataModule.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

TfUbahKataSandi::TfUbahKataSandi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fUbahKataSandi"));
    auto *v = new QVBoxLayout(this);
    auto *info = new QGroupBox(QStringLiteral("Informasi Pengguna"), this);
    auto *fi = new QFormLayout(info);
    lbUsername = new QLabel(info);
    lbUsername->setObjectName(QStringLiteral("lbUsername"));
    lbLevel = new QLabel(info);
    lbLevel->setObjectName(QStringLiteral("lbLevel"));
    lbNama = new QLabel(info);
    lbNama->setObjectName(QStringLiteral("lbNama"));
    fi->addRow(QStringLiteral("NIP"), lbUsername);
    fi->addRow(QStringLiteral("Level User"), lbLevel);
    fi->addRow(QStringLiteral("Nama Admin"), lbNama);
    v->addWidget(info);

    auto *pw = new QGroupBox(QStringLiteral("Kata Sandi"), this);
    auto *fp = new QFormLayout(pw);
    // The three password fields are built the same way: masked echo, an object name for lookup and
    // a common width.
    auto masked = [pw](const char *name) {
        auto *e = new QLineEdit(pw);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(200);   // the server's limit for a password
        e->setMinimumWidth(220);
        return e;
    };
    edPassLama = masked("edPassLama");
    edPassBaru1 = masked("edPassBaru1");
    edPassBaru2 = masked("edPassBaru2");
    lbPassLama = new QLabel(QStringLiteral("Password Lama"), pw);
    fp->addRow(lbPassLama, edPassLama);
    fp->addRow(QStringLiteral("Password Baru"), edPassBaru1);
    fp->addRow(QStringLiteral("Password Baru (Konfirmasi)"), edPassBaru2);
    fp->addRow(new QLabel(QStringLiteral("* Minimal 8 Karakter"), pw));
    v->addWidget(pw);

    auto *buttons = new QHBoxLayout;
    btnGenerate = new QPushButton(QStringLiteral("Generate password"), this);
    btnGenerate->setObjectName(QStringLiteral("btnGenerate"));
    btnSimpan = new QPushButton(QStringLiteral("Ubah Kata Sandi"), this);
    btnSimpan->setObjectName(QStringLiteral("btnSimpan"));
    // With autoDefault off, a focused button does not become the dialog's default, so Enter in a
    // field is handled by the returnPressed connections below, which call simpan.
    for (QPushButton *b : {btnGenerate, btnSimpan}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    connect(btnSimpan, &QPushButton::clicked, this, &TfUbahKataSandi::simpan);
    connect(btnGenerate, &QPushButton::clicked, this, &TfUbahKataSandi::generatePassword);
    for (QLineEdit *e : {edPassLama, edPassBaru1, edPassBaru2})
        connect(e, &QLineEdit::returnPressed, this, &TfUbahKataSandi::simpan);
}

// QHash::value returns an empty QString for an unknown code. prepareByAdmin relies on that to
// leave lbLevel unchanged.
QString TfUbahKataSandi::levelDescription(const QString &code)
{
    static const QHash<QString, QString> d = {
        {QStringLiteral("super_admin"), QStringLiteral("Super Admin")},
        {QStringLiteral("administrator"), QStringLiteral("Admin Utama")},
        {QStringLiteral("admin_besaran"), QStringLiteral("Admin Besaran TPP")},
        {QStringLiteral("admin_gaji"), QStringLiteral("Admin Gaji")},
        {QStringLiteral("admin_jabatan"), QStringLiteral("Admin Jabatan")},
        {QStringLiteral("admin_kelasjab"), QStringLiteral("Admin Kelas Jabatan")},
        {QStringLiteral("admin_mutasi"), QStringLiteral("Admin Mutasi ASN")},
        {QStringLiteral("admin_pembangunan"), QStringLiteral("Admin Pembangunan")},
        {QStringLiteral("admin_skpd"), QStringLiteral("Admin OPD")},
    };
    return d.value(code);
}

// The label and the field are hidden together so the whole old-password row disappears. The NIP
// set here is the one that every later server call reads back from lbUsername.
void TfUbahKataSandi::prepare(const QString &title, const QString &action, const QString &nip, bool askOld)
{
    setWindowTitle(title);
    for (QLineEdit *e : {edPassLama, edPassBaru1, edPassBaru2})
        e->clear();
    formAction = action;
    lbPassLama->setVisible(askOld);
    edPassLama->setVisible(askOld);
    lbUsername->setText(nip);
}

// The level text comes from the session. The full name comes from the server's user_input_cek row.
// If call::open yields no result, the failure has already been shown with messageOnly wording, and
// the caller gets false.
bool TfUbahKataSandi::prepareByUser()
{
    prepare(QStringLiteral("Profil Admin"), QStringLiteral("by_user"), login().nipLogin, true);
    lbLevel->setText(login().user_level_description);
    auto rs = call::open(QStringLiteral("CALL `user_input_cek`(:nip) "), {{QStringLiteral("nip"), login().nipLogin}},
                         {call::Wording::messageOnly(), this, {}});
    if (!rs)
        return false;
    lbNama->setText(rs->field(QStringLiteral("nama_lengkap")));
    return true;
}

void TfUbahKataSandi::prepareByAdmin(const QString &nip, const QString &nama)
{
    prepare(QStringLiteral("Ubah Kata Sandi"), QStringLiteral("by_admin"), nip, false);
    lbNama->setText(nama);
    // The code looked up is login().levelUser, the logged-in user's level. It is shown only when
    // the table knows it.
    const QString desc = levelDescription(login().levelUser);
    if (!desc.isEmpty())
        lbLevel->setText(desc);
}

// The text has a title line, a "Waktu" line with the timestamp, a blank line, then "NIP  : " with
// the shown NIP and "Pass : " with the new password.
QString TfUbahKataSandi::clipboardText(const QDateTime &now) const
{
    // written with "\r" breaks, placed with the desktop's line ends
    return withNativeLineEnds(QStringLiteral("Perubahan data admin aplikasi TPP\rWaktu ")
                              + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("\r") + QStringLiteral("\r")
                              + QStringLiteral("NIP  : ") + lbUsername->text() + QStringLiteral("\r") + QStringLiteral("Pass : ")
                              + edPassBaru1->text());
}

void TfUbahKataSandi::prepareOneTime(const QString &nip, const QString &oneTimePassword)
{
    prepare(QStringLiteral("Ganti Kata Sandi"), QStringLiteral("sekali_pakai"), nip, false);
    lbLevel->clear();
    lbNama->clear();
    m_oneTime = oneTimePassword;
}

// The length is counted in QString units, so a 7-character entry is refused and an 8-character one
// passes. The confirmation must match exactly. Both refusals return focus to the first
// new-password field.
bool TfUbahKataSandi::newPasswordAccepted()
{
    if (edPassBaru1->text().size() < 8) {
        platform().warn(QStringLiteral("Kata sandi minimal 8 digit!"), this);
        edPassBaru1->setFocus();
        return false;
    }
    if (edPassBaru2->text() != edPassBaru1->text()) {
        platform().warn(QStringLiteral("Konfirmasi password baru tidak sama!"), this);
        edPassBaru1->setFocus();
        return false;
    }
    return true;
}

// The administrator path is the fallthrough, so an empty or unrecognised formAction also lands
// here. It asks for no old password. The server gets the target NIP, the derived key and the
// acting admin's NIP. If the call fails, the dialog stays open.
void TfUbahKataSandi::simpan()
{
    if (formAction == QLatin1String("by_user"))
        return saveByUser();
    if (formAction == QLatin1String("sekali_pakai"))
        return saveOneTime();
    if (!newPasswordAccepted())
        return;
    if (!call::exec(QStringLiteral("Call `user_ubah_sandi`(:var_nip, :var_sandi, :var_nip_admin)"),
                    {{QStringLiteral("var_nip"), lbUsername->text()},
                     {QStringLiteral("var_sandi"), accounts::passwordKey(edPassBaru1->text())},
                     {QStringLiteral("var_nip_admin"), login().nipLogin}},
                    {call::Wording::standard(), this, {}}))
        return;
    // The clipboard is written only after the server accepted the change.
    platform().setClipboardText(clipboardText(platform().now()));
    platform().inform(QStringLiteral("Informasi : \r\rKata sandi berhasil diubah, silahkan diinformasikan ke admin terkait untuk "
                                     "melakukan logout dan login kembali di aplikasi TPP!\r\rInformasi terkait password baru "
                                     "sudah dicopy ke clipboard."),
                      this);
    accept();
}

void TfUbahKataSandi::saveByUser()
{
    // The callback returns nothing, so it reports its outcome through these two flags, which are
    // read after runAs returns.
    bool wrongOld = false;
    bool changed = false;
    // the connection is opened with the old password as typed: the server
    // itself checks it (a wrong one is refused at the door), and the change
    // is made on that connection
    const std::optional<DbError> failure = call::runAs(lbUsername->text(), edPassLama->text(), [&](call::Op &op) {
        // An empty result set from user_cek_sandi counts as a wrong old password, the same outcome
        // as a refused login.
        if (op.open(QStringLiteral("Call `user_cek_sandi`(:var_nip, :var_sandi)"),
                    {{QStringLiteral("var_nip"), lbUsername->text()}, {QStringLiteral("var_sandi"), QString()}})
                .recordCount() == 0) {
            wrongOld = true;
            return;
        }
        // The new password is checked only after the old one passed, so a wrong old password is
        // reported first.
        if (!newPasswordAccepted())
            return;
        op.exec(QStringLiteral("Call `user_ubah_sandi`(:var_nip, :var_sandi, :var_nip_admin)"),
                {{QStringLiteral("var_nip"), lbUsername->text()},
                 {QStringLiteral("var_sandi"), accounts::passwordKey(edPassBaru1->text())},
                 {QStringLiteral("var_nip_admin"), login().nipLogin}});
        changed = true;
    });
    // A refused login means the server rejected the typed old password. A blocked account gets its
    // own message. Any other connection failure is reported with standard wording and ends the
    // save.
    if (failure && failure->isLoginRefused()) {
        wrongOld = true;
    } else if (failure && failure->isAccountBlocked()) {
        platform().warn(blockedText(), this);
        return;
    } else if (failure) {
        call::reportFailure(*failure, call::Wording::standard(), this);
        return;
    }
    if (wrongOld) {
        platform().warn(QStringLiteral("Kata sandi lama tidak sesuai!"), this);
        edPassLama->setFocus();
        return;
    }
    // changed stays false when newPasswordAccepted refused the entry. Its warning has already been
    // shown, so this returns silently.
    if (!changed)
        return;
    // the operations after this one open their connections with the new one
    login().sandi = edPassBaru1->text();
    platform().inform(QStringLiteral("Informasi : \r\rKata sandi berhasil diubah, silahkan logout dan login kembali di aplikasi TPP!"), this);
    accept();
}

// The new password is checked and its key derived before connecting, so a refused entry never
// opens the one-time connection.
void TfUbahKataSandi::saveOneTime()
{
    if (!newPasswordAccepted())
        return;
    const QString key = accounts::passwordKey(edPassBaru1->text());
    // the connection of the one-time password accepts nothing but this
    const std::optional<DbError> failure = call::runAs(lbUsername->text(), m_oneTime, [&](call::Op &op) {
        // SET PASSWORD without a user name changes the password of the account the connection
        // logged in as, here the NIP with the one-time password.
        op.exec(QStringLiteral("SET PASSWORD = :var_sandi"), {{QStringLiteral("var_sandi"), key}});
    });
    if (failure) {
        call::reportFailure(*failure, call::Wording::standard(), this);
        return;
    }
    platform().inform(QStringLiteral("Informasi : \r\rKata sandi berhasil diubah."), this);
    accept();
}

// Each pass draws a category from 0 to 3. Values 0 and 2 always add a lower-case letter or a
// digit. Value 1 and anything at or above 3 add an upper-case letter or a sign only the first
// time; later draws add nothing, and the loop draws again until the result has 10 characters.
// Example: draw(4)=3 then draw(6)=2 appends signs[2]='%', and a later 3 adds nothing. draw must
// stay within [0, n) or the indexing leaves the strings.
QString TfUbahKataSandi::makePassword(const std::function<int(int)> &draw)
{
    static const QString lower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    static const QString upper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static const QString digits = QStringLiteral("0123456789");
    static const QString signs = QStringLiteral("#$%&*@");
    QString out;
    bool upperUsed = false, signUsed = false;
    while (out.size() < 10) {
        switch (draw(4)) {
        case 0:
            out += lower[draw(static_cast<int>(lower.size()))];
            break;
        case 1:
            if (!upperUsed) {
                out += upper[draw(static_cast<int>(upper.size()))];
                upperUsed = true;
            }
            break;
        case 2:
            out += digits[draw(static_cast<int>(digits.size()))];
            break;
        default:
            if (!signUsed) {
                out += signs[draw(static_cast<int>(signs.size()))];
                signUsed = true;
            }
            break;
        }
    }
    return out;
}

void TfUbahKataSandi::generatePassword()
{
    // a cryptographically seeded generator, not the clock
    QRandomGenerator *rng = QRandomGenerator::system();
    // bounded(n) gives a uniform value in [0, n), which is the contract makePassword expects from
    // draw.
    const QString pw = makePassword([rng](int n) { return static_cast<int>(rng->bounded(n)); });
    edPassBaru1->setText(pw);
    edPassBaru2->setText(pw);
    // Both fields switch to plain echo so the generated password can be read before it is saved.
    edPassBaru1->setEchoMode(QLineEdit::Normal);
    edPassBaru2->setEchoMode(QLineEdit::Normal);
}
