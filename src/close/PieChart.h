#pragma once
// A pie: one slice per entry, clockwise from twelve o'clock, white borders,
// each slice's share in per cent on it where it fits, the labels in the
// legend. Without any value: an empty circle.
#include "close/Chart.h"

struct PieSlice {
    QString label;
    double value = 0;
    QColor colour;
};

class PieChart : public Chart {
public:
    QList<PieSlice> slices;

    double total() const;

protected:
    QList<chart::LegendItem> legend() const override;
    void paintBody(QPainter &p, const QRectF &area) const override;
};
