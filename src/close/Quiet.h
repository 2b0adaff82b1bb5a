#pragma once
// One operation of a long run (Proses Semua, Cetak & Ekspor Semua): the call
// pattern of db/Call.h (connect, present the session, the steps on the
// shared query, close), with the connection and the calls on a worker thread
// so that the window keeps painting, and without a box: a failure is
// returned for the run's summary. A refused session still ends the login
// (the data module says so) and the caller stops its run.
#include "db/Call.h"

#include <functional>
#include <optional>

namespace quiet {

std::optional<DbError> run(const std::function<void(call::Op &)> &steps);

// The failure as the summary of a run names it: the server's message alone
// (a collision with another user's work in the plain words of call.h).
QString text(const DbError &e);

} // namespace quiet
