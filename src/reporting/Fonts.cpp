#include "reporting/Fonts.h"

#include <QHash>

namespace reporting {

QFont familyFont(const QString &family)
{
    static const QHash<QString, QStringList> twins = {
        {QStringLiteral("arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {QStringLiteral("times new roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")}},
        {QStringLiteral("courier new"), {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")}},
    };
    QFont f(family);
    f.setFamilies(QStringList{family} + twins.value(family.trimmed().toLower()));
    return f;
}

QFont itemFont(const Document &d, unsigned char style, double scale, double pixelsPerPoint, int deviceDpiY)
{
    QFont f = familyFont(d.fontFamily);
    const double pt = (style & PageItem::Large) ? d.titleFontSize : d.fontSize;
    // the device turns points into pixels with its own resolution
    f.setPointSizeF(pt * scale * pixelsPerPoint * 72.0 / deviceDpiY);
    f.setBold(style & PageItem::Bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

} // namespace reporting
