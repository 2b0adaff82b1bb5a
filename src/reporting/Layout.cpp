#include "reporting/Layout.h"

#include "db/City.h"
#include "reporting/FontFace.h"
#include "reporting/Fonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace reporting {

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;
// Text is measured at the resolution of the PDF output, so that what fits
// here fits there.
constexpr int kMeasureDpi = 1200;
constexpr double kPxPerPt = kMeasureDpi / 72.0;

class Measure {
public:
    explicit Measure(const Document &d)
        : m_image(1, 1, QImage::Format_RGB32), m_regular(d.fontFamily, false), m_bold(d.fontFamily, true),
          m_size(d.fontSize), m_titleSize(d.titleFontSize)
    {
        m_image.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        m_image.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        const unsigned char styles[3] = {0, PageItem::Bold, PageItem::Bold | PageItem::Large};
        for (int i = 0; i < 3; ++i)
            m_metrics.emplace_back(itemFont(d, styles[i], 1.0, kPxPerPt, kMeasureDpi), &m_image);
    }
    // width of a text in points
    double width(const QString &s, unsigned char style) const
    {
        // the font's own advances, as the PDF writer draws them
        const FontFace &face = (style & PageItem::Bold) ? m_bold : m_regular;
        if (face.isValid())
            return face.width(s, (style & PageItem::Large) ? m_titleSize : m_size);
        return metrics(style).horizontalAdvance(s) / kPxPerPt;
    }
    double lineHeight(unsigned char style) const { return metrics(style).lineSpacing() / kPxPerPt; }

    // Breaks a line into lines no wider than `width`: at blanks, and inside
    // a word only when the word alone is too wide (that line ends in
    // kWordBreak, so that the word stays one in the CSV).
    QStringList wrap(const QString &line, double avail, unsigned char style) const
    {
        if (line.isEmpty() || width(line, style) <= avail)
            return {line};
        QStringList out;
        QString current;
        const QStringList words = line.split(QLatin1Char(' '));
        for (const QString &word : words) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (width(candidate, style) <= avail) {
                current = candidate;
                continue;
            }
            if (!current.isEmpty())
                out << current;
            current = word;
            while (current.size() > 1 && width(current, style) > avail) {
                int n = current.size() - 1;
                while (n > 1 && width(current.left(n), style) > avail)
                    --n;
                out << current.left(n) + QChar(kWordBreak);
                current = current.mid(n);
            }
        }
        out << current;
        return out;
    }

private:
    const QFontMetricsF &metrics(unsigned char style) const
    {
        if (style & PageItem::Large)
            return m_metrics[2];
        return m_metrics[(style & PageItem::Bold) ? 1 : 0];
    }
    QImage m_image;
    std::vector<QFontMetricsF> m_metrics;
    FontFace m_regular;
    FontFace m_bold;
    double m_size;
    double m_titleSize;
};

// Values a text is evaluated against: one row of a dataset, the row number
// within its group and the page numbers.
struct Scope {
    const ResultSet *rows = nullptr;
    int row = 0;
    int rowNumber = 0;
    int page = 0;
    int pages = 0;
};

QString evaluate(const Expr &e, const Scope &s, Format f, const QString &grouping)
{
    QString out;
    for (const Expr::Segment &seg : e.segments()) {
        out += seg.literal;
        switch (seg.special) {
        case Expr::Row: out += QString::number(s.rowNumber); break;
        case Expr::Page: out += QString::number(s.page); break;
        case Expr::Pages: out += QString::number(s.pages); break;
        case Expr::City: out += city::name(); break;
        default:
            if (!seg.field.isEmpty()) {
                const QString v = s.rows ? s.rows->value(s.row, seg.field) : QString();
                out += f == Format::Number ? formatNumber(v, grouping) : v;
            }
        }
    }
    return out;
}

class Layouter {
public:
    Layouter(const Template &t, const Datasets &data) : m_t(t), m_data(data)
    {
        m_doc.title = t.title;
        m_doc.fontFamily = t.fontFamily;
        m_doc.fontSize = t.fontSize;
        m_doc.titleFontSize = t.titleFontSize;
        m_measure = std::make_unique<Measure>(m_doc);
        m_doc.lineHeight = m_measure->lineHeight(0);
        m_doc.titleLineHeight = m_measure->lineHeight(PageItem::Large);
        m_lh = m_doc.lineHeight;
        m_main = rowsOf(t.dataset);
    }

    Document run()
    {
        for (const Section &s : m_t.sections)
            section(s);
        footers();
        return std::move(m_doc);
    }

private:
    const ResultSet *rowsOf(const QString &name) const
    {
        auto it = m_data.constFind(name);
        return it == m_data.constEnd() ? &m_empty : &it.value();
    }

    // ------------------------------------------------------------ pages

    void newPage(const Section &s)
    {
        Page p;
        p.sizeMm = QSizeF(s.page.widthMm, s.page.heightMm);
        p.section = s.name;
        p.marginMm = s.page.marginMm;
        m_doc.pages.push_back(std::move(p));
        m_margin = s.page.marginMm * kPtPerMm;
        m_left = m_margin;
        m_width = s.page.widthMm * kPtPerMm - 2 * m_margin;
        m_y = m_margin;
        // the footer line and a gap above it are kept free
        m_bottom = s.page.heightMm * kPtPerMm - m_margin - m_lh - 4;
    }

    Page &page() { return m_doc.pages.back(); }

    // An item being laid out, before it goes to its page.
    struct Box {
        QRectF rect;
        QStringList lines;
        int align = 0;
        unsigned char style = PageItem::Text;
        float fontScale = 1.0f;
    };

    void add(const Box &b) { page().add(b.rect, b.lines, b.align, b.style, b.fontScale); }

    static Box text(QRectF r, QStringList lines, int align, unsigned char style)
    {
        return Box{r, std::move(lines), align, static_cast<unsigned char>(style | PageItem::Text), 1.0f};
    }

    // ------------------------------------------------------------ sections

    void section(const Section &s)
    {
        const ResultSet *rows = rowsOf(s.dataset);
        m_section = &s;
        newPage(s);
        columnsGeometry(s);
        titleBlock(s);
        headerGeometry(s);
        placeHeader();
        if (!s.fixedRows.empty())
            fixedRows(s, rows);
        else
            dataRows(s, rows);
        if (s.signatures)
            signatures();
    }

    void columnsGeometry(const Section &s)
    {
        double sum = 0;
        for (const Column &c : s.columns)
            sum += c.width;
        const double width = s.widthMm > 0 ? std::min(m_width, s.widthMm * kPtPerMm) : m_width;
        m_x.assign(s.columns.size() + 1, m_left);
        for (size_t i = 0; i < s.columns.size(); ++i)
            m_x[i + 1] = m_x[i] + width * s.columns[i].width / sum;
    }

    double colWidth(int first, int last) const { return m_x[last + 1] - m_x[first]; }

    void titleBlock(const Section &s)
    {
        const Scope scope{m_main, 0, 0, 0, 0};
        const double tl = m_doc.titleLineHeight;
        for (const QString &line : s.title) {
            add(text(QRectF(m_left, m_y, m_width, tl), {line}, Qt::AlignHCenter | Qt::AlignVCenter,
                     PageItem::Bold | PageItem::Large));
            m_y += tl;
        }
        if (!s.title.isEmpty())
            m_y += m_lh * 0.6;
        const double lw = m_t.labelWidthMm * kPtPerMm;
        for (const Label &l : m_t.labels) {
            add(text(QRectF(m_left, m_y, lw, m_lh), {l.caption}, Qt::AlignLeft | Qt::AlignVCenter, 0));
            add(text(QRectF(m_left + lw, m_y, m_width - lw, m_lh), {evaluate(l.value, scope, Format::Text, m_t.grouping)},
                     Qt::AlignLeft | Qt::AlignVCenter, 0));
            m_y += m_lh;
        }
        m_y += m_lh * 0.5;
    }

    // The header block is laid out once per table, relative to its top, and
    // placed at the top of every page of the table.
    void headerGeometry(const Section &s)
    {
        const double pad = 2 * m_doc.padY;
        const int depth = s.headerDepth;
        std::vector<double> h(static_cast<size_t>(depth), m_lh + pad);
        auto linesOf = [&](const HeaderCell &c) {
            QStringList out;
            for (const QString &l : c.text.split(QLatin1Char('\n')))
                out += m_measure->wrap(l, colWidth(c.firstColumn, c.lastColumn) - 2 * m_doc.padX, PageItem::Bold);
            return out;
        };
        for (const HeaderCell &c : s.header)
            if (!c.leaf)
                h[static_cast<size_t>(c.level)] = std::max(h[static_cast<size_t>(c.level)], linesOf(c).size() * m_lh + pad);
        for (const HeaderCell &c : s.header) {
            if (!c.leaf)
                continue;
            double avail = 0;
            for (int l = c.level; l < depth; ++l)
                avail += h[static_cast<size_t>(l)];
            const double need = linesOf(c).size() * m_lh + pad;
            if (need > avail)
                h.back() += need - avail;
        }
        std::vector<double> top(static_cast<size_t>(depth) + 1, 0);
        for (int l = 0; l < depth; ++l)
            top[static_cast<size_t>(l) + 1] = top[static_cast<size_t>(l)] + h[static_cast<size_t>(l)];
        m_header.clear();
        for (const HeaderCell &c : s.header) {
            const double y0 = top[static_cast<size_t>(c.level)];
            const double y1 = c.leaf ? top.back() : top[static_cast<size_t>(c.level) + 1];
            m_header.push_back(text(QRectF(m_x[c.firstColumn], y0, colWidth(c.firstColumn, c.lastColumn), y1 - y0),
                                    linesOf(c), Qt::AlignHCenter | Qt::AlignVCenter,
                                    PageItem::Border | PageItem::Bold | PageItem::Shade));
        }
        m_headerHeight = top.back();
        if (s.numbers) {
            for (size_t i = 0; i < s.columns.size(); ++i)
                m_header.push_back(text(QRectF(m_x[i], m_headerHeight, m_x[i + 1] - m_x[i], m_lh + pad),
                                        {s.columns[i].number}, Qt::AlignHCenter | Qt::AlignVCenter, PageItem::Border));
            m_headerHeight += m_lh + pad;
        }
    }

    void placeHeader()
    {
        for (Box b : m_header) {
            b.rect.translate(0, m_y);
            add(b);
        }
        m_y += m_headerHeight;
    }

    // Makes room for a band of the given height: a new page with the header
    // block repeated when the band does not fit below.
    void room(double height)
    {
        if (m_y + height <= m_bottom + 0.01 || m_y <= m_margin + 0.01)
            return;
        newPage(*m_section);
        placeHeader();
    }

    // A band of cells: one item per cell, all as high as the highest.
    struct Cell {
        int first, last;
        QStringList lines;
        int align;
        unsigned char style;
        bool number;      // never wrapped; shrunk to fit instead
    };

    void band(std::vector<Cell> cells, unsigned char extra = 0)
    {
        const double pad = 2 * m_doc.padY;
        std::vector<Box> items;
        double height = m_lh + pad;
        for (Cell &c : cells) {
            const double avail = colWidth(c.first, c.last) - 2 * m_doc.padX;
            const unsigned char style = c.style | extra;
            Box item = text(QRectF(m_x[c.first], 0, colWidth(c.first, c.last), 0), {}, c.align, style | PageItem::Border);
            if (c.number) {
                double widest = 0;
                for (const QString &l : c.lines)
                    widest = std::max(widest, m_measure->width(l, style));
                if (widest > avail && widest > 0)
                    item.fontScale = static_cast<float>(std::max(0.5, avail / widest));
                item.lines = c.lines;
            } else {
                for (const QString &l : c.lines)
                    item.lines += m_measure->wrap(l, avail, style);
            }
            height = std::max(height, item.lines.size() * m_lh * item.fontScale + pad);
            items.push_back(std::move(item));
        }
        room(height);
        for (Box &b : items) {
            b.rect.moveTop(m_y);
            b.rect.setHeight(height);
            add(b);
        }
        m_y += height;
    }

    void dataRows(const Section &s, const ResultSet *rows)
    {
        const int ncol = static_cast<int>(s.columns.size());
        int firstTotal = -1;
        for (int c = 0; c < ncol && firstTotal < 0; ++c)
            if (s.columns[static_cast<size_t>(c)].total)
                firstTotal = c;
        Sums group(s), all(s);
        QString currentGroup;
        int number = 0;
        const int n = rows->recordCount();
        for (int r = 0; r < n; ++r) {
            if (!s.groupBy.isEmpty()) {
                const QString g = rows->value(r, s.groupBy);
                if (r == 0 || g != currentGroup) {
                    if (r > 0 && s.groupTotals)
                        totalRow(s, group, firstTotal);
                    group.clear();
                    currentGroup = g;
                    number = 0;
                    // a group line is never left alone at the foot of a page
                    room(5 * m_lh + 4 * m_doc.padY);
                    band({Cell{0, ncol - 1, {g}, Qt::AlignLeft | Qt::AlignTop, PageItem::Bold, false}});
                }
            }
            const Scope scope{rows, r, ++number, 0, 0};
            std::vector<Cell> cells;
            cells.reserve(static_cast<size_t>(ncol));
            for (int c = 0; c < ncol; ++c) {
                const Column &col = s.columns[static_cast<size_t>(c)];
                Cell cell{c, c, {}, col.align | Qt::AlignTop, 0, false};
                for (size_t l = 0; l < col.lines.size(); ++l) {
                    const Format f = col.formatOf(static_cast<int>(l));
                    cell.lines << evaluate(col.lines[l], scope, f, m_t.grouping);
                    cell.number = cell.number || f == Format::Number;
                }
                cells.push_back(std::move(cell));
            }
            band(std::move(cells));
            group.add(*rows, r);
            all.add(*rows, r);
        }
        if (n > 0 && s.groupTotals)
            totalRow(s, group, firstTotal);
        if (s.summary)
            totalRow(s, all, firstTotal);
    }

    // Sums of the summed columns, line by line.
    class Sums {
    public:
        explicit Sums(const Section &s) : m_s(s) { clear(); }
        void clear()
        {
            m_values.assign(m_s.columns.size(), {});
            for (size_t c = 0; c < m_s.columns.size(); ++c)
                m_values[c].assign(m_s.columns[c].lines.size(), 0.0);
        }
        void add(const ResultSet &rows, int r)
        {
            for (size_t c = 0; c < m_s.columns.size(); ++c) {
                const Column &col = m_s.columns[c];
                if (!col.total)
                    continue;
                for (size_t l = 0; l < col.lines.size(); ++l) {
                    const QString f = col.lines[l].singleField();
                    if (!f.isEmpty())
                        m_values[c][l] += numberOf(rows.value(r, f));
                }
            }
        }
        double value(size_t c, size_t l) const { return m_values[c][l]; }

    private:
        const Section &m_s;
        std::vector<std::vector<double>> m_values;
    };

    void totalRow(const Section &s, const Sums &sums, int firstTotal)
    {
        std::vector<Cell> cells;
        if (firstTotal > 0)
            cells.push_back(Cell{0, firstTotal - 1, {QString()}, Qt::AlignLeft, 0, false});
        for (int c = std::max(firstTotal, 0); c < static_cast<int>(s.columns.size()); ++c) {
            const Column &col = s.columns[static_cast<size_t>(c)];
            Cell cell{c, c, {}, Qt::AlignRight | Qt::AlignTop, 0, true};
            for (size_t l = 0; l < col.lines.size(); ++l) {
                const bool summed = col.total && !col.lines[l].singleField().isEmpty();
                cell.lines << (summed ? formatNumber(QString::number(sums.value(static_cast<size_t>(c), l), 'f', 2),
                                                     m_t.grouping)
                                      : QString());
            }
            cells.push_back(std::move(cell));
        }
        band(std::move(cells), PageItem::Bold | PageItem::Shade);
    }

    void fixedRows(const Section &s, const ResultSet *rows)
    {
        const Scope scope{rows, 0, 0, 0, 0};
        for (const auto &row : s.fixedRows) {
            std::vector<Cell> cells;
            for (size_t c = 0; c < row.size(); ++c) {
                const Column &col = s.columns[c];
                const Format f = col.formatOf(0);
                cells.push_back(Cell{static_cast<int>(c), static_cast<int>(c), {evaluate(row[c], scope, f, m_t.grouping)},
                                     col.align | Qt::AlignTop, 0, f == Format::Number});
            }
            band(std::move(cells));
        }
    }

    // The two signature blocks side by side, kept together on one page.
    void signatures()
    {
        const Scope scope{m_main, 0, 0, 0, 0};
        auto lines = [&](const std::vector<Expr> &exprs) {
            QStringList out;
            for (const Expr &e : exprs)
                out << evaluate(e, scope, Format::Text, m_t.grouping);
            return out;
        };
        const QStringList left = lines(m_t.signatureLeft), right = lines(m_t.signatureRight);
        const double height = std::max(left.size(), right.size()) * m_lh + 2 * m_doc.padY;
        m_y += m_lh;
        if (m_y + height > m_bottom)
            newPage(*m_section);
        // one text object per line, so that each line is its own CSV line
        const double w = m_width * 0.4;
        auto block = [&](const QStringList &lines, double x) {
            for (int i = 0; i < lines.size(); ++i)
                add(text(QRectF(x, m_y + m_doc.padY + i * m_lh, w, m_lh), {lines[i]}, Qt::AlignHCenter | Qt::AlignVCenter, 0));
        };
        block(left, m_left);
        block(right, m_left + m_width - w);
        m_y += height;
    }

    void footers()
    {
        const int pages = m_doc.pageCount();
        for (int p = 0; p < pages; ++p) {
            Page &pg = m_doc.pages[static_cast<size_t>(p)];
            const QSizeF size = pg.sizePt();
            const double margin = pg.marginMm * kPtPerMm;
            const Scope scope{m_main, 0, 0, p + 1, pages};
            const Box b = text(QRectF(margin, size.height() - margin - m_lh, size.width() - 2 * margin, m_lh),
                               {evaluate(m_t.footer, scope, Format::Text, m_t.grouping)}, Qt::AlignRight | Qt::AlignVCenter, 0);
            pg.add(b.rect, b.lines, b.align, b.style, b.fontScale);
        }
    }

    const Template &m_t;
    const Datasets &m_data;
    const ResultSet m_empty;
    const ResultSet *m_main = nullptr;
    Document m_doc;
    std::unique_ptr<Measure> m_measure;
    double m_lh = 8;
    double m_margin = 0, m_left = 0, m_width = 0, m_y = 0, m_bottom = 0;
    std::vector<double> m_x;
    std::vector<Box> m_header;
    double m_headerHeight = 0;
    const Section *m_section = nullptr;
};

} // namespace

Document layout(const Template &t, const Datasets &data)
{
    return Layouter(t, data).run();
}

} // namespace reporting
