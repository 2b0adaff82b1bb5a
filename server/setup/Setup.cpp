#include "setup/Setup.h"
#include "setup/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

DatabaseSetup::DatabaseSetup(const ConnectionSettings &settings, QString serverDir)
    : m_settings(settings), m_dir(std::move(serverDir))
{
}

void DatabaseSetup::connectTo(const QString &database)
{
    if (m_conn.isConnected() && m_connectedDb == database)
        return;
    ConnectionSettings s = m_settings;
    s.database = database;
    m_conn.setSettings(s);
    m_conn.connect();
    m_connectedDb = database;
}

Connection &DatabaseSetup::connection()
{
    connectTo(m_settings.database);
    return m_conn;
}

static QByteArray ident(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('`'), QStringLiteral("``"));
    return "`" + n.toUtf8() + "`";
}

bool DatabaseSetup::createDatabase()
{
    connectTo(QString());
    const ResultSet rs = m_conn.run("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = "
                                    + m_conn.quote(m_settings.database));
    if (!rs.isEmpty())
        return false;
    m_conn.run("CREATE DATABASE " + ident(m_settings.database)
               + " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    log(QStringLiteral("database %1 created").arg(m_settings.database));
    return true;
}

void DatabaseSetup::dropDatabase()
{
    connectTo(QString());
    m_conn.run("DROP DATABASE IF EXISTS " + ident(m_settings.database));
}

void DatabaseSetup::applyFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::Usage, QStringLiteral("cannot read %1").arg(path));
    const QString script = QString::fromUtf8(f.readAll());
    for (const SqlStatement &st : splitSqlScript(script)) {
        try {
            m_conn.run(st.text.toUtf8());
        } catch (const DbError &e) {
            throw DbError(DbError::Kind::Statement,
                          QStringLiteral("%1:%2: %3").arg(QFileInfo(path).fileName()).arg(st.line).arg(e.message()),
                          e.code());
        }
    }
}

void DatabaseSetup::apply()
{
    connectTo(m_settings.database);
    m_conn.run("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci");
    for (const char *sub : {"schema", "reference", "procedures"}) {
        QDir d(QDir(m_dir).filePath(QString::fromLatin1(sub)));
        const QStringList files = d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (const QString &f : files) {
            log(QStringLiteral("applying %1/%2").arg(QString::fromLatin1(sub), f));
            applyFile(d.filePath(f));
        }
    }
}

bool DatabaseSetup::isEmpty()
{
    connectTo(m_settings.database);
    return m_conn.run("SELECT 1 FROM users LIMIT 1").isEmpty();
}
