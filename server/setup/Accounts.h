#pragma once
// The server accounts of a TPP database, kept by the set-up through its
// administrative connection (see db/Accounts.h for the names): the level
// roles and their grants, derived from tpp_hak_akses; the version account;
// one account per user, in line with the users table; passwords set by the
// set-up (one-time passwords, the demo's) and the lifting of blocks.
#include "db/Database.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class ServerAccounts {
public:
    // admin: an administrative connection; database: the TPP database.
    ServerAccounts(Connection &admin, QString database);

    std::function<void(const QString &)> log = [](const QString &) {};

    // The host pattern of the database's accounts (tpp_akun_host); accounts
    // made for another pattern before are moved to this one.
    void setHost(const QString &host);
    // One role per level ("<database>.<level>") with EXECUTE on exactly the
    // procedures tpp_hak_akses declares for it, the version account with
    // the procedures every account may call, and nothing for anyone else.
    void grantRoles();
    // Brings the account of every user in line with the users table: made
    // when missing (without a password), the role of the level as its
    // default role, locked while the user is inactive; accounts of the
    // database that no user claims are dropped. Returns the NIPs whose
    // accounts were made.
    QStringList sync();
    // The account of one user, made when missing, with its default role.
    void ensure(const QString &nip);
    // Sets the password of a user whose account exists; a one-time password
    // has expired at once (the server asks for a new one at the first login).
    void setPassword(const QString &nip, const QString &password, bool oneTime = false);
    // A new random one-time password for a user.
    QString oneTimePassword(const QString &nip);
    // Lifts a block after too many wrong passwords (an active user only).
    void unblock(const QString &nip);
    // The NIP as the first super admin: the users row (made when missing;
    // the employee row too when a name is given) and its account.
    void ensureSuperAdmin(const QString &nip, const QString &name);
    // Every account and role of the database (before it is dropped).
    void dropAll();
    // The users of the database that are active, by NIP.
    QStringList activeUsers();

private:
    struct Account {
        QString host;
        bool locked = false;
        QString defaultRole;
    };
    QString host();
    QHash<QString, Account> userAccounts();   // by NIP
    QSet<QString> rolesOf(const QString &name, const QString &hostPattern);
    QByteArray account(const QString &name, const QString &hostPattern) const;
    // SQL: the User column names an account or role of this database
    QByteArray prefixCondition() const;
    void requireUser(const QString &nip);
    Connection &m_c;
    QString m_db;
    QString m_host;   // read from tpp_akun_host when first needed
};
