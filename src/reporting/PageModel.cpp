/*
 * Page stores every item's lines in one shared string, keeping only offsets and counts per item.
 * Layout fills a page through add. Painting, the CSV export and search read the text back through
 * text, lines or valueOf, and pageTexts gathers a whole page.
 */
#include "reporting/PageModel.h"

namespace reporting {

void Page::add(const QRectF &rect, const QStringList &lines, int align, unsigned char style, float fontScale)
{
    PageItem i;
    i.x = static_cast<float>(rect.x());
    i.y = static_cast<float>(rect.y());
    i.width = static_cast<float>(rect.width());
    i.height = static_cast<float>(rect.height());
    i.textStart = static_cast<quint32>(texts.size());
    for (qsizetype l = 0; l < lines.size(); ++l) {
        QStringView line = lines[l];
        // A trailing kWordBreak only counts as a break when another line follows. For example,
        // ["abc\r", "def"] is stored as "abc\rdef", while a final "abc\r" is stored as "abc" with
        // no parting.
        const bool broken = line.endsWith(QChar(kWordBreak)) && l + 1 < lines.size();
        if (line.endsWith(QChar(kWordBreak)))
            line.chop(1);
        // Any kWordBreak inside a line is dropped, so each stored kWordBreak is a parting made
        // here.
        if (line.contains(QChar(kWordBreak)))
            texts += line.toString().remove(QChar(kWordBreak));
        else
            texts += line;
        if (l + 1 < lines.size())
            texts += broken ? QChar(kWordBreak) : QChar(QLatin1Char('\n'));
    }
    // textLength is the growth of texts during this call, so text() returns exactly this item's
    // partings and lines.
    i.textLength = static_cast<quint32>(texts.size()) - i.textStart;
    i.lineCount = static_cast<quint16>(lines.size());
    i.align = static_cast<quint16>(align);
    i.style = style;
    i.fontScale = fontScale;
    items.push_back(i);
}

QStringList Page::lines(const PageItem &item) const
{
    QStringList out;
    // An item added with no lines gets an empty list, not one empty line.
    if (item.lineCount == 0)
        return out;
    out.reserve(item.lineCount);
    forEachLine(item, [&](QStringView l) { out << l.toString(); });
    return out;
}

QString Page::valueOf(const PageItem &item) const
{
    return textOf(item).remove(QChar(kWordBreak));
}

QStringList Document::pageTexts(int page) const
{
    QStringList out;
    if (page < 0 || page >= pageCount())
        return out;
    const Page &p = pages[static_cast<size_t>(page)];
    for (const PageItem &i : p.items)
        if (i.isText())
            out << p.textOf(i);
    return out;
}

} // namespace reporting
