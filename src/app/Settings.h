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

    // Reads a settings file; values that are missing or make no sense keep
    // their defaults and are named in *problems (one line each).
    static ConnectionSettings load(const QString &path, QStringList *problems = nullptr);
    // The settings file the client uses: beside the executable if present,
    // else in the user's configuration folder.
    static QString defaultPath();
};
