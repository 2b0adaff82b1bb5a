#pragma once
// The data module `dm`: the one connection `fd`, the shared query `zq1` and
// the two report queries `zqRpt` and `zq1314`, which keep the result of the
// last processing after the connection has closed.
#include "db/Database.h"

#include <QObject>

class DataModule : public QObject {
    Q_OBJECT
public:
    explicit DataModule(QObject *parent = nullptr) : QObject(parent) {}

    Connection fd;
    Query zq1{fd};
    Query zqRpt{fd};
    Query zq1314{fd};

    // Every operation starts on a freshly established connection.
    void ServerConnect();
    void ServerClose() { fd.disconnect(); }

signals:
    // "Server : " + host, after each successful connect
    void serverTextChanged(const QString &text);
    // the server refused the login's session (ended or expired): the user
    // has to log in again
    void sessionEnded();
};

DataModule &dm();
// Installs the data module created at start (the caller keeps ownership).
void installDataModule(DataModule *d);
// Ends the server-side session of the login, if any, and forgets its token.
// Quiet: a logout must work while the server is unreachable.
void endServerSession();
