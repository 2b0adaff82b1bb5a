#pragma once
// Connection settings of the client: read from the settings file "tpp.ini"
// beside the executable, or from the user's configuration folder. The program
// carries defaults for everything but the password.
#include <QString>

struct ConnectionSettings {
    QString host = QStringLiteral("localhost");
    int port = 30306;
    QString database = QStringLiteral("tpp");
    QString user = QStringLiteral("tpp");
    QString password;
    // A local socket instead of TCP (administrative connections on the
    // server machine); empty: TCP to host and port, "localhost" included.
    QString socket;
    // TLS: required (ssl=1), the certificate authority that signed the
    // server's certificate (ssl_ca), and whether the server's certificate
    // and host name are verified against it (ssl_verify, on by default when a
    // CA is given).
    bool sslRequired = false;
    QString sslCa;
    bool sslVerify = false;

    // Reads a settings file; values that are missing or make no sense keep
    // their defaults and are named in *problems (one line each).
    static ConnectionSettings load(const QString &path, QStringList *problems = nullptr);
    // The settings file the client uses: beside the executable if present,
    // else in the user's configuration folder.
    static QString defaultPath();
};
