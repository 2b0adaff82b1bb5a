#pragma once
// Lays a template out over its datasets into pages, once; painting and the
// exports then work from the pages only.
#include "db/Formats.h"
#include "db/ResultSet.h"
#include "reporting/PageModel.h"
#include "reporting/Template.h"

#include <QHash>

namespace reporting {

// The named row sources of a report ("frxReport", "frx1314", "frxMonitoringDK").
using Datasets = QHash<QString, ResultSet>;

Document layout(const Template &t, const Datasets &data);

// N format: a whole number, rounded half away from zero, with the thousands
// separator between groups of three digits ("1234567.5" -> "1.234.568").
// A text that is not a number is returned as delivered; an empty text stays empty.
inline QString formatNumber(const QString &value, const QString &separator) { return formats::thousands(value, separator); }
// the number a text holds (0 when it holds none)
inline double numberOf(const QString &value, bool *ok = nullptr) { return formats::numberOf(value, ok); }

} // namespace reporting
