// The worksheet of an xlsx file read by a scanner of its own: a worksheet of
// 20 000 rows is 15 MB and more of XML, and a general XML parser spends most
// of the reading on names and attributes the import never needs. The scanner
// knows the few elements of the cell table (row, c, v, f, is, t) and gives
// up, leaving the file to the full reader, at anything else it meets: a
// prefixed or unknown element in a cell, CDATA, comments, error or ISO-date
// cells, a value that does not read.
#include "spreadsheet/OrcusSheet.h"

#include "spreadsheet/SheetBuilder.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QHash>
#include <QXmlStreamReader>

#include <charconv>
#include <cstring>
#include <string>

namespace sheet {
namespace {

// Thrown where the scanner leaves the file to the full reader.
struct GiveUp {};

class Scanner {
public:
    explicit Scanner(std::string_view xml) : p(xml.data()), end(xml.data() + xml.size()) {}

    const char *p;
    const char *end;

    // The next '<'; false at the end.
    bool nextTag()
    {
        const void *q = std::memchr(p, '<', static_cast<size_t>(end - p));
        if (!q)
            return false;
        p = static_cast<const char *>(q) + 1;
        return true;
    }
    // The tag's name (after '<', '/' included for an end tag).
    std::string_view name()
    {
        const char *s = p;
        while (p < end && *p != ' ' && *p != '>' && *p != '/' && *p != '\t' && *p != '\r' && *p != '\n')
            ++p;
        if (p == s && p < end && *p == '/') {   // end tag
            ++p;
            while (p < end && *p != '>' && *p != ' ')
                ++p;
        }
        return {s, static_cast<size_t>(p - s)};
    }
    // The attributes up to the tag's end: calls f(name, value) for each;
    // returns true when the element closes itself ("/>").
    template <typename F>
    bool attributes(F f)
    {
        for (;;) {
            while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
                ++p;
            if (p >= end)
                throw GiveUp();
            if (*p == '>') {
                ++p;
                return false;
            }
            if (*p == '/') {
                if (p + 1 >= end || p[1] != '>')
                    throw GiveUp();
                p += 2;
                return true;
            }
            const char *n = p;
            while (p < end && *p != '=' && *p != ' ')
                ++p;
            const std::string_view an(n, static_cast<size_t>(p - n));
            while (p < end && *p == ' ')
                ++p;
            if (p >= end || *p != '=')
                throw GiveUp();
            ++p;
            while (p < end && *p == ' ')
                ++p;
            if (p >= end || (*p != '"' && *p != '\''))
                throw GiveUp();
            const char q = *p++;
            const char *v = p;
            while (p < end && *p != q)
                ++p;
            if (p >= end)
                throw GiveUp();
            f(an, std::string_view(v, static_cast<size_t>(p - v)));
            ++p;
        }
    }
    // The text up to the next '<' (the element's content, still escaped).
    std::string_view text()
    {
        const char *s = p;
        const void *q = std::memchr(p, '<', static_cast<size_t>(end - p));
        p = q ? static_cast<const char *>(q) : end;
        return {s, static_cast<size_t>(p - s)};
    }
    // Skips to just after the end tag "</name>".
    void skipTo(std::string_view endTag)
    {
        const std::string_view rest(p, static_cast<size_t>(end - p));
        const size_t at = rest.find(endTag);
        if (at == std::string_view::npos)
            throw GiveUp();
        p += at + endTag.size();
    }
};

void appendUtf8(std::string &out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// XML text with its five named entities and character references resolved.
void unescape(std::string_view s, std::string &out)
{
    size_t i = 0;
    while (i < s.size()) {
        const size_t amp = s.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(s.substr(i));
            return;
        }
        out.append(s.substr(i, amp - i));
        const size_t semi = s.find(';', amp);
        if (semi == std::string_view::npos)
            throw GiveUp();
        const std::string_view e = s.substr(amp + 1, semi - amp - 1);
        if (e == "amp")
            out += '&';
        else if (e == "lt")
            out += '<';
        else if (e == "gt")
            out += '>';
        else if (e == "quot")
            out += '"';
        else if (e == "apos")
            out += '\'';
        else if (e.size() > 1 && e[0] == '#') {
            uint32_t cp = 0;
            const bool hex = e[1] == 'x' || e[1] == 'X';
            const std::string_view digits = e.substr(hex ? 2 : 1);
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
            if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || cp > 0x10FFFF)
                throw GiveUp();
            appendUtf8(out, cp);
        } else {
            throw GiveUp();
        }
        i = semi + 1;
    }
}

QString textOf(std::string_view s, std::string &buffer)
{
    if (s.find('&') == std::string_view::npos)
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    buffer.clear();
    unescape(s, buffer);
    return QString::fromStdString(buffer);
}

// The texts of <t> elements up to the end tag endTag (a shared string's
// <si> or a cell's <is>), phonetic runs (<rPh>) left out; the scanner stands
// after the start tag.
QString runText(Scanner &x, std::string_view endTag)
{
    const std::string_view endName = endTag.substr(1, endTag.size() - 2);   // "/si"
    std::string joined;
    while (x.nextTag()) {
        const std::string_view n = x.name();
        if (n == "t") {
            if (!x.attributes([](std::string_view, std::string_view) {}))   // not <t/>
                unescape(x.text(), joined);
        } else if (n == "rPh") {
            x.skipTo("</rPh>");
        } else if (n == endName) {
            x.skipTo(">");
            return QString::fromStdString(joined);
        } else if (n.empty() || n[0] == '!' || n[0] == '?' || n == "/") {
            throw GiveUp();
        } else {
            // runs, their properties (<r>, <rPr>, <b/>, <sz val=".."/>, ...) and end tags
            x.skipTo(">");
        }
    }
    throw GiveUp();
}

std::vector<QString> sharedStrings(std::string_view xml)
{
    std::vector<QString> out;
    if (xml.empty())
        return out;
    Scanner x(xml);
    while (x.nextTag()) {
        const std::string_view n = x.name();
        if (n == "si") {
            if (x.attributes([](std::string_view, std::string_view) {}))
                out.emplace_back();
            else
                out.push_back(runText(x, "</si>"));
        } else if (n == "sst" || n == "/sst" || (!n.empty() && n[0] == '?')) {
            x.skipTo(">");
        } else {
            throw GiveUp();
        }
    }
    return out;
}

// The number formats of the cell formats (the cellXfs list) and the codes of
// the workbook's own number formats.
struct Formats {
    QHash<size_t, QString> codes;
    std::vector<size_t> xfNumFmt;
};

Formats formats(const QByteArray &xml)
{
    Formats f;
    QXmlStreamReader r(xml);
    bool inXfs = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == QLatin1String("numFmt"))
                f.codes.insert(r.attributes().value(QLatin1String("numFmtId")).toULongLong(),
                               r.attributes().value(QLatin1String("formatCode")).toString());
            else if (r.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (inXfs && r.name() == QLatin1String("xf"))
                f.xfNumFmt.push_back(r.attributes().value(QLatin1String("numFmtId")).toULongLong());
        } else if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("cellXfs")) {
            inXfs = false;
        }
    }
    if (r.hasError())
        throw GiveUp();
    return f;
}

// "B7" -> row 6, column 1.
bool cellAddress(std::string_view a, int &row, int &col)
{
    size_t i = 0;
    int c = 0, rr = 0;
    while (i < a.size() && a[i] >= 'A' && a[i] <= 'Z' && c < 20000)
        c = c * 26 + (a[i++] - 'A' + 1);
    while (i < a.size() && a[i] >= '0' && a[i] <= '9' && rr < 2000000)
        rr = rr * 10 + (a[i++] - '0');
    if (i != a.size() || c == 0 || rr == 0)
        return false;
    row = rr - 1;
    col = c - 1;
    return true;
}

template <typename T>
bool number(std::string_view s, T &v)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// sharedCount and formatCount: the entries of the shared strings and of the
// cell formats read; a cell referring beyond them (parts kept under other
// names) is left to the library rather than read empty or undated.
void scanCells(std::string_view xml, SheetBuilder &b, size_t sharedCount, size_t formatCount)
{
    if (xml.find("<![CDATA[") != std::string_view::npos || xml.find("<!--") != std::string_view::npos)
        throw GiveUp();
    const size_t root = xml.find("<worksheet");
    const size_t data = xml.find("<sheetData");
    if (root == std::string_view::npos || data == std::string_view::npos)
        throw GiveUp();
    Scanner x(xml.substr(data + 1));
    x.name();
    if (x.attributes([](std::string_view, std::string_view) {}))
        return;   // <sheetData/>: no cells
    std::string buffer;
    int row = -1, col = -1;
    while (x.nextTag()) {
        const std::string_view n = x.name();
        if (n == "c") {
            std::string_view r, s, t;
            const bool closed = x.attributes([&](std::string_view an, std::string_view av) {
                if (an == "r")
                    r = av;
                else if (an == "s")
                    s = av;
                else if (an == "t")
                    t = av;
            });
            if (r.empty()) {
                ++col;
            } else {
                int rr = 0;
                if (!cellAddress(r, rr, col))
                    throw GiveUp();
                row = rr;
            }
            if (row < 0)
                throw GiveUp();
            unsigned xf = 0;
            if (!s.empty() && (!number(s, xf) || (xf > 0 && xf >= formatCount)))
                throw GiveUp();
            if (closed)
                continue;   // a formatted cell without a value
            std::string_view v;
            bool hasV = false;
            QString inlineText;
            bool hasInline = false;
            for (;;) {
                if (!x.nextTag())
                    throw GiveUp();
                const std::string_view cn = x.name();
                if (cn == "v") {
                    if (x.attributes([](std::string_view, std::string_view) {}))
                        continue;
                    v = x.text();
                    hasV = true;
                    x.skipTo("</v>");
                } else if (cn == "f") {
                    if (!x.attributes([](std::string_view, std::string_view) {}))
                        x.skipTo("</f>");
                } else if (cn == "is") {
                    if (!x.attributes([](std::string_view, std::string_view) {})) {
                        inlineText = runText(x, "</is>");
                        hasInline = true;
                    }
                } else if (cn == "/c") {
                    x.skipTo(">");
                    break;
                } else {
                    throw GiveUp();
                }
            }
            if (t.empty() || t == "n") {
                if (!hasV) {
                    b.clear(row, col);
                    continue;
                }
                double d = 0;
                if (!number(v, d))
                    throw GiveUp();
                b.setNumber(row, col, d);
                if (xf)
                    b.setFormat(row, col, xf);
            } else if (t == "s") {
                uint32_t i = 0;
                if (!hasV || !number(v, i) || i >= sharedCount)
                    throw GiveUp();
                b.setShared(row, col, i);
            } else if (t == "str") {
                if (hasV)
                    b.setText(row, col, textOf(v, buffer), CellKind::Text);
                else
                    b.clear(row, col);
            } else if (t == "inlineStr") {
                if (hasInline)
                    b.setText(row, col, inlineText, CellKind::Text);
            } else if (t == "b") {
                if (v == "1" || v == "0")
                    b.setText(row, col, v == "1" ? QStringLiteral("True") : QStringLiteral("False"), CellKind::Bool);
                else
                    throw GiveUp();
            } else {
                throw GiveUp();   // errors, ISO dates
            }
        } else if (n == "row") {
            std::string_view r;
            x.attributes([&](std::string_view an, std::string_view av) {
                if (an == "r")
                    r = av;
            });
            int rr = 0;
            if (r.empty())
                ++row;
            else if (number(r, rr) && rr > 0)
                row = rr - 1;
            else
                throw GiveUp();
            col = -1;
        } else if (n == "/row") {
            x.skipTo(">");
        } else if (n == "/sheetData") {
            return;
        } else {
            throw GiveUp();
        }
    }
    throw GiveUp();
}

} // namespace

bool scanXlsx(std::string_view bytes, const ReadOptions &options, SheetData &out)
{
    try {
        orcus::zip_archive_stream_blob blob(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        orcus::zip_archive zip(&blob);
        zip.load();
        const QByteArray path = firstSheetPath(zip);
        if (path.isEmpty())
            return false;
        const QByteArray workbook = zipEntry(zip, "xl/workbook.xml");
        const bool from1904 = workbook.contains("date1904=\"1\"") || workbook.contains("date1904=\"true\"");
        const QByteArray strings = zipEntry(zip, "xl/sharedStrings.xml");
        const std::vector<QString> shared = sharedStrings(std::string_view(strings.constData(), static_cast<size_t>(strings.size())));
        const Formats f = formats(zipEntry(zip, "xl/styles.xml"));
        const QByteArray xml = zipEntry(zip, path.constData());
        if (xml.isEmpty())
            return false;
        SheetBuilder b(options.maxColumns > 0 ? options.maxColumns + 256 : 1024, options.rowsRead);
        b.setSharedStrings(&shared);
        scanCells(std::string_view(xml.constData(), static_cast<size_t>(xml.size())), b, shared.size(), f.xfNumFmt.size());
        out = b.finish(
            options.maxColumns, [&](unsigned xf) { return xfIsDate(f.codes, f.xfNumFmt, xf); }, from1904 ? 1904 : 1899,
            from1904 ? 1 : 12, from1904 ? 1 : 30);
        return true;
    } catch (const GiveUp &) {
        return false;
    } catch (const std::exception &) {
        return false;   // the full reader names what is wrong with the file
    }
}

} // namespace sheet
