/*
 * Holds the single login state for the program's run and ends the server-side session, ignoring
 * database errors, before clearing the session id.
 */
#include "app/Session.h"

#include "app/DataModule.h"

LoginState &login()
{
    static LoginState state;
    return state;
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
