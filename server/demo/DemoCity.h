#pragma once
// The demo city: a fictional city with its parent units (OPD), sub-units,
// employees and users at every access level. Deterministic for a seed.
// Each topic is one step of load(); later topics build on earlier ones.
#include "app/Database.h"

#include <QList>
#include <QString>

struct DemoLogin {
    QString nip;
    QString level;
    QString password;
    QString name;
    QString unit;
};

struct DemoOptions {
    quint64 seed = 2025;
    // password of every demo user; printed by the run command
    QString password = QStringLiteral("Demo-TPP-2025");
};

class DemoCity {
public:
    DemoCity(Connection &conn, DemoOptions options) : m_conn(conn), m_opt(std::move(options)) {}
    // Loads the whole city into an empty database and returns the demo logins.
    QList<DemoLogin> load();

private:
    void loadUnits();
    QList<DemoLogin> loadUsers();
    void insertRows(const QByteArray &head, const QList<QByteArray> &rows);
    QByteArray q(const QString &v) const { return m_conn.quote(v); }

    Connection &m_conn;
    DemoOptions m_opt;
    QList<int> m_indukIds;
    QStringList m_indukNames;
};
