#include "BenchDatabase.h"

#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>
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
    m_db = TestDatabase::attach(parts[0]);
    if (!m_db->signIn(m_nip))
        throw DbError(DbError::Kind::Usage, QStringLiteral("no active user %1 in %2").arg(m_nip, parts[0]));
}

Attached::~Attached() = default;

Connection &Attached::admin() { return m_db->admin(); }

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

void waitForRest(Connection &admin)
{
    QElapsedTimer t;
    t.start();
    bool purged = false;
    do {
        purged = purged || admin.run("SHOW GLOBAL STATUS LIKE 'Innodb_history_list_length'").value(0, 1).toLongLong() == 0;
        if (purged) {
            const double before = serverCpuMs(admin);
            QThread::msleep(500);
            const double used = serverCpuMs(admin) - before;
            if (before < 0 || used < 25)
                return;
        } else {
            QThread::msleep(50);
        }
    } while (t.elapsed() < 60000);
    std::printf("(the server was still busy with earlier work when the step began)\n");
}

} // namespace bench
