#pragma once
// Grouped bars: one group per category with one bar per series, a value
// axis of round marks (whole numbers, grouped with ".") on the left, the
// category labels and the axis titles, the series in the legend.
#include "close/Chart.h"

#include <QStringList>

struct BarSeries {
    QString name;
    QColor colour;
    QList<double> values;   // one per category; a missing one counts as 0
};

class BarChart : public Chart {
public:
    QStringList categories;
    QList<BarSeries> series;
    QString categoryTitle;   // under the category labels
    QString valueTitle;      // beside the value labels, read upwards

protected:
    QList<chart::LegendItem> legend() const override;
    void paintBody(QPainter &p, const QRectF &area) const override;
};
