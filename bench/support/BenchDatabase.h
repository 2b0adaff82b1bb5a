#pragma once
// The database a benchmark measures on. The first process makes and fills it
// once (a test database, see tests/support/TestDatabase.h) and hands its name
// and the acting user to the steps through Options::shared; every step's
// fresh process opens it with `Attached`, which attaches a test database to
// it and signs in as that user (the user's own server account), as the tests
// do. Reference reads (what a step compares itself with) go through the
// administrative connection, which may read tables; a public procedure
// called there runs as the signed-in user.
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <memory>

class TestDatabase;

namespace bench {

// Options::shared for the steps: the database, the user to act as and any
// further values (a folder of fixture files...).
QString shareDatabase(const TestDatabase &db, const QString &nip, const QStringList &more = {});

class Attached {
public:
    // Opens the database named in `shared`; throws DbError when it cannot.
    explicit Attached(const QString &shared);
    ~Attached();
    Attached(const Attached &) = delete;
    Attached &operator=(const Attached &) = delete;

    const QString &nip() const { return m_nip; }
    // further value i handed by the first process
    QString value(int i) const { return m_more.value(i); }
    Connection &admin();
    // one statement on the administrative connection (throws DbError)
    ResultSet sql(const QString &statement) { return admin().run(statement.toUtf8()); }

private:
    QString m_nip;
    QStringList m_more;
    std::unique_ptr<TestDatabase> m_db;
};

// Processor time the database server has used so far (user and system), in
// ms, read from the server process of the local instance; -1 when it cannot
// be read (another machine's server).
double serverCpuMs(Connection &admin);

// Waits (up to 60 s, then says so) until the server is at rest, as a user
// meets it: it has purged the old versions of the rows that earlier work
// deleted or replaced, and its process is idle (under 5 % of a core over
// half a second; the local instance only). A step that clears what the run
// before stored, or that follows the benchmark's preparation, then measures
// its own work, not that clean-up in the background.
void waitForRest(Connection &admin);

} // namespace bench
