#pragma once
// Calls of the monthly-input and reference-data procedures as a given user,
// on the test's own connection, and the client's login state for a level of
// the demo city.
#include "app/Session.h"
#include "support/TestDatabase.h"

namespace inputcalls {

// Runs the statement with `nip` as the user named on the connection; returns
// the server's refusal, or an empty text when the statement passed.
inline QString callAs(TestDatabase &db, const QString &nip, const QString &statement)
{
    try {
        db.admin().run("SET @tpp_nip_login = " + db.admin().quote(nip));
        db.admin().run(statement.toUtf8());
        return {};
    } catch (const DbError &e) {
        return e.message();
    }
}

// The client's login state of the demo user of a level.
inline void loginLevel(TestDatabase &db, const QString &level)
{
    LoginState &l = login();
    l = LoginState();
    l.nipLogin = db.nipOfLevel(level);
    l.levelUser = l.user_level = level;
    l.user_unit = db.sql(QStringLiteral("SELECT IFNULL(induk_id, '') FROM users WHERE nip = '%1'").arg(l.nipLogin)).value(0, 0);
}

inline QString value(TestDatabase &db, const QString &sql) { return db.sql(sql).value(0, 0); }

} // namespace inputcalls
