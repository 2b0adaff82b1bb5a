#include "support/TestDatabase.h"
#include "demo/DemoCity.h"
#include "setup/SqlScript.h"

#include <QProcess>
#include <QtTest>

TestDatabase::TestDatabase(const QString &name, bool withDemo)
{
    const QString path = qEnvironmentVariable("TPP_TEST_SETTINGS");
    if (path.isEmpty())
        qFatal("TPP_TEST_SETTINGS is not set: run the tests through scripts/test.sh");
    QStringList problems;
    m_settings = ConnectionSettings::load(path, &problems);
    if (!problems.isEmpty())
        qFatal("%s", qPrintable(problems.join(QLatin1Char('\n'))));
    m_settings.database = QStringLiteral("tpp_test_") + name;
    try {
        DatabaseSetup setup(m_settings, QStringLiteral(TPP_SERVER_DIR));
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
}

TestDatabase::~TestDatabase()
{
    installDataModule(nullptr);
}

Connection &TestDatabase::admin()
{
    if (!m_admin) {
        m_admin = std::make_unique<Connection>();
        m_admin->setSettings(m_settings);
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
                ResultSet r = admin().run(s.text.toUtf8());
                if (!have) { first = r; have = true; }
                continue;
            }
            qFatal("SQL failed: %s\n%s", qPrintable(e.message()), qPrintable(s.text));
        }
    }
    return first;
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
