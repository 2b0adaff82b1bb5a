#pragma once
// Creates or upgrades a database from the server files: every schema file
// (re-runnable: CREATE TABLE IF NOT EXISTS, ADD COLUMN IF NOT EXISTS), the
// reference data, then every procedure file (CREATE OR REPLACE). Running it
// twice changes nothing; running it on an older database upgrades it.
#include "app/Database.h"

#include <QString>
#include <functional>

class DatabaseSetup {
public:
    DatabaseSetup(const ConnectionSettings &settings, QString serverDir);

    std::function<void(const QString &)> log = [](const QString &) {};

    // Creates the database if it does not exist; true when it was created.
    bool createDatabase();
    void dropDatabase();
    // Applies schema, reference data and procedures. Throws DbError with the
    // file and line of a failing statement.
    void apply();
    // True while the database holds no user at all (a new database).
    bool isEmpty();
    Connection &connection();

    // Applies one SQL file (statements split as the command-line client does).
    void applyFile(const QString &path);

private:
    void connectTo(const QString &database);
    ConnectionSettings m_settings;
    QString m_dir;
    Connection m_conn;
    QString m_connectedDb;
};
