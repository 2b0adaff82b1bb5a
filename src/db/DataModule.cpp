#include "db/DataModule.h"

#include "db/Accounts.h"
#include "db/Session.h"

namespace {
DataModule *g_dm = nullptr;

DbError endedLogin(const QString &text, unsigned code)
{
    return DbError(DbError::Kind::Statement, text, code, QStringLiteral("45003"));
}
} // namespace

DataModule &dm()
{
    Q_ASSERT(g_dm);
    return *g_dm;
}

void installDataModule(DataModule *d) { g_dm = d; }

QString sessionEndedText() { return QStringLiteral("Sesi login tidak ditemukan atau sudah berakhir. Silakan login kembali."); }

QString blockedText()
{
    return QStringLiteral("Akun ini diblokir karena terlalu banyak percobaan kata sandi yang salah. Minta admin dengan hak "
                          "akses yang lebih tinggi mengatur ulang kata sandi Anda.");
}

void DataModule::ServerConnect()
{
    fd.disconnect();
    const LoginState &l = login();
    const ConnectionSettings &s = fd.settings();
    m_versionAccount = !l.hasCredentials();
    try {
        if (m_versionAccount)
            fd.connectAs(accounts::versionAccount(s.database), QString());
        else
            fd.connectAs(accounts::userAccount(s.database, l.nipLogin), l.sandi);
    } catch (const DbError &e) {
        throw connectError(e);
    }
    emit serverTextChanged(QStringLiteral("Server : ") + s.host);
}

void DataModule::ServerConnectAs(const QString &nip, const QString &password)
{
    fd.disconnect();
    const ConnectionSettings &s = fd.settings();
    try {
        fd.connectAs(accounts::userAccount(s.database, nip), password);
    } catch (const DbError &e) {
        throw DbError(DbError::Kind::Connect, connectFailureText(e, s), e.code(), e.sqlState());
    }
    emit serverTextChanged(QStringLiteral("Server : ") + s.host);
}

DbError DataModule::connectError(const DbError &e) const
{
    const ConnectionSettings &s = fd.settings();
    if (!m_versionAccount && (e.isLoginRefused() || e.mustChangePassword()))
        return endedLogin(sessionEndedText(), e.code());
    if (!m_versionAccount && e.isAccountBlocked())
        return endedLogin(blockedText(), e.code());
    if (m_versionAccount && e.isLoginRefused())
        return DbError(DbError::Kind::Connect,
                       QStringLiteral("Database %1 di server %2 belum disiapkan untuk aplikasi ini (akun %3 ditolak server).\r\r"
                                      "Periksa database di bagian [server] file pengaturan %4, atau minta pengelola server "
                                      "menjalankan tpp-dbsetup untuk database ini.")
                           .arg(s.database, s.host, accounts::versionAccount(s.database), s.source),
                       e.code(), e.sqlState());
    return DbError(DbError::Kind::Connect, connectFailureText(e, s), e.code(), e.sqlState());
}

DbError DataModule::explain(const DbError &e) const
{
    // 1370: execute command denied. The version account holds no other
    // right: for a user whose login the server no longer accepts, there is
    // no login (with nobody logged in at all, the server's own message
    // stands). A user's account holds the procedures of its level (its
    // role): the server refused one of another level, worded as the
    // procedures word it.
    const LoginState &l = login();
    if (e.code() != 1370 || (m_versionAccount && l.nipLogin.isEmpty()))
        return e;
    if (m_versionAccount)
        return endedLogin(sessionEndedText(), e.code());
    return DbError(DbError::Kind::Statement,
                   levelRefusedText(l.user_level_description.isEmpty() ? l.user_level : l.user_level_description), e.code(),
                   QStringLiteral("45002"));
}

QString levelRefusedText(const QString &levelDescription)
{
    return QStringLiteral("Akses ditolak: hak akses %1 tidak diizinkan menjalankan fungsi ini.").arg(levelDescription);
}

void DataModule::activateRole(const QString &level)
{
    const QString role = accounts::levelRole(fd.settings().database, level);
    if (fd.run("SELECT CURRENT_ROLE()").value(0, 0) != role)
        fd.run("SET DEFAULT ROLE " + fd.quote(role));
}

void endLogin()
{
    login().sandi.clear();
    if (g_dm)
        g_dm->ServerClose();
}
