/*
 * Shared drawing helpers for the charts, and the base paint and widget that use them. Sizes in
 * points become device pixels through the painter's device resolution. The title is drawn at the
 * top and the legend at the bottom, and each returns the area still free. niceTicks picks round
 * axis steps. Chart::paint chains margin, title, legend and body between save and restore.
 * ChartView keeps only a reference, so the chart must outlive the view.
 */
#include "close/Chart.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace chart {

double pixelsPerPoint(const QPainter &p)
{
    const QPaintDevice *d = p.device();
    // With no device, 96 dpi is assumed: 96 / 72 ≈ 1.33 pixels per point. A 300 dpi page gives ≈
    // 4.17.
    return (d ? d->logicalDpiY() : 96) / 72.0;
}

void setFont(QPainter &p, double points, bool bold)
{
    QFont f = QGuiApplication::font();
    f.setPointSizeF(points);
    f.setBold(bold);
    p.setFont(f);
}

QColor textColour() { return QColor(0x40, 0x40, 0x44); }
QColor gridColour() { return QColor(0xe2, 0xe2, 0xe2); }
QColor axisColour() { return QColor(0xa0, 0xa0, 0xa4); }

QRectF drawTitle(QPainter &p, const QRectF &area, const QString &title)
{
    if (title.isEmpty())
        return area;
    setFont(p, kTitlePoints, true);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    // The text is measured with the device's metrics, so the wrapped height matches what is drawn,
    // and that height also sets how far the body moves down.
    const QRectF box = QFontMetricsF(p.font(), p.device()).boundingRect(area, flags, title);
    p.setPen(textColour());
    p.drawText(QRectF(area.left(), area.top(), area.width(), box.height()), flags, title);
    // The remaining area starts below the title, plus an 8 pt gap.
    return area.adjusted(0, box.height() + 8 * pixelsPerPoint(p), 0, 0);
}

QRectF drawLegend(QPainter &p, const QRectF &area, const QList<LegendItem> &items)
{
    if (items.isEmpty())
        return area;
    const double pt = pixelsPerPoint(p);
    setFont(p, kTextPoints);
    const QFontMetricsF fm(p.font(), p.device());
    const double box = 8 * pt, boxGap = 4 * pt, itemGap = 14 * pt, line = fm.height() + 3 * pt;

    // the items in rows as wide as the area allows; a text longer than a
    // whole row is shortened with "..."
    struct Placed {
        QString text;
        QColor colour;
        double width;
    };
    QList<QList<Placed>> rows(1);
    QList<double> widths(1, 0.0);
    for (const LegendItem &i : items) {
        // The text is cut to a full row minus the box, so any item fits alone in a row; max(0)
        // keeps a narrow area from giving a negative width.
        const QString text = fm.elidedText(i.text, Qt::ElideRight, std::max(0.0, area.width() - box - boxGap));
        const double w = box + boxGap + fm.horizontalAdvance(text);
        // A new row starts only when the current one already holds an item, so no row is ever left
        // empty.
        if (!rows.last().isEmpty() && widths.last() + itemGap + w > area.width()) {
            rows.append(QList<Placed>());
            widths.append(0.0);
        }
        // The gap is counted only between items; the row's total width centres it below.
        widths.last() += (rows.last().isEmpty() ? 0 : itemGap) + w;
        rows.last().append({text, i.colour, w});
    }

    // Rows stack upwards from the bottom: with 2 rows, the first starts 2 lines above the area's
    // bottom.
    double y = area.bottom() - rows.size() * line;
    for (int r = 0; r < rows.size(); ++r, y += line) {
        double x = area.left() + (area.width() - widths[r]) / 2;
        for (const Placed &i : rows[r]) {
            p.fillRect(QRectF(x, y + (line - box) / 2, box, box), i.colour);
            p.setPen(textColour());
            p.drawText(QRectF(x + box + boxGap, y, i.width - box - boxGap, line), Qt::AlignLeft | Qt::AlignVCenter, i.text);
            x += i.width + itemGap;
        }
    }
    // The legend's rows plus a 6 pt gap are taken off the bottom.
    return area.adjusted(0, 0, 0, -(rows.size() * line + 6 * pt));
}

// Rounding to the nearest integer makes a ratio such as 4.9999 count as 5.
int Ticks::count() const { return step > 0 ? int(std::lround((high - low) / step)) : 0; }

Ticks niceTicks(double low, double high, int most, double smallest)
{
    // Infinite or NaN input, or a difference that overflows, becomes the flat range 0 .. 0.
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(high - low))
        low = high = 0;
    if (high < low)
        std::swap(low, high);
    most = std::max(1, most);
    if (high - low <= 0)
        return {low, low + smallest, smallest};
    // the smallest round step that spans the range in `most` steps or fewer
    double mag = std::pow(10.0, std::floor(std::log10((high - low) / most)));
    for (;; mag *= 10) {
        // Candidates grow in order (1, 2, 5, then ten times larger), so the first that fits is the
        // smallest.
        for (const double f : {1.0, 2.0, 5.0}) {
            const double step = std::max(f * mag, smallest);
            // The bounds are widened outwards to multiples of the step, which can add a step; that
            // is why the count is checked here and not before.
            const Ticks t{std::floor(low / step) * step, std::ceil(high / step) * step, step};
            if (t.count() <= most)
                return t;
        }
    }
}

} // namespace chart

void Chart::paint(QPainter &p, const QRectF &area) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double margin = 6 * chart::pixelsPerPoint(p);
    QRectF body = chart::drawTitle(p, area.adjusted(margin, margin, -margin, -margin), title);
    body = chart::drawLegend(p, body, legend());
    // The body is painted only if the title and legend left some room.
    if (body.width() > 0 && body.height() > 0)
        paintBody(p, body);
    p.restore();
}

ChartView::ChartView(const Chart &chart, QWidget *parent) : QWidget(parent), m_chart(chart)
{
    // paintEvent fills the whole rectangle white, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 180);
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    m_chart.paint(p, rect());
}
