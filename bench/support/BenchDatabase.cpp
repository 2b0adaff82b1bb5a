#include "BenchDatabase.h"

#include "db/Session.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QStandardPaths>
#include <unistd.h>

namespace bench {

namespace {
const QChar kSep = QLatin1Char('\t');
}

QString shareDatabase(const TestDatabase &db, const QString &nip, const QStringList &more)
{
    return (QStringList{db.settings().database, nip} + more).join(kSep);
}

Attached::Attached(const QString &shared)
{
    const QStringList parts = shared.split(kSep);
    if (parts.size() < 2)
        throw DbError(DbError::Kind::Usage, QStringLiteral("no database was handed to this step"));
    m_nip = parts[1];
    m_more = parts.mid(2);
    QStandardPaths::setTestModeEnabled(true);
    m_admin.setSettings(TestDatabase::loadAdminSettings(parts[0]));
    m_admin.connect();
    m_dm = std::make_unique<DataModule>();
    m_dm->fd.setSettings(TestDatabase::loadClientSettings(parts[0]));
    installDataModule(m_dm.get());

    // a server-side session for the user, presented by the client's
    // connections and by the administrative one
    const QByteArray nip = admin().quote(m_nip);
    const ResultSet u = admin().run("SELECT u.level_access, IFNULL(CAST(u.induk_id AS CHAR), '') AS induk_id,"
                                    " IFNULL(i.nama_opd, '') AS nama_opd, l.level_description"
                                    " FROM users u JOIN user_level l ON l.level_access = u.level_access"
                                    " LEFT JOIN unit_induk i ON i.id = u.induk_id WHERE u.status_aktif = 1 AND u.nip = " + nip);
    if (u.isEmpty())
        throw DbError(DbError::Kind::Usage, QStringLiteral("no active user %1 in %2").arg(m_nip, parts[0]));
    admin().run("CALL tpp_sesi_buka(" + nip + ", 'bench', @tpp_bench_token)");
    LoginState &s = login();
    s = LoginState();
    s.nipLogin = s.user_username = m_nip;
    s.levelUser = s.user_level = u.field(QStringLiteral("level_access"));
    s.user_unit = u.field(QStringLiteral("induk_id"));
    s.user_unit_nama = u.field(QStringLiteral("nama_opd"));
    s.user_level_description = u.field(QStringLiteral("level_description"));
    s.sesi = admin().run("SELECT @tpp_bench_token").value(0, 0);
    admin().run("CALL tpp_sesi_pakai(@tpp_bench_token)");
}

Attached::~Attached()
{
    installDataModule(nullptr);
}

double serverCpuMs(Connection &admin)
{
    const QString pidFile = admin.run("SELECT @@pid_file").value(0, 0);
    QFile p(pidFile);
    if (pidFile.isEmpty() || !p.open(QIODevice::ReadOnly))
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(p.readAll()).trimmed()));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // the fields after the command's name (which is in parentheses): utime
    // and stime are the 14th and 15th of the line
    const QByteArray line = stat.readAll();
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 13)
        return -1;
    return (f[11].toDouble() + f[12].toDouble()) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace bench
