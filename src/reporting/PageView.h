#pragma once
// The pages of a report one below the other, painted straight from the
// page model (only the pages in view are painted).
#include "reporting/PageModel.h"

#include <QAbstractScrollArea>
#include <vector>

namespace reporting {

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Fit { None, Width, Page };

    explicit PageView(const Document &doc, QWidget *parent = nullptr);

    // zoom 1.0 = the paper's real size on the screen
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    void setFit(Fit fit);
    int currentPage() const { return m_current; }
    void showPage(int page);
    // marks one item of a page (search hit) and brings it into view; -1 clears
    void highlight(int page, int item);

signals:
    void currentPageChanged(int page);
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerPoint() const;
    void relayout();
    void updateCurrent();
    QPointF pageOrigin(int page) const;

    const Document &m_doc;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Width;
    std::vector<double> m_top;    // top of each page, device pixels
    double m_contentWidth = 0;
    int m_current = 0;
    int m_hitPage = -1;
    int m_hitItem = -1;
};

} // namespace reporting
