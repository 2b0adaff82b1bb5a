/*
 * Holds the year bar chart and the unit pie chart in two views side by side, with print and export
 * buttons. setYear and setProgress rebuild the chart data and ask their view to repaint; the views
 * reference the member charts, so they show the new data. paint stacks both charts into one area,
 * and print, exportTo and exportWithDialog use it for paper, PDF and PNG. The export button only
 * emits exportRequested and does not open a dialog itself.
 */
#include "close/CloseCharts.h"

#include "common/Modal.h"
#include "db/Formats.h"
#include "platform/Platform.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QStringList &periodLabels()
{
    // Fourteen periods: twelve months, then 13 and 14. The list's size sets both the bar groups
    // and the values per series.
    static const QStringList l = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
                                  QStringLiteral("Mei"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Agu"),
                                  QStringLiteral("Sep"), QStringLiteral("Okt"), QStringLiteral("Nov"), QStringLiteral("Des"),
                                  QStringLiteral("13"), QStringLiteral("14")};
    return l;
}

// The statuses of the board in the order of the month's work, each with
// its colour (from what still has to be done to what is done).
const QList<QPair<QString, QColor>> &progressStates()
{
    // The list order sets the order of slices and legend entries. Statuses are counted by exact
    // text match against BoardRow::status.
    static const QList<QPair<QString, QColor>> s = {
        {QStringLiteral("Belum ada pengajuan"), QColor(0xc6, 0x28, 0x28)},
        {QStringLiteral("Kosong"), QColor(0x9e, 0x9e, 0x9e)},
        {QStringLiteral("Belum diproses"), QColor(0xef, 0x8a, 0x17)},
        {QStringLiteral("Diproses"), QColor(0x1e, 0x88, 0xe5)},
        {QStringLiteral("Dicetak"), QColor(0x2e, 0x7d, 0x32)},
    };
    return s;
}

// The PNG export: 2 000 x 2 400 pixels at this resolution, so that its texts
// stand to the picture as they stand to the A4 page of the PDF.
constexpr double kPictureDpi = 240;

} // namespace

CloseCharts::CloseCharts(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnGrafik"));
    // Shown until setYear replaces it.
    m_year.title = QStringLiteral("Total kota per periode (juta rupiah)");
    m_progress.title = QStringLiteral("Progres unit");
    cvTahun = new ChartView(m_year, this);
    cvTahun->setObjectName(QStringLiteral("cvTahun"));
    cvProgres = new ChartView(m_progress, this);
    cvProgres->setObjectName(QStringLiteral("cvProgres"));
    btnCetakGrafik = new QPushButton(QStringLiteral("Cetak Grafik"), this);
    btnCetakGrafik->setObjectName(QStringLiteral("btnCetakGrafik"));
    btnEksporGrafik = new QPushButton(QStringLiteral("Ekspor Grafik"), this);
    btnEksporGrafik->setObjectName(QStringLiteral("btnEksporGrafik"));
    // Keeps either button from becoming a dialog's default button and being pressed by Enter.
    for (QPushButton *b : {btnCetakGrafik, btnEksporGrafik})
        b->setAutoDefault(false);
    auto *outer = new QVBoxLayout(this);
    auto *actions = new QHBoxLayout;
    actions->addWidget(btnCetakGrafik);
    actions->addWidget(btnEksporGrafik);
    actions->addStretch(1);
    outer->addLayout(actions);
    auto *charts = new QHBoxLayout;
    // Stretch 3 : 2 gives the bar chart three fifths of the width.
    charts->addWidget(cvTahun, 3);
    charts->addWidget(cvProgres, 2);
    outer->addLayout(charts, 1);
    connect(btnCetakGrafik, &QPushButton::clicked, this, &CloseCharts::print);
    connect(btnEksporGrafik, &QPushButton::clicked, this, &CloseCharts::exportRequested);
}

void CloseCharts::setYear(const ResultSet &trend, const QString &year)
{
    const int periods = periodLabels().size();
    // Every call resets the series to zeros, so a period missing from the result shows 0, not the
    // previous data.
    m_year.series = {{QStringLiteral("TPP"), QColor(0x20, 0x9f, 0xdf), QList<double>(periods, 0.0)},
                     {QStringLiteral("PPh 21"), QColor(0x99, 0xca, 0x53), QList<double>(periods, 0.0)},
                     {QStringLiteral("BPJS (1 % + 4 %)"), QColor(0xf6, 0xa6, 0x25), QList<double>(periods, 0.0)}};
    const QString fields[] = {QStringLiteral("tpp"), QStringLiteral("pph21"), QStringLiteral("bpjs")};
    for (int r = 0; r < trend.recordCount(); ++r) {
        // bulan counts from 1: bulan 13 goes to index 12 ("13"), and values outside 1 .. 14 are
        // skipped.
        const int i = trend.intField(QStringLiteral("bulan"), r) - 1;
        if (i < 0 || i >= periods)
            continue;
        // The three fields follow the series order. Values are divided by a million: 2 500 000 000
        // becomes 2 500.
        for (int s = 0; s < 3; ++s)
            m_year.series[s].values[i] = formats::numberOf(trend.value(r, fields[s])) / 1e6;
    }
    m_year.categories = periodLabels();
    m_year.categoryTitle = QStringLiteral("bulan (13: TPP-13, 14: TPP-14)");
    m_year.valueTitle = QStringLiteral("juta rupiah");
    m_year.title = QStringLiteral("Total TPP, PPh 21 dan BPJS kota per periode, tahun %1 (juta rupiah)").arg(year);
    cvTahun->update();
}

void CloseCharts::setProgress(const QList<BoardRow> &board, const QString &namaperiode)
{
    m_progress.slices.clear();
    int units = 0;
    // A row whose status is not in the list is counted nowhere, neither in a slice nor in the
    // total.
    for (const auto &[state, colour] : progressStates()) {
        int n = 0;
        for (const BoardRow &r : board)
            n += r.status == state ? 1 : 0;
        units += n;
        // Statuses with no units get no slice. The label carries the count, e.g. "Diproses: 7".
        if (n > 0)
            m_progress.slices.append({QStringLiteral("%1: %2").arg(state).arg(n), double(n), colour});
    }
    m_progress.title = QStringLiteral("Progres %1 unit, periode %2").arg(units).arg(namaperiode);
    cvProgres->update();
}

void CloseCharts::paint(QPainter &p, const QRectF &area)
{
    // the year above, the units below
    const double gap = area.height() * 0.02;
    // A 2 % gap, then 60 % of the rest for the year chart. For a height of 1 000: gap 20, upper
    // 588, lower 392.
    const double upper = (area.height() - gap) * 0.6;
    m_year.paint(p, QRectF(area.topLeft(), QSizeF(area.width(), upper)));
    m_progress.paint(p, QRectF(area.left(), area.top() + upper + gap, area.width(), area.height() - upper - gap));
}

bool CloseCharts::exportTo(const QString &path, QString *error)
{
    // Only the extension decides; any other path is written as PNG.
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter w(path);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageOrientation(QPageLayout::Portrait);
        // The page is painted in pixels at 300 dpi, and the charts' point sizes scale to it
        // through pixelsPerPoint.
        w.setResolution(300);
        w.setTitle(m_year.title);
        QPainter p;
        if (!p.begin(&w)) {
            if (error)
                *error = QStringLiteral("File PDF tidak dapat ditulis: ") + path;
            return false;
        }
        paint(p, QRectF(QPointF(0, 0), QSizeF(w.width(), w.height())));
        // The result of end() is returned, so a failure while finishing the file reports false
        // with no reason set.
        return p.end();
    }
    QImage img(2000, 2400, QImage::Format_RGB32);
    // 240 dpi is stored as dots per metre (≈ 9 449), so the image reports 240 dpi and one point
    // becomes 240 / 72 ≈ 3.33 pixels.
    img.setDotsPerMeterX(qRound(kPictureDpi / 0.0254));
    img.setDotsPerMeterY(qRound(kPictureDpi / 0.0254));
    // The RGB32 image starts uninitialised, so it is filled white first.
    img.fill(Qt::white);
    {
        // The painter ends at the closing brace, so painting is finished before the image is
        // saved.
        QPainter p(&img);
        // A 40-pixel margin on every side.
        paint(p, QRectF(40, 40, img.width() - 80, img.height() - 80));
    }
    if (!img.save(path, "PNG")) {
        if (error)
            *error = QStringLiteral("File gambar tidak dapat ditulis: ") + path;
        return false;
    }
    return true;
}

void CloseCharts::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintDialog dlg(&printer, this);
    dlg.setWindowTitle(QStringLiteral("Cetak Grafik"));
    // Nothing is printed unless the dialog is accepted.
    if (showModal(dlg) != QDialog::Accepted)
        return;
    BusyCursor busy;
    QPainter p(&printer);
    paint(p, QRectF(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size()));
}

void CloseCharts::exportWithDialog(const QString &proposedName)
{
    FileDialogSpec spec;
    spec.title = QStringLiteral("Ekspor Grafik");
    spec.filters = {QStringLiteral("Gambar PNG|*.png"), QStringLiteral("File PDF|*.pdf")};
    spec.defaultSuffix = QStringLiteral("png");
    spec.fileName = proposedName;
    const QString path = platform().saveFile(spec, this);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    bool ok;
    {
        BusyCursor busy;
        ok = exportTo(path, &error);
    }
    if (!ok) {
        platform().warn(error, this);
        return;
    }
    platform().fileSaved(path, this);
}
