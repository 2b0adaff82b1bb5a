#include "reporting/Render.h"

#include "reporting/Fonts.h"
#include "reporting/PdfWriter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <optional>

namespace reporting {

QPageLayout pageLayout(const Page &page)
{
    const QSizeF s = page.sizeMm;
    const bool landscape = s.width() > s.height();
    const QSizeF portrait = landscape ? s.transposed() : s;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

namespace {

// Paints every page on a paged device, one sheet each.
template <class Device>
void paintAll(const Document &d, Device &device, QPainter &p, bool ownSizes, double fit)
{
    for (int i = 0; i < d.pageCount(); ++i) {
        if (i > 0) {
            if (ownSizes)
                device.setPageLayout(pageLayout(d.pages[static_cast<size_t>(i)]));
            device.newPage();
        }
        paintPage(p, d, i, device.resolution() / 72.0 * fit);
    }
}

} // namespace

void paintPage(QPainter &p, const Document &d, int page, double ppp, QPointF origin)
{
    if (page < 0 || page >= d.pageCount())
        return;
    const Page &pg = d.pages[static_cast<size_t>(page)];
    const int dpiY = p.device()->logicalDpiY();
    auto dev = [&](const QRectF &r) {
        return QRectF(origin.x() + r.x() * ppp, origin.y() + r.y() * ppp, r.width() * ppp, r.height() * ppp);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QPen pen(Qt::black);
    pen.setWidthF(std::max(0.5 * ppp, 0.0));
    pen.setCosmetic(false);
    // one pen for frames and text, set once: state changes are costly in PDF
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // fonts and their metrics are looked up once per style and scale
    unsigned char lastStyle = 0xff;
    float lastScale = -1;
    std::optional<QFontMetricsF> fm;
    for (const PageItem &item : pg.items) {
        const QRectF rect = item.rect();
        const QRectF r = dev(rect);
        if (item.style & PageItem::Shade)
            p.fillRect(r, QColor(235, 235, 235));
        if (item.style & PageItem::Border)
            p.drawRect(r);
        if (item.lineCount == 0)
            continue;
        const unsigned char fontStyle = item.style & (PageItem::Bold | PageItem::Large);
        if (fontStyle != lastStyle || item.fontScale != lastScale) {
            const QFont f = itemFont(d, fontStyle, item.fontScale, ppp, dpiY);
            p.setFont(f);
            fm.emplace(f, p.device());
            lastStyle = fontStyle;
            lastScale = item.fontScale;
        }
        const double lh = ((item.style & PageItem::Large) ? d.titleLineHeight : d.lineHeight) * item.fontScale;
        const double block = lh * item.lineCount;
        const bool framed = item.style & PageItem::Border;
        const double padX = framed ? d.padX : 0;
        double top = rect.top() + (framed ? d.padY : 0);
        if (item.align & Qt::AlignVCenter)
            top = rect.top() + (rect.height() - block) / 2;
        const int h = item.align & Qt::AlignHorizontal_Mask;
        const double left = origin.x() + (rect.left() + padX) * ppp;
        const double width = (rect.width() - 2 * padX) * ppp;
        // baseline of a line centred in its line height
        const double baseline = (lh * ppp - fm->ascent() - fm->descent()) / 2 + fm->ascent();
        pg.forEachLine(item, [&](QStringView line) {
            if (!line.isEmpty()) {
                double x = left;
                if (h & (Qt::AlignRight | Qt::AlignHCenter)) {
                    const double free = width - fm->horizontalAdvance(line.toString());
                    x += (h & Qt::AlignRight) ? free : free / 2;
                }
                p.drawText(QPointF(x, origin.y() + top * ppp + baseline), line.toString());
            }
            top += lh;
        });
    }
    p.restore();
}

QImage pageImage(const Document &d, int page, double dpi)
{
    if (page < 0 || page >= d.pageCount())
        return {};
    const QSizeF size = d.pages[static_cast<size_t>(page)].sizePt() * (dpi / 72.0);
    QImage img(size.toSize(), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, d, page, dpi / 72.0);
    return img;
}

bool writePdf(const Document &d, const QString &path, QString *error)
{
    if (d.pageCount() == 0) {
        if (error)
            *error = QStringLiteral("Laporan tidak berisi halaman.");
        return false;
    }
    switch (writePdfPages(d, path, error)) {
    case PdfResult::Written: return true;
    case PdfResult::Failed: return false;
    case PdfResult::Unsupported: break;   // Qt's writer, with its font fallback
    }
    return writePdfWithPainter(d, path, error);
}

bool writePdfWithPainter(const Document &d, const QString &path, QString *error)
{
    QPdfWriter writer(path);
    // the highest version this Qt writes
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    writer.setResolution(1200);
    writer.setTitle(d.title);
    writer.setCreator(QStringLiteral("TPP"));
    writer.setPageLayout(pageLayout(d.pages.front()));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error)
            *error = QStringLiteral("File PDF tidak dapat ditulis: ") + path;
        return false;
    }
    paintAll(d, writer, p, true, 1.0);
    if (!p.end()) {
        if (error)
            *error = QStringLiteral("File PDF tidak dapat ditulis: ") + path;
        return false;
    }
    return true;
}

void printDocument(const Document &d, QPrinter &printer, bool fitToPrinterPage)
{
    if (d.pageCount() == 0)
        return;
    printer.setFullPage(true);
    if (!fitToPrinterPage)
        printer.setPageLayout(pageLayout(d.pages.front()));
    QPainter p;
    if (!p.begin(&printer))
        return;
    double fit = 1.0;
    if (fitToPrinterPage) {
        // the largest page decides the scale, so that all pages print alike
        const QSizeF paper = printer.pageLayout().fullRectPoints().size();
        for (const Page &pg : d.pages) {
            const QSizeF s = pg.sizePt();
            fit = std::min({fit, paper.width() / s.width(), paper.height() / s.height()});
        }
    }
    paintAll(d, printer, p, !fitToPrinterPage, fit);
    p.end();
}

} // namespace reporting
