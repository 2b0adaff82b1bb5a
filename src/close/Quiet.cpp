/*
 * Runs one operation's steps on the shared query inside runResponsive and catches DbError. It then
 * closes the query and the connection, whether the steps finished or raised DbError.
 */
#include "close/Quiet.h"

#include "common/Responsive.h"
#include "db/DataModule.h"

namespace quiet {

std::optional<DbError> run(const std::function<void(call::Op &)> &steps)
{
    DataModule &d = dm();
    std::optional<DbError> failure;
    try {
        runResponsive([&] {
            d.ServerConnect();
            call::Op op(d.zq1);
            steps(op);
        });
    } catch (const DbError &e) {
        failure = e;
    }
    d.zq1.close();
    d.ServerClose();
    if (failure && failure->isSessionEnded())
        emit d.sessionEnded();
    return failure;
}

QString text(const DbError &e)
{
    return call::failureText(e, call::Wording::messageOnly());
}

} // namespace quiet
