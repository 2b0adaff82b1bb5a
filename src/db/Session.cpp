#include "db/Session.h"

LoginState &login()
{
    static LoginState state;
    return state;
}
