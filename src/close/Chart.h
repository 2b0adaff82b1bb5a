#pragma once
// What the period close's charts share. The client draws them itself with
// QPainter, onto any device (screen widget, printer, PDF, picture) and at
// any size. Text sizes, gaps and lines are given in points and turned into
// the device's pixels by its resolution, so a chart on paper or in a PDF
// looks like the chart on the screen.
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace chart {

// One entry of a legend: a colour box and its text.
struct LegendItem {
    QString text;
    QColor colour;
};

// Text sizes in points.
inline constexpr double kTitlePoints = 11;
inline constexpr double kTextPoints = 9;

// Device pixels per point on the painter's device.
double pixelsPerPoint(const QPainter &p);
// Sets the painter's font: the application's family at `points`, resolved
// for the painter's device.
void setFont(QPainter &p, double points, bool bold = false);
// The colours of the texts, the grid lines and the axis lines.
QColor textColour();
QColor gridColour();
QColor axisColour();

// Draws the title centred at the top of the area (wrapped when it is wider
// than the area); returns the area below it.
QRectF drawTitle(QPainter &p, const QRectF &area, const QString &title);
// Draws the legend centred at the bottom of the area, in as many rows as
// the width needs; returns the area above it.
QRectF drawLegend(QPainter &p, const QRectF &area, const QList<LegendItem> &items);

// The marks of a value axis: round steps (1, 2 or 5 times a power of ten,
// never below `smallest`) from `low` to `high`, at most `most` steps. An
// empty or flat range becomes low .. low + smallest.
struct Ticks {
    double low = 0;
    double high = 1;
    double step = 1;
    int count() const;   // steps between low and high
};
Ticks niceTicks(double low, double high, int most, double smallest);

} // namespace chart

// A chart: its title at the top, its legend at the bottom, its body between.
class Chart {
public:
    virtual ~Chart() = default;
    // Draws the chart into the area of the painter's device.
    void paint(QPainter &p, const QRectF &area) const;

    QString title;

protected:
    virtual QList<chart::LegendItem> legend() const = 0;
    virtual void paintBody(QPainter &p, const QRectF &area) const = 0;
};

// A screen widget that shows one chart at the widget's size.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(const Chart &chart, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const Chart &m_chart;
};
