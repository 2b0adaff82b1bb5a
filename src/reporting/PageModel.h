#pragma once
// The laid-out report: pages of positioned items, in points (1/72 inch) from
// the top left corner of the sheet. Built once by the layout, then painted
// to the preview, the printer or a PDF file, exported to CSV, or inspected
// by tests.
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace reporting {

// The lines of an item's text are parted by a line feed, or by this
// character where a word too wide for its cell was broken inside: the CSV
// and the preview's search join such lines again without a blank.
inline constexpr char16_t kWordBreak = u'\r';

struct PageItem {
    enum Style : unsigned char {
        Text = 1,      // a text object (counts for the CSV export)
        Border = 2,    // framed cell
        Bold = 4,
        Shade = 8,     // light grey background (header and total cells)
        Large = 16,    // title size
    };
    // the item's box; single precision keeps a large report small and is
    // far finer than the page needs
    float x = 0, y = 0, width = 0, height = 0;
    // the item's lines in the page's texts, parted by line feeds (or
    // kWordBreak)
    quint32 textStart = 0;
    quint32 textLength = 0;
    quint16 lineCount = 0;
    quint16 align = 0;          // Qt::Alignment
    unsigned char style = Text;
    float fontScale = 1.0f;     // < 1 when a number was shrunk to fit its cell

    QRectF rect() const { return QRectF(x, y, width, height); }
    bool isText() const { return style & Text; }
};

struct Page {
    QSizeF sizeMm;              // sheet size, portrait or landscape as printed
    QString section;            // name of the table the page belongs to
    double marginMm = 10;
    std::vector<PageItem> items;
    // the texts of all items, one after the other
    QString texts;

    QSizeF sizePt() const { return sizeMm * (72.0 / 25.4); }
    // adds an item with its lines (already wrapped); a line that ends in
    // kWordBreak continues the word in the next, any other carriage return
    // is dropped
    void add(const QRectF &rect, const QStringList &lines, int align, unsigned char style, float fontScale = 1.0f);
    // the item's lines with their partings
    QStringView text(const PageItem &item) const
    {
        return QStringView(texts).mid(item.textStart, item.textLength);
    }
    QString textOf(const PageItem &item) const { return text(item).toString(); }
    QStringList lines(const PageItem &item) const;
    // calls f(QStringView) with each line of the item, in order
    template <class F>
    void forEachLine(const PageItem &item, F f) const
    {
        const QStringView t = text(item);
        qsizetype start = 0;
        for (qsizetype i = 0; i <= t.size(); ++i)
            if (i == t.size() || t[i] == QLatin1Char('\n') || t[i] == QChar(kWordBreak)) {
                f(t.mid(start, i - start));
                start = i + 1;
            }
    }
    // the item's text with every broken word whole again (its other lines
    // still parted by line feeds)
    QString valueOf(const PageItem &item) const;
};

struct Document {
    QString title;
    QString fontFamily;
    double fontSize = 7.0;      // points
    double titleFontSize = 9.0;
    double lineHeight = 8.0;    // points, body text
    double titleLineHeight = 10.0;
    double padX = 2.0;          // inner cell margins, points
    double padY = 1.5;
    std::vector<Page> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // all text of one page, item by item (tests and search)
    QStringList pageTexts(int page) const;
};

} // namespace reporting
