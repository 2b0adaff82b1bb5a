#pragma once
// Connection settings: read from a settings file ("tpp.ini" of the client,
// beside the executable or in the user's configuration folder; the set-up's
// administrative file). The client's file names the server, the database and
// TLS only: every user logs in with the own NIP and password. The program
// carries defaults for everything.
#include <QString>

struct ConnectionSettings {
    QString host = QStringLiteral("localhost");
    int port = 30306;
    QString database = QStringLiteral("tpp");
    // user and password: the administrative file of the set-up only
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
    // the file the settings were read from (named in every message about them)
    QString source;

    // Reads a settings file; values that are missing or make no sense keep
    // their defaults and are named in *problems (one line each), and so are
    // lines that are no setting at all, keys nobody reads, and a file that
    // is no settings file.
    static ConnectionSettings load(const QString &path, QStringList *problems = nullptr);
    // The problems of a client's settings file beyond load(): it must hold
    // no account and no password.
    static QStringList clientProblems(const QString &path);
    // The settings file the client uses: beside the executable if present,
    // else in the user's settings folder.
    static QString defaultPath();
};

// The folder of the user's own settings files: the application's folder in
// the roaming profile on Windows (%APPDATA%\tpp, which follows the user from
// desktop to desktop), the configuration folder elsewhere (~/.config/tpp).
QString userSettingsFolder();
