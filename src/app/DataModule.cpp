#include "app/DataModule.h"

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
    emit serverTextChanged(QStringLiteral("Server : ") + fd.settings().host);
}
