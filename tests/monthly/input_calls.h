#pragma once
// Calls of the monthly-input and reference-data procedures as a given user,
// on the test's own connection, and the client's login state for a level of
// the demo city.
#include "db/Session.h"
#include "support/TestDatabase.h"

namespace inputcalls {

// Runs the statement in a session of `nip` (no session for an empty NIP or
// one that is no active user); returns the server's refusal, or an empty
// text when the statement passed. The client is signed in as that user too.
inline QString callAs(TestDatabase &db, const QString &nip, const QString &statement)
{
    if (nip.isEmpty() || !db.signIn(nip))
        db.signOut();
    try {
        db.admin().run(statement.toUtf8());
        return {};
    } catch (const DbError &e) {
        return e.message();
    }
}

// The client signed in as the demo user of a level.
inline void loginLevel(TestDatabase &db, const QString &level) { db.signIn(db.nipOfLevel(level)); }

inline QString value(TestDatabase &db, const QString &sql) { return db.sql(sql).value(0, 0); }

// The refusal of a level the procedure is not declared for.
inline QString refusedLevel(TestDatabase &db, const QString &level)
{
    return QStringLiteral("Akses ditolak: hak akses %1 tidak diizinkan menjalankan fungsi ini.")
        .arg(value(db, QStringLiteral("SELECT level_description FROM user_level WHERE level_access = '%1'").arg(level)));
}

inline const QString kNoSession = QStringLiteral("Sesi login tidak ditemukan atau sudah berakhir. Silakan login kembali.");

} // namespace inputcalls
