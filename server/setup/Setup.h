#pragma once
// Creates or upgrades a database from the server files: every schema file
// (re-runnable: CREATE TABLE IF NOT EXISTS, ADD COLUMN IF NOT EXISTS), the
// reference data, then every procedure file (CREATE OR REPLACE). Running it
// twice changes nothing; running it on an older database upgrades it.
//
// It works through an administrative connection and sets up the trust
// model (docs/security.md):
//   - the routines, triggers and views belong to the definer account
//     `tpp_definer`@`localhost`, the routines that keep the users' server
//     accounts (tpp_akun_*) to `tpp_akun`@`localhost`; both are locked
//     (nobody logs in as them);
//   - one role per access level holds EXECUTE on the procedures
//     tpp_hak_akses declares for it; every user is an account of the server
//     with the role of its level (setup/Accounts.h); the version account
//     may only ask for the minimum version.
// Everything the server must offer is checked before anything is created.
#include "db/Database.h"
#include "setup/Accounts.h"

#include <QString>
#include <QStringList>
#include <functional>

class DatabaseSetup {
public:
    // admin: the administrative connection; its database is the one set up.
    DatabaseSetup(const ConnectionSettings &admin, QString serverDir);

    std::function<void(const QString &)> log = [](const QString &) {};

    // The host pattern the users' accounts may connect from ('%' unless set;
    // applies to a database that has none yet, or changes it when set).
    void setAccountHost(const QString &host) { m_host = host; }

    // Checks the server this connection reaches (on a cluster: this node)
    // for all the set-up and the logins need: the administrative account's
    // rights, binary logging, the ed25519 authentication plugin, the length
    // of account names, anonymous accounts, a ready cluster node. Throws
    // DbError(Usage) saying what is missing and what to do about it; creates
    // nothing.
    void checkServer();
    // Creates the database if it does not exist; true when it was created.
    bool createDatabase();
    // Drops the database with its accounts and roles.
    void dropDatabase();
    // Checks the server, creates the definer accounts, applies schema,
    // reference data and procedures, grants the level roles and brings the
    // users' accounts in line. Throws DbError with the file and line of a
    // failing statement, or with a message saying what the server lacks.
    void apply();
    // The database's accounts (after apply()).
    ServerAccounts accounts();
    // The NIPs of the users whose accounts the last apply() made (without a
    // password): all users of a database upgraded from the earlier scheme.
    const QStringList &accountsMade() const { return m_made; }
    // True while the database holds no user at all (a new database).
    bool isEmpty();
    // The administrative connection to the database.
    Connection &connection();

    // Applies one SQL file (statements split as the command-line client does;
    // routines, triggers and views are created with the definer account).
    void applyFile(const QString &path);

    static QString definer() { return QStringLiteral("`tpp_definer`@`localhost`"); }
    // The owner of the routines that keep the server's accounts.
    static QString accountDefiner() { return QStringLiteral("`tpp_akun`@`localhost`"); }
    // The statement with the definer clause after CREATE OR REPLACE for
    // routines, triggers and views (the account definer for routines named
    // tpp_akun_*); other statements unchanged.
    static QString withDefiner(const QString &statement);

private:
    void connectTo(const QString &database);
    void ensureDefiners();
    void dropPasswordFunction();
    void writeShadowGuard();
    ConnectionSettings m_settings;
    QString m_dir;
    QString m_host;
    QStringList m_made;
    Connection m_conn;
    QString m_connectedDb;
    bool m_connected = false;
};
