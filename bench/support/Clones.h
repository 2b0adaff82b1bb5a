#pragma once
// Larger cities for the benchmarks, made from the demo city: every employee
// cloned under new NIPs (the first two digits "30", "31", ...), each clone
// with the whole of the original's rows in every table kept per employee
// (personnel record and history, recipients lists of every period, salaries,
// tax inputs, scores, monthly inputs, special amounts, earlier results and
// tax history), so that a clone costs the computation what a real employee
// costs. Posts held by one person (acting officials, health-centre heads,
// area coordinators), users and logs are not cloned.
#include <QString>

class Connection;
class TestDatabase;

namespace bench {

// Adds `copies` clones of every demo employee; returns the employees now.
int cloneEmployees(Connection &admin, int copies);

// The month of the benchmarks' own submission, and its id.
inline const QString kBenchPeriod = QStringLiteral("202504");
constexpr int kBenchSubmission = 900000;

// The demo city in `db`, January to March and TPP-13 processed (so that
// April reads three months of tax history), cloned until April has at least
// `recipients` active recipients, and an empty submission of April for the
// benchmark; `nip` acts. Returns the recipients of April.
int processedCity(TestDatabase &db, const QString &nip, int recipients);
// The benchmark's submission made of the first `employees` recipients of
// April, without results yet.
void fillSubmission(Connection &admin, int employees);

} // namespace bench
