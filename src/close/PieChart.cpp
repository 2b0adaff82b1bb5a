/*
 * paintBody makes two passes over the slices with the same running share: the first fills each
 * slice, the second places its per-cent label at the slice's middle angle. total supplies the
 * divisor for both and counts only positive values.
 */
#include "close/PieChart.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <numbers>

using namespace chart;

double PieChart::total() const
{
    double sum = 0;
    for (const PieSlice &s : slices)
        sum += s.value > 0 ? s.value : 0;
    return sum;
}

QList<LegendItem> PieChart::legend() const
{
    QList<LegendItem> items;
    for (const PieSlice &s : slices)
        items.append({s.label, s.colour});
    return items;
}

void PieChart::paintBody(QPainter &p, const QRectF &area) const
{
    const double pt = pixelsPerPoint(p);
    const double side = std::min(area.width(), area.height());
    const QRectF circle(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    const double sum = total();
    if (sum <= 0) {
        p.setPen(QPen(axisColour(), pt));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
        return;
    }

    // QPainter counts sixteenths of a degree, anticlockwise from three o'clock
    p.setPen(QPen(Qt::white, 1.5 * pt));
    int start = 90 * 16;
    double done = 0;
    for (const PieSlice &s : slices) {
        if (s.value <= 0)
            continue;
        done += s.value;
        // Ends come from the running total, not from added spans, so rounding never accumulates.
        // Values 1 and 3 give ends 0 and -4320, spans -1440 and -4320, and the last end is always
        // 1440 - 5760.
        const int end = 90 * 16 - int(std::lround(done / sum * 360 * 16));
        p.setBrush(s.colour);
        // A slice holding the whole total is drawn as a full ellipse.
        if (s.value >= sum)
            p.drawEllipse(circle);
        else
            p.drawPie(circle, start, end - start);
        start = end;
    }

    // the shares, in white on the slices wide enough for them
    setFont(p, kTextPoints, true);
    const QFontMetricsF fm(p.font(), p.device());
    p.setPen(Qt::white);
    done = 0;
    for (const PieSlice &s : slices) {
        if (s.value <= 0)
            continue;
        const double share = s.value / sum;
        const double middle = std::numbers::pi / 2 - 2 * std::numbers::pi * (done + share / 2);   // anticlockwise from three o'clock
        done += share;
        const QString text = QStringLiteral("%1 %").arg(std::lround(share * 100));
        const double r = share >= 1 ? 0 : side * 0.32, width = fm.horizontalAdvance(text);
        // A label is skipped if it is wider than 60% of the diameter, or if its arc at radius r is
        // shorter than 1.5 times its width. A sole slice has r 0 and is labelled at the centre.
        if (width > side * 0.6 || (share < 1 && 2 * std::numbers::pi * share * r < 1.5 * width))
            continue;
        const QPointF at(circle.center().x() + r * std::cos(middle), circle.center().y() - r * std::sin(middle));
        p.drawText(QRectF(at.x() - side / 4, at.y() - fm.height() / 2, side / 2, fm.height()), Qt::AlignCenter, text);
    }
}
