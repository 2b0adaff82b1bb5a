/*
 * PageView stacks the document's pages vertically and paints them straight from the page model.
 * relayout turns the zoom or fit mode into a pixel top for each page and the scroll ranges.
 * pageOrigin turns those tops and the scroll bar values into viewport coordinates. updateCurrent
 * follows scrolling to report which page is current. Each zoom, fit or size change runs relayout
 * first and then scrolls back to the page that was current before.
 */
#include "reporting/PageView.h"

#include "reporting/Render.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace reporting {

namespace {
constexpr int kGap = 12;
}

PageView::PageView(const Document &doc, QWidget *parent) : QAbstractScrollArea(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("pageView"));
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
    relayout();
}

double PageView::pixelsPerPoint() const { return m_zoom * logicalDpiX() / 72.0; }

void PageView::setZoom(double zoom)
{
    m_fit = Fit::None;
    // The page is saved first, because relayout can clamp the scroll bar and so move m_current.
    const int page = m_current;
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    relayout();
    showPage(page);
    emit zoomChanged(m_zoom);
}

void PageView::setFit(Fit fit)
{
    m_fit = fit;
    const int page = m_current;
    relayout();
    showPage(page);
    emit zoomChanged(m_zoom);
}

void PageView::relayout()
{
    double maxW = 1, maxH = 1;
    for (const Page &p : m_doc.pages) {
        maxW = std::max(maxW, p.sizePt().width());
        maxH = std::max(maxH, p.sizePt().height());
    }
    const double dpiScale = logicalDpiX() / 72.0;
    const QSize vp = viewport()->size();
    if (m_fit == Fit::Width)
        m_zoom = std::max(0.1, (vp.width() - 2.0 * kGap) / (maxW * dpiScale));
    else if (m_fit == Fit::Page)
        m_zoom = std::max(0.1, std::min((vp.width() - 2.0 * kGap) / (maxW * dpiScale),
                                        (vp.height() - 2.0 * kGap) / (maxH * dpiScale)));
    const double ppp = pixelsPerPoint();
    m_top.assign(m_doc.pages.size(), 0);
    double y = kGap;
    // Each page's top is the bottom of the one above plus kGap. The last value of y is the total
    // content height.
    for (size_t i = 0; i < m_doc.pages.size(); ++i) {
        m_top[i] = y;
        y += m_doc.pages[i].sizePt().height() * ppp + kGap;
    }
    m_contentWidth = maxW * ppp + 2 * kGap;
    verticalScrollBar()->setPageStep(vp.height());
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(y) - vp.height()));
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(m_contentWidth) - vp.width()));
    viewport()->update();
}

QPointF PageView::pageOrigin(int page) const
{
    const double ppp = pixelsPerPoint();
    const double w = m_doc.pages[static_cast<size_t>(page)].sizePt().width() * ppp;
    // A page is centred in whichever is wider, the content or the viewport, and never starts
    // closer than kGap to the left edge.
    const double x = std::max(static_cast<double>(kGap), (std::max(m_contentWidth, double(viewport()->width())) - w) / 2);
    return QPointF(x - horizontalScrollBar()->value(), m_top[static_cast<size_t>(page)] - verticalScrollBar()->value());
}

void PageView::showPage(int page)
{
    if (page < 0 || page >= m_doc.pageCount())
        return;
    // The page's top gap is left visible above the sheet.
    verticalScrollBar()->setValue(static_cast<int>(m_top[static_cast<size_t>(page)]) - kGap);
    updateCurrent();
    viewport()->update();
}

void PageView::highlight(int page, int item)
{
    m_hitPage = page;
    m_hitItem = item;
    if (page >= 0 && page < m_doc.pageCount() && item >= 0) {
        const QRectF r = m_doc.pages[static_cast<size_t>(page)].items[static_cast<size_t>(item)].rect();
        const double ppp = pixelsPerPoint();
        const int y = static_cast<int>(m_top[static_cast<size_t>(page)] + r.top() * ppp);
        // Scrolling happens only when the item's top is above the view or within 40 px of its
        // bottom. The item is then placed a third of the way down.
        if (y < verticalScrollBar()->value() || y > verticalScrollBar()->value() + viewport()->height() - 40)
            verticalScrollBar()->setValue(y - viewport()->height() / 3);
    }
    viewport()->update();
}

void PageView::updateCurrent()
{
    // The current page is the last one whose top is at or above a point one third down the
    // viewport.
    const double probe = verticalScrollBar()->value() + viewport()->height() / 3.0;
    int page = 0;
    for (size_t i = 0; i < m_top.size(); ++i)
        if (m_top[i] <= probe)
            page = static_cast<int>(i);
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(m_current);
    }
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(128, 128, 128));
    const double ppp = pixelsPerPoint();
    const int h = viewport()->height();
    for (int i = 0; i < m_doc.pageCount(); ++i) {
        const QPointF o = pageOrigin(i);
        const QSizeF size = m_doc.pages[static_cast<size_t>(i)].sizePt() * ppp;
        // Pages are in ascending order, so the loop skips those above the view and stops at the
        // first one below it.
        if (o.y() + size.height() < 0)
            continue;
        if (o.y() > h)
            break;
        const QRectF sheet(o, size);
        // The shadow is filled first, offset 3 px, so the white sheet covers all of it except its
        // right and bottom edges.
        p.fillRect(sheet.translated(3, 3), QColor(60, 60, 60));
        p.fillRect(sheet, Qt::white);
        paintPage(p, m_doc, i, ppp, o);
        if (i == m_hitPage && m_hitItem >= 0) {
            const QRectF r = m_doc.pages[static_cast<size_t>(i)].items[static_cast<size_t>(m_hitItem)].rect();
            p.fillRect(QRectF(o.x() + r.x() * ppp, o.y() + r.y() * ppp, r.width() * ppp, r.height() * ppp),
                       QColor(255, 220, 0, 110));
        }
    }
}

void PageView::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    const int page = m_current;
    relayout();
    // Only a fit mode changes the zoom on a resize, so only then is the page re-shown and the zoom
    // reported.
    if (m_fit != Fit::None) {
        showPage(page);
        emit zoomChanged(m_zoom);
    }
}

void PageView::scrollContentsBy(int, int)
{
    updateCurrent();
    viewport()->update();
}

} // namespace reporting
