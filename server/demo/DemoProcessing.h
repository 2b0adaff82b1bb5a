#pragma once
// Processing of the loaded demo city, so that a newcomer sees real figures at
// once: the submissions of January to March 2025 and of TPP-13 2025 are
// generated where none exist and processed by the server (tpp_demo_proses),
// acting as the demo administrator.
#include "db/Database.h"
#include "demo/DemoCity.h"

#include <QList>

// Returns the number of processed employee results; throws DbError when the
// server refuses (the message names what is missing).
int processDemoCity(Connection &conn, const QList<DemoLogin> &logins);
