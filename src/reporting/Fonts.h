#pragma once
// The fonts of the report, the same for measuring and for painting.
#include "reporting/PageModel.h"

#include <QFont>

namespace reporting {

// A report's font family, and after it the metric twins that stand in for
// it where it is not installed (Liberation and the Chrome OS fonts have
// Arial's, Times New Roman's and Courier New's widths), so that a desktop
// without the family lays out the same lines and pages.
QFont familyFont(const QString &family);

// The font of an item style for a device of the given vertical resolution,
// sized so that one point of the page is pixelsPerPoint device pixels.
QFont itemFont(const Document &d, unsigned char style, double scale, double pixelsPerPoint, int deviceDpiY);

} // namespace reporting
