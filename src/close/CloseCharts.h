#pragma once
// The charts of the period close, drawn by the client itself (BarChart,
// PieChart): the city's monthly totals over the year (TPP, PPh 21 and BPJS
// premium, from `tutup_tren`) and the progress of the units in the chosen
// period (from the status board). Both are printed and exported (PNG or
// PDF) together, one above the other, at the size of the paper or picture.
#include "close/BarChart.h"
#include "close/PieChart.h"
#include "close/StatusBoard.h"
#include "db/ResultSet.h"

#include <QWidget>

class QPainter;
class QPushButton;

class CloseCharts : public QWidget {
    Q_OBJECT
public:
    explicit CloseCharts(QWidget *parent = nullptr);

    // The year's totals: one group of bars per period (Januari ... TPP-14),
    // in millions of rupiah.
    void setYear(const ResultSet &trend, const QString &year);
    // The units of the period by status.
    void setProgress(const QList<BoardRow> &board, const QString &namaperiode);

    // Paints both charts into the area (printer, PDF, picture).
    void paint(QPainter &p, const QRectF &area);
    // Writes both charts to a PNG or PDF file (by its extension); false with
    // the reason when the file cannot be written.
    bool exportTo(const QString &path, QString *error);
    // "Cetak Grafik": the print dialog, then both charts on one sheet.
    void print();
    // "Ekspor Grafik": the save dialog (PNG or PDF), then the file.
    void exportWithDialog(const QString &proposedName);

    const BarChart &yearChart() const { return m_year; }
    const PieChart &progressChart() const { return m_progress; }

    ChartView *cvTahun = nullptr;
    ChartView *cvProgres = nullptr;
    QPushButton *btnCetakGrafik = nullptr;
    QPushButton *btnEksporGrafik = nullptr;

signals:
    void exportRequested();

private:
    BarChart m_year;
    PieChart m_progress;
};
