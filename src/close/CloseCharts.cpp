#include "close/CloseCharts.h"

#include "common/Modal.h"
#include "platform/Platform.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

const QStringList &periodLabels()
{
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
    static const QList<QPair<QString, QColor>> s = {
        {QStringLiteral("Belum ada pengajuan"), QColor(0xc6, 0x28, 0x28)},
        {QStringLiteral("Kosong"), QColor(0x9e, 0x9e, 0x9e)},
        {QStringLiteral("Belum diproses"), QColor(0xef, 0x8a, 0x17)},
        {QStringLiteral("Diproses"), QColor(0x1e, 0x88, 0xe5)},
        {QStringLiteral("Dicetak"), QColor(0x2e, 0x7d, 0x32)},
    };
    return s;
}

void clear(QChart *c)
{
    c->removeAllSeries();
    for (QAbstractAxis *a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
}

// Draws a chart at the target's size: laid out for that size, drawn, and
// given back its size on the screen.
void drawChart(QChart *chart, QPainter &p, const QRectF &target, double scale)
{
    const QSizeF shown = chart->size();
    chart->resize(target.size() / scale);
    if (chart->layout())
        chart->layout()->activate();
    p.save();
    p.translate(target.topLeft());
    p.scale(scale, scale);
    chart->scene()->render(&p, QRectF(QPointF(0, 0), target.size() / scale), chart->sceneBoundingRect());
    p.restore();
    chart->resize(shown);
    if (chart->layout())
        chart->layout()->activate();
}

} // namespace

CloseCharts::CloseCharts(QWidget *parent) : QWidget(parent), m_year(new QChart), m_progress(new QChart)
{
    setObjectName(QStringLiteral("pnGrafik"));
    m_year->setTitle(QStringLiteral("Total kota per periode (juta rupiah)"));
    m_progress->setTitle(QStringLiteral("Progres unit"));
    for (QChart *c : {m_year, m_progress}) {
        c->setAnimationOptions(QChart::NoAnimation);
        c->legend()->setAlignment(Qt::AlignBottom);
    }
    cvTahun = new QChartView(m_year, this);
    cvTahun->setObjectName(QStringLiteral("cvTahun"));
    cvTahun->setRenderHint(QPainter::Antialiasing);
    cvProgres = new QChartView(m_progress, this);
    cvProgres->setObjectName(QStringLiteral("cvProgres"));
    cvProgres->setRenderHint(QPainter::Antialiasing);
    btnCetakGrafik = new QPushButton(QStringLiteral("Cetak Grafik"), this);
    btnCetakGrafik->setObjectName(QStringLiteral("btnCetakGrafik"));
    btnEksporGrafik = new QPushButton(QStringLiteral("Ekspor Grafik"), this);
    btnEksporGrafik->setObjectName(QStringLiteral("btnEksporGrafik"));
    for (QPushButton *b : {btnCetakGrafik, btnEksporGrafik})
        b->setAutoDefault(false);
    auto *outer = new QVBoxLayout(this);
    auto *actions = new QHBoxLayout;
    actions->addWidget(btnCetakGrafik);
    actions->addWidget(btnEksporGrafik);
    actions->addStretch(1);
    outer->addLayout(actions);
    auto *charts = new QHBoxLayout;
    charts->addWidget(cvTahun, 3);
    charts->addWidget(cvProgres, 2);
    outer->addLayout(charts, 1);
    connect(btnCetakGrafik, &QPushButton::clicked, this, &CloseCharts::print);
    connect(btnEksporGrafik, &QPushButton::clicked, this, &CloseCharts::exportRequested);
}

void CloseCharts::setYear(const ResultSet &trend, const QString &year)
{
    clear(m_year);
    auto *tpp = new QBarSet(QStringLiteral("TPP"));
    auto *pph = new QBarSet(QStringLiteral("PPh 21"));
    auto *bpjs = new QBarSet(QStringLiteral("BPJS (1 % + 4 %)"));
    QList<double> v[3];
    for (auto &l : v)
        l = QList<double>(periodLabels().size(), 0.0);
    double top = 0;
    for (int r = 0; r < trend.recordCount(); ++r) {
        const int i = trend.intField(QStringLiteral("bulan"), r) - 1;
        if (i < 0 || i >= periodLabels().size())
            continue;
        v[0][i] = trend.value(r, QStringLiteral("tpp")).toDouble() / 1e6;
        v[1][i] = trend.value(r, QStringLiteral("pph21")).toDouble() / 1e6;
        v[2][i] = trend.value(r, QStringLiteral("bpjs")).toDouble() / 1e6;
        top = std::max({top, v[0][i], v[1][i], v[2][i]});
    }
    tpp->append(v[0]);
    pph->append(v[1]);
    bpjs->append(v[2]);
    auto *series = new QBarSeries;
    series->append({tpp, pph, bpjs});
    m_year->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(periodLabels());
    x->setTitleText(QStringLiteral("bulan (13: TPP-13, 14: TPP-14)"));
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setTitleText(QStringLiteral("juta rupiah"));
    y->setRange(0, top > 0 ? top * 1.05 : 1);
    y->applyNiceNumbers();
    m_year->addAxis(x, Qt::AlignBottom);
    m_year->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    m_year->setTitle(QStringLiteral("Total TPP, PPh 21 dan BPJS kota per periode, tahun %1 (juta rupiah)").arg(year));
}

void CloseCharts::setProgress(const QList<BoardRow> &board, const QString &namaperiode)
{
    clear(m_progress);
    auto *series = new QPieSeries;
    int units = 0;
    for (const auto &[state, colour] : progressStates()) {
        int n = 0;
        for (const BoardRow &r : board)
            n += r.status == state ? 1 : 0;
        units += n;
        if (n == 0)
            continue;
        QPieSlice *s = series->append(QStringLiteral("%1: %2").arg(state).arg(n), n);
        s->setLabelVisible(true);
        s->setColor(colour);
        s->setBorderColor(Qt::white);
    }
    m_progress->addSeries(series);
    m_progress->setTitle(QStringLiteral("Progres %1 unit, periode %2").arg(units).arg(namaperiode));
}

void CloseCharts::paint(QPainter &p, const QRectF &area)
{
    // the year above, the units below; drawn as on a 1 000-pixel-wide screen
    const double scale = area.width() / 1000.0;
    const double gap = area.height() * 0.02;
    const double upper = (area.height() - gap) * 0.6;
    drawChart(m_year, p, QRectF(area.topLeft(), QSizeF(area.width(), upper)), scale);
    drawChart(m_progress, p, QRectF(area.left(), area.top() + upper + gap, area.width(), area.height() - upper - gap), scale);
}

bool CloseCharts::exportTo(const QString &path, QString *error)
{
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter w(path);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageOrientation(QPageLayout::Portrait);
        w.setResolution(300);
        w.setTitle(m_year->title());
        QPainter p;
        if (!p.begin(&w)) {
            if (error)
                *error = QStringLiteral("File PDF tidak dapat ditulis: ") + path;
            return false;
        }
        paint(p, QRectF(QPointF(0, 0), QSizeF(w.width(), w.height())));
        return p.end();
    }
    QImage img(2000, 2400, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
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
