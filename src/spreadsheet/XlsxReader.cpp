// xlsx and xlsm workbooks. The package is followed the way a spreadsheet
// program follows it: the package relationships name the workbook (whatever
// content type declares it, and wherever it lies), the workbook's
// relationships name its first worksheet, its shared strings and its cell
// formats. A macro-enabled workbook is read the same way; its macros are
// never looked at.
//
// The worksheet itself (a worksheet of 20 000 rows is 15 MB and more of XML)
// is read by a scanner of its own that knows the cell table (row, c, v, f,
// is, t) and passes over everything else, instead of a general XML parser
// that would spend most of the reading on names and attributes the import
// never needs. Every cell it meets is read or refused: a value that does not
// read, a shared string or cell format that does not exist, or XML that ends
// early refuses the file with the cell named.
#include "spreadsheet/Readers.h"
#include "spreadsheet/SheetBuilder.h"
#include "spreadsheet/Zip.h"

#include <QDate>
#include <QUrl>
#include <QXmlStreamReader>

#include <charconv>
#include <cstring>
#include <string>

namespace sheet {
namespace {

// Thrown with a detail for the damaged-file message.
struct Broken {
    QString detail;
};

// ---------------------------------------------------------------------------
// The package

struct Relationship {
    QString id, type, target;
};

QString partDir(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship's target as a part name, resolved against its source part.
QString resolve(const QString &source, const QString &target)
{
    const QString t = QUrl::fromPercentEncoding(target.toUtf8());
    const QString joined = t.startsWith(QLatin1Char('/')) ? t.mid(1) : partDir(source) + t;
    QStringList out;
    for (const QString &seg : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (seg == QLatin1String(".."))
            out.removeLast();
        else if (seg != QLatin1String("."))
            out << seg;
    }
    return out.join(QLatin1Char('/'));
}

QString relsOf(const QString &part) { return partDir(part) + QStringLiteral("_rels/") + part.mid(part.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral(".rels"); }

std::vector<Relationship> relationships(const ZipArchive &zip, const QString &part)
{
    std::vector<Relationship> out;
    const QByteArray xml = zip.read(relsOf(part));
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes a = r.attributes();
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            out.push_back({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                           resolve(part, a.value(QLatin1String("Target")).toString())});
        }
    }
    if (r.hasError())
        throw Broken{QStringLiteral("daftar hubungan %1 rusak: %2").arg(relsOf(part), r.errorString())};
    return out;
}

// The relationship types of the transitional and the strict schemas differ
// in their base, not in their last part.
bool hasType(const Relationship &r, const char *last) { return r.type.endsWith(QLatin1Char('/') + QLatin1String(last)); }

// ---------------------------------------------------------------------------
// The XML of the worksheet and the shared strings

// A tag of the markup: its local name (prefix dropped), whether it is an end
// tag or closes itself, and its attributes still unread.
struct Tag {
    std::string_view name;
    const char *attrs = nullptr;
    const char *attrsEnd = nullptr;
    bool end = false;
    bool empty = false;
};

class Scanner {
public:
    explicit Scanner(std::string_view xml) : p(xml.data()), end(xml.data() + xml.size()) {}

    // The next tag; comments, processing instructions and character data
    // between tags are passed over. False at the end of the text.
    bool next(Tag &t)
    {
        for (;;) {
            const void *q = std::memchr(p, '<', static_cast<size_t>(end - p));
            if (!q) {
                p = end;
                return false;
            }
            p = static_cast<const char *>(q) + 1;
            if (p < end && (*p == '!' || *p == '?')) {
                skipSpecial();
                continue;
            }
            t.end = p < end && *p == '/';
            if (t.end)
                ++p;
            const char *s = p;
            while (p < end && !isSpace(*p) && *p != '>' && *p != '/')
                ++p;
            t.name = localName(std::string_view(s, static_cast<size_t>(p - s)));
            t.attrs = p;
            // to the end of the tag; a '>' may stand inside an attribute value
            char quote = 0;
            while (p < end && (quote || *p != '>')) {
                if (quote) {
                    if (*p == quote)
                        quote = 0;
                } else if (*p == '"' || *p == '\'') {
                    quote = *p;
                }
                ++p;
            }
            if (p >= end)
                throw Broken{QStringLiteral("XML berakhir di tengah tag")};
            t.empty = !t.end && p > t.attrs && p[-1] == '/';
            t.attrsEnd = t.empty ? p - 1 : p;
            ++p;
            return true;
        }
    }

    // Calls f(name, value) for each attribute without a prefix.
    template <typename F>
    static void attributes(const Tag &t, F f)
    {
        const char *a = t.attrs;
        while (a < t.attrsEnd) {
            while (a < t.attrsEnd && isSpace(*a))
                ++a;
            const char *n = a;
            while (a < t.attrsEnd && *a != '=' && !isSpace(*a))
                ++a;
            const std::string_view name(n, static_cast<size_t>(a - n));
            while (a < t.attrsEnd && (isSpace(*a) || *a == '='))
                ++a;
            if (a >= t.attrsEnd)
                return;
            const char q = *a++;
            const char *v = a;
            while (a < t.attrsEnd && *a != q)
                ++a;
            if (name.find(':') == std::string_view::npos)
                f(name, std::string_view(v, static_cast<size_t>(a - v)));
            ++a;
        }
    }

    // The character data of the element just started, up to its end tag
    // (consumed), with entities and line ends resolved. A view into the XML
    // where nothing needed resolving, else into `buffer`.
    std::string_view content(std::string &buffer)
    {
        const char *s = p;
        const void *q = std::memchr(p, '<', static_cast<size_t>(end - p));
        if (!q)
            throw Broken{QStringLiteral("XML berakhir di tengah isi sel")};
        const char *lt = static_cast<const char *>(q);
        const std::string_view raw(s, static_cast<size_t>(lt - s));
        if (lt + 1 < end && lt[1] == '/' && raw.find('&') == std::string_view::npos
            && raw.find('\r') == std::string_view::npos) {
            p = lt;
            skipEndTag();
            return raw;
        }
        buffer.clear();
        for (;;) {
            const void *qq = std::memchr(p, '<', static_cast<size_t>(end - p));
            if (!qq)
                throw Broken{QStringLiteral("XML berakhir di tengah isi sel")};
            const char *at = static_cast<const char *>(qq);
            unescape(std::string_view(p, static_cast<size_t>(at - p)), buffer);
            p = at;
            if (p + 1 < end && p[1] == '/') {
                skipEndTag();
                return buffer;
            }
            if (end - p >= 9 && std::memcmp(p, "<![CDATA[", 9) == 0) {
                const std::string_view rest(p + 9, static_cast<size_t>(end - p - 9));
                const size_t close = rest.find("]]>");
                if (close == std::string_view::npos)
                    throw Broken{QStringLiteral("CDATA tidak ditutup")};
                appendLines(rest.substr(0, close), buffer);
                p += 9 + close + 3;
                continue;
            }
            if (p + 1 < end && (p[1] == '!' || p[1] == '?')) {
                ++p;
                skipSpecial();
                continue;
            }
            // an element inside a value: passed over with its contents
            Tag t;
            next(t);
            if (!t.empty)
                skipElement(t.name);
        }
    }

    // Passes over the rest of an element whose start tag was just read.
    void skipElement(std::string_view name)
    {
        int depth = 1;
        Tag t;
        while (depth > 0) {
            if (!next(t))
                throw Broken{QStringLiteral("elemen <%1> tidak ditutup").arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())))};
            if (t.end)
                --depth;
            else if (!t.empty)
                ++depth;
        }
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

private:
    static std::string_view localName(std::string_view n)
    {
        const size_t colon = n.find(':');
        return colon == std::string_view::npos ? n : n.substr(colon + 1);
    }
    void skipEndTag()
    {
        const void *q = std::memchr(p, '>', static_cast<size_t>(end - p));
        if (!q)
            throw Broken{QStringLiteral("XML berakhir di tengah tag")};
        p = static_cast<const char *>(q) + 1;
    }
    // after "<!" or "<?": a comment, CDATA outside a value, a declaration
    void skipSpecial()
    {
        const std::string_view rest(p, static_cast<size_t>(end - p));
        size_t close;
        if (rest.substr(0, 3) == "!--")
            close = rest.find("-->"), close = close == std::string_view::npos ? close : close + 3;
        else if (rest.substr(0, 8) == "![CDATA[")
            close = rest.find("]]>"), close = close == std::string_view::npos ? close : close + 3;
        else if (rest.substr(0, 1) == "?")
            close = rest.find("?>"), close = close == std::string_view::npos ? close : close + 2;
        else if (rest.substr(0, 8) == "!DOCTYPE") {
            close = rest.find('>');
            if (rest.substr(0, close).find('[') != std::string_view::npos)
                throw Broken{QStringLiteral("XML dengan definisi entitas sendiri (DOCTYPE) tidak dibaca")};
            close = close == std::string_view::npos ? close : close + 1;
        } else
            throw Broken{QStringLiteral("tanda XML tidak dikenal")};
        if (close == std::string_view::npos)
            throw Broken{QStringLiteral("XML berakhir di tengah komentar atau deklarasi")};
        p += close;
    }

public:
    // XML line ends: CR LF and a lone CR read as LF.
    static void appendLines(std::string_view s, std::string &out)
    {
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r') {
                out += '\n';
                if (i + 1 < s.size() && s[i + 1] == '\n')
                    ++i;
            } else {
                out += s[i];
            }
        }
    }
    static void appendUtf8(std::string &out, uint32_t cp)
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
    // Character data with the five named entities and character references
    // resolved.
    static void unescape(std::string_view s, std::string &out)
    {
        size_t i = 0;
        while (i < s.size()) {
            const size_t amp = s.find('&', i);
            if (amp == std::string_view::npos) {
                appendLines(s.substr(i), out);
                return;
            }
            appendLines(s.substr(i, amp - i), out);
            const size_t semi = s.find(';', amp);
            if (semi == std::string_view::npos)
                throw Broken{QStringLiteral("entitas XML tidak ditutup")};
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
                    throw Broken{QStringLiteral("rujukan karakter XML tidak sah")};
                appendUtf8(out, cp);
            } else {
                throw Broken{QStringLiteral("entitas XML tidak dikenal: &%1;").arg(QString::fromUtf8(e.data(), static_cast<qsizetype>(e.size())))};
            }
            i = semi + 1;
        }
    }

private:
    const char *p;
    const char *end;
};

// Excel writes characters that XML cannot carry as "_xHHHH_" (a carriage
// return as "_x000D_"), and a text that itself looks like that with its
// underscore escaped ("_x005F_x000D_").
QString excelText(std::string_view utf8)
{
    QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    qsizetype at = s.indexOf(QLatin1String("_x"));
    if (at < 0)
        return s;
    QString out;
    out.reserve(s.size());
    qsizetype from = 0;
    for (; at >= 0; at = s.indexOf(QLatin1String("_x"), at)) {
        bool ok = false;
        const ushort code = at + 7 <= s.size() && s[at + 6] == QLatin1Char('_') ? s.mid(at + 2, 4).toUShort(&ok, 16) : 0;
        if (!ok) {
            ++at;
            continue;
        }
        out += QStringView(s).mid(from, at - from);
        out += QChar(code);
        at += 7;
        from = at;
    }
    out += QStringView(s).mid(from);
    return out;
}

// The texts of the <t> elements of a shared string (<si>) or an inline
// string (<is>), runs joined, phonetic guides (<rPh>) and run properties
// left out; the scanner stands after the start tag.
QString runText(Scanner &x, std::string_view endName)
{
    std::string joined, buffer;
    Tag t;
    while (x.next(t)) {
        if (t.end) {
            if (t.name == endName)
                return excelText(joined);
            continue;
        }
        if (t.empty)
            continue;
        if (t.name == "t")
            joined += x.content(buffer);
        else if (t.name == "rPh" || t.name == "rPr" || t.name == "phoneticPr" || t.name == "extLst")
            x.skipElement(t.name);
        // <r> and anything else: its <t> inside is read
    }
    throw Broken{QStringLiteral("teks sel tidak ditutup")};
}

std::vector<QString> sharedStrings(const QByteArray &xml)
{
    std::vector<QString> out;
    Scanner x(std::string_view(xml.constData(), static_cast<size_t>(xml.size())));
    Tag t;
    while (x.next(t)) {
        if (t.end || t.name != "si")
            continue;
        out.push_back(t.empty ? QString() : runText(x, "si"));
    }
    return out;
}

// What each cell format (the cellXfs list) makes of a number.
std::vector<NumberStyle> cellFormats(const QByteArray &xml)
{
    QHash<qulonglong, QString> codes;
    std::vector<qulonglong> xfFormat;
    QXmlStreamReader r(xml);
    bool inXfs = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == QLatin1String("numFmt"))
                codes.insert(r.attributes().value(QLatin1String("numFmtId")).toULongLong(),
                             r.attributes().value(QLatin1String("formatCode")).toString());
            else if (r.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (inXfs && r.name() == QLatin1String("xf"))
                xfFormat.push_back(r.attributes().value(QLatin1String("numFmtId")).toULongLong());
        } else if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("cellXfs")) {
            inXfs = false;
        }
    }
    if (r.hasError())
        throw Broken{QStringLiteral("daftar format sel rusak: %1").arg(r.errorString())};
    std::vector<NumberStyle> out;
    out.reserve(xfFormat.size());
    for (const qulonglong id : xfFormat) {
        const auto it = codes.constFind(id);
        out.push_back(it != codes.constEnd() ? formatCodeStyle(*it) : builtinFormatStyle(static_cast<int>(id)));
    }
    return out;
}

// "B7" -> row 6, column 1.
bool cellAddress(std::string_view a, int &row, int &col)
{
    size_t i = 0;
    int c = 0, rr = 0;
    while (i < a.size() && a[i] >= 'A' && a[i] <= 'Z' && c <= 16384)
        c = c * 26 + (a[i++] - 'A' + 1);
    while (i < a.size() && a[i] >= '0' && a[i] <= '9' && rr <= 1048576)
        rr = rr * 10 + (a[i++] - '0');
    if (i != a.size() || c == 0 || c > 16384 || rr == 0 || rr > 1048576)
        return false;
    row = rr - 1;
    col = c - 1;
    return true;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && Scanner::isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && Scanner::isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

template <typename T>
bool number(std::string_view s, T &v)
{
    s = trimmed(s);
    if constexpr (std::is_floating_point_v<T>) {
        if (!s.empty() && s.front() == '+')
            s.remove_prefix(1);
    }
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void scanCells(std::string_view xml, SheetBuilder &b, const std::vector<QString> &shared,
               const std::vector<NumberStyle> &styles)
{
    Scanner x(xml);
    Tag t;
    bool found = false;
    while (!found && x.next(t))
        found = !t.end && t.name == "sheetData";
    if (!found || t.empty)
        return;   // no cell table: an empty sheet
    std::string buffer, vBuffer;
    int row = -1, col = -1;
    while (x.next(t)) {
        if (t.end) {
            if (t.name == "sheetData")
                return;
            continue;   // </row>
        }
        if (t.name == "row") {
            std::string_view r;
            Scanner::attributes(t, [&](std::string_view an, std::string_view av) {
                if (an == "r")
                    r = av;
            });
            int rr = 0;
            if (r.empty())
                ++row;
            else if (number(r, rr) && rr > 0 && rr <= 1048576)
                row = rr - 1;
            else
                throw Broken{QStringLiteral("nomor baris \"%1\" tidak sah").arg(qs(r))};
            col = -1;
            continue;
        }
        if (t.name != "c") {
            if (!t.empty)
                x.skipElement(t.name);
            continue;
        }
        std::string_view r, s, type;
        Scanner::attributes(t, [&](std::string_view an, std::string_view av) {
            if (an == "r")
                r = av;
            else if (an == "s")
                s = av;
            else if (an == "t")
                type = av;
        });
        if (r.empty()) {
            ++col;
            if (row < 0)
                row = 0;
        } else if (!cellAddress(r, row, col)) {
            throw Broken{QStringLiteral("alamat sel \"%1\" tidak sah").arg(qs(r))};
        }
        if (col > 16383)
            throw Broken{QStringLiteral("sel di luar kolom XFD pada baris %1").arg(row + 1)};
        unsigned xf = 0;
        if (!s.empty() && !number(s, xf))
            throw Broken{QStringLiteral("sel %1: format sel \"%2\" tidak sah").arg(cellName(row + 1, col + 1), qs(s))};
        if (t.empty)
            continue;   // a formatted cell without a value
        std::string_view v;
        bool hasV = false, hasF = false;
        std::string formula;
        QString inlineText;
        bool hasInline = false;
        Tag ct;
        for (;;) {
            if (!x.next(ct))
                throw Broken{QStringLiteral("sel %1 tidak ditutup").arg(cellName(row + 1, col + 1))};
            if (ct.end) {
                if (ct.name == "c")
                    break;
                continue;
            }
            if (ct.name == "v") {
                hasV = true;
                v = ct.empty ? std::string_view() : x.content(vBuffer);
            } else if (ct.name == "f") {
                hasF = true;
                if (!ct.empty)
                    formula = x.content(buffer);
            } else if (ct.name == "is" && !ct.empty) {
                inlineText = runText(x, "is");
                hasInline = true;
            } else if (!ct.empty) {
                x.skipElement(ct.name);   // <extLst>
            }
        }
        const auto at = [&] { return cellName(row + 1, col + 1); };
        // a formula without its result (none, or an empty one where a number
        // is due: an empty text result is written as t="str")
        if (hasF && type != "inlineStr" && (!hasV || (trimmed(v).empty() && (type.empty() || type == "n")))) {
            b.setText(row, col, QLatin1Char('=') + (formula.empty() ? QStringLiteral("...") : excelText(formula)), CellKind::Formula);
            continue;
        }
        if (type.empty() || type == "n") {
            if (!hasV || trimmed(v).empty()) {
                b.clear(row, col);
                continue;
            }
            double d = 0;
            if (!number(v, d))
                throw Broken{QStringLiteral("sel %1: \"%2\" bukan angka").arg(at(), qs(v).left(40))};
            if (xf >= styles.size() && xf > 0)
                throw Broken{QStringLiteral("sel %1 memakai format sel ke-%2, padahal hanya ada %3").arg(at()).arg(xf + 1).arg(styles.size())};
            b.setNumber(row, col, d, xf);
        } else if (type == "s") {
            uint32_t i = 0;
            if (!hasV || !number(v, i))
                throw Broken{QStringLiteral("sel %1: rujukan teks bersama \"%2\" tidak sah").arg(at(), qs(v).left(40))};
            if (i >= shared.size())
                throw Broken{QStringLiteral("sel %1 merujuk teks bersama ke-%2, padahal hanya ada %3").arg(at()).arg(i + 1).arg(shared.size())};
            b.setShared(row, col, i);
        } else if (type == "str") {
            if (hasV)
                b.setText(row, col, excelText(v), CellKind::Text);
            else
                b.clear(row, col);
        } else if (type == "inlineStr") {
            if (hasInline)
                b.setText(row, col, inlineText, CellKind::Text);
            else if (hasV)
                b.setText(row, col, excelText(v), CellKind::Text);
            else
                b.clear(row, col);
        } else if (type == "b") {
            const std::string_view bv = trimmed(v);
            if (bv == "1" || bv == "true")
                b.setText(row, col, QStringLiteral("True"), CellKind::Bool);
            else if (bv == "0" || bv == "false")
                b.setText(row, col, QStringLiteral("False"), CellKind::Bool);
            else
                throw Broken{QStringLiteral("sel %1: \"%2\" bukan nilai benar/salah").arg(at(), qs(v).left(40))};
        } else if (type == "e") {
            const QString e = qs(trimmed(v));
            b.setText(row, col, e.isEmpty() ? QStringLiteral("#N/A") : e, CellKind::Error);
        } else if (type == "d") {
            if (!hasV || trimmed(v).empty()) {
                b.clear(row, col);
                continue;
            }
            const QString d = isoDateText(QString::fromLatin1(v.data(), static_cast<qsizetype>(v.size())));
            if (d.isEmpty())
                throw Broken{QStringLiteral("sel %1: \"%2\" bukan tanggal").arg(at(), qs(v).left(40))};
            b.setText(row, col, d, CellKind::Date);
        } else {
            throw Broken{QStringLiteral("sel %1: jenis sel \"%2\" tidak dikenal").arg(at(), qs(type))};
        }
    }
    throw Broken{QStringLiteral("tabel sel lembar kerja tidak ditutup (file terpotong)")};
}

} // namespace

SheetData readXlsx(const ZipArchive &zip, const QString &shownName, const ReadOptions &options)
{
    try {
        // the workbook: named by the package's relationships
        QString workbook;
        for (const Relationship &r : relationships(zip, QString()))
            if (hasType(r, "officeDocument")) {
                workbook = r.target;
                break;
            }
        if (workbook.isEmpty() && zip.contains(QStringLiteral("xl/workbook.xml")))
            workbook = QStringLiteral("xl/workbook.xml");
        const QByteArray wbXml = workbook.isEmpty() ? QByteArray() : zip.read(workbook);
        if (wbXml.isNull())
            throw SheetError(notSpreadsheetText(shownName));

        QXmlStreamReader wb(wbXml);
        bool isWorkbook = false, from1904 = false;
        QStringList sheetIds;
        while (!wb.atEnd()) {
            if (wb.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (!isWorkbook) {
                if (wb.name() != QLatin1String("workbook"))
                    throw SheetError(notSpreadsheetText(shownName));   // a text document or a presentation
                isWorkbook = true;
            } else if (wb.name() == QLatin1String("workbookPr")) {
                const auto v = wb.attributes().value(QLatin1String("date1904"));
                from1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (wb.name() == QLatin1String("sheet")) {
                for (const QXmlStreamAttribute &a : wb.attributes())
                    if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                        sheetIds << a.value().toString();
            }
        }
        if (wb.hasError())
            throw Broken{QStringLiteral("isi buku kerja rusak: %1").arg(wb.errorString())};

        const std::vector<Relationship> rels = relationships(zip, workbook);
        QString sheetPart, stringsPart, stylesPart;
        for (const QString &id : std::as_const(sheetIds)) {
            for (const Relationship &r : rels)
                if (r.id == id && hasType(r, "worksheet"))
                    sheetPart = r.target;
            if (!sheetPart.isEmpty())
                break;   // the first worksheet; chart sheets do not count
        }
        for (const Relationship &r : rels) {
            if (hasType(r, "sharedStrings"))
                stringsPart = r.target;
            else if (hasType(r, "styles"))
                stylesPart = r.target;
        }
        if (sheetPart.isEmpty())
            throw SheetError(noWorksheetText(shownName));
        const LargeEntry sheetXml = zip.readLarge(sheetPart);
        if (!sheetXml.found())
            throw Broken{QStringLiteral("lembar kerja %1 tidak ada dalam paket").arg(sheetPart)};
        const std::vector<QString> shared = stringsPart.isEmpty() ? std::vector<QString>() : sharedStrings(zip.read(stringsPart));
        const std::vector<NumberStyle> styles = stylesPart.isEmpty() ? std::vector<NumberStyle>() : cellFormats(zip.read(stylesPart));

        SheetBuilder b(options.maxColumns > 0 ? options.maxColumns + 256 : 1024, options.rowsRead);
        b.setSharedStrings(&shared);
        scanCells(sheetXml.view(), b, shared, styles);
        return b.finish(options.maxColumns, styles, from1904 ? DateSystem::From1904 : DateSystem::From1900);
    } catch (const Broken &e) {
        throw SheetError(damagedText(shownName, e.detail));
    } catch (const ZipError &e) {
        throw SheetError(damagedText(shownName, e.detail()));
    }
}

} // namespace sheet
