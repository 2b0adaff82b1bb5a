#include "reporting/Fonts.h"

namespace reporting {

QFont itemFont(const Document &d, unsigned char style, double scale, double pixelsPerPoint, int deviceDpiY)
{
    QFont f(d.fontFamily);
    const double pt = (style & PageItem::Large) ? d.titleFontSize : d.fontSize;
    // the device turns points into pixels with its own resolution
    f.setPointSizeF(pt * scale * pixelsPerPoint * 72.0 / deviceDpiY);
    f.setBold(style & PageItem::Bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

} // namespace reporting
