/*
 * Converts laid-out pages into PDF content streams and assembles the whole file. writePdfPages
 * reserves the catalog, page tree and info numbers, creates the two embedded fonts, then writes
 * each page's content stream and page object as soon as it is built. PageWriter keeps the current
 * font and size across the items of one page to skip repeated Tf operators, and content() resets
 * them for each page. Fonts are written only after all pages, so their subsets and width tables
 * cover every glyph used; a missing glyph or unusable font gives Unsupported and the partial file
 * is removed.
 */
#include "reporting/PdfWriter.h"

#include "reporting/FontFace.h"
#include "reporting/PdfFile.h"
#include "reporting/PdfFont.h"

#include <QDateTime>
#include <QFile>
#include <memory>

namespace reporting {

namespace {

using pdf::appendNumber;

constexpr double kLineWidth = 0.5;   // points, frames
// Fill grey as a 0 to 1 component, 235 of 255.
constexpr double kShadeGrey = 235.0 / 255.0;

class PageWriter {
public:
    PageWriter(const Document &d, pdf::EmbeddedFont &regular, pdf::EmbeddedFont &bold)
        : m_doc(d), m_regular(regular), m_bold(bold)
    {
    }

    // The content stream of a page; false when a text has a character the
    // font lacks.
    bool content(const Page &page, QByteArray &out)
    {
        // Each content stream starts from a fresh graphics state, so the cached font and size are
        // cleared; the stroke width is set once and both colours black.
        out.clear();
        m_height = page.sizePt().height();
        m_font = nullptr;
        m_size = -1;
        appendNumber(out, kLineWidth);
        out += " w 0 G 0 g\n";
        m_page = &page;
        for (const PageItem &item : page.items) {
            const QRectF r = item.rect();
            // The shade is filled before the border is stroked so the frame stays on top; the fill
            // colour then goes back to black for the text.
            if (item.style & PageItem::Shade) {
                appendNumber(out, kShadeGrey);
                out += " g ";
                rect(out, r);
                out += " f 0 g\n";
            }
            if (item.style & PageItem::Border) {
                rect(out, r);
                out += " S\n";
            }
            if (item.lineCount > 0 && !text(out, item))
                return false;
        }
        return true;
    }

private:
    // PDF's origin is bottom-left, so y is the page height minus the rect's bottom: on an
    // 842-point page a rect from 100 to 120 below the top starts at y 722.
    void rect(QByteArray &out, const QRectF &r)
    {
        appendNumber(out, r.left());
        out += ' ';
        appendNumber(out, m_height - r.bottom());
        out += ' ';
        appendNumber(out, r.width());
        out += ' ';
        appendNumber(out, r.height());
        out += " re";
    }

    bool text(QByteArray &out, const PageItem &item)
    {
        const bool bold = item.style & PageItem::Bold;
        const bool large = item.style & PageItem::Large;
        pdf::EmbeddedFont &font = bold ? m_bold : m_regular;
        const FontFace &face = font.face();
        // Large items use the title size and line height; both scale with the item's fontScale.
        const double size = (large ? m_doc.titleFontSize : m_doc.fontSize) * item.fontScale;
        const double lh = (large ? m_doc.titleLineHeight : m_doc.lineHeight) * item.fontScale;
        // Ascent and descent are fractions of the size, descent positive; with size 10, ascent
        // 0.9, descent 0.2 and line height 14, the baseline sits (14 - 9 - 2) / 2 + 9 = 10.5 below
        // the line's top.
        const double ascent = face.ascent() * size, descent = face.descent() * size;
        const bool framed = item.style & PageItem::Border;
        const double padX = framed ? m_doc.padX : 0;
        const QRectF rect = item.rect();
        double top = rect.top() + (framed ? m_doc.padY : 0);
        // Vertically centred items put the block of lineCount lines in the middle of the rect,
        // without padY.
        if (item.align & Qt::AlignVCenter)
            top = rect.top() + (rect.height() - lh * item.lineCount) / 2;
        const int h = item.align & Qt::AlignHorizontal_Mask;
        const double left = rect.left() + padX;
        const double width = rect.width() - 2 * padX;
        // baseline of a line centred in its line height
        const double baseline = (lh - ascent - descent) / 2 + ascent;

        // a bold style the system has no bold face for: outlined glyphs, in
        // a graphics state of their own
        const bool fakeBold = bold && !face.isBold();
        // Render mode 2 fills and strokes the glyphs with a line width of a thirtieth of the size;
        // q saves the state so Q brings back the frame line width.
        if (fakeBold) {
            out += "q ";
            appendNumber(out, size / 30);
            out += " w 2 Tr\n";
        }
        out += "BT\n";
        // Tf is written only when the font or size differs from the last one on this page.
        if (&font != m_font || size != m_size) {
            out += font.name();
            out += ' ';
            appendNumber(out, size);
            out += " Tf\n";
            m_font = &font;
            m_size = size;
        }
        bool complete = true;
        // Every line, empty or not, advances by one line height, so blank lines keep their space.
        m_page->forEachLine(item, [&](QStringView line) {
            if (!line.isEmpty()) {
                double x = left;
                // Right-aligned and centred lines are measured with the face at this size; the
                // free width goes wholly to the left, or half to each side.
                if (h & (Qt::AlignRight | Qt::AlignHCenter)) {
                    const double free = width - face.width(line, size);
                    x += (h & Qt::AlignRight) ? free : free / 2;
                }
                // Tm sets an absolute position for each line, so no line depends on the one
                // before.
                out += "1 0 0 1 ";
                appendNumber(out, x);
                out += ' ';
                appendNumber(out, m_height - (top + baseline));
                out += " Tm ";
                // appendText runs before the && so its glyphs are still recorded after an earlier
                // line failed.
                complete = font.appendText(out, line) && complete;
                out += " Tj\n";
            }
            top += lh;
        });
        out += "ET\n";
        if (fakeBold) {
            out += "Q\n";
            m_font = nullptr;   // the font went with the graphics state
        }
        return complete;
    }

    const Document &m_doc;
    pdf::EmbeddedFont &m_regular;
    pdf::EmbeddedFont &m_bold;
    const Page *m_page = nullptr;
    double m_height = 0;
    const pdf::EmbeddedFont *m_font = nullptr;
    double m_size = -1;
};

QByteArray dateString(const QDateTime &t)
{
    // A PDF date string in UTC, marked with Z.
    return QByteArray("(D:") + t.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
}

} // namespace

PdfResult writePdfPages(const Document &d, const QString &path, QString *error)
{
    // Every write failure returns through here with a message naming the path.
    auto failed = [&] {
        if (error)
            *error = QStringLiteral("File PDF tidak dapat ditulis: ") + path;
        return PdfResult::Failed;
    };
    const FontFace regularFace(d.fontFamily, false), boldFace(d.fontFamily, true);
    if (!regularFace.isValid() || !boldFace.isValid())
        return PdfResult::Unsupported;

    pdf::File file(path);
    if (!file.open())
        return failed();
    // Reserved first, these are numbers 1 to 3; each font then reserves its Type0 number, which
    // the shared resource dictionary names before any font is written.
    const int catalog = file.reserve(), pages = file.reserve(), info = file.reserve();
    pdf::EmbeddedFont regular(regularFace, file, 1), bold(boldFace, file, 2);
    QByteArray resources("/Resources << /Font << ");
    resources += regular.name() + ' ' + QByteArray::number(regular.object()) + " 0 R ";
    resources += bold.name() + ' ' + QByteArray::number(bold.object()) + " 0 R >> >>";

    PageWriter writer(d, regular, bold);
    QByteArray kids("[");
    QByteArray content;
    for (const Page &page : d.pages) {
        // On a missing glyph the file is still finished and closed so that it can be deleted.
        if (!writer.content(page, content)) {
            file.finish(catalog, info);
            QFile::remove(path);
            return PdfResult::Unsupported;
        }
        const int pageObject = file.reserve(), contentObject = file.reserve();
        file.stream(contentObject, QByteArray(), content);
        const QSizeF size = page.sizePt();
        QByteArray p("<< /Type /Page /Parent ");
        p += QByteArray::number(pages) + " 0 R /MediaBox [0 0 ";
        appendNumber(p, size.width());
        p += ' ';
        appendNumber(p, size.height());
        p += "] " + resources + " /Contents " + QByteArray::number(contentObject) + " 0 R >>";
        file.object(pageObject, p);
        kids += QByteArray::number(pageObject) + " 0 R ";
        // Checked after every page so a write failure stops the work early.
        if (file.failed())
            return failed();
    }
    kids += ']';
    if (!regular.write() || !bold.write()) {
        file.finish(catalog, info);
        QFile::remove(path);
        return PdfResult::Unsupported;
    }
    // Page tree, catalog and info fill the numbers reserved at the start; their place in the file
    // doesn't matter since the xref table holds each offset.
    file.object(pages, "<< /Type /Pages /Kids " + kids + " /Count " + QByteArray::number(d.pageCount()) + " >>");
    file.object(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pages) + " 0 R >>");
    file.object(info, "<< /Title " + pdf::textString(d.title) + " /Creator (TPP) /Producer (TPP) /CreationDate "
                          + dateString(QDateTime::currentDateTime()) + " >>");
    if (!file.finish(catalog, info))
        return failed();
    return PdfResult::Written;
}

} // namespace reporting
