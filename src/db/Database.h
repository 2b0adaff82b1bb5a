#pragma once
// The database connection (`fd`) and the query objects (`zq1`, `zqRpt`,
// `zq1314`) of the data module. Calls are texts such as
// "Call `user_hapus`(:var_id, :var_nip_admin)"; named parameters are bound
// into the text as string literals escaped by the connection itself, so a
// value can never change what the statement does.
#include "db/ResultSet.h"
#include "db/Settings.h"

#include <QString>
#include <QVector>
#include <QPair>
#include <stdexcept>

struct st_mysql;

// A failure of the connection or of a statement, with the server's own message.
class DbError : public std::exception {
public:
    enum class Kind { Connect, Statement, Usage };
    DbError(Kind kind, QString message, unsigned code = 0, QString sqlState = QString())
        : m_kind(kind), m_message(std::move(message)), m_code(code), m_state(std::move(sqlState)),
          m_utf8(m_message.toUtf8()) {}
    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    unsigned code() const { return m_code; }
    const QString &sqlState() const { return m_state; }
    // A refusal by a rule of the server (45001), of the user's rights (45002)
    // or for want of a live login session (45003), as opposed to a fault.
    bool isRefusal() const { return m_state.startsWith(QLatin1String("4500")) && m_state != QLatin1String("45000"); }
    bool isSessionEnded() const { return m_state == QLatin1String("45003"); }
    // The server refused the account and password at the door (wrong
    // password, unknown account, locked account, or an account without any
    // right on the database): the same answer for all of them. For an
    // account that does not exist the server answers as one of its
    // authentication methods would, picked by the name: 1698 for some names.
    bool isLoginRefused() const { return m_code == 1045 || m_code == 1698 || m_code == 4151 || m_code == 1044; }
    // Too many wrong passwords in a row: the server blocks the account until
    // a higher level or the set-up unblocks it.
    bool isAccountBlocked() const { return m_code == 4150; }
    // The account's password has expired (a one-time password): the server
    // accepts nothing but a new password on this connection.
    bool mustChangePassword() const { return m_code == 1820 || m_code == 1862; }
    // The server gave up on a statement that met another user's work
    // (deadlock, lock wait, or a conflicting commit on another cluster node).
    bool isConflict() const { return m_code == 1205 || m_code == 1213 || m_code == 1180; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    Kind m_kind;
    QString m_message;
    unsigned m_code;
    QString m_state;
    QByteArray m_utf8;
};

class Connection {
public:
    Connection() = default;
    virtual ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void setSettings(const ConnectionSettings &s) { m_settings = s; }
    const ConnectionSettings &settings() const { return m_settings; }

    // Connects with the settings' user and password; throws DbError(Connect).
    void connect();
    // Connects as another account with the settings' server, database and
    // TLS (a user of the system, or the database's version account).
    void connectAs(const QString &user, const QString &password);
    void disconnect();
    bool isConnected() const { return m_handle != nullptr; }

    // Escapes a value with the connection's own rules (character set and
    // SQL mode) and returns it quoted as a string literal.
    QByteArray quote(const QString &value) const;
    // Runs one statement; returns the first result set (empty when the
    // statement returns none) after draining any further ones.
    virtual ResultSet run(const QByteArray &sql);

private:
    [[noreturn]] void fail(DbError::Kind kind);
    ConnectionSettings m_settings;
    st_mysql *m_handle = nullptr;
};

// The message of a failed connect in plain words where the server's own is
// not (a TLS failure, an unknown database, a missing authentication plugin),
// naming the settings key and the settings file to fix; the server's message
// otherwise.
QString connectFailureText(const DbError &e, const ConnectionSettings &s);

using Params = QVector<QPair<QString, QString>>;

class Query {
public:
    explicit Query(Connection &c) : m_conn(c) {}

    // Discards the previous result and sets the call text.
    void setSql(const QString &text);
    const QString &sql() const { return m_sql; }
    void setParam(const QString &name, const QString &value);
    void setParams(const Params &params);

    void open();               // runs the call and keeps its result set
    void execute();            // runs the call; no result is read
    void close() { m_result = ResultSet(); }

    int recordCount() const { return m_result.recordCount(); }
    QString field(const QString &name) const { return m_result.field(name); }
    const ResultSet &result() const { return m_result; }

    // The statement text with every parameter bound, as sent to the server.
    QByteArray boundStatement() const;

private:
    Connection &m_conn;
    QString m_sql;
    QHash<QString, QString> m_params;
    ResultSet m_result;
};
