#include "app/DataModule.h"

#include "app/Session.h"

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
    // the logged-in user, for the procedures whose reads depend on who asks
    // (a unit administrator reads only the own unit's submissions)
    if (!login().nipLogin.isEmpty())
        fd.run("SET @tpp_nip_login = " + fd.quote(login().nipLogin));
    emit serverTextChanged(QStringLiteral("Server : ") + fd.settings().host);
}
