#include "db/Database.h"

#include <cstring>

#include <mysql.h>
#include <errmsg.h>

Connection::~Connection() { disconnect(); }

void Connection::fail(DbError::Kind kind)
{
    const QString msg = QString::fromUtf8(mysql_error(m_handle));
    const unsigned code = mysql_errno(m_handle);
    const QString state = QString::fromLatin1(mysql_sqlstate(m_handle));
    if (kind == DbError::Kind::Connect)
        disconnect();
    throw DbError(kind, msg, code, state);
}

void Connection::connect() { connectAs(m_settings.user, m_settings.password); }

void Connection::connectAs(const QString &userName, const QString &password)
{
    disconnect();
    m_handle = mysql_init(nullptr);
    if (!m_handle)
        throw DbError(DbError::Kind::Connect, QStringLiteral("Memori tidak cukup untuk membuka koneksi"));
    unsigned timeout = 10;
    mysql_optionsv(m_handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    unsigned rwTimeout = 600;
    mysql_optionsv(m_handle, MYSQL_OPT_READ_TIMEOUT, &rwTimeout);
    mysql_optionsv(m_handle, MYSQL_OPT_WRITE_TIMEOUT, &rwTimeout);
    mysql_optionsv(m_handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // one collation everywhere: tables, procedure parameters and literals
    mysql_optionsv(m_handle, MYSQL_INIT_COMMAND, "SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci");
    // TCP to the configured host and port, "localhost" included, unless a
    // socket is named (the set-up's administrative route on the server)
    const QByteArray socket = m_settings.socket.toUtf8();
    unsigned protocol = socket.isEmpty() ? MYSQL_PROTOCOL_TCP : MYSQL_PROTOCOL_SOCKET;
    mysql_optionsv(m_handle, MYSQL_OPT_PROTOCOL, &protocol);
    // an expired (one-time) password opens a connection on which the server
    // accepts only a new password, instead of refusing the login
    my_bool expired = 1;
    mysql_optionsv(m_handle, MYSQL_OPT_CAN_HANDLE_EXPIRED_PASSWORDS, &expired);
    const QByteArray ca = m_settings.sslCa.toUtf8();
    if (m_settings.sslRequired) {
        my_bool enforce = 1;
        mysql_optionsv(m_handle, MYSQL_OPT_SSL_ENFORCE, &enforce);
        if (!ca.isEmpty())
            mysql_optionsv(m_handle, MYSQL_OPT_SSL_CA, ca.constData());
        my_bool verify = m_settings.sslVerify ? 1 : 0;
        mysql_optionsv(m_handle, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify);
    }
    const QByteArray host = m_settings.host.toUtf8();
    const QByteArray user = userName.toUtf8();
    const QByteArray pass = password.toUtf8();
    const QByteArray db = m_settings.database.toUtf8();
    if (!mysql_real_connect(m_handle, socket.isEmpty() ? host.constData() : nullptr, user.constData(),
                            pass.constData(), db.isEmpty() ? nullptr : db.constData(),
                            static_cast<unsigned>(m_settings.port), socket.isEmpty() ? nullptr : socket.constData(),
                            CLIENT_MULTI_RESULTS | CLIENT_MULTI_STATEMENTS))
        fail(DbError::Kind::Connect);
}

QString connectFailureText(const DbError &e, const ConnectionSettings &s)
{
    const QString file = s.source.isEmpty() ? QStringLiteral("tpp.ini") : s.source;
    switch (e.code()) {
    case 2026:   // TLS could not be set up or the server's certificate was refused
        return QStringLiteral("Koneksi TLS ke server %1 gagal: %2\r\rPeriksa ssl, ssl_ca dan ssl_verify di bagian [server] "
                              "file pengaturan %3 (ssl_ca harus berisi sertifikat CA yang menandatangani sertifikat server).")
            .arg(s.host, e.message(), file);
    case 1049:   // unknown database
        return QStringLiteral("Database %1 tidak ada di server %2.\r\rPeriksa database di bagian [server] file pengaturan %3.")
            .arg(s.database, s.host, file);
    case 1524:   // the server has not loaded the authentication plugin of the account
        return QStringLiteral("Server %1 belum memuat plugin autentikasi ed25519, sehingga login tidak dapat diperiksa.\r\r"
                              "Pengelola server: tambahkan plugin_load_add = auth_ed25519 pada konfigurasi server (pada setiap "
                              "node cluster) lalu jalankan ulang server.")
            .arg(s.host);
    case 2059:   // the client library cannot load its ed25519 plugin
        return QStringLiteral("Plugin autentikasi client_ed25519 dari pustaka MariaDB tidak ditemukan di komputer ini: %1\r\r"
                              "Pasang ulang aplikasi beserta folder plugin pustaka MariaDB.")
            .arg(e.message());
    default:
        return e.message();
    }
}

void Connection::disconnect()
{
    if (m_handle) {
        mysql_close(m_handle);
        m_handle = nullptr;
    }
}

QByteArray Connection::quote(const QString &value) const
{
    if (!m_handle)
        throw DbError(DbError::Kind::Usage, QStringLiteral("Koneksi ke server belum dibuka"));
    const QByteArray raw = value.toUtf8();
    QByteArray out;
    out.resize(raw.size() * 2 + 3);
    out[0] = '\'';
    const unsigned long n = mysql_real_escape_string(m_handle, out.data() + 1, raw.constData(),
                                                     static_cast<unsigned long>(raw.size()));
    out[static_cast<qsizetype>(n) + 1] = '\'';
    out.resize(static_cast<qsizetype>(n) + 2);
    return out;
}

ResultSet Connection::run(const QByteArray &sql)
{
    if (!m_handle)
        throw DbError(DbError::Kind::Usage, QStringLiteral("Koneksi ke server belum dibuka"));
    if (mysql_real_query(m_handle, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        fail(DbError::Kind::Statement);
    ResultSet first;
    bool haveFirst = false;
    for (;;) {
        MYSQL_RES *res = mysql_store_result(m_handle);
        if (res) {
            if (!haveFirst) {
                const unsigned nf = mysql_num_fields(res);
                MYSQL_FIELD *fields = mysql_fetch_fields(res);
                QStringList cols;
                QVector<bool> numeric;
                cols.reserve(static_cast<qsizetype>(nf));
                for (unsigned i = 0; i < nf; ++i) {
                    cols.append(QString::fromUtf8(fields[i].name));
                    numeric.append(IS_NUM(fields[i].type) && fields[i].type != MYSQL_TYPE_TIMESTAMP);
                }
                first = ResultSet(cols);
                first.setNumeric(std::move(numeric));
                first.reserve(static_cast<size_t>(mysql_num_rows(res)));
                // A value equal to the one above it in its column shares that
                // text instead of making its own: result sets repeat a lot
                // down their columns (zeros, periods, units, officials), and
                // making a text per cell was most of the cost of a large one.
                // The rows of a stored result stay in memory until it is freed.
                MYSQL_ROW prev = nullptr;
                std::vector<unsigned long> prevLens(nf);
                while (MYSQL_ROW row = mysql_fetch_row(res)) {
                    unsigned long *lens = mysql_fetch_lengths(res);
                    const QStringList *above = prev ? &first.row(first.recordCount() - 1) : nullptr;
                    QStringList r;
                    r.reserve(static_cast<qsizetype>(nf));
                    for (unsigned i = 0; i < nf; ++i) {
                        if (!row[i])
                            r.append(QString());
                        else if (above && prev[i] && prevLens[i] == lens[i] && std::memcmp(prev[i], row[i], lens[i]) == 0)
                            r.append(above->at(static_cast<qsizetype>(i)));
                        else
                            r.append(QString::fromUtf8(row[i], static_cast<qsizetype>(lens[i])));
                    }
                    first.appendRow(std::move(r));
                    prev = row;
                    std::copy(lens, lens + nf, prevLens.begin());
                }
                haveFirst = true;
            }
            mysql_free_result(res);
        } else if (mysql_field_count(m_handle) != 0) {
            fail(DbError::Kind::Statement);
        }
        const int next = mysql_next_result(m_handle);
        if (next > 0)
            fail(DbError::Kind::Statement);
        if (next < 0)
            break;
    }
    return first;
}

void Query::setSql(const QString &text)
{
    close();
    m_sql = text;
    m_params.clear();
}

void Query::setParam(const QString &name, const QString &value)
{
    QString n = name;
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    m_params.insert(n.toLower(), value);
}

void Query::setParams(const Params &params)
{
    for (const auto &p : params)
        setParam(p.first, p.second);
}

QByteArray Query::boundStatement() const
{
    // Walks the call text; a ":name" outside quotes is a placeholder and is
    // replaced by its value as an escaped string literal.
    const QString &s = m_sql;
    QByteArray out;
    out.reserve(s.size() + 64);
    QChar quote;
    qsizetype segment = 0;
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < s.size() && (s[i + 1].isLetter() || s[i + 1] == QLatin1Char('_'))) {
            qsizetype j = i + 1;
            while (j < s.size() && isNameChar(s[j]))
                ++j;
            const QString name = s.mid(i + 1, j - i - 1).toLower();
            auto it = m_params.constFind(name);
            if (it == m_params.constEnd())
                throw DbError(DbError::Kind::Usage, QStringLiteral("Parameter '%1' tidak diisi").arg(name));
            out += s.mid(segment, i - segment).toUtf8();
            out += m_conn.quote(it.value());
            segment = j;
            i = j - 1;
        }
    }
    out += s.mid(segment).toUtf8();
    return out;
}

void Query::open()
{
    m_result = m_conn.run(boundStatement());
}

void Query::execute()
{
    m_conn.run(boundStatement());
    m_result = ResultSet();
}
