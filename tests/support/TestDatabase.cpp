#include "db/Session.h"
#include "demo/DemoCity.h"
#include "setup/SqlScript.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {
TestDatabase *g_current = nullptr;

ConnectionSettings loadFrom(const char *variable, const QString &database)
{
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty())
        qFatal("%s is not set: run the tests through scripts/test.sh", variable);
    QStringList problems;
    ConnectionSettings s = ConnectionSettings::load(path, &problems);
    if (!problems.isEmpty())
        qFatal("%s", qPrintable(problems.join(QLatin1Char('\n'))));
    s.database = database;
    return s;
}
} // namespace

ConnectionSettings TestDatabase::loadAdminSettings(const QString &database)
{
    return loadFrom("TPP_TEST_ADMIN_SETTINGS", database);
}

ConnectionSettings TestDatabase::loadClientSettings(const QString &database)
{
    return loadFrom("TPP_TEST_SETTINGS", database);
}

std::unique_ptr<DatabaseSetup> TestDatabase::setupFor(const ConnectionSettings &admin)
{
    const ConnectionSettings client = loadClientSettings(admin.database);
    auto setup = std::make_unique<DatabaseSetup>(admin, QStringLiteral(TPP_SERVER_DIR));
    setup->setApplicationAccount({client.user, client.password, {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}});
    return setup;
}

TestDatabase::TestDatabase(const QString &name, bool withDemo)
{
    // the local settings a client keeps (the city's name) go to the test
    // folders, never the user's own
    QStandardPaths::setTestModeEnabled(true);
    m_settings = loadClientSettings(QStringLiteral("tpp_test_") + name);
    m_adminSettings = loadAdminSettings(m_settings.database);
    try {
        const auto setupPtr = setupFor(m_adminSettings);
        DatabaseSetup &setup = *setupPtr;
        setup.dropDatabase();
        setup.createDatabase();
        setup.apply();
        if (withDemo) {
            DemoOptions opt;
            DemoCity city(setup.connection(), opt);
            for (const DemoLogin &l : city.load())
                logins.append({l.nip, l.level, l.password});
        }
    } catch (const DbError &e) {
        qFatal("test database %s: %s", qPrintable(m_settings.database), qPrintable(e.message()));
    }
    m_dm = std::make_unique<DataModule>();
    m_dm->fd.setSettings(m_settings);
    installDataModule(m_dm.get());
    g_current = this;
}

TestDatabase *TestDatabase::current() { return g_current; }

TestDatabase::~TestDatabase()
{
    if (g_current == this)
        g_current = nullptr;
    installDataModule(nullptr);
}

Connection &TestDatabase::admin()
{
    if (!m_admin) {
        m_admin = std::make_unique<Connection>();
        m_admin->setSettings(m_adminSettings);
    }
    if (!m_admin->isConnected())
        m_admin->connect();
    return *m_admin;
}

ResultSet TestDatabase::sql(const QString &statement)
{
    ResultSet first;
    bool have = false;
    for (const SqlStatement &s : splitSqlScript(statement)) {
        try {
            ResultSet r = admin().run(s.text.toUtf8());
            if (!have) {
                first = r;
                have = true;
            }
        } catch (const DbError &e) {
            if (e.kind() == DbError::Kind::Connect || e.code() == 2006 || e.code() == 2013) {
                m_admin->disconnect();
                if (!m_adminSession.isEmpty())
                    admin().run("CALL tpp_sesi_pakai(" + admin().quote(m_adminSession) + ")");
                ResultSet r = admin().run(s.text.toUtf8());
                if (!have) { first = r; have = true; }
                continue;
            }
            qFatal("SQL failed: %s\n%s", qPrintable(e.message()), qPrintable(s.text));
        }
    }
    return first;
}

bool TestDatabase::signIn(const QString &nip)
{
    const ResultSet u = sql(QStringLiteral("SELECT u.nip, u.level_access, IFNULL(CAST(u.induk_id AS CHAR), '') AS induk_id,"
                                           " IFNULL(i.nama_opd, '') AS nama_opd, l.level_description"
                                           " FROM users u JOIN user_level l ON l.level_access = u.level_access"
                                           " LEFT JOIN unit_induk i ON i.id = u.induk_id"
                                           " WHERE u.nip = %1 AND u.status_aktif = 1")
                                .arg(QString::fromUtf8(admin().quote(nip))));
    if (u.isEmpty())
        return false;
    sql(QStringLiteral("CALL tpp_sesi_buka(%1, 'test', @tpp_test_token)").arg(QString::fromUtf8(admin().quote(nip))));
    LoginState &s = login();
    s = LoginState();
    s.nipLogin = s.user_username = nip;
    s.levelUser = s.user_level = u.field(QStringLiteral("level_access"));
    s.user_unit = u.field(QStringLiteral("induk_id"));
    s.user_unit_nama = u.field(QStringLiteral("nama_opd"));
    s.user_level_description = u.field(QStringLiteral("level_description"));
    s.sesi = sql(QStringLiteral("SELECT @tpp_test_token")).value(0, 0);
    // the administrative connection acts as the user too, so that a test can
    // call public procedures on it
    m_adminSession = s.sesi;
    sql(QStringLiteral("CALL tpp_sesi_pakai(@tpp_test_token)"));
    return true;
}

std::unique_ptr<Connection> TestDatabase::clientConnection()
{
    auto c = std::make_unique<Connection>();
    c->setSettings(m_settings);
    c->connect();
    if (!login().sesi.isEmpty())
        c->run("CALL tpp_sesi_pakai(" + c->quote(login().sesi) + ")");
    return c;
}

void TestDatabase::signOut()
{
    m_adminSession.clear();
    sql(QStringLiteral("CALL tpp_sesi_akhiri()"));
    login().sesi.clear();
}

void TestDatabase::loginAs(const QString &nip, const QString &level, const QString &unit)
{
    if (g_current && g_current->signIn(nip))
        return;
    if (g_current)
        g_current->signOut();
    LoginState &l = login();
    l = LoginState();
    l.nipLogin = l.user_username = nip;
    l.levelUser = l.user_level = level;
    l.user_unit = unit;
}

void TestDatabase::grantExecute(const QString &procedure)
{
    for (const char *host : {"127.0.0.1", "localhost"})
        sql(QStringLiteral("GRANT EXECUTE ON PROCEDURE `%1`.`%2` TO %3@'%4'")
                .arg(m_settings.database, procedure, QString::fromUtf8(admin().quote(m_settings.user)),
                     QString::fromLatin1(host)));
}

QString TestDatabase::nipOfLevel(const QString &level) const
{
    for (const Login &l : logins)
        if (l.level == level)
            return l.nip;
    return {};
}

QString TestDatabase::demoPassword() { return DemoOptions().password; }

bool TestDatabase::restartServer()
{
    return QProcess::execute(QStringLiteral("bash"), {QStringLiteral(TPP_SCRIPTS_DIR "/db.sh"), QStringLiteral("restart")}) == 0;
}
