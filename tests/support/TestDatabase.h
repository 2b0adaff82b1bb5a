#pragma once
// A fresh database for one test executable, created from the server files by
// the set-up tool, on the local test server (settings file named by the
// environment variable TPP_TEST_SETTINGS, which the test command writes).
// The data module of the client is installed and pointed at it.
#include "app/DataModule.h"
#include "setup/Setup.h"

#include <QString>
#include <memory>

class TestDatabase {
public:
    // name: a short suffix; the database is "tpp_test_<name>". withDemo loads
    // the demo city (seed 2025).
    explicit TestDatabase(const QString &name, bool withDemo = false);
    ~TestDatabase();

    const ConnectionSettings &settings() const { return m_settings; }
    DataModule &dataModule() { return *m_dm; }
    // A separate connection for the test's own checks and fixture rows.
    Connection &admin();
    // Runs SQL on the admin connection (several statements allowed when
    // separated by ";" outside quotes); returns the first result.
    ResultSet sql(const QString &statement);
    // The demo logins (filled when withDemo).
    struct Login { QString nip, level, password; };
    QList<Login> logins;
    QString nipOfLevel(const QString &level) const;
    static QString demoPassword();

    // Restarts the database server (tests of reconnecting).
    static bool restartServer();

private:
    ConnectionSettings m_settings;
    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<Connection> m_admin;
};
