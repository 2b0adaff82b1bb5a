#pragma once
// A fresh database for one test executable, created from the server files by
// the set-up tool through the administrative route (settings file named by
// TPP_TEST_ADMIN_SETTINGS), on the local test server. The data module of the
// client is installed and pointed at it with the application account
// (TPP_TEST_SETTINGS), which may only execute the public procedures; the test
// signs in as a user to act as that user.
#include "db/DataModule.h"
#include "setup/Setup.h"

#include <QString>
#include <memory>

class TestDatabase {
public:
    // name: a short suffix; the database is "tpp_test_<name>". withDemo loads
    // the demo city (seed 2025).
    explicit TestDatabase(const QString &name, bool withDemo = false);
    ~TestDatabase();

    // the application account's settings (what the client uses)
    const ConnectionSettings &settings() const { return m_settings; }
    // the administrative route's settings, on this database
    const ConnectionSettings &adminSettings() const { return m_adminSettings; }
    DataModule &dataModule() { return *m_dm; }
    // A separate administrative connection for the test's own checks and
    // fixture rows.
    Connection &admin();
    // Signs the client in as the user with this NIP, as a login would: a
    // server-side session is opened through the administrative route and the
    // login state (NIP, level, unit, session token) is filled from the user's
    // row. Returns false when no active user has the NIP.
    bool signIn(const QString &nip);
    // Ends the signed-in session (the client and the administrative
    // connection act for nobody afterwards).
    void signOut();
    // A connection of the application account presenting the signed-in
    // session (for tests that need a second client at the same time).
    std::unique_ptr<Connection> clientConnection();
    // The test database made last (the one the data module points at).
    static TestDatabase *current();
    // The login state of a user as a test sets it: signed in on the current
    // test database when the NIP is an active user there; otherwise (an
    // unknown or inactive NIP) the fields alone, without a session, so the
    // server refuses whatever the test then calls.
    static void loginAs(const QString &nip, const QString &level, const QString &unit = QString());
    // Lets the application account call a procedure a test made for itself.
    void grantExecute(const QString &procedure);
    // The set-up of a database as the tests run it (admin route, application
    // account granted).
    static std::unique_ptr<DatabaseSetup> setupFor(const ConnectionSettings &admin);
    static ConnectionSettings loadAdminSettings(const QString &database);
    static ConnectionSettings loadClientSettings(const QString &database);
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
    ConnectionSettings m_adminSettings;
    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<Connection> m_admin;
    QString m_adminSession;
};
