#include "db/DataModule.h"

#include "db/Session.h"

namespace {
DataModule *g_dm = nullptr;
}

DataModule &dm()
{
    Q_ASSERT(g_dm);
    return *g_dm;
}

void installDataModule(DataModule *d) { g_dm = d; }

void DataModule::ServerConnect()
{
    fd.disconnect();
    fd.connect();
    // the login's session: every procedure acts for its user
    if (!login().sesi.isEmpty())
        fd.run("CALL tpp_sesi_pakai(" + fd.quote(login().sesi) + ")");
    emit serverTextChanged(QStringLiteral("Server : ") + fd.settings().host);
}

void endServerSession()
{
    LoginState &s = login();
    if (s.sesi.isEmpty())
        return;
    try {
        DataModule &d = dm();
        d.ServerConnect();
        d.fd.run("CALL tpp_sesi_akhiri()");
    } catch (const DbError &) {
        // the session ends by itself at its expiry
    }
    dm().ServerClose();
    s.sesi.clear();
}
