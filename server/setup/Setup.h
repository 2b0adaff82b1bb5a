#pragma once
// Creates or upgrades a database from the server files: every schema file
// (re-runnable: CREATE TABLE IF NOT EXISTS, ADD COLUMN IF NOT EXISTS), the
// reference data, then every procedure file (CREATE OR REPLACE). Running it
// twice changes nothing; running it on an older database upgrades it.
//
// It works through an administrative connection (never the application
// account) and sets up the trust model (docs/security.md):
//   - the routines, triggers and views belong to the definer account
//     `tpp_definer`@`localhost`, which is locked (nobody logs in as it);
//   - the application account of the client's settings file is created (or
//     its password brought in line with the file) and holds EXECUTE on the
//     public procedures only, the ones declared in tpp_hak_akses;
//   - the password function tpp_pbkdf2_sha256 is registered from the
//     library tpp_kdf.so in the server's plugin folder.
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

// The account the clients use: user and password of their settings file and
// the hosts it may connect from ('%' for any; the local instance uses
// 127.0.0.1 and localhost).
struct ApplicationAccount {
    QString user;
    QString password;
    QStringList hosts;
};

class DatabaseSetup {
public:
    // admin: the administrative connection; its database is the one set up.
    DatabaseSetup(const ConnectionSettings &admin, QString serverDir);

    std::function<void(const QString &)> log = [](const QString &) {};

    // The account to grant the public procedures to (none: grants untouched).
    void setApplicationAccount(const ApplicationAccount &app) { m_app = app; }

    // Creates the database if it does not exist; true when it was created.
    bool createDatabase();
    void dropDatabase();
    // Checks the server, creates the definer account and the password
    // function, applies schema, reference data and procedures, and grants the
    // application account. Throws DbError with the file and line of a failing
    // statement, or with a message saying what the server lacks.
    void apply();
    // True while the database holds no user at all (a new database).
    bool isEmpty();
    // The administrative connection to the database.
    Connection &connection();

    // Applies one SQL file (statements split as the command-line client does;
    // routines, triggers and views are created with the definer account).
    void applyFile(const QString &path);

    static QString definer() { return QStringLiteral("`tpp_definer`@`localhost`"); }
    // The statement with the definer clause after CREATE OR REPLACE for
    // routines, triggers and views; other statements unchanged.
    static QString withDefiner(const QString &statement);

private:
    void connectTo(const QString &database);
    void checkServer();
    void ensureDefiner();
    void ensurePasswordFunction();
    void grantApplication();
    void writeShadowGuard();
    ConnectionSettings m_settings;
    QString m_dir;
    ApplicationAccount m_app;
    Connection m_conn;
    QString m_connectedDb;
    bool m_connected = false;
};
