#pragma once
// The fonts of the report, the same for measuring and for painting.
#include "reporting/PageModel.h"

#include <QFont>

namespace reporting {

// The font of an item style for a device of the given vertical resolution,
// sized so that one point of the page is pixelsPerPoint device pixels.
QFont itemFont(const Document &d, unsigned char style, double scale, double pixelsPerPoint, int deviceDpiY);

} // namespace reporting
