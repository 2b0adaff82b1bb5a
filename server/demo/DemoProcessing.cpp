#include "demo/DemoProcessing.h"

int processDemoCity(Connection &conn, const QList<DemoLogin> &logins)
{
    QString admin;
    for (const DemoLogin &l : logins)
        if (l.level == QLatin1String("administrator") || (admin.isEmpty() && l.level == QLatin1String("super_admin")))
            admin = l.nip;
    if (admin.isEmpty())
        throw DbError(DbError::Kind::Usage, QStringLiteral("the demo city has no administrator to process it"));
    conn.run("CALL tpp_demo_proses(" + conn.quote(admin) + ")");
    const ResultSet rs = conn.run("SELECT (SELECT COUNT(*) FROM tpp_hasil_reguler) + (SELECT COUNT(*) FROM tpp_hasil_1314)");
    return rs.value(0, 0).toInt();
}
