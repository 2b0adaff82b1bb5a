/*
 * Paints a grouped bar chart: one group per category, one bar per series within it, over a value
 * axis with round tick marks. paintBody carves the area from the bottom up into axis title,
 * category labels and plot. It then derives the value range and ticks and draws grid, bars, axes
 * and labels in that order, so the bars cover the grid lines. It gives up silently when there are
 * no categories or the space is too small.
 */
#include "close/BarChart.h"

#include "db/Formats.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace chart;

QList<LegendItem> BarChart::legend() const
{
    QList<LegendItem> items;
    for (const BarSeries &s : series)
        items.append({s.name, s.colour});
    return items;
}

void BarChart::paintBody(QPainter &p, const QRectF &area) const
{
    if (categories.isEmpty())
        return;
    const double pt = pixelsPerPoint(p);
    setFont(p, kTextPoints);
    const QFontMetricsF fm(p.font(), p.device());
    const double line = fm.height(), gap = 4 * pt, tick = 3 * pt;
    p.setPen(textColour());

    // from the bottom up: the category axis title, the category labels
    // below their tick marks, the plot (with half a line above it for the
    // top value label)
    QRectF rest = area;
    if (!categoryTitle.isEmpty()) {
        p.drawText(QRectF(rest.left(), rest.bottom() - line, rest.width(), line), Qt::AlignCenter,
                   fm.elidedText(categoryTitle, Qt::ElideRight, rest.width()));
        rest.setBottom(rest.bottom() - line - gap);
    }
    rest.setBottom(rest.bottom() - line - tick - gap / 2);
    rest.setTop(rest.top() + line / 2);
    if (rest.height() < 2 * line)
        return;

    // the value axis: as many round marks as the height holds readably
    double low = 0, high = 0;
    // The range starts at zero on both ends, so zero is always on the axis; non-finite values are
    // left out.
    for (const BarSeries &s : series)
        for (const double v : s.values)
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
    // One tick per two and a half text lines, between 1 and 8: a 300 px plot with 15 px lines gets
    // 8.
    const Ticks t = niceTicks(low, high, std::clamp(int(rest.height() / (2.5 * line)), 1, 8), 1.0);
    QStringList labels;
    double labelWidth = 0;
    for (int i = 0; i <= t.count(); ++i) {
        labels << formats::amount(QString::number(t.low + i * t.step, 'f', 0));
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(labels.last()));
    }
    const double titleWidth = valueTitle.isEmpty() ? 0 : line + gap;
    const double left = rest.left() + titleWidth + labelWidth + gap;
    const QRectF plot(left, rest.top(), rest.right() - gap - left, rest.height());
    if (plot.width() < categories.size())
        return;
    // Values beyond the tick range are clamped, so such bars end at the plot edge.
    const auto y = [&](double v) { return plot.bottom() - (std::clamp(v, t.low, t.high) - t.low) / (t.high - t.low) * plot.height(); };

    if (!valueTitle.isEmpty()) {
        p.save();
        // The value title is drawn rotated a quarter turn anticlockwise, centred on the plot's
        // height, half a line in from the left.
        p.translate(rest.left() + line / 2, plot.center().y());
        p.rotate(-90);
        p.drawText(QRectF(-plot.height() / 2, -line / 2, plot.height(), line), Qt::AlignCenter,
                   fm.elidedText(valueTitle, Qt::ElideRight, plot.height()));
        p.restore();
    }
    for (int i = 0; i < labels.size(); ++i) {
        const double at = y(t.low + i * t.step);
        p.setPen(textColour());
        p.drawText(QRectF(left - gap - labelWidth, at - line / 2, labelWidth, line), Qt::AlignRight | Qt::AlignVCenter, labels[i]);
        p.setPen(QPen(gridColour(), 0.75 * pt));
        p.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
    }

    // the bars: 80 % of each group's width, side by side
    const double group = plot.width() / categories.size();
    // Each group's bars fill 80% of it, leaving 10% either side: with a 100 px group and 4 series
    // each bar is 20 px, the first starting 10 px in.
    const double bar = series.isEmpty() ? 0 : group * 0.8 / series.size();
    const double zero = y(0);
    for (int c = 0; c < categories.size(); ++c)
        for (int s = 0; s < series.size(); ++s) {
            // Series shorter than the category list count as zero there; zero and non-finite
            // values draw no bar.
            const double v = series[s].values.value(c, 0.0);
            if (!std::isfinite(v) || v == 0)
                continue;
            const double x = plot.left() + c * group + group * 0.1 + s * bar;
            // Bars run from the zero line to the value, so negatives hang below it.
            p.fillRect(QRectF(QPointF(x, std::min(y(v), zero)), QPointF(x + bar, std::max(y(v), zero))), series[s].colour);
        }

    // the axes, the tick marks between the groups and the category labels
    // (every second or third one where they would touch)
    p.setPen(QPen(axisColour(), pt));
    p.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    p.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
    for (int c = 0; c <= categories.size(); ++c)
        p.drawLine(QPointF(plot.left() + c * group, plot.bottom()), QPointF(plot.left() + c * group, plot.bottom() + tick));
    double widest = 0;
    for (const QString &c : categories)
        widest = std::max(widest, fm.horizontalAdvance(c));
    // Labels are thinned so neighbours do not touch: widest 50, gap 4 and a 30 px group give every
    // = 2.
    const int every = std::max(1, int(std::ceil((widest + gap) / group)));
    p.setPen(textColour());
    for (int c = 0; c < categories.size(); c += every) {
        const double centre = plot.left() + (c + 0.5) * group;
        p.drawText(QRectF(centre - widest, plot.bottom() + tick + gap / 2, 2 * widest, line), Qt::AlignHCenter | Qt::AlignTop,
                   categories[c]);
    }
}
